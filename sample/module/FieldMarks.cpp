/*
 * Queues the field's marks for drawing each frame: a ring for every flag that qualifies, and a
 * pointer over the player while it stands. The player's state is worked out first, because its
 * team colours the progress on the rings. Both kinds of mark go to `DrawManager` as elements, and
 * the buffers are drawn once at the end.
 */
#include "sample/module/FieldMarks.h"

#include "engine/math/Matrix.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "game/core/elements/PlayerSelfDatabase.h"
#include "game/ground/DieTag.h"
#include "kernel/media/camera/CameraManager.h"
#include "kernel/media/draw/DrawManager.h"
#include "sample/module/FieldArt.h"
#include "sample/module/FieldFlags.h"

#include <bit>

namespace Orvane
{

using namespace Engine;

namespace
{

/// Just above the ground, under the shadows and the bodies.
constexpr float mc_RingHeight = 0.01f;
/// The ring of a flag that no team holds.
constexpr std::uint32_t mc_NeutralRing = 0xFFFFFFFFu;
/// How high above the player's feet the pointer's tip shows on the screen: above the bar.
constexpr float mc_PointerHeight = 1.42f;

std::uint32_t TeamColor(std::uint8_t team)
{
    switch (team)
    {
    case 1:
        return FieldArt::mc_BlueBar;
    case 2:
        return FieldArt::mc_RedBar;
    default:
        return mc_NeutralRing;
    }
}

} // namespace

Vector4 FieldMarkSystem::RingData(float progress, std::uint8_t flagTeam, std::uint8_t playerTeam)
{
    // The colours travel as raw bits, not as converted numbers: a float cannot hold every 32-bit
    // integer exactly. The bits of `mc_NeutralRing` form a NaN, so these two components must not
    // be calculated with or compared as floats.
    return {1.0f, progress, std::bit_cast<float>(TeamColor(playerTeam)),
            std::bit_cast<float>(TeamColor(flagTeam))};
}

void FieldMarkSystem::OnUpdate()
{
    EntityManager& entities = Entities();
    const Entity player = PlayerSelfDatabase::GetEntity();
    // `DieTag` can be present but disabled, so only an enabled one counts as fallen.
    const bool standing = entities.Exists(player) && entities.Has<LocalToWorld>(player) &&
                          !(entities.Has<DieTag>(player) && entities.IsEnabled<DieTag>(player));
    // Team 0 falls to the neutral colour in `TeamColor`, so the rings are still drawn without a
    // standing player.
    const std::uint8_t playerTeam =
        standing && entities.Has<InfluenceTag>(player) ? entities.Get<InfluenceTag>(player).team : 0;
    DrawRings(playerTeam);

    const Ref<Camera> camera = CameraManager::MainCamera();
    if (standing && camera)
    {
        const Vector3 tip = entities.Get<LocalToWorld>(player).Position() + FieldArt::Above(mc_PointerHeight);
        // Takes the camera's direction rather than the line to its position, so the pointer's tilt
        // does not change with its place on the screen.
        const Quaternion facing = LookRotation(camera->GetTransform().Forward(), Axis::Up);
        DrawManager::AddDrawElement(
            {.drawID = FieldArt::mc_PlayerPointer, .matrix = TRS(tip, facing, Vector3(1.0f))});
    }
    DrawManager::DrawBuffers();
}

void FieldMarkSystem::DrawRings(std::uint8_t playerTeam)
{
    m_Flags.ForEach([playerTeam](const UniqueIDComponent& identity, const FlagComponent& flag,
                                 const InfluenceTag& team, const LocalToWorld& world) {
        if (flag.state != 0 || !(flag.radius > 0.0f))
            return;
        Vector3 ground = world.Position();
        ground.y = mc_RingHeight;
        // The scale is the diameter: a radius of 1.5 gives 3.
        DrawManager::AddDrawElement(
            {.drawID = FieldArt::mc_FlagRing,
             .drawData = RingData(FieldFlags::Progress(identity.identify), team.team, playerTeam),
             .matrix = TRS(ground, Quaternion(1.0f, 0.0f, 0.0f, 0.0f), Vector3(2.0f * flag.radius))});
    });
}

} // namespace Orvane
