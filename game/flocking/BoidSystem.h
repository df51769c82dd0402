#pragma once

#include "game/flocking/BoidComponents.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"
#include "game/ground/movement/MoveComponents.h"
#include "game/ground/movement/SpeedComponent.h"
#include "game/ground/targets/TargetComponent.h"

#include "engine/ecs/Query.h"
#include "engine/ecs/System.h"
#include "engine/math/Rotation.h"
#include "engine/render/ComputeShader.h"
#include "engine/render/Material.h"
#include "kernel/core/time/TimeGates.h"

#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace Orvane
{

/// The flocking engine on the graphics device: each school is one `BoidElement`, whose fish live in a
/// structured buffer that the kernel "BoidMain" moves and a material can draw from. Its work is done by
/// whoever drives the elements; the system only ends them when it stops running.
class BoidSystem final : public Engine::System
{
public:
    using UpdateInGroup = PreTransformGroup;

    BoidSystem();

    inline static const Engine::PropertyID ms_FishBuffer{"fishBuffer"};
    inline static const Engine::PropertyID ms_FishCount{"fishCount"};
    inline static const Engine::PropertyID ms_DeltaTime{"deltaTime"};
    inline static const Engine::PropertyID ms_Target{"target"};
    inline static const Engine::PropertyID ms_NeighbourDistance{"neighbourDistance"};
    inline static const Engine::PropertyID ms_CollisionCount{"collisionCount"};
    inline static const Engine::PropertyID ms_CollisionForce{"collisionForce"};
    inline static const Engine::PropertyID ms_CollisionBuffer{"collisionBuffer"};
    inline static const Engine::PropertyID ms_MovementMode{"movementMode"};
    inline static const Engine::PropertyID ms_CohesionScale{"cohesionScale"};
    inline static const Engine::PropertyID ms_OffsetPosition{"offsetPosition"};

    static constexpr std::string_view mc_KernelName = "BoidMain";
    static constexpr int mc_ThreadGroupSize = 256;
    /// The area type of every collider added by position and size.
    static constexpr std::int32_t mc_CollisionType = 1;

    struct ObstacleCollider
    {
        std::int32_t type = 0;
        Engine::Vector3 position{0.0f};
        Engine::Vector3 size{0.0f};
    };

    /// For each cell, the index of its target among `targetEntities` (-1 when it is not there) and the
    /// target's position (zero then).
    struct FillCellTargetJob
    {
        std::span<Engine::Vector3> cellTargetPositions;
        std::span<std::int32_t> cellTargetArrayIndex;
        std::span<const Engine::Entity> cellTargetArray;
        std::span<const Engine::Entity> targetEntities;
        std::span<const Engine::Vector3> targetPositions;

        void Execute(int index) const;

    private:
        std::int32_t FindTargetIndex(Engine::Entity target) const;
    };

    /// The engine of one school: its fish and collision buffers, the kernel's parameters, and the anchor
    /// and neighbour distance that ease from frame to frame. Main thread only.
    class BoidElement
    {
    public:
        /// The arrays hold one entry per fish, at least `cellCount`.
        void Initialize(const BoidComponent& boidData, Engine::Ref<Engine::ComputeShader> computeShader,
                        Engine::Ref<Engine::Material> cellMaterial, int cellCount,
                        std::span<const CellComponent> cellDataArray,
                        std::span<const SpeedComponent> speedDataArray,
                        std::span<const Engine::Vector3> cellPosArray,
                        std::span<const Engine::Quaternion> cellRotArray);

        /// One frame of the school; true when the kernel was dispatched. The fish are built afresh from the
        /// arrays when `count` differs from the last one.
        bool Tick(float deltaTime, int count, const Engine::Vector3& targetPos,
                  std::span<const CellComponent> cellDataArray,
                  std::span<const SpeedComponent> speedDataArray,
                  std::span<const Engine::Vector3> cellPosArray,
                  std::span<const Engine::Quaternion> cellRotArray);

        /// Reads the fish back from the device, waiting for it, when there is a buffer.
        const std::vector<FishData>& GetData();

        /// The count that the next set-up uses; a count below 1 is ignored.
        void SetCount(int count);

        void AddCollider(const ObstacleCollider& collider);
        void AddCollider(const Engine::Vector3& position, const Engine::Vector3& size);
        /// One collider for each position, with the size at the same index; the next `Tick` takes them.
        void AddColliders(std::span<const Engine::Vector3> positions, std::span<const Engine::Vector3> sizes);
        void ClearColliders() { m_Colliders.clear(); }

        /// Ends the school; it can be set up again.
        void Exit();

        /// Logs every fish at debug level, as kept and, when there is a buffer, as the device holds it.
        void Log(bool dispatchEnded);

        bool Initialized() const { return m_Initialized; }
        int CurrentCellCount() const { return m_CurrentCellCount; }
        float RealDistance() const { return m_RealDistance; }
        float DistanceSmoothRate() const { return m_DistanceSmoothRate; }
        const Engine::Vector3& BoidAnchor() const { return m_BoidAnchor; }

    private:
        /// The arrays that the fish are built from, checked against the fish count.
        struct Cells
        {
            std::span<const CellComponent> cellData;
            std::span<const SpeedComponent> speedData;
            std::span<const Engine::Vector3> positions;
            std::span<const Engine::Quaternion> rotations;

            bool Hold(int count) const;
        };

        void InitializeBoid();
        void UpdateFishDatas(const Cells& cells);
        FishData CreateFishData(const CellComponent& cellData, const SpeedComponent& speedData,
                                Engine::Vector3 position, const Engine::Quaternion& rotation) const;
        void UpdateCollisionData();
        void DefaultCollisionData();
        void UpdateCollisionBuffer();
        void UpdateBoidAnchor(const Engine::Vector3& targetPos, float deltaTime);
        void UpdateDistanceSmoothRate();
        void RefreshCollisionRegulator();
        void Clear();
        /// Whether the compute shader is there and has the kernel.
        bool HasKernel() const;
        static void ReleaseBuffer(std::shared_ptr<Engine::ComputeBuffer>& buffer);

        bool m_Initialized = false;
        int m_CellCount = 0;
        int m_CurrentCellCount = 0;
        int m_LastCellCount = 0;
        int m_KernelHandle = 0;
        int m_CollisionLength = 0;
        float m_RealDistance = 0.0f;
        float m_IntendedDistance = 0.0f;
        float m_DistanceSmoothRate = 10.0f;
        BoidComponent m_BoidData;
        Engine::Ref<Engine::Material> m_Material;
        Engine::Ref<Engine::ComputeShader> m_ComputeShader;
        std::shared_ptr<Engine::ComputeBuffer> m_BoidBuffer;
        std::shared_ptr<Engine::ComputeBuffer> m_CollisionBuffer;
        Engine::Vector3 m_BoidAnchor{0.0f};
        Engine::Vector3 m_CohesionScale{0.0f};
        std::optional<TimeRegulator> m_RefreshCollision;
        std::vector<FishData> m_FishDatas;
        /// Empty until the first collision refresh.
        std::vector<CollisionArea> m_CollisionDatas;
        std::optional<std::vector<Engine::Vector3>> m_LastPositions;
        std::vector<ObstacleCollider> m_Colliders;
    };

    /// Ends the engine of that school, if there is one.
    void ExitBoidElement(const BoidComponent& key);

private:
    void OnStopRunning() override;
    void ClearBoidElements();

    Engine::Query<BoidTag, BoidComponent, TargetComponent,
                  Engine::Without<RemoveTag, IgnoreBoidTag, IgnoreMoveTag>>
        m_BoidQuery{*this, Engine::Required};
    Engine::Query<BoidTargetTag, Engine::Without<RemoveTag>> m_TargetQuery{*this};
    Engine::Query<BoidObstacleTag, Engine::Without<RemoveTag>> m_ObstacleQuery{*this};
    std::vector<BoidComponent> m_Types;
    std::vector<std::pair<BoidComponent, BoidElement>> m_Elements;
};

} // namespace Orvane
