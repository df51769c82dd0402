#include "game/bullets/EntityBulletPool.h"

#include "engine/ecs/Transforms.h"
#include "engine/ecs/World.h"
#include "engine/physics/Bodies.h"
#include "game/bullets/BulletPoolComponents.h"
#include "game/core/lifecycle/BaseManager.h"
#include "game/core/lifecycle/EntityRemoveSystem.h"
#include "game/effects/EffectComponents.h"
#include "game/ground/AttributeComponents.h"
#include "game/ground/BulletTag.h"
#include "game/ground/DrawComponents.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SceneMapOrigin.h"
#include "game/movement/MoveComponents.h"
#include "game/movement/SpeedComponent.h"
#include "kernel/core/ids/UniqueIdentifyManager.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/world/ecs/EntityWorldManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

namespace Orvane
{

using namespace Engine;

std::map<std::int32_t, std::unique_ptr<EntityBulletPool::Template>> EntityBulletPool::ms_Templates;

namespace
{

/// The world that a pending step was asked in, if it still runs.
EntityManager* LiveEntities(const World* askedIn)
{
    if (!EntityWorldManager::Initialized() || &EntityWorldManager::GetWorld() != askedIn)
        return nullptr;
    return &EntityWorldManager::GetEntityManager();
}

StatefulUtils::ColliderParam ColliderOf(const BulletSOData& row, float scale, const CollisionFilter& filter)
{
    return {.mode = row.colliderMode,
            .scale = scale,
            .radius = row.sphereRadius,
            .size = row.cubeSize,
            .center = row.colliderCenter,
            .rotation = Quaternion(1.0f, 0.0f, 0.0f, 0.0f),
            .filter = filter};
}

/// The status bits that a row may add to the hit record.
constexpr DamageOptions StatusOptions[] = {
    DamageOptions::Heal,    DamageOptions::ChangeSpeed, DamageOptions::Dizziness, DamageOptions::Knockback,
    DamageOptions::Silence, DamageOptions::Sustained,   DamageOptions::Turned};

/// What every clone of one request receives, computed once. The clone is given all its new components in
/// one structural change, and then their values.
struct CloneSetUp
{
    LocalTransform local;
    LocalToWorld world;
    std::uint32_t verifyID = 0;
    float duration = 0.0f;
    float distance = 0.0f;
    SpeedComponent speed;
    BulletParamComponent param;
    StatefulUtils::ColliderParam collider;
    ColliderBlob shape;
    ComponentTypes types;

    void Prepare()
    {
        types = {ComponentType::Of<UniqueIDComponent>(), ComponentType::Of<VerifyIDComponent>(),
                 ComponentType::Of<SpeedComponent>(),    ComponentType::Of<MoveForwardTag>(),
                 ComponentType::Of<DrawMeshComponent>(), ComponentType::Of<BulletParamComponent>()};
        if (duration > 0.0f)
            types.push_back(ComponentType::Of<TimeLiveComponent>());
        if (distance > 0.0f)
            types.push_back(ComponentType::Of<EffectDistanceComponent>());
        if (collider.mode == CollisionMode::None)
            return;
        // What the body recipe adds, so that it only sets values.
        for (const ComponentType type :
             {ComponentType::Of<BodyVelocity>(), ComponentType::Of<BodyMass>(),
              ComponentType::Of<BodyGravityFactor>(), ComponentType::Of<BodyWorldIndex>(),
              ComponentType::Of<CollisionBufElement>(), ComponentType::Of<StatefulCollisionEvent>()})
            types.push_back(type);
        if (shape)
            types.push_back(ComponentType::Of<BodyCollider>());
    }

