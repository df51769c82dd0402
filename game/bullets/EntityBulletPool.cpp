#include "game/bullets/EntityBulletPool.h"

#include "engine/ecs/Transforms.h"
#include "engine/ecs/World.h"
#include "engine/physics/Bodies.h"
#include "game/bullets/BulletPoolComponents.h"
#include "game/core/lifecycle/BaseManager.h"
#include "game/core/lifecycle/TemplateEntities.h"
#include "game/ground/AttributeComponents.h"
#include "game/ground/BulletTag.h"
#include "game/ground/DrawComponents.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SceneMapOrigin.h"
#include "game/ground/effects/EffectComponents.h"
#include "game/ground/movement/MoveComponents.h"
#include "game/ground/movement/SpeedComponent.h"
#include "kernel/core/ids/UniqueIdentifyManager.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/world/ecs/EntityWorldManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <new>
#include <vector>

namespace Orvane
{

using namespace Engine;

EntityBulletPool::Templates EntityBulletPool::ms_Templates;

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

/// The values that each bullet of one request is given, in the order of the last types of its layout.
struct BulletValues
{
    LocalTransform local;
    LocalToWorld world;
    UniqueIDComponent uniqueID;
    VerifyIDComponent verifyID;
    SpeedComponent speed;
    MoveForwardTag forward;
    DrawMeshComponent mesh;
    BulletParamComponent param;
    TimeLiveComponent live;
    EffectDistanceComponent distance;
};

// Each bullet takes these values by moving them, which for such types copies their bytes and leaves them as
// they were: one set serves every bullet of a request.
static_assert(MovesAsBytes<LocalTransform> && MovesAsBytes<LocalToWorld> && MovesAsBytes<UniqueIDComponent> &&
              MovesAsBytes<VerifyIDComponent> && MovesAsBytes<SpeedComponent> &&
              MovesAsBytes<BulletParamComponent> && MovesAsBytes<TimeLiveComponent> &&
              MovesAsBytes<EffectDistanceComponent>);

/// The types of `BulletValues`, for the parts that a bullet has.
ComponentTypes GivenTypes(std::uint8_t parts)
{
    ComponentTypes types{ComponentType::Of<LocalTransform>(),    ComponentType::Of<LocalToWorld>(),
                         ComponentType::Of<UniqueIDComponent>(), ComponentType::Of<VerifyIDComponent>(),
                         ComponentType::Of<SpeedComponent>(),    ComponentType::Of<MoveForwardTag>(),
                         ComponentType::Of<DrawMeshComponent>(), ComponentType::Of<BulletParamComponent>()};
    if ((parts & EntityBulletPool::Template::Lifetime) != 0)
        types.push_back(ComponentType::Of<TimeLiveComponent>());
    if ((parts & EntityBulletPool::Template::TravelLimit) != 0)
        types.push_back(ComponentType::Of<EffectDistanceComponent>());
    return types;
}

/// What the body recipe gives a bullet, which starts with default values and takes the recipe's after.
ComponentTypes BodyTypes(std::uint8_t parts)
{
    if ((parts & EntityBulletPool::Template::PhysicsBody) == 0)
        return {};
    ComponentTypes types{
        ComponentType::Of<BodyVelocity>(),        ComponentType::Of<BodyMass>(),
        ComponentType::Of<BodyGravityFactor>(),   ComponentType::Of<BodyWorldIndex>(),
        ComponentType::Of<CollisionBufElement>(), ComponentType::Of<StatefulCollisionEvent>()};
    if ((parts & EntityBulletPool::Template::ColliderShape) != 0)
        types.push_back(ComponentType::Of<BodyCollider>());
    return types;
}

/// The values of `given` in the order of the last types of a layout with those parts.
std::array<void*, 10> Given(BulletValues& given, std::uint8_t parts)
{
    std::array<void*, 10> values{&given.local, &given.world,   &given.uniqueID, &given.verifyID,
                                 &given.speed, &given.forward, &given.mesh,     &given.param,
                                 &given.live,  &given.distance};
    // Without a lifetime the travel limit takes its place.
    if ((parts & EntityBulletPool::Template::Lifetime) == 0)
        values[8] = &given.distance;
    return values;
}

/// The scratch block of a layout's copies and defaults, at the alignment that they need.
std::byte* ScratchBlock(std::vector<std::byte>& scratch, const EntityBulletPool::Template::Layout& layout)
{
    if (scratch.size() < layout.scratchSize + layout.scratchAlignment)
        scratch.resize(layout.scratchSize + layout.scratchAlignment);
    const auto base = reinterpret_cast<std::uintptr_t>(scratch.data());
    return scratch.data() +
           (layout.scratchAlignment - base % layout.scratchAlignment) % layout.scratchAlignment;
}

/// What every bullet of one request receives, computed once.
struct SpawnSetUp
{
    BulletValues values;
    std::uint8_t parts = 0;
    StatefulUtils::ColliderParam collider;
    ColliderBlob shape;

