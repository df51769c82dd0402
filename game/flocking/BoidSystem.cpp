/*
 * Runs schools of fish on the graphics device. Initialize checks the cell arrays, builds one fish
 * per cell on the processor and uploads them; from then on Tick eases the anchor and neighbour
 * distance, hands them to the kernel and dispatches it. Tick rebuilds the fish when the count
 * changes and refreshes the colliders when their regulator is ready. The kept fish list is what
 * was last uploaded or read back, so it lags behind the device until GetData is called. Exit
 * releases the buffers and must come before an element is dropped or set up for another school.
 */
#include "game/flocking/BoidSystem.h"

#include "engine/math/Random.h"
#include "engine/scene/FrameTime.h"
#include "kernel/core/log/LogManager.h"

#include <numbers>

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr float mc_StartDistance = 0.00001f;
constexpr float mc_StartSmoothRate = 10.0f;
constexpr float mc_CollisionPeriod = 0.5f;
// The share of the way that a new fish's rotation is turned towards a random one: 0 would keep the
// cell's rotation, 1 would replace it.
constexpr float mc_RandomTurn = 0.3f;
constexpr int mc_InitialTypes = 10;
constexpr std::string_view mc_CountError = "BoidSystem cell count is zero!";

/// A rotation drawn evenly from all rotations, from the engine's shared generator.
Quaternion RandomRotation()
{
    constexpr float FullTurn = 2.0f * std::numbers::pi_v<float>;
    const float u1 = Random::Value();
    const float u2 = Random::Value() * FullTurn;
    const float u3 = Random::Value() * FullTurn;
    // The squares of a and b add up to 1, which makes the quaternion a unit one: u1 = 0.36 gives a
    // = 0.8 and b = 0.6. The square roots are what keep the draw even over all rotations.
    const float a = std::sqrt(1.0f - u1);
    const float b = std::sqrt(u1);
    return MakeQuaternion(a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3));
}

} // namespace

BoidSystem::BoidSystem()
{
    m_Types.reserve(mc_InitialTypes);
}

void BoidSystem::OnStopRunning()
{
    ClearBoidElements();
}

void BoidSystem::ClearBoidElements()
{
    // Each element is ended before the list is emptied, because Exit also runs the last kernel
    // pass and rebinds the material, which destroying the element would not do.
    for (auto& [key, element] : m_Elements)
        element.Exit();
    m_Elements.clear();
}

void BoidSystem::ExitBoidElement(const BoidComponent& key)
{
    const auto found = std::ranges::find(m_Elements, key, &std::pair<BoidComponent, BoidElement>::first);
    if (found == m_Elements.end())
        return;
    found->second.Exit();
    // Erasing moves the later elements down, so references to them or to this one no longer hold
    // afterwards.
    m_Elements.erase(found);
}

void BoidSystem::FillCellTargetJob::Execute(int index) const
{
    // A linear search for each cell, so the cost grows with cells times targets. The index tells a
    // missing target from one that really stands at zero, and each call writes only the slots of
    // its own index.
    const std::int32_t found = FindTargetIndex(cellTargetArray[index]);
    cellTargetArrayIndex[index] = found;
    cellTargetPositions[index] = found < 0 ? Vector3(0.0f) : targetPositions[found];
}

std::int32_t BoidSystem::FillCellTargetJob::FindTargetIndex(Entity target) const
{
    const auto found = std::ranges::find(targetEntities, target);
    return found == targetEntities.end() ? -1 : static_cast<std::int32_t>(found - targetEntities.begin());
}

bool BoidSystem::BoidElement::Cells::Hold(int count) const
{
    // A negative count is raised to 0 before the cast, which would otherwise turn -1 into a huge
    // number. Such a count therefore passes here, and the callers deal with counts below 1
    // themselves.
    const auto least = static_cast<std::size_t>(std::max(count, 0));
    return cellData.size() >= least && speedData.size() >= least && positions.size() >= least &&
           rotations.size() >= least;
}

