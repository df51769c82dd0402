/*
 * Computes the units' two animations on the processor and stores every vertex position in a
 * texture, one column for each vertex and one row for each frame. Idle and Move are pure functions
 * of a rest position and a phase, which the bake samples over one full turn. The view helpers
 * derive from the camera's pitch alone.
 */
#include "sample/module/FieldArt.h"

#include "engine/math/Rotation.h"
#include "game/draw/systems/AnimationAssets.h"
#include "kernel/core/render/ShaderUtils.h"

#include <cmath>
#include <numbers>

namespace Orvane
{

using namespace Engine;

namespace
{

using Engine::Color;
using Engine::Vector3;

/// Vertices below this height are the feet.
constexpr float mc_FootHeight = 0.16f;
constexpr float mc_BreathDepth = 0.035f;
constexpr float mc_HopHeight = 0.14f;
constexpr float mc_Squash = 0.08f;
constexpr float mc_Stride = 0.09f;
constexpr float mc_Lean = 0.06f;

Vector3 Idle(const Vector3& rest, float phase)
{
    // At a quarter turn the breath is 0.035: the body stands 3.5% taller and 1.75% narrower.
    const float breath = std::sin(phase) * mc_BreathDepth;
    return {rest.x * (1.0f - breath * 0.5f), rest.y * (1.0f + breath), rest.z};
}

Vector3 Move(const Vector3& rest, float phase)
{
    // Two hops a cycle: up in the middle of each, squashed where it lands.
    const float hop = std::abs(std::sin(phase));
    // On landing hop is 0, so the body is 8% lower and 8% wider; at the top of the hop the squash
    // is gone.
    const float squash = (1.0f - hop) * mc_Squash;
    if (rest.y < mc_FootHeight)
    {
        // The sides take opposite signs, so one foot swings out while the other swings in.
        const float side = rest.x < 0.0f ? 1.0f : -1.0f;
        return {rest.x + side * std::sin(phase) * mc_Stride, rest.y + hop * mc_HopHeight * 0.4f, rest.z};
    }
    // The lean grows with height, so the upper body sways more than the part just above the feet.
    const float lean = std::sin(phase * 2.0f) * mc_Lean * rest.y;
    return {rest.x * (1.0f + squash) + lean, rest.y * (1.0f - squash) + hop * mc_HopHeight, rest.z};
}

} // namespace

void FieldArt::BakeUnitAnimations(const Engine::Mesh& mesh, Engine::Material& material)
{
    const std::vector<Vector3>& positions = mesh.Data().positions;
    constexpr int animations = 2;
    const Ref<Engine::Texture> map =
        AnimationUtils::CreateAnimTexture(static_cast<int>(positions.size()), animations * mc_Frames);
    for (int frame = 0; frame < mc_Frames; ++frame)
    {
        // Frame 16 would repeat frame 0, so the phase stops one step short of a full turn and the
        // loop has no doubled frame.
        const float phase = 2.0f * std::numbers::pi_v<float> * static_cast<float>(frame) / mc_Frames;
        for (std::size_t vertex = 0; vertex < positions.size(); ++vertex)
        {
            const int x = static_cast<int>(vertex);
            const Vector3 idle = Idle(positions[vertex], phase);
            const Vector3 move = Move(positions[vertex], phase);
            // Idle fills rows 0 to 15 and move rows 16 to 31.
            map->SetPixel(x, mc_IdleAnimation * mc_Frames + frame, Color(idle.x, idle.y, idle.z, 1.0f));
            map->SetPixel(x, mc_MoveAnimation * mc_Frames + frame, Color(move.x, move.y, move.z, 1.0f));
        }
    }
    map->Apply(false);
    material.SetInt(ShaderUtils::MaxFrames, mc_Frames);
    material.SetTexture(ShaderUtils::PositionMap, map);
}

Quaternion FieldArt::ViewRotation()
{
    return AngleAxis(mc_ViewPitch, Axis::Right);
}

Vector3 FieldArt::Above(float height)
{
    // At a pitch of 45 degrees rise is about 0.707, so a height of 1 becomes about 1.414 straight
    // up.
    const float rise = (ViewRotation() * Axis::Up).y;
    return height / rise * Axis::Up;
}

} // namespace Orvane