    /// One bullet in one structural change: the template's values as a clone has them, the defaults of the
    /// body, and the bullet's own values. The null entity once the template is gone.
    Entity Make(EntityManager& entities, EntityBulletPool::Template& bulletTemplate,
                std::vector<std::byte>& scratch)
    {
        using Layout = EntityBulletPool::Template::Layout;
        const Layout* const layout = bulletTemplate.LayoutFor(entities, parts);
        if (!layout)
            return {};
        std::byte* const block = ScratchBlock(scratch, *layout);

        values.uniqueID = UniqueIDComponent{UniqueIdentifyManager::GenerateID()};
        const std::array<void*, 10> givenValues = Given(values, parts);

        constexpr std::size_t most = 64;
        // Every slot that is read is written first.
        std::array<void*, most> fixed; // NOLINT(cppcoreguidelines-pro-type-member-init)
        std::vector<void*> grown;
        void** pointers = fixed.data();
        if (layout->types.size() > most)
        {
            grown.resize(layout->types.size());
            pointers = grown.data();
        }
        const std::size_t prepared = layout->sources.size();
        for (std::size_t index = 0; index < prepared; ++index)
        {
            const ComponentType type = layout->types[index];
            void* const place = block + layout->offsets[index];
            switch (layout->sources[index])
            {
            case Layout::Source::Template:
                pointers[index] = entities.Find(bulletTemplate.Bullet(), type);
                continue;
            case Layout::Source::Copy:
                type.Info().value.Copy(place, entities.Find(bulletTemplate.Bullet(), type));
                break;
            case Layout::Source::Default:
                if (type.Info().value.construct)
                    type.Info().value.construct(place);
                break;
            }
            pointers[index] = place;
        }
        for (std::size_t index = prepared; index < layout->types.size(); ++index)
            pointers[index] = givenValues[index - prepared];

        const Entity bullet = entities.CreateFromValues(ComponentTypeSpan(layout->types), pointers);
        for (const std::size_t index : layout->destroyed)
            layout->types[index].Info().value.destroy(block + layout->offsets[index]);
        for (const std::size_t index : layout->switches)
        {
            if (!entities.IsEnabled(bulletTemplate.Bullet(), layout->types[index]))
                entities.SetEnabled(bullet, layout->types[index], false);
        }

        if ((parts & EntityBulletPool::Template::PhysicsBody) == 0)
            return bullet;
        if (shape)
            StatefulUtils::AddCollider(entities, bullet, shape);
        // The body and the event buffers, without a second shape.
        StatefulUtils::ColliderParam bodyOnly = collider;
        bodyOnly.mode = CollisionMode::Ray;
        StatefulUtils::CollisionSrc(entities, bullet, bodyOnly, 0);
        return bullet;
    }
};

/// The options of the row's hit records: `Damage` and the status bits that the row names.
DamageOptions DamageOptionsOf(const BulletSOData& row)
{
    DamageOptions options = DamageOptions::Damage;
    for (const DamageOptions option : row.damageOptions)
    {
        if (std::ranges::find(StatusOptions, option) != std::end(StatusOptions))
            options = options | option;
    }
    return options;
}

/// The hit record of `GenerateDamageResult` with the row's options, written into a record that has its
/// default values.
void FillDamageResult(const EntityBulletPool::BorrowParameter& parameter, const BulletSOData& row,
                      DamageOptions options, DamageResult& result)
{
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
}

/// The values that every bullet of that request is given, but for its unique id, each made anew in its place:
/// in a `BulletValues`, or in the places of a bullet in a run, whose values are not made before.
template <class Values>
void SetValues(const EntityBulletPool::BorrowParameter& parameter, const BulletSOData& row,
               DamageOptions options, Values& values)
{
    ::new (&values.local)
        LocalTransform{parameter.position, parameter.rotation, parameter.scale * row.scaleFactor};
    ::new (&values.world) LocalToWorld;
    values.local.ToMatrix(values.world.value);
    ::new (&values.verifyID) VerifyIDComponent{parameter.verifyID};
    ::new (&values.speed) SpeedComponent{.currentMove = row.moveSpeed,
                                         .currentTurn = row.turnSpeed,
                                         .baseMove = row.moveSpeed,
                                         .baseTurn = row.turnSpeed};
    // The hit record is large: it is made with its defaults and then given its values field by field, where a
    // whole record built aside would be one more copy of it.
    ::new (&values.param) BulletParamComponent{.influence = parameter.influence,
                                               .hitEffectID = row.hitEffect,
                                               .pierce = row.pierce,
                                               .bounce = row.bounce};
    FillDamageResult(parameter, row, options, values.param.damageData);
    ::new (&values.live) TimeLiveComponent{.time = 0.0f, .duration = parameter.duration};
    ::new (&values.distance) EffectDistanceComponent{
        .limitDist = parameter.distance, .moveDist = 0.0f, .lastPosition = values.local.position};
}

/// The optional parts that the request's lifetime and travel limit give its bullets.
std::uint8_t LimitParts(const EntityBulletPool::BorrowParameter& parameter)
{
    using Template = EntityBulletPool::Template;
    return static_cast<std::uint8_t>((parameter.duration > 0.0f ? Template::Lifetime : 0) |
                                     (parameter.distance > 0.0f ? Template::TravelLimit : 0));
}

/// The optional parts of the request's bullets; for a row with a collider, also its body and shared shape.
std::uint8_t PartsOf(const EntityBulletPool::BorrowParameter& parameter, const BulletSOData& row,
                     EntityBulletPool::Template& bulletTemplate, StatefulUtils::ColliderParam& collider,
                     ColliderBlob& shape)
{
    using Template = EntityBulletPool::Template;
    std::uint8_t parts = LimitParts(parameter);
    if (row.colliderMode == CollisionMode::None)
        return parts;
    collider = ColliderOf(row, parameter.scale * row.scaleFactor,
                          StatefulUtils::ConvertTeamEffectFilter(parameter.influence));
    parts |= Template::PhysicsBody;
    shape = bulletTemplate.Shape(collider);
    if (shape)
        parts |= Template::ColliderShape;
    return parts;
}

/// What every bullet of that request receives.
SpawnSetUp SetUpOf(const EntityBulletPool::BorrowParameter& parameter, const BulletSOData& row,
                   EntityBulletPool::Template& bulletTemplate)
{
    SpawnSetUp setUp;
    setUp.parts = PartsOf(parameter, row, bulletTemplate, setUp.collider, setUp.shape);
    SetValues(parameter, row, DamageOptionsOf(row), setUp.values);
    return setUp;
}

/// Where one bullet of a run has its own values, in the columns of the new entities; the parts that it lacks
/// point to a set that nothing reads.
struct BulletPlaces
{
    LocalTransform& local;
    LocalToWorld& world;
    UniqueIDComponent& uniqueID;
    VerifyIDComponent& verifyID;
    SpeedComponent& speed;
    BulletParamComponent& param;
    TimeLiveComponent& live;
    EffectDistanceComponent& distance;
};

/// The columns of a run's own values, from the first bullet of the run on.
class BulletColumns
{
public:
    /// `columns` are those of the bullet's own types, in the order of `GivenTypes`; the parts that the
    /// bullets lack take their place in `unread`.
    BulletColumns(std::span<std::byte* const> columns, std::uint8_t parts, BulletValues& unread)
        : m_Local(Column<LocalTransform>(columns[0])), m_World(Column<LocalToWorld>(columns[1])),
          m_UniqueID(Column<UniqueIDComponent>(columns[2])),
          m_VerifyID(Column<VerifyIDComponent>(columns[3])), m_Speed(Column<SpeedComponent>(columns[4])),
          m_Param(Column<BulletParamComponent>(columns[7])), m_Unread(unread)
    {
        const bool lifetime = (parts & EntityBulletPool::Template::Lifetime) != 0;
        const bool travelLimit = (parts & EntityBulletPool::Template::TravelLimit) != 0;
        m_Live = lifetime ? Column<TimeLiveComponent>(columns[8]) : nullptr;
        m_Distance = travelLimit ? Column<EffectDistanceComponent>(columns[lifetime ? 9 : 8]) : nullptr;
    }

