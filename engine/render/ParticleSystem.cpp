/*
 * Simulates particles on the CPU and draws them all with one instanced call. An update first ages
 * and moves the live particles and then emits new ones, so a newborn stays at its origin with age
 * 0 until the next update. Bursts and the steady rate both end in `Spawn`, which adds nothing
 * while emission is off and keeps to the limit. `Submit` rebuilds the matrices and colours from
 * the particles for each draw.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/math/Matrix.h"
#include "engine/render/Camera.h"
#include "engine/scene/FrameTime.h"

namespace Orvane::Engine
{
namespace
{

const PropertyID ParticleColors("_ParticleColor");

} // namespace

void ParticleSystem::Play()
{
    if (m_Emitting)
        return;
    // Set before the burst below, because `Spawn` returns at once while this is false.
    m_Emitting = true;
    m_CycleTime = 0.0f;
    m_Owed = 0.0f;
    // Seeding again at each start makes the same sequence of directions come out of every run.
    m_Random = Xorshift(seed);
    Spawn(burstCount);
}

void ParticleSystem::Stop()
{
    m_Emitting = false;
}

void ParticleSystem::Clear()
{
    m_Particles.clear();
}

// Starts from the object's own position, so the box has a place even with no particle alive. A
// square of edge 1 has its corners about 0.71 from its centre, and the box grows by 1 on every
// side.
Bounds ParticleSystem::WorldBounds() const
{
    Bounds bounds{GetTransform().Position()};
    for (const Particle& particle : m_Particles)
        bounds.Encapsulate(particle.position);
    // Enough for the corners of a square that faces any way.
    bounds.extents += std::max(startSize, endSize);
    return bounds;
}

void ParticleSystem::OnEnable()
{
    Renderer::OnEnable();
    if (playOnAwake)
        Play();
}

void ParticleSystem::OnUpdate()
{
    const float seconds = FrameTime::Delta();
    // Written as a negation so that a NaN returns too, as a frame without game time does.
    if (!(seconds > 0.0f))
        return;
    Age(seconds);
    Emit(seconds);
}

void ParticleSystem::Age(float seconds)
{
    for (Particle& particle : m_Particles)
    {
        particle.age += seconds;
        particle.position += particle.velocity * seconds;
    }
    std::erase_if(m_Particles, [](const Particle& particle) { return !(particle.age < particle.lifetime); });
}

void ParticleSystem::Emit(float seconds)
{
    // Without a positive duration there are no cycles to end, so `looping` has no effect and the
    // only burst is the one from `Play`.
    if (!(duration > 0.0f))
        return EmitByRate(seconds);
    // A cycle far shorter than a frame would otherwise keep the frame busy with its ends.
    for (int ends = 0; m_Emitting && seconds > 0.0f && ends < mc_MostCycleEnds; ++ends)
    {
        // Splits the frame at the end of a cycle. With a duration of 5, a cycle time of 4.9 and a
        // frame of 0.3, the first step is 0.1; the remaining 0.2 belongs to the next cycle, after
        // its burst. Time left over after the last permitted end is dropped.
        const float step = std::min(seconds, duration - m_CycleTime);
        EmitByRate(step);
        m_CycleTime += step;
        seconds -= step;
        if (m_CycleTime < duration)
            return;
        m_CycleTime = 0.0f;
        if (looping)
            Spawn(burstCount);
        else
            m_Emitting = false;
    }
}

void ParticleSystem::EmitByRate(float seconds)
{
    // At 10 particles a second and frames of 0.016 s, 0.16 is added each time: the seventh frame
    // reaches 1.12, spawns one and carries 0.12 on.
    m_Owed += emissionRate * seconds;
    const float whole = std::floor(m_Owed);
    Spawn(Saturate<int>(whole));
    // The whole part is taken off even if `Spawn` made fewer, so particles refused at the limit do
    // not pour out later. An infinite or NaN debt would never recover, so it restarts from 0.
    m_Owed = std::isfinite(m_Owed) ? m_Owed - whole : 0.0f;
}

void ParticleSystem::Spawn(int count)
{
    // Refusing a lifetime of zero or NaN also keeps `Life` from dividing by it.
    if (!m_Emitting || !(startLifetime > 0.0f))
        return;
    // Negative when `maxParticles` has been lowered below the number alive; the loop then does not
    // run.
    count = std::min(count, maxParticles - ParticleCount());
    const Vector3 origin = GetTransform().Position();
    for (int index = 0; index < count; ++index)
        m_Particles.push_back({origin, NextDirection() * startSpeed, 0.0f, startLifetime});
}

/// Spread evenly over the cap of the unit sphere that the cone cuts out.
Vector3 ParticleSystem::NextDirection()
{
    // Equal steps in the cosine cover equal areas of a sphere, so drawing the cosine evenly avoids
    // crowding around the axis. An angle of 0 gives 1, straight ahead; 180 gives -1, the whole
    // sphere.
    const float lowestCosine = std::cos(std::clamp(coneAngle, 0.0f, 180.0f) * DegreesToRadians);
    const float cosine = m_Random.NextFloat(lowestCosine, 1.0f);
    // Rounding could take the difference just below zero, and the root would then be NaN.
    const float sine = std::sqrt(std::max(0.0f, 1.0f - cosine * cosine));
    const float turn = m_Random.NextFloat(0.0f, 2.0f * Pi);
    return GetTransform().Rotation() * Vector3(sine * std::cos(turn), sine * std::sin(turn), cosine);
}

void ParticleSystem::Submit(DrawSettings settings)
{
    if (m_Particles.empty())
        return;
    const Quaternion facing = settings.camera->GetTransform().Rotation();
    m_Matrices.clear();
    m_Colors.clear();
    for (const Particle& particle : m_Particles)
    {
        const float life = Life(particle);
        const float size = LerpClamped(startSize, endSize, life);
        m_Matrices.push_back(TRS(particle.position, facing, {size, size, size}));
        m_Colors.push_back(LerpClamped(startColor, endColor, life).ToVector());
    }
    m_Values.Clear();
    m_Values.Merge(properties);
    // Set after the merge, so that the colours of the particles stand over a value of that name in
    // `properties`.
    m_Values.SetVectorArray(ParticleColors, m_Colors);
    settings.sortPoint = WorldBounds().center;
    Graphics::DrawInstanced(Mesh::Quad(), MaterialOr(Shader::mc_Particle), m_Matrices, &m_Values, settings);
}

} // namespace Orvane::Engine