void BoidSystem::BoidElement::Initialize(const BoidComponent& boidData, Ref<ComputeShader> computeShader,
                                         Ref<Material> cellMaterial, int cellCount,
                                         std::span<const CellComponent> cellDataArray,
                                         std::span<const SpeedComponent> speedDataArray,
                                         std::span<const Vector3> cellPosArray,
                                         std::span<const Quaternion> cellRotArray)
{
    // The arrays are checked before any member changes, so a refused set-up leaves the element as
    // it was.
    const Cells cells{cellDataArray, speedDataArray, cellPosArray, cellRotArray};
    if (!cells.Hold(cellCount))
    {
        LogManager::Error(fmt::format("BoidSystem arrays are shorter than the cell count: {}", cellCount));
        return;
    }

    m_Material = cellMaterial;
    m_ComputeShader = computeShader;
    m_CellCount = cellCount;
    m_BoidData = boidData;
    m_BoidAnchor = boidData.initialPosition;
    m_CohesionScale = boidData.cohesionScale;
    m_IntendedDistance = boidData.neighbourDistance;
    // The distance starts close to zero and grows to the intended one over the following ticks, so
    // the school spreads out gradually.
    m_RealDistance = mc_StartDistance;
    // This sets the current count, which UpdateFishDatas uses to size the fish list and the
    // buffer, so it has to run first.
    InitializeBoid();
    m_RefreshCollision.emplace(mc_CollisionPeriod);
    UpdateFishDatas(cells);
    m_Initialized = true;
}

void BoidSystem::BoidElement::InitializeBoid()
{
    if (m_CellCount < 1)
        return LogManager::Error(mc_CountError);
    m_CurrentCellCount = m_CellCount;
    m_LastCellCount = m_CellCount;
}

bool BoidSystem::BoidElement::HasKernel() const
{
    return m_ComputeShader && m_ComputeShader->HasKernel(m_KernelHandle);
}

void BoidSystem::BoidElement::ReleaseBuffer(std::shared_ptr<ComputeBuffer>& buffer)
{
    if (buffer)
        buffer->Release();
    buffer.reset();
}

void BoidSystem::BoidElement::UpdateFishDatas(const Cells& cells)
{
    if (m_CurrentCellCount < 1)
        return;
    // Only a repeated Initialize without Exit finds fish to remember here. On a count change Tick
    // has already emptied the list through Clear, so the new fish take their positions from the
    // arrays.
    if (m_Initialized)
    {
        m_LastPositions.emplace();
        for (const FishData& fish : m_FishDatas)
            m_LastPositions->push_back(fish.position);
    }

    m_FishDatas.assign(m_CurrentCellCount, FishData{});
    for (int k = 0; k < m_CurrentCellCount; ++k)
    {
        m_FishDatas[k] =
            CreateFishData(cells.cellData[k], cells.speedData[k], cells.positions[k], cells.rotations[k]);
        // Only the position is carried over; speeds, animation values and scale come from the new
        // arrays. If the school grew from 3 to 5 fish, the last two keep the positions of their
        // cells.
        if (m_LastPositions && k < static_cast<int>(m_LastPositions->size()))
            m_FishDatas[k].position = (*m_LastPositions)[k];
    }

    // A second set-up of a running school replaces its buffer.
    ReleaseBuffer(m_BoidBuffer);
    // One element per fish: 100 fish take 100 elements of 44 bytes, 4400 bytes in all.
    m_BoidBuffer = Compute::Current().CreateBuffer(m_CurrentCellCount, FishData::Size());
    if (m_BoidBuffer)
        m_BoidBuffer->SetData(std::span<const FishData>(m_FishDatas));

    if (m_Material)
        m_Material->SetBuffer(ms_FishBuffer, m_BoidBuffer);
    if (m_ComputeShader)
    {
        m_KernelHandle = m_ComputeShader->FindKernel(mc_KernelName);
        if (HasKernel())
            m_ComputeShader->SetBuffer(m_KernelHandle, ms_FishBuffer, m_BoidBuffer);
        else
            LogManager::Error(fmt::format("BoidSystem compute shader has no kernel {}", mc_KernelName));
    }

    m_LastPositions.reset();
    RefreshCollisionRegulator();
}

