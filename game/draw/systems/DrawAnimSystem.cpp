/*
 * Draws animated entities in two ways. The first system queues one element per visible entity in
 * `DrawManager`, with its animation state packed as instance data, and ends with a single call
 * that draws the batches. The second works the frame out on the CPU: a parallel job advances the
 * timer, uv and matrix kept in each component, and a second query then reads them back for one
 * mesh draw per entity. Without a main camera both updates return at once, so sheet timers stand
 * still as well.
 */
#include "game/draw/systems/DrawAnimSystem.h"

#include "engine/ecs/World.h"
#include "engine/render/Graphics.h"
#include "game/ground/SystemGroups.h"
#include "kernel/core/render/ShaderUtils.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/DrawSOConfig.h"
#include "kernel/media/camera/CameraManager.h"
#include "kernel/media/draw/DrawDataWrapper.h"
#include "kernel/media/draw/DrawManager.h"
#include "kernel/media/draw/MaterialManager.h"
#include "kernel/media/draw/MeshManager.h"

#include <cmath>

namespace Orvane
{

using namespace Engine;

namespace
{

/// More steps than this in one update would only repeat the frames of a sheet many times over.
constexpr int mc_StepLimit = 1024;

} // namespace

Vector4 DrawAnimSystem::DrawData(const DrawAnimComponent& anim, const HitComponent* hit)
{
    const DrawDataWrapper::Data data{.hitOn = hit && hit->hitted,
                                     .animOn = anim.animEnable,
                                     .animIndex = anim.animIndex,
                                     .animSpeed = anim.animSpeed};
    // An entity without a hit component gets a hit time of 0, and its hit flag is off.
    return {DrawDataWrapper::EncodeFloat(data), anim.originTime, hit ? hit->hitTime : 0.0f, 0.0f};
}

void DrawAnimSystem::OnUpdate()
{
    if (!CameraManager::MainCamera())
        return;

    const Lookup<const HitComponent> hits(Entities());
    m_Query.ForEach([&hits](Entity entity, const DrawCheckComponent& check, const DrawComponent& draw,
                            const DrawAnimComponent& anim, const LocalToWorld& world) {
        if (!check.draw)
            return;
        DrawManager::AddDrawElement(
            {.drawID = draw.drawID, .drawData = DrawData(anim, hits.Find(entity)), .matrix = world.value});
    });
    DrawManager::DrawBuffers();
}

void DrawSequenceFrameSystem::TimeJob::Execute(const LocalToWorld& world,
                                               DrawSequenceFrameAnimComponent& frames) const
{
    // Written as a negation so that a NaN interval is refused too. The frame count check keeps the
    // division and the modulo below from working with zero.
    if (!(frames.timeInterval > 0.0f) || frames.frameCount < 1)
        return;

    frames.frameTime += deltaTime;
    const float step = 1.0f / static_cast<float>(frames.frameCount);
    int steps = 0;
    // Catches up on several frames after a long update. With 4 frames, an interval of 0.1,
    // `currentFrame` 3 and 0.25 s on the timer, it steps twice, to frames 0 and 1; about 0.05 s
    // stays for the next update and the uv offset is 0.25.
    while (frames.frameTime >= frames.timeInterval && steps < mc_StepLimit)
    {
        frames.frameTime -= frames.timeInterval;
        frames.currentFrame = (frames.currentFrame + 1) % frames.frameCount;
        frames.uv = {step, 1.0f, static_cast<float>(frames.currentFrame) * step, 0.0f};
        frames.matrix = world.value;
        ++steps;
    }
    // An interval too small for the time that piled up: drop what is left rather than spin on it.
    if (steps == mc_StepLimit)
        frames.frameTime = std::fmod(frames.frameTime, frames.timeInterval);
}

void DrawSequenceFrameSystem::OnUpdate()
{
    if (!CameraManager::MainCamera())
        return;

    const float deltaTime = Time().deltaTime;
    // With time stopped the sheets do not step, but they are still drawn below from their stored
    // uv and matrix.
    if (deltaTime > 0.0f)
    {
        const TimeJob job{deltaTime};
        m_StepQuery.ForEachParallel(
            [&job](const LocalToWorld& world, DrawSequenceFrameAnimComponent& frames) {
                job.Execute(world, frames);
            });
    }

    const DrawSOConfig* const table = DataSOManager::Get<DrawSOConfig>();
    if (!table)
        return;

    PropertyBlock block;
    m_DrawQuery.ForEach([&](const DrawCheckComponent& check, const DrawComponent& draw,
                            const DrawSequenceFrameAnimComponent& frames) {
        const DrawSOData* row = nullptr;
        Ref<Mesh> mesh;
        Ref<Material> material;
        // The order matters: the row must be found before its mesh and material ids are read. An
        // entity that fails a lookup is left out of this update only.
        if (!check.draw || !table->TryGet(draw.drawID, row) || !MeshManager::Get(row->meshID, mesh) ||
            !MaterialManager::Get(row->matID, material))
            return;

        const Vector4 uv[1] = {frames.uv};
        block.SetVectorArray(ShaderUtils::MainTexUV, uv);
        Graphics::DrawMesh(*mesh, *material, frames.matrix, &block,
                           {.castShadows = row->castShadows, .receiveShadows = row->receiveShadows});
    });
}

} // namespace Orvane
