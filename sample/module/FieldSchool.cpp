/*
 * Scatters a school of fish over a disc, steers it with a compute kernel towards goals that change
 * with time, and draws it as instanced quads. FieldSchoolSystem drives it: OnCreate asks for the
 * shader and the material, OnUpdate polls the shared Loads until both answers are in, and Begin
 * then hands them to FishSchool::Start. From then on a frame sets the place to avoid, ticks and
 * draws, in that order. A failure on the way goes through Stop, which leaves the system idle.
 * FishSchool keeps four parallel vectors, where one index means the same fish in each.
 */
#include "sample/module/FieldSchool.h"

#include "game/core/elements/PlayerSelfDatabase.h"
#include "game/flocking/BoidUtils.h"
#include "game/ground/GameGroups.h"
#include "sample/module/FieldContent.h"

#include "engine/ecs/Transforms.h"
#include "engine/ecs/World.h"
#include "engine/math/Matrix.h"
#include "engine/render/Gpu.h"
#include "engine/render/Graphics.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/world/ecs/EntityWorldManager.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace Orvane
{

using namespace Engine;

namespace
{

using Sample::FieldContent;

constexpr std::string_view mc_KernelAddress = "Shaders/Boids.compute";
constexpr std::string_view mc_MaterialAddress = "Materials/SchoolFish.mat";
const PropertyID mc_PlaneNormal{"_PlaneNormal"};

constexpr float mc_FullTurn = 2.0f * std::numbers::pi_v<float>;

/// Just above the ground, under the units' bodies.
constexpr float mc_Lift = 0.1f;
constexpr Vector2 mc_MoveSpeed{1.6f, 2.4f};
constexpr Vector2 mc_TurnSpeed{3.0f, 5.0f};
/// The goals lie in this box of the field's plane: beyond the player's start, between the two teams.
constexpr Vector2 mc_PondLow{-5.0f, 1.0f};
constexpr Vector2 mc_PondHigh{5.0f, 6.0f};
// Fixed, so that the school starts with the same scatter from run to run.
constexpr std::uint32_t mc_Seed = 0xf15c400u;

// Reads x as the minimum and y as the maximum. A call advances the generator, so adding or moving
// one changes the values drawn after it.
float Between(Xorshift& random, const Vector2& range)
{
    return random.NextFloat(range.x, range.y);
}

} // namespace

Vector3 FishSchool::PlaneNormal(BoidMovementAxis axis)
{
    switch (axis)
    {
    case BoidMovementAxis::XZ:
        return Vector3(0.0f, 1.0f, 0.0f);
    case BoidMovementAxis::YZ:
        return Vector3(1.0f, 0.0f, 0.0f);
    case BoidMovementAxis::XY:
    case BoidMovementAxis::XYZ:
        break;
    }
    return Vector3(0.0f, 0.0f, 1.0f);
}

// Must agree with PlaneNormal: the coordinate along the normal stays zero. For XZ, (2, 3) becomes
// (2, 0, 3), which is perpendicular to (0, 1, 0).
Vector3 FishSchool::OnPlane(BoidMovementAxis axis, float a, float b)
{
    switch (axis)
    {
    case BoidMovementAxis::XZ:
        return Vector3(a, 0.0f, b);
    case BoidMovementAxis::YZ:
        return Vector3(0.0f, a, b);
    case BoidMovementAxis::XY:
    case BoidMovementAxis::XYZ:
        break;
    }
    return Vector3(a, b, 0.0f);
}

bool FishSchool::Start(const BoidSOData& row, int count, const Vector3& centre, float lift,
                       const Vector2& moveSpeed, const Vector2& turnSpeed, Ref<ComputeShader> shader,
                       Ref<Material> material, std::uint32_t seed)
{
    if (count < 1)
    {
        LogManager::Error(fmt::format("FishSchool needs at least one fish, not {}", count));
        return false;
    }
    if (!shader || !material)
    {
        LogManager::Error("FishSchool has no kernel or no material to draw with");
        return false;
    }
    // Comes after the checks, so a refused call leaves a running school as it was, and before the
    // filling, since the loop appends and would otherwise add to the fish of an earlier start.
    Exit();

    m_Axis = row.moveAxis;
    const Vector3 normal = PlaneNormal(m_Axis);
    Xorshift random(seed);
    const auto size = static_cast<std::size_t>(count);
    m_Cells.reserve(size);
    m_Speeds.reserve(size);
    m_Positions.reserve(size);
    m_Rotations.reserve(size);
    for (int index = 0; index < count; ++index)
    {
        // Evenly over the disc, each fish heading its own way within the plane.
        const float angle = random.NextFloat(0.0f, mc_FullTurn);
        // The area within a radius grows with its square, so the root keeps the fish from crowding
        // the centre: a draw of 0.25 gives half the radius, and a quarter of the disc's area lies
        // within that.
        const float reach = row.initRadius * std::sqrt(random.NextFloat());
        const float heading = random.NextFloat(0.0f, mc_FullTurn);
        m_Positions.push_back(centre + OnPlane(m_Axis, std::cos(angle) * reach, std::sin(angle) * reach));
        // The heading is a unit vector within the plane, so it is never parallel to the normal
        // that serves as the up direction here.
        m_Rotations.push_back(LookRotation(OnPlane(m_Axis, std::cos(heading), std::sin(heading)), normal));
        m_Cells.push_back({.animFactor = row.animFactor,
                           .animOffset = Between(random, row.animOffset),
                           .scale = Between(random, row.boidScale)});
        m_Speeds.push_back(SpeedComponent::Birth(Between(random, moveSpeed), Between(random, turnSpeed)));
    }

    m_Material = material;
    m_Material->SetVector(mc_PlaneNormal, Vector4(normal, 0.0f));
    // The centre is left out, because the fish's positions already carry it. With XZ and a lift of
    // 0.1 the matrix moves by (0, 0.1, 0).
    m_Instances.assign(size, TRS(normal * lift, Quaternion(1.0f, 0.0f, 0.0f, 0.0f), Vector3(1.0f)));
    const BoidComponent school{.moveAxis = row.moveAxis,
                               .obstacleDistance = row.obstacleDistance,
                               .obstacleForce = row.obstacleForce,
                               .neighbourDistance = row.neighbourDistance,
                               .followSpeed = row.followSpeed,
                               .cohesionScale = row.cohesionScale,
                               .initialPosition = centre};
    m_Element.Initialize(school, shader, material, count, m_Cells, m_Speeds, m_Positions, m_Rotations);
    return m_Element.Initialized();
}

void FishSchool::Avoid(const Vector3& position, float radius)
{
    // Only the latest place counts when the areas are next refreshed.
    m_Element.ClearColliders();
    // The radius travels in the x component alone.
    m_Element.AddCollider(position, Vector3(radius, 0.0f, 0.0f));
}

bool FishSchool::Tick(float deltaTime, const Vector3& target)
{
    if (!Started())
        return false;
    return m_Element.Tick(deltaTime, Count(), target, m_Cells, m_Speeds, m_Positions, m_Rotations);
}

void FishSchool::Draw() const
{
    if (!Started() || !m_Material)
        return;
    // Start made one matrix for each fish it was given, so the count must not exceed that number,
    // or the span would reach past the vector.
    const auto count = static_cast<std::size_t>(m_Element.CurrentCellCount());
    Graphics::DrawInstanced(Mesh::Quad(), *m_Material, std::span(m_Instances).first(count));
}

// May be called on a school that never started: the element is ended only if it was initialized,
// and the rest is just emptied.
void FishSchool::Exit()
{
    if (m_Element.Initialized())
        m_Element.Exit();
    m_Material = {};
    m_Instances.clear();
    m_Cells.clear();
    m_Speeds.clear();
    m_Positions.clear();
    m_Rotations.clear();
}

void FieldSchoolSystem::Loads::Release()
{
    // The system stops before it goes, and the handles are given back by whichever comes first.
    ended = true;
    // The exchange leaves an empty handle behind, so when Stop has run and OnDestroy calls this
    // again, no handle is given back twice.
    std::exchange(shaderHandle, {}).Release();
    std::exchange(materialHandle, {}).Release();
    shader = {};
    material = {};
}

void FieldSchoolSystem::Start()
{
    World& world = EntityWorldManager::GetWorld();
    world.GetOrCreateSystem<BoidSystem>();
    world.GetOrCreateSystem<FieldSchoolSystem>();
}

void FieldSchoolSystem::OnCreate()
{
    Load();
}

void FieldSchoolSystem::Load()
{
    if (!Gpu::CanCompute())
        return Stop("the graphics device runs no compute shaders");
    m_Loads = std::make_shared<Loads>();
    const std::shared_ptr<Loads> loads = m_Loads;
    AddressManager::LoadAssetAsync<ComputeShader>(
        mc_KernelAddress, AddressManager::Loaded<Ref<ComputeShader>>{
                              [loads](Ref<ComputeShader> shader, const AssetHandle<ComputeShader>& handle) {
                                  // Counted down for a failed load too, or OnUpdate would wait for
                                  // ever.
                                  --loads->pending;
                                  if (loads->ended)
                                      return handle.Release();
                                  // Gathers the failures of both loads, so that one that succeeds
                                  // later does not hide one that failed earlier.
                                  loads->failed = loads->failed || !shader;
                                  loads->shader = shader;
                                  loads->shaderHandle = handle;
                              }});
    AddressManager::LoadAssetAsync<Material>(
        mc_MaterialAddress, AddressManager::Loaded<Ref<Material>>{
                                [loads](Ref<Material> material, const AssetHandle<Material>& handle) {
                                    --loads->pending;
                                    if (loads->ended)
                                        return handle.Release();
                                    loads->failed = loads->failed || !material;
                                    loads->material = material;
                                    loads->materialHandle = handle;
                                }});
}

void FieldSchoolSystem::OnUpdate()
{
    if (m_Phase == Phase::Loading)
    {
        if (!m_Loads || m_Loads->pending > 0)
            return;
        if (m_Loads->failed)
            return Stop("its kernel or its material did not load");
        Begin();
    }
    // Begin may have ended in Off, so the phase is looked at again; if it succeeded, the school
    // takes its first step in this same frame.
    if (m_Phase != Phase::Swimming)
        return;

    const float step = BoidUtils::StepTime(Time().deltaTime);
    m_Clock += step;
    if (m_Clock >= mc_Retarget)
    {
        // Starts again from zero instead of carrying the excess over: a clock of 4.99 and a step
        // of 0.02 give 5.01, and the 0.01 is dropped.
        m_Clock = 0.0f;
        m_Goal = NextGoal();
    }
    EntityManager& entities = Entities();
    const Entity player = PlayerSelfDatabase::GetEntity();
    // While there is no player with a transform, Avoid is not called, and the last place given to
    // it stays in force.
    if (entities.Exists(player) && entities.Has<LocalTransform>(player))
        m_School.Avoid(entities.Get<LocalTransform>(player).position, mc_PlayerClearance);
    // The result is not needed: the school is drawn in frames where the kernel did not run as
    // well.
    m_School.Tick(step, m_Goal);
    m_School.Draw();
}

void FieldSchoolSystem::Begin()
{
    const BoidSOConfig* const table = DataSOManager::Get<BoidSOConfig>();
    const BoidSOData* const row = table ? table->Get(FieldContent::mc_DeviceFishSchool) : nullptr;
    if (!row)
        return Stop("the boid table has no row for it");
    m_Axis = row->moveAxis;
    // Needs the axis set just above, which decides the plane of the goal. This first goal is also
    // the centre of the disc that the fish start on.
    m_Goal = NextGoal();
    if (!m_School.Start(*row, mc_Fish, m_Goal, mc_Lift, mc_MoveSpeed, mc_TurnSpeed, m_Loads->shader,
                        m_Loads->material, mc_Seed))
        return Stop("it could not be set up");
    m_Phase = Phase::Swimming;
    LogManager::FormatInfo("FieldSchoolSystem swims {0} fish on the graphics device", m_School.Count());
}

// Final for this system, since nothing sets the phase back to Loading. Without compute shaders it
// is called before the loads are made, hence the check for null.
void FieldSchoolSystem::Stop(std::string_view reason)
{
    LogManager::Warning(fmt::format("FieldSchoolSystem has no school of fish: {}", reason));
    m_Phase = Phase::Off;
    if (m_Loads)
        m_Loads->Release();
}

Vector3 FieldSchoolSystem::NextGoal()
{
    // The pond is kept as two corners, while Between wants the range of one axis, so the pairs are
    // regrouped: a from -5 to 5 and b from 1 to 6. In an XZ school b is the z coordinate.
    return FishSchool::OnPlane(m_Axis, Between(m_Random, {mc_PondLow.x, mc_PondHigh.x}),
                               Between(m_Random, {mc_PondLow.y, mc_PondHigh.y}));
}

void FieldSchoolSystem::OnDestroy()
{
    // The school drops its material and ends its element before the handles of the assets behind
    // them are given back.
    m_School.Exit();
    if (m_Loads)
        m_Loads->Release();
}

} // namespace Orvane
