#pragma once

#include "engine/base/Action.h"
#include "engine/ecs/CommandBuffer.h"
#include "engine/math/Bounds.h"
#include "engine/render/Mesh.h"
#include "game/draw/bars/HealthBarEntityCreator.h"
#include "game/draw/render/Entity2DTypes.h"
#include "game/draw/systems/Material2DAssistor.h"
#include "game/root/creators/EntityNoDrawCreator.h"

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace Orvane
{

/// Makes flat, textured entities: quads of a whole-number size in the XY plane, drawn as entity meshes in a
/// 2D material, one at a time or in groups around a point, optionally with a mesh health bar. One quad mesh
/// serves every entity of a size until `ClearMeshs`.
///
/// The synchronous operations use the shared material of a material id. The asynchronous ones make a copy
/// whose main texture is loaded by address and make the entities when it has arrived, not at all when it
/// cannot be loaded; such entities give back the texture and the copy when the last of them is removed.
///
/// Callbacks that take a command buffer get a temporary one, played back right after they return; when a
/// callback throws, the buffer is dropped and the exception passes on. Main thread only.
class Entity2DCreator
{
public:
    using Key = Entity2DKey;
    using StaticParameter = Material2DAssistor::StaticParameter;
    using DynamicParameter = Material2DAssistor::DynamicParameter;
    using EntityCallback = Engine::Action<Engine::Entity>;
    using EntityFunc = Engine::Action<const Engine::CommandBuffer&, Engine::Entity>;
    using EntitiesFunc = Engine::Action<const Engine::CommandBuffer&, std::span<const Engine::Entity>>;

    /// Carried for the caller.
    enum class DynamicMode : std::int32_t
    {
        Unknown = 0,
        Auto = 1,
        Manual = 2,
    };

    struct HealthBarParam
    {
        bool addBar = false;
        HealthBarEntityCreator::BarType barType = HealthBarEntityCreator::BarType::Player;
        /// From the entity, in its local space.
        Engine::Vector3 barPos{0.0f};
    };

    struct Parameter
    {
        std::int32_t configID = 0; ///< Carried for the caller.
        /// 0 in the disc and 1 on the ring of the radius, in the XY plane; any other mode at the origin.
        std::int32_t fillMode = 0;
        DynamicMode dynamicMode = DynamicMode::Unknown;
        MatrixParam matrixParam;
        LayerParam layerParam;
        HealthBarParam barParam;
    };

    Entity2DCreator() = delete;

    /// Also registers the bar types of the mesh bars.
    static void Initialize();
    static void Exit();

    /// Forgets the meshes; entities made earlier keep theirs.
    static void ClearMeshs();

    /// The mesh of the key, made on first use.
    static int GetIndex(const Key& key);
    static std::span<const Engine::Ref<Engine::Mesh>> Meshes();

    /// Centred on the origin with half the key's size, whatever the anchor.
    static Engine::Bounds CreateBounds(const Key& key, Engine::Vector2 anchor);

    /// The null entity for an invalid key or a material id without a material.
    static Engine::Entity CreateEntity(const Key& key, int materialID, const Parameter& parameter);
    static Engine::Entity CreateEntity(const Key& key, int materialID, const Parameter& parameter,
                                       const EntityFunc& callback);

    static void CreateEntityAsync(const Key& key, const StaticParameter& matParameter,
                                  const Parameter& parameter, EntityCallback callback);
    static void CreateEntityAsync(const Key& key, const StaticParameter& matParameter,
                                  const Parameter& parameter, EntityFunc callback);
    static void CreateEntityAsync(const Key& key, const DynamicParameter& matParameter,
                                  const Parameter& parameter, EntityCallback callback);
    static void CreateEntityAsync(const Key& key, const DynamicParameter& matParameter,
                                  const Parameter& parameter, EntityFunc callback);

    /// `count` entities placed by the parameter's `fillMode` around its position. The entities that the
    /// callback gets live as long as the call.
    static void CreateEntities(const Key& key, int count, float radius, int materialID,
                               const Parameter& parameter, const EntitiesFunc& callback);
    static void CreateEntities(const Key& key, int count, float radius, const StaticParameter& matParameter,
                               const Parameter& parameter, EntitiesFunc callback);
    static void CreateEntities(const Key& key, int count, float radius, const DynamicParameter& matParameter,
                               const Parameter& parameter, EntitiesFunc callback);

    /// The same by copies of one template, always in the disc. The callback gets placeholders of its buffer,
    /// which become the entities when it is played back; each of them then gets its own bar.
    static void CreateEntitiesBK(const Key& key, int count, float radius, int materialID,
                                 const Parameter& parameter, const EntitiesFunc& callback);
};

ORVANE_ENUM(Entity2DCreator::DynamicMode, Unknown, Auto, Manual)

} // namespace Orvane