FishData BoidSystem::BoidElement::CreateFishData(const CellComponent& cellData,
                                                 const SpeedComponent& speedData, Vector3 position,
                                                 const Quaternion& rotation) const
{
    Quaternion turned = SlerpClamped(rotation, RandomRotation(), mc_RandomTurn);
    // A school bound to a plane has the remaining coordinate set to zero, not to the school's own
    // height: with XZ, a cell at y = 5 yields a fish at y = 0.
    switch (m_BoidData.moveAxis)
    {
    case BoidMovementAxis::XY:
        turned.z = 0.0f;
        position.z = 0.0f;
        break;
    case BoidMovementAxis::XZ:
        turned.y = 0.0f;
        position.y = 0.0f;
        break;
    case BoidMovementAxis::YZ:
        turned.x = 0.0f;
        position.x = 0.0f;
        break;
    case BoidMovementAxis::XYZ:
        break;
    }

    FishData fish;
    fish.position = position;
    // The velocity field starts out as the Euler angles of the turned rotation, not as a speed;
    // the speed is in moveSpeed.
    fish.velocity = ToEuler(turned);
    fish.moveSpeed = speedData.baseMove;
    fish.turnSpeed = speedData.baseTurn;
    // Animation runs in step with swimming: a factor of 0.5 and a base speed of 4 give 2.
    fish.animSpeed = cellData.animFactor * speedData.baseMove;
    fish.animOffset = cellData.animOffset;
    fish.scale = cellData.scale;
    return fish;
}

bool BoidSystem::BoidElement::Tick(float deltaTime, int count, const Vector3& targetPos,
                                   std::span<const CellComponent> cellDataArray,
                                   std::span<const SpeedComponent> speedDataArray,
                                   std::span<const Vector3> cellPosArray,
                                   std::span<const Quaternion> cellRotArray)
{
    // The count is zero before the first set-up and after Exit, so such an element does nothing.
    if (m_CurrentCellCount < 1)
        return false;
    if (count != m_LastCellCount)
    {
        const Cells cells{cellDataArray, speedDataArray, cellPosArray, cellRotArray};
        if (count < 1)
        {
            LogManager::Error(mc_CountError);
            return false;
        }
        // Both checks come before Clear, so a bad count leaves the buffers and the last count
        // alone, and the next call compares again. This tick ends without a dispatch.
        if (!cells.Hold(count))
        {
            LogManager::Error(fmt::format("BoidSystem arrays are shorter than the cell count: {}", count));
            return false;
        }
        Clear();
        m_CellCount = count;
        InitializeBoid();
        UpdateFishDatas(cells);
    }

    if (m_RefreshCollision && m_RefreshCollision->IsReady())
        UpdateCollisionData();
    // The anchor follows the target even when there is no kernel to run.
    UpdateBoidAnchor(targetPos, deltaTime);
    if (!HasKernel())
        return false;

    // Parameters live on the shader, so if schools share one, the values of the last school would
    // remain; they are all set again right before this dispatch.
    m_ComputeShader->SetFloat(ms_DeltaTime, deltaTime);
    m_ComputeShader->SetVector(ms_Target, Vector4(m_BoidAnchor, 0.0f));
    m_ComputeShader->SetFloat(ms_NeighbourDistance, m_RealDistance);
    m_ComputeShader->SetInt(ms_FishCount, m_CurrentCellCount);
    m_ComputeShader->SetInt(ms_CollisionCount, m_CollisionLength);
    m_ComputeShader->SetFloat(ms_CollisionForce, m_BoidData.obstacleForce);
    m_ComputeShader->SetInt(ms_MovementMode, static_cast<int>(m_BoidData.moveAxis));
    m_ComputeShader->SetVector(ms_CohesionScale, Vector4(m_CohesionScale, 0.0f));
    m_ComputeShader->SetBuffer(m_KernelHandle, ms_FishBuffer, m_BoidBuffer);
    // Each refresh makes a new collision buffer, so the binding has to be renewed too.
    m_ComputeShader->SetBuffer(m_KernelHandle, ms_CollisionBuffer, m_CollisionBuffer);
    // The division rounds down and one group is added, so that a remainder is covered: 100 fish
    // take 1 group, 300 take 2, and exactly 256 also take 2.
    m_ComputeShader->Dispatch(m_KernelHandle, m_CurrentCellCount / mc_ThreadGroupSize + 1, 1, 1);

    if (m_Material)
    {
        // The material gets the target's raw position, while the kernel gets the eased anchor.
        m_Material->SetVector(ms_OffsetPosition, Vector4(targetPos, 0.0f));
        m_Material->SetBuffer(ms_FishBuffer, m_BoidBuffer);
    }
    UpdateDistanceSmoothRate();
    return true;
}

