#pragma once

#include "engine/math/Random.h"
#include "engine/render/Renderer.h"

namespace Orvane::Engine
{

/// Emits particles from its object along its forward axis, within a cone, and moves them on in world space
/// on game time. Each is drawn as a square that faces the camera, its size and colour going from the start
/// values to the end values over its life. Without a material the particles are soft discs.
class ParticleSystem final : public Renderer
{
public:
    /// Whether it plays whenever its object becomes active.
    bool playOnAwake = true;
    /// Whether emission starts over after `duration`; otherwise it stops then.
    bool looping = true;
    /// The length of one cycle of emission, in seconds.
    float duration = 5.0f;
    /// Particles a second while emitting.
    float emissionRate = 10.0f;
    /// Particles emitted at once at the start of each cycle.
    int burstCount = 0;
    /// No particle is emitted while this many live.
    int maxParticles = 1000;
    /// In seconds.
    float startLifetime = 5.0f;
    /// In world units a second.
    float startSpeed = 5.0f;
    /// Half the angle of the cone of directions, in degrees; 0 emits straight ahead.
    float coneAngle = 25.0f;
    /// The edge of a particle's square, in world units, at its birth and at its death.
    float startSize = 1.0f;
    float endSize = 1.0f;
    Color startColor = Color::White;
    Color endColor = Color::White;
    /// The directions of a run of plays repeat with the seed.
    std::uint32_t seed = 1;

    /// Starts emitting from the start of a cycle, unless it emits already.
    void Play();
    /// Stops emitting; the live particles go on to the end of their lives.
    void Stop();
    /// Removes every live particle, and leaves emission as it is.
    void Clear();

    bool IsEmitting() const { return m_Emitting; }
    /// Emitting, or with particles alive.
    bool IsAlive() const { return m_Emitting || !m_Particles.empty(); }
    int ParticleCount() const { return static_cast<int>(m_Particles.size()); }

    Bounds WorldBounds() const override;

private:
    struct Particle
    {
        Vector3 position;
        Vector3 velocity;
        float age = 0.0f;
        float lifetime = 0.0f;
    };

    static constexpr int mc_MostCycleEnds = 64;

    void OnEnable() override;
    void OnUpdate() override;
    void Submit(DrawSettings settings) override;

    void Age(float seconds);
    void Emit(float seconds);
    void EmitByRate(float seconds);
    void Spawn(int count);
    Vector3 NextDirection();
    float Life(const Particle& particle) const { return particle.age / particle.lifetime; }

    std::vector<Particle> m_Particles;
    Xorshift m_Random;
    bool m_Emitting = false;
    /// Into the running cycle, in seconds.
    float m_CycleTime = 0.0f;
    /// The fraction of a particle owed by the emission rate.
    float m_Owed = 0.0f;
    std::vector<Matrix4> m_Matrices;
    std::vector<Vector4> m_Colors;
    PropertyBlock m_Values;

    ORVANE_TYPE(ParticleSystem, Renderer, playOnAwake, looping, duration, emissionRate, burstCount,
                maxParticles, startLifetime, startSpeed, coneAngle, startSize, endSize, startColor, endColor,
                seed)
};

} // namespace Orvane::Engine