    BulletPlaces operator[](std::size_t row) const
    {
        return {.local = m_Local[row],
                .world = m_World[row],
                .uniqueID = m_UniqueID[row],
                .verifyID = m_VerifyID[row],
                .speed = m_Speed[row],
                .param = m_Param[row],
                .live = m_Live ? m_Live[row] : m_Unread.live,
                .distance = m_Distance ? m_Distance[row] : m_Unread.distance};
    }

private:
    template <class T>
    static T* Column(std::byte* first)
    {
        return std::launder(reinterpret_cast<T*>(first));
    }

    LocalTransform* m_Local;
    LocalToWorld* m_World;
    UniqueIDComponent* m_UniqueID;
    VerifyIDComponent* m_VerifyID;
    SpeedComponent* m_Speed;
    BulletParamComponent* m_Param;
    TimeLiveComponent* m_Live = nullptr;
    EffectDistanceComponent* m_Distance = nullptr;
    BulletValues& m_Unread;
};

/// Lone bullets of one template and one set of parts, made together in one structural change, in the order
/// they came, as one creation after another would make them. The entities start with the template's values
/// and the defaults, and each bullet's own values are then made straight in its row of their columns.
class SpawnRun
{
public:
    /// A bullet for each borrow, all of one row; none once the template is gone.
    void Make(EntityManager& entities, EntityBulletPool::Template& bulletTemplate, std::uint8_t parts,
              std::span<const EntityBulletPool::LoneBorrow> borrows)
    {
        using Layout = EntityBulletPool::Template::Layout;
        const Layout* const layout = bulletTemplate.LayoutFor(entities, parts);
        if (!layout)
            return;
        const Entity original = bulletTemplate.Bullet();
        std::byte* const block = PrepareValues(entities, original, *layout);

        // The bullet's own types follow the prepared ones, in the order of `GivenTypes`, and are made here.
        const std::size_t given = layout->sources.size();
        const BulletSOData& bulletRow = *borrows.front().row;
        const DamageOptions options = DamageOptionsOf(bulletRow);
        const std::vector<std::uint32_t> uniqueIDs =
            UniqueIdentifyManager::GenerateID(static_cast<int>(borrows.size()));
        m_Made.resize(borrows.size());
        entities.CreateInPlace(
            ComponentTypeSpan(layout->types), m_Values.data(), m_Made,
            [&](std::span<std::byte* const> columns) {
                const BulletColumns places(columns.subspan(given), parts, m_Unread);
                for (std::size_t row = 0; row < borrows.size(); ++row)
                {
                    BulletPlaces bullet = places[row];
                    SetValues(borrows[row].parameter, bulletRow, options, bullet);
                    ::new (&bullet.uniqueID) UniqueIDComponent{uniqueIDs[row]};
                }
            },
            layout->types.size() - given);
        for (const std::size_t index : layout->destroyed)
        {
            if (layout->sources[index] == Layout::Source::Copy)
                layout->types[index].Info().value.destroy(block + layout->offsets[index]);
        }
        for (const std::size_t index : layout->switches)
        {
            if (entities.IsEnabled(original, layout->types[index]))
                continue;
            for (const Entity bullet : m_Made)
                entities.SetEnabled(bullet, layout->types[index], false);
        }
    }

private:
    /// Points each of the layout's types at the value that the bullets copy: the template's own, a copy of it
    /// in the scratch block where the bullets would share the template's storage, which their creation may
    /// move, or none for a default. Returns the scratch block.
    std::byte* PrepareValues(const EntityManager& entities, Entity original,
                             const EntityBulletPool::Template::Layout& layout)
    {
        using Layout = EntityBulletPool::Template::Layout;
        std::byte* const block = ScratchBlock(m_Scratch, layout);
        m_Values.assign(layout.types.size(), nullptr);
        for (std::size_t index = 0; index < layout.sources.size(); ++index)
        {
            const ComponentType type = layout.types[index];
            switch (layout.sources[index])
            {
            case Layout::Source::Template:
                m_Values[index] = entities.Find(original, type);
                break;
            case Layout::Source::Copy:
                type.Info().value.Copy(block + layout.offsets[index], entities.Find(original, type));
                m_Values[index] = block + layout.offsets[index];
                break;
            case Layout::Source::Default:
                break;
            }
        }
        return block;
    }

