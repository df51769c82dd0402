/*
 * Times one frame of culling ten thousand objects against a moving camera, once through the entity
 * systems and once as a plain loop. Both benchmarks draw their objects from `Positions` and their
 * camera from `ViewProjection`, so they work on the same scene. The setup stands before the timed
 * loop, and `DrawManager` is shared static state that `Draw` has to empty after every round and
 * again at its end.
 */
#include "engine/ecs/SystemGroup.h"
#include "engine/ecs/Transforms.h"
#include "engine/ecs/World.h"
#include "engine/math/Matrix.h"
#include "engine/math/Rotation.h"
#include "game/draw/render/DrawCheckSystem.h"
#include "game/draw/systems/DrawMeshSystem.h"
#include "game/ground/CameraComponents.h"
#include "kernel/media/draw/DrawManager.h"

#include <benchmark/benchmark.h>
#include <random>

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr int EntityCount = 10'000;
constexpr int DrawID = 1;

// The fixed seed gives both benchmarks the same positions. x and y spread over 40 units and z over
// 4, wider than the 24 by 16 units of the projection, so there is something to cull.
std::vector<Vector3> Positions()
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spread(-20.0f, 20.0f);
    std::vector<Vector3> positions(EntityCount);
    for (Vector3& position : positions)
        position = {spread(random), spread(random), spread(random) * 0.1f};
    return positions;
}

// The view stands on the right of the product, so it applies to a point before the projection
// does.
Matrix4 ViewProjection(float shift)
{
    const Matrix4 view = ViewMatrix({shift, 0.0f, -10.0f}, Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    return Orthographic(-12.0f, 12.0f, -8.0f, 8.0f, 0.3f, 1000.0f) * view;
}

/// Empties the batches as a flush would, without drawing them.
void EmptyBatches()
{
    for (const auto& batch : DrawManager::GetTinyBuffer(DrawID))
        batch->Clear();
}

/// A hand-written frustum test and copy of the visible matrices, over plain arrays.
void DrawBaseline(benchmark::State& state)
{
    const std::vector<Vector3> positions = Positions();
    std::vector<Matrix4> worlds;
    worlds.reserve(positions.size());
    for (const Vector3& position : positions)
        worlds.push_back(TRS(position, Quaternion(1.0f, 0.0f, 0.0f, 0.0f), Vector3(1.0f)));
    std::vector<Matrix4> visible;
    // Room for every matrix up front, so that `push_back` does not allocate in the timed loop;
    // `clear` keeps that room.
    visible.reserve(EntityCount);
    float shift = 0.0f;
    for ([[maybe_unused]] auto _ : state)
    {
        // Alternates between 0.5 and 0, beginning with 0.5, so that no round can reuse the planes
        // of the one before.
        shift = shift == 0.0f ? 0.5f : 0.0f;
        const auto planes = Frustum::FromMatrix(ViewProjection(shift));
        visible.clear();
        for (const Matrix4& world : worlds)
        {
            if (planes.Intersects(Bounds{PositionOf(world), Vector3(0.5f)}))
                visible.push_back(world);
        }
        benchmark::DoNotOptimize(visible.data());
    }
}

/// Culling by `DrawCheckSystem` and filing into the instanced renderer's batches, as the mesh drawing does.
void Draw(benchmark::State& state)
{
    World world("Bench");
    // Straight into the presentation, without the draw group and its other members.
    world.CreateSystem([]() -> System* { return new DrawCheckSystem; }, &JoinGroup<PresentationSystemGroup>);
    EntityManager& entities = world.Entities();
    const Entity camera = entities.Create(CameraComponent{});
    for (const Vector3& position : Positions())
    {
        const Entity entity = entities.Create(LocalTransform{.position = position}, LocalToWorld{});
        DrawMeshManager::Born(entities, entity, {.drawID = DrawID, .boundSize = Vector3(1.0f)});
    }
    const Query<DrawCheckComponent, DrawComponent, DrawMeshComponent, LocalToWorld, Without<RemoveTag>> drawn(
        entities);

    float shift = 0.0f;
    for ([[maybe_unused]] auto _ : state)
    {
        shift = shift == 0.0f ? 0.5f : 0.0f;
        // The matrix has to be in place before `UpdatePresentation`, whose results in `check.draw`
        // the query below reads.
        entities.Get<CameraComponent>(camera).viewProjMatrix = ViewProjection(shift);
        world.UpdatePresentation();
        drawn.ForEach(
            [](const DrawCheckComponent& check, const DrawComponent& draw, const LocalToWorld& matrix) {
                if (check.draw)
                    DrawManager::AddDrawTinyElement({.drawID = draw.drawID, .matrix = matrix.value});
            });
        // Part of the timed round: without it the batches would carry the matrices of one round
        // into the next.
        EmptyBatches();
    }
    DrawManager::Clear();
}

BENCHMARK(DrawBaseline)->Name("World/Draw/Baseline");
BENCHMARK(Draw)->Name("World/Draw");

} // namespace
} // namespace Orvane