void BoidSystem::BoidElement::UpdateBoidAnchor(const Vector3& targetPos, float deltaTime)
{
    // Each step covers a share of the remaining way: with the target 10 away, a follow speed of 2
    // and a delta of 0.02, the anchor moves 0.4.
    m_BoidAnchor += (targetPos - m_BoidAnchor) * deltaTime * m_BoidData.followSpeed;
}

void BoidSystem::BoidElement::UpdateDistanceSmoothRate()
{
    if (m_RealDistance == m_IntendedDistance)
        return;
    const float smoothed = FrameTime::Delta();
    // The rate is a divisor that itself eases from 10 towards 1, so the distance closes slowly at
    // first. With a delta of 0.02, the first step covers 0.002 of the gap and the rate falls to
    // 9.82. The delta is the engine's, not the one passed to Tick.
    m_RealDistance += (m_IntendedDistance - m_RealDistance) * Clamp01(smoothed / m_DistanceSmoothRate);
    m_DistanceSmoothRate += Clamp01(smoothed) * (1.0f - m_DistanceSmoothRate);
}

void BoidSystem::BoidElement::RefreshCollisionRegulator()
{
    if (m_RefreshCollision)
        m_RefreshCollision->Reset();
}

void BoidSystem::BoidElement::UpdateCollisionData()
{
    if (m_Colliders.empty())
    {
        DefaultCollisionData();
    }
    else
    {
        if (m_CollisionDatas.size() != m_Colliders.size())
            m_CollisionDatas.assign(m_Colliders.size(), CollisionArea{});
        for (std::size_t k = 0; k < m_Colliders.size(); ++k)
        {
            const ObstacleCollider& collider = m_Colliders[k];
            m_CollisionDatas[k] = {collider.position, collider.size, collider.type};
        }
        m_CollisionLength = static_cast<int>(m_Colliders.size());
        // The colliders are used up by a refresh. Whoever adds them has to do so again for the
        // next one, or it falls back to the default data.
        m_Colliders.clear();
    }
    UpdateCollisionBuffer();
}

void BoidSystem::BoidElement::DefaultCollisionData()
{
    // One blank area keeps the buffer from having no elements, while the length of 0 tells the
    // kernel that there are no colliders.
    m_CollisionDatas.assign(1, CollisionArea{Vector3(0.0f), Vector3(0.0f), mc_CollisionType});
    m_CollisionLength = 0;
}

void BoidSystem::BoidElement::UpdateCollisionBuffer()
{
    const std::vector<CollisionArea>& areas = m_CollisionDatas;
    ReleaseBuffer(m_CollisionBuffer);
    m_CollisionBuffer =
        Compute::Current().CreateBuffer(static_cast<int>(areas.size()), CollisionArea::Size());
    if (m_CollisionBuffer)
        m_CollisionBuffer->SetData(std::span<const CollisionArea>(areas));
}

