#pragma once

#include "engine/base/Action.h"
#include "engine/ecs/CommandBuffer.h"
#include "engine/math/Vector.h"
#include "engine/scene/SceneObject.h"
#include "game/core/physics/StatefulUtils.h"
#include "game/draw/systems/LayerAutoYZSystem.h"
#include "game/ground/InfluenceComponents.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace Orvane
{

/// The one float scale that an entity was made with.
struct ScaleComponent
{
    float scale = 1.0f;
};

/// Where and how large a made entity is.
struct MatrixParam
{
    float scale = 1.0f;
    Engine::Vector2 anchor{0.0f}; ///< Carried for the caller.
    Engine::Vector3 position{0.0f};
};

/// Whether a made entity's depth follows its height.
struct LayerParam
{
    bool addLayer = false;
    LayerAutoMode autoMode = LayerAutoMode::Always;
    float fix = 0.0f;
};

/// Makes game entities that carry no render data of their own: items, traps, buildings, flags and the like.
/// The immediate operations make everything at once; requests wait for `Tick`, which makes at most a limit of
/// entities from each of its two queues per call.
///
/// Callbacks get a command buffer that is played back at the end of the call or batch, and entity arrays that
/// live only as long. `AddRequest` may be called from any thread, everything else on the main thread.
class EntityNoDrawCreator
{
public:
    using EntityFunc = Engine::Action<const Engine::CommandBuffer&, Engine::Entity>;
    using EntitiesFunc = Engine::Action<const Engine::CommandBuffer&, std::span<const Engine::Entity>>;
    /// Asked once, right before a queued cell is made; a cell that is no longer wanted is skipped, and takes
    /// nothing of the tick's limit. The immediate operations make every cell.
    using WantedFunc = std::function<bool()>;

    struct SpawnCell
    {
        std::uint8_t influence = 0; ///< A team; 0 for none.
        std::int32_t drawID = 0;    ///< A row of the draw table; 0 or less for none.
        std::uint32_t uniqueID = 0;
        float scale = 1.0f;
        Engine::Vector3 position{0.0f};
        Engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
        EntityFunc cellFunc;
        WantedFunc wanted;
    };

    struct Cell
    {
        InfluenceMode mode = InfluenceMode::Flag;
        InfluenceFlag flags = InfluenceFlag::None;
        std::uint8_t team = 0;
        std::int32_t drawID = 0;
        std::uint32_t uniqueID = 0;
        float scale = 1.0f;
        Engine::Vector3 position{0.0f};
        Engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
        EntityFunc cellFunc;
        WantedFunc wanted;
    };

    struct Parameter
    {
        bool is3D = false;
        std::int32_t configID = 0; ///< Carried for the caller.
        std::int32_t fillMode = 0;
        MatrixParam matrixParam;
        LayerParam layerParam;
    };

    /// A request holds the caller's list, which it may shorten or empty to end the request early.
    using SpawnCells = std::shared_ptr<std::vector<SpawnCell>>;
    using Cells = std::shared_ptr<std::vector<Cell>>;

    EntityNoDrawCreator() = delete;

    /// Takes the limit from the global configuration once it arrives; it is 10 until then.
    static void Initialize();

    /// Drops the queued requests; their callbacks never run.
    static void Exit();

    /// Serves the queues, once per frame.
    static void Tick();

    static int Limit();

    /// Entities with `BaseTag` only.
    static void CreateSimpleEntity(const EntityFunc& callback);
    static void CreateSimpleEntities(int count, const EntitiesFunc& callback);

    static void CreateEntity(const SpawnCell& cell, const EntityFunc& callback);

    /// At the parameter's position with a fresh unique id; the buffer is played back only with a callback.
    static void CreateEntity(const Parameter& parameter, const EntityFunc& callback);

    /// `count` entities filled into the disc (`fillMode` 0) or onto the ring (1) of `radius` around the
    /// parameter's position, in its plane; any other mode puts them at the origin.
    static void CreateEntities(int count, float radius, const Parameter& parameter,
                               const EntitiesFunc& callback);
    static void CreateEntities(std::span<const SpawnCell> cells, const EntitiesFunc& callback);

    /// Placed on the ring or in the disc of `radius` around `center`, batch by batch, as `mode` says: 0 and 1
    /// in the XZ plane, 10 and 11 in the XY plane, the odd ones evenly on the ring; any other mode in the
    /// ball.
    static void AddRequest(int mode, float radius, const Engine::Vector3& center, SpawnCells cells,
                           EntitiesFunc callback);

    /// One solid body per cell, in the cell's team, unless the collider is `SCollider::Null`.
    static void CreateEntities(const StatefulUtils::SCollider& collider, std::span<const Cell> cells,
                               const EntitiesFunc& callback);
    static void AddRequest(const StatefulUtils::SCollider& collider, Cells cells, EntitiesFunc callback);

    /// Entities without a collider.
    static void AddRequest(Cells cells, EntitiesFunc callback);

private:
    static void HandleQueue();
};

/// Reads the unique ids of scene objects.
class GameObjectCommonManager
{
public:
    GameObjectCommonManager() = delete;

    static void Initialize() {}
    static void Exit() {}

    /// The id of the object's `UniqueIDSynchronizer`; 0 and false without one.
    static bool QueryUniqueID(const Engine::Ref<Engine::SceneObject>& obj, std::uint32_t& uniqueID);

    /// One id per object, 0 for one without; true when some object had an id. Empty for no objects.
    static bool QueryUniqueID(std::span<const Engine::Ref<Engine::SceneObject>> objs,
                              std::vector<std::uint32_t>& uniqueIDs);
};

} // namespace Orvane