    void Apply(EntityManager& entities, Entity clone) const
    {
        entities.Add(clone, ComponentTypeSpan(types));
        entities.Set(clone, local);
        entities.Set(clone, world);
        entities.Set(clone, UniqueIDComponent{UniqueIdentifyManager::GenerateID()});
        entities.Set(clone, VerifyIDComponent{verifyID});
        if (duration > 0.0f)
            entities.Set(clone, TimeLiveComponent{.time = 0.0f, .duration = duration});
        if (distance > 0.0f)
        {
            entities.Set(clone, EffectDistanceComponent{
                                    .limitDist = distance, .moveDist = 0.0f, .lastPosition = local.position});
        }
        entities.Set(clone, speed);
        entities.Set(clone, param);
        if (collider.mode == CollisionMode::None)
            return;
        if (shape)
            StatefulUtils::AddCollider(entities, clone, shape);
        // The body and the event buffers, without a second shape.
        StatefulUtils::ColliderParam bodyOnly = collider;
        bodyOnly.mode = CollisionMode::Ray;
        StatefulUtils::CollisionSrc(entities, clone, bodyOnly, 0);
    }
};

} // namespace

bool EntityBulletPool::BorrowParameter::IsValid() const
{
    return bulletID > 0 && bulletCount > 0 && scale > 0.0f && influence != 0;
}

void EntityBulletPool::Template::Initialize()
{
    EntityManager& entities = EntityWorldManager::GetEntityManager();
    entities.Add<BulletTag>(m_Entity);
    BaseManager::BornTag(entities, m_Entity);
    BaseManager::BornTransform(entities, m_Entity, SceneMapOriginPos, Quaternion(1.0f, 0.0f, 0.0f, 0.0f),
                               0.0f);

    const World* const askedIn = &EntityWorldManager::GetWorld();
    const std::int32_t id = m_ID;
    const Entity entity = m_Entity;
    DataSOManager::AsyncGet<BulletSOConfig>([askedIn, id, entity](const BulletSOConfig& table) {
        EntityManager* const live = LiveEntities(askedIn);
        if (!live || !live->Exists(entity))
            return;
        const BulletSOData* const row = table.Get(id);
        if (!row)
            return;
        live->Add(entity, BulletCommonComponent{.rebound = row->rebound,
                                                .collisionBufDuration = row->collisionBufDuration});
        live->Add(entity, DrawCheckComponent{.draw = false, .boundSize = row->drawBoundSize});
        live->Add(entity, DrawComponent{row->drawID});
        if (row->attributeID != 0)
            live->Add(entity, AttributeComponent{row->attributeID});
    });
}

bool EntityBulletPool::Template::Clone(EntityManager& entities, Entity& clone) const
{
    return Clone(entities, std::span<Entity>(&clone, 1));
}

bool EntityBulletPool::Template::Clone(EntityManager& entities, std::span<Entity> clones) const
{
    if (m_Entity == Entity{} || !entities.Exists(m_Entity))
    {
        std::ranges::fill(clones, Entity{});
        return false;
    }
    const std::vector<Entity> made = entities.Instantiate(m_Entity, static_cast<int>(clones.size()));
    std::ranges::copy(made, clones.begin());
    return true;
}

void EntityBulletPool::Template::Clear()
{
    if (m_Entity == Entity{})
        return;
    if (EntityWorldManager::Initialized())
    {
        EntityManager& entities = EntityWorldManager::GetEntityManager();
        if (entities.Exists(m_Entity))
        {
            // Templates are born without the removal tag, which the removal only switches on.
            entities.Add<RemoveTag>(m_Entity);
            entities.SetEnabled<RemoveTag>(m_Entity, false);
            EntityRemoveManager::Remove(m_Entity);
        }
    }
    m_Entity = Entity{};
}

void EntityBulletPool::ClearTemplates()
{
    ms_Templates.clear();
}

void EntityBulletPool::RemoveTemplates()
{
    if (ms_Templates.empty())
        return;
    for (auto& [id, bulletTemplate] : ms_Templates)
        bulletTemplate->Clear();
    ms_Templates.clear();
}

EntityBulletPool::Template& EntityBulletPool::GetTemplate(std::int32_t bulletID)
{
    EntityManager& entities = EntityWorldManager::GetEntityManager();
    const auto found = ms_Templates.find(bulletID);
    if (found != ms_Templates.end() && entities.Exists(found->second->Bullet()))
        return *found->second;
    // A template of an earlier world is gone with it.
    auto made = std::make_unique<Template>(bulletID, entities.Create());
    Template& bulletTemplate = *made;
    ms_Templates[bulletID] = std::move(made);
    bulletTemplate.Initialize();
    return bulletTemplate;
}

DamageResult EntityBulletPool::GenerateDamageResult(const BorrowParameter& parameter, const BulletSOData& row)
{
    DamageOptions options = DamageOptions::Damage;
    for (const DamageOptions option : row.damageOptions)
    {
        if (std::ranges::find(StatusOptions, option) != std::end(StatusOptions))
            options = options | option;
    }
    DamageResult result;
    result.ownerID = parameter.ownerID;
    result.uniqueID = parameter.verifyID;
    result.configID = parameter.bulletID;
    result.classifyID = parameter.unitID;
    result.options = options;
    result.originType = parameter.origin.originType;
    result.originEntity = parameter.entity;
    result.position = parameter.position;
    result.paramData.atk = row.atk;
    result.paramData.increase = row.increase;
    result.paramData.crit = row.crit;
    result.paramData.critDamage = row.critDamage;
    return result;
}

void EntityBulletPool::AddPhysicsData(EntityManager& entities, Entity entity, const BulletSOData& row,
                                      float scale, const CollisionFilter& filter)
{
    StatefulUtils::CollisionSrc(entities, entity, ColliderOf(row, scale, filter), 0);
}

void EntityBulletPool::AddPhysicsData(EntityManager& entities, std::span<const Entity> clones,
                                      const BulletSOData& row, float scale, const CollisionFilter& filter)
{
    // One immutable shape serves every clone.
    const StatefulUtils::ColliderParam param = ColliderOf(row, scale, filter);
    const ColliderBlob shape = StatefulUtils::CreateCollider(param, false);
    StatefulUtils::ColliderParam bodyOnly = param;
    bodyOnly.mode = CollisionMode::Ray;
    for (const Entity clone : clones)
    {
        if (!entities.Exists(clone))
            continue;
        if (shape)
            StatefulUtils::AddCollider(entities, clone, shape);
        StatefulUtils::CollisionSrc(entities, clone,
                                    shape || param.mode == CollisionMode::None ? bodyOnly : param, 0);
    }
}

void EntityBulletPool::BorrowBullets(const BorrowParameter& parameter, const SingleFunc& singleFunc,
                                     const MultiFunc& multiFunc)
{
    if (!parameter.IsValid())
    {
        LogManager::Error(fmt::format("EntityBulletPool borrow bullets parameter is invalid: bulletID={} "
                                      "bulletCount={} scale={} influence={}",
                                      parameter.bulletID, parameter.bulletCount, parameter.scale,
                                      parameter.influence),
                          true);
        return;
    }
    if (!EntityWorldManager::Initialized())
        return;
    const World* const askedIn = &EntityWorldManager::GetWorld();
    DataSOManager::AsyncGet<BulletSOConfig>(
        [askedIn, parameter, singleFunc, multiFunc](const BulletSOConfig& table) {
            EntityManager* const entities = LiveEntities(askedIn);
            if (!entities)
                return;
            if (const BulletSOData* const row = table.Get(parameter.bulletID))
                Spawn(*entities, parameter, *row, singleFunc, multiFunc);
        });
}

void EntityBulletPool::Spawn(EntityManager& entities, const BorrowParameter& parameter,
                             const BulletSOData& row, const SingleFunc& singleFunc,
                             const MultiFunc& multiFunc)
{
    Template& bulletTemplate = GetTemplate(parameter.bulletID);
    const float scale = parameter.scale * row.scaleFactor;
    CloneSetUp setUp;
    setUp.local = LocalTransform{parameter.position, parameter.rotation, scale};
    setUp.world = LocalToWorld{setUp.local.ToMatrix()};
    setUp.verifyID = parameter.verifyID;
    setUp.duration = parameter.duration;
    setUp.distance = parameter.distance;
    setUp.speed = SpeedComponent{};
    setUp.speed.currentMove = setUp.speed.baseMove = row.moveSpeed;
    setUp.speed.currentTurn = setUp.speed.baseTurn = row.turnSpeed;
    setUp.param = BulletParamComponent{.influence = parameter.influence,
                                       .hitEffectID = row.hitEffect,
                                       .pierce = row.pierce,
                                       .bounce = row.bounce,
                                       .damageData = GenerateDamageResult(parameter, row)};
    setUp.collider = ColliderOf(row, scale, StatefulUtils::ConvertTeamEffectFilter(parameter.influence));
    setUp.shape = bulletTemplate.Shape(setUp.collider);
    setUp.Prepare();

    if (parameter.bulletCount >= 2)
    {
        std::vector<Entity> clones(static_cast<std::size_t>(parameter.bulletCount));
        if (!bulletTemplate.Clone(entities, clones))
            return;
        for (const Entity clone : clones)
            setUp.Apply(entities, clone);
        if (multiFunc)
        {
            const CommandBuffer commands;
            multiFunc(commands, clones);
            commands.Playback(entities);
        }
        return;
    }

    Entity clone;
    if (!bulletTemplate.Clone(entities, clone))
        return;
    setUp.Apply(entities, clone);
    if (singleFunc)
    {
        const CommandBuffer commands;
        singleFunc(commands, clone);
        commands.Playback(entities);
    }
}

const ColliderBlob& EntityBulletPool::Template::Shape(const StatefulUtils::ColliderParam& param)
{
    for (const Collider& cached : m_Colliders)
    {
        if (cached.scale == param.scale && cached.filter == param.filter)
            return cached.shape;
    }
    // Bullets of one row differ only by their scale and team, which keeps this list short.
    return m_Colliders.emplace_back(param.scale, param.filter, StatefulUtils::CreateCollider(param, false))
        .shape;
}

} // namespace Orvane