const std::vector<FishData>& BoidSystem::BoidElement::GetData()
{
    if (m_BoidBuffer && m_BoidBuffer->IsValid())
    {
        // The kept list takes the size of the buffer and is overwritten, so the returned reference
        // shows new values after each later call.
        m_FishDatas.resize(m_BoidBuffer->Count());
        m_BoidBuffer->GetData(std::span<FishData>(m_FishDatas));
    }
    return m_FishDatas;
}

void BoidSystem::BoidElement::SetCount(int count)
{
    if (count > 0)
        m_CellCount = count;
}

void BoidSystem::BoidElement::AddCollider(const ObstacleCollider& collider)
{
    m_Colliders.push_back(collider);
}

void BoidSystem::BoidElement::AddCollider(const Vector3& position, const Vector3& size)
{
    AddCollider({mc_CollisionType, position, size});
}

void BoidSystem::BoidElement::AddColliders(std::span<const Vector3> positions, std::span<const Vector3> sizes)
{
    // The whole call is refused before anything is added, so no partial set is left behind.
    // Surplus sizes are ignored: 3 positions with 5 sizes add 3 colliders.
    if (sizes.size() < positions.size())
    {
        LogManager::Error(fmt::format("BoidSystem collider sizes are fewer than their positions: {} for {}",
                                      sizes.size(), positions.size()));
        return;
    }
    for (std::size_t k = 0; k < positions.size(); ++k)
        AddCollider(positions[k], sizes[k]);
    RefreshCollisionRegulator();
}

void BoidSystem::BoidElement::Clear()
{
    m_FishDatas.clear();
    if (HasKernel() && m_BoidBuffer)
    {
        m_ComputeShader->SetInt(ms_FishCount, 0);
        m_BoidBuffer->SetData(std::span<const FishData>(m_FishDatas));
        m_ComputeShader->SetBuffer(m_KernelHandle, ms_FishBuffer, m_BoidBuffer);
        if (m_CollisionBuffer)
            m_ComputeShader->Dispatch(m_KernelHandle, 1, 1, 1);
    }
    if (m_Material)
        m_Material->SetBuffer(ms_FishBuffer, m_BoidBuffer);
    ReleaseBuffer(m_CollisionBuffer);
    ReleaseBuffer(m_BoidBuffer);
}

void BoidSystem::BoidElement::Exit()
{
    // Clear needs the shader, the kernel handle and the material, so it comes before they are
    // reset.
    Clear();
    m_Initialized = false;
    m_CellCount = 0;
    m_CurrentCellCount = 0;
    m_LastCellCount = 0;
    m_KernelHandle = 0;
    m_CollisionLength = 0;
    m_RealDistance = 0.0f;
    m_IntendedDistance = 0.0f;
    // Initialize does not set this rate, so it has to be restored here for the next school to
    // spread out slowly again.
    m_DistanceSmoothRate = mc_StartSmoothRate;
    m_BoidData = {};
    m_Material = {};
    m_ComputeShader = {};
    m_RefreshCollision.reset();
    m_FishDatas = {};
    m_CollisionDatas = {};
    m_LastPositions.reset();
    m_Colliders.clear();
}

void BoidSystem::BoidElement::Log(bool dispatchEnded)
{
    const std::string_view word = dispatchEnded ? "End" : "Begin";
    const auto logAll = [&](std::string_view source) {
        for (std::size_t index = 0; index < m_FishDatas.size(); ++index)
        {
            const FishData& fish = m_FishDatas[index];
            LogManager::Debug(fmt::format("BoidSystem {} {}( {} => {} --- {} )", word, source, index,
                                          fish.position, fish.velocity));
        }
    };
    // The kept fish are logged first, because GetData then overwrites them with the device's
    // values.
    logAll("Data");
    if (m_BoidBuffer && m_BoidBuffer->IsValid() && m_BoidBuffer->Count() > 0)
    {
        GetData();
        logAll("Buffer");
    }
}

} // namespace Orvane