    std::vector<std::byte> m_Scratch;
    std::vector<const void*> m_Values;
    std::vector<Entity> m_Made;
    BulletValues m_Unread;
};

/// Reused by every spawn; the pool runs on the main thread only.
std::vector<std::byte>& Scratch()
{
    static std::vector<std::byte> scratch;
    return scratch;
}

/// Reused by every borrowing of lone bullets, which keeps their storage from one frame to the next.
SpawnRun& Run()
{
    static SpawnRun run;
    return run;
}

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
    return TemplateEntities::Clone(entities, m_Entity, clones).has_value();
}

void EntityBulletPool::Template::Clear()
{
    TemplateEntities::Remove(m_Entity);
    m_Entity = Entity{};
}

void EntityBulletPool::ClearTemplates()
{
    ms_Templates.Forget();
}

void EntityBulletPool::RemoveTemplates()
{
    ms_Templates.Remove();
}

EntityBulletPool::Template& EntityBulletPool::GetTemplate(std::int32_t bulletID)
{
    return ms_Templates.Get(EntityWorldManager::GetEntityManager(), bulletID);
}

DamageResult EntityBulletPool::GenerateDamageResult(const BorrowParameter& parameter, const BulletSOData& row)
{
    DamageResult result;
    FillDamageResult(parameter, row, DamageOptionsOf(row), result);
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

namespace
{

bool CheckValid(const EntityBulletPool::BorrowParameter& parameter)
{
    if (parameter.IsValid())
        return true;
    LogManager::Error(fmt::format("EntityBulletPool borrow bullets parameter is invalid: bulletID={} "
                                  "bulletCount={} scale={} influence={}",
                                  parameter.bulletID, parameter.bulletCount, parameter.scale,
                                  parameter.influence),
                      true);
    return false;
}

} // namespace

void EntityBulletPool::BorrowBullets(const BorrowParameter& parameter, const SingleFunc& singleFunc,
                                     const MultiFunc& multiFunc)
{
    if (!CheckValid(parameter) || !EntityWorldManager::Initialized())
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

void EntityBulletPool::BorrowBullets(const BorrowParameter& parameter, const BulletSOData& row)
{
    if (!CheckValid(parameter) || !EntityWorldManager::Initialized())
        return;
    Spawn(EntityWorldManager::GetEntityManager(), parameter, row, {}, {});
}

void EntityBulletPool::BorrowBullets(std::span<const LoneBorrow> borrows)
{
    if (!EntityWorldManager::Initialized())
        return;
    EntityManager& entities = EntityWorldManager::GetEntityManager();
    std::size_t index = 0;
    while (index < borrows.size())
    {
        const std::size_t first = index++;
        const LoneBorrow& borrow = borrows[first];
        const BorrowParameter& parameter = borrow.parameter;
        if (!borrow.row || !CheckValid(parameter))
            continue;
        Template& bulletTemplate = GetTemplate(parameter.bulletID);
        StatefulUtils::ColliderParam collider;
        ColliderBlob shape;
        const std::uint8_t parts = PartsOf(parameter, *borrow.row, bulletTemplate, collider, shape);
        // Bodies and requests of several bullets take the way of one request at a time.
        if (parameter.bulletCount != 1 || (parts & Template::PhysicsBody) != 0)
        {
            Spawn(entities, parameter, *borrow.row, {}, {});
            continue;
        }
        // The valid lone bullets of the same row and parts that follow are made with it.
        const auto joins = [&](const LoneBorrow& next) {
            const BorrowParameter& other = next.parameter;
            return next.row == borrow.row && other.bulletID == parameter.bulletID && other.bulletCount == 1 &&
                   other.IsValid() && LimitParts(other) == parts;
        };
        while (index < borrows.size() && joins(borrows[index]))
            ++index;
        Run().Make(entities, bulletTemplate, parts, borrows.subspan(first, index - first));
    }
}

void EntityBulletPool::Spawn(EntityManager& entities, const BorrowParameter& parameter,
                             const BulletSOData& row, const SingleFunc& singleFunc,
                             const MultiFunc& multiFunc)
{
    Template& bulletTemplate = GetTemplate(parameter.bulletID);
    SpawnSetUp setUp = SetUpOf(parameter, row, bulletTemplate);

    std::vector<std::byte>& scratch = Scratch();
    if (parameter.bulletCount >= 2)
    {
        std::vector<Entity> clones(static_cast<std::size_t>(parameter.bulletCount));
        for (Entity& clone : clones)
        {
            clone = setUp.Make(entities, bulletTemplate, scratch);
            if (clone == Entity{})
                return;
        }
        if (multiFunc)
        {
            const CommandBuffer commands;
            multiFunc(commands, clones);
            commands.Playback(entities);
        }
        return;
    }

    const Entity clone = setUp.Make(entities, bulletTemplate, scratch);
    if (clone == Entity{})
        return;
    if (singleFunc)
    {
        const CommandBuffer commands;
        singleFunc(commands, clone);
        commands.Playback(entities);
    }
}

const EntityBulletPool::Template::Layout* EntityBulletPool::Template::LayoutFor(const EntityManager& entities,
                                                                                std::uint8_t parts)
{
    if (m_Entity == Entity{} || !entities.Exists(m_Entity))
        return nullptr;
    const ComponentTypeSpan templateTypes = entities.TypesOn(m_Entity);
    for (const Layout& layout : m_Layouts)
    {
        if (layout.parts == parts && std::ranges::equal(layout.templateTypes, templateTypes))
            return &layout;
    }

    // A clone has what the template has, but for what is left out of copies; what the bullet is given
    // replaces the template's value, and what the template has replaces a default.
    const ComponentTypes given = GivenTypes(parts);
    const ComponentTypes body = BodyTypes(parts);
    Layout layout{.templateTypes = ComponentTypes(templateTypes.begin(), templateTypes.end()),
                  .parts = parts};
    for (const ComponentType type : templateTypes)
    {
        if (!type.Is(ComponentKind::Cleanup | ComponentKind::Uncopied) &&
            std::ranges::find(given, type) == given.end())
            layout.types.push_back(type);
    }
    // An entity that lingers after its destruction has nothing left that a copy takes.
    if (layout.types.empty() && std::ranges::any_of(templateTypes, [](ComponentType type) {
            return type.Is(ComponentKind::Cleanup);
        }))
        return nullptr;
    layout.copied = layout.types.size();
    for (const ComponentType type : body)
    {
        if (std::ranges::find(layout.types, type) == layout.types.end())
            layout.types.push_back(type);
    }
    const std::size_t prepared = layout.types.size();
    // The template's values of plain bytes go straight into the bullet, unless the bullet would share the
    // template's storage, which its creation may move.
    const bool apart = std::ranges::any_of(given, [&](ComponentType type) {
        return std::ranges::find(templateTypes, type) == templateTypes.end();
    });
    for (std::size_t index = 0; index < prepared; ++index)
    {
        const ValueOperations& value = layout.types[index].Info().value;
        const bool bytes = !value.copyConstruct && !value.moveConstruct && !value.destroy;
        layout.sources.push_back(index >= layout.copied ? Layout::Source::Default
                                 : apart && bytes       ? Layout::Source::Template
                                                        : Layout::Source::Copy);
        layout.scratchAlignment = std::max(layout.scratchAlignment, value.alignment);
        layout.scratchSize = (layout.scratchSize + value.alignment - 1) / value.alignment * value.alignment;
        layout.offsets.push_back(layout.scratchSize);
        layout.scratchSize += value.size;
        if (layout.sources.back() != Layout::Source::Template && value.destroy)
            layout.destroyed.push_back(index);
        if (index < layout.copied && layout.types[index].Is(ComponentKind::Enableable))
            layout.switches.push_back(index);
    }
    layout.types.insert(layout.types.end(), given.begin(), given.end());
    return &m_Layouts.emplace_back(std::move(layout));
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
