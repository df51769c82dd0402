#pragma once

#include "engine/math/Vector.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <cstdint>

namespace Orvane
{

/// The rows of the sample's draw table, the animations that the field bakes for its units, and the view
/// they are drawn for: the camera looks down on the ground plane at `mc_ViewPitch` below the horizon, towards
/// +z, and the units' looks stand upright to it (their material's "_Upright").
struct FieldArt
{
    static constexpr float mc_ViewPitch = 45.0f;

    static constexpr int mc_BlueUnit = 1;
    static constexpr int mc_RedUnit = 2;
    static constexpr int mc_PlayerUnit = 3;
    static constexpr int mc_Ground = 4;
    static constexpr int mc_HealthBar = 5;
    static constexpr int mc_Shadow = 6;
    /// A capture flag's ring, as wide as the quad's scale, with the progress of the player's capture.
    static constexpr int mc_FlagRing = 29;
    /// The ring on the ground under the player, in place of its shadow.
    static constexpr int mc_PlayerMarker = 30;
    /// The pointer above the player.
    static constexpr int mc_PlayerPointer = 31;

    /// Material and mesh rows: the units share one material, and their meshes share one vertex layout.
    static constexpr int mc_UnitMaterial = 1;
    static constexpr int mc_UnitMesh = 1;

    static constexpr std::uint8_t mc_IdleAnimation = 0;
    static constexpr std::uint8_t mc_MoveAnimation = 1;
    /// The units do not die, so no animation is baked for it; it only has to differ from the two others,
    /// which would otherwise be taken for it and never be left.
    static constexpr std::uint8_t mc_DeathAnimation = 2;
    /// Frames of each baked animation, and how many of them play in a second.
    static constexpr int mc_Frames = 16;
    static constexpr std::uint8_t mc_FramesPerSecond = 16;

    /// Team colours of the bars, 32 bits with red in the lowest byte.
    static constexpr std::uint32_t mc_BlueBar = 0xFFFFB44Fu;
    static constexpr std::uint32_t mc_RedBar = 0xFF4F5AFFu;
    static constexpr std::uint32_t mc_PlayerBar = 0xFF5AE05Au;

    /// Bakes the idle and the move animation of a unit mesh into a position map and hands it to the
    /// material: idle breathes, move hops with alternating feet. The mesh stands on its origin.
    static void BakeUnitAnimations(const Engine::Mesh& mesh, Engine::Material& material);

    /// The camera's rotation.
    static Engine::Quaternion ViewRotation();
    /// Straight up, as far as shows `height` above on the screen: where an upright look's point of that
    /// height stands in depth, so that what is drawn there is covered by what stands in front of the look.
    static Engine::Vector3 Above(float height);
};

} // namespace Orvane
