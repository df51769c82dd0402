/*
 * Lends out effect entities by cloning a template per effect ID and then giving the clones their
 * components. A borrow checks its request, clones and hands the clones to a callback, while
 * callbacks on the config tables supply the row data that places, times and animates them and
 * gives them colliders. Simple, plain and move borrows clone at once and fill the clones in when
 * the effect row arrives; skill, behavior and shoot borrows fetch their rows first and clone only
 * then. Each deferred step remembers the world it was asked in and does nothing once another world
 * is current. The templates sit in one static registry that all borrows share.
 */
#include "game/effects/EntityEffectPool.h"

#include "engine/base/DateTime.h"
#include "engine/ecs/Transforms.h"
#include "engine/ecs/World.h"
#include "engine/math/Random.h"
#include "engine/math/Rotation.h"
#include "game/core/lifecycle/BaseManager.h"
#include "game/core/lifecycle/StaticManageSystem.h"
#include "game/core/lifecycle/TemplateEntities.h"
#include "game/core/physics/StatefulUtils.h"
#include "game/effects/EffectManager.h"
#include "game/ground/AttributeComponents.h"
#include "game/ground/DrawComponents.h"
#include "game/ground/EffectTag.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/LayerComponents.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SceneMapOrigin.h"
#include "game/ground/effects/EffectComponents.h"
#include "game/ground/movement/MoveComponents.h"
#include "game/ground/movement/SpeedComponent.h"
#include "kernel/core/ids/UniqueIdentifyManager.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/math/RandomUtils.h"
#include "kernel/core/render/ShaderUtils.h"
#include "kernel/core/time/TimerManager.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/world/ecs/EntityWorldManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string_view>
#include <type_traits>

namespace Orvane
{

using namespace Engine;

// Keyed by effect ID. A pending table callback looks its template up here again instead of holding
// a pointer to it.
EntityEffectPool::Templates EntityEffectPool::ms_Templates;

namespace
{

// For float, min() is the smallest positive normal value, about 1.18e-38, not the most negative
// one. Squared lengths at or below it count as zero, which keeps the divisions by their root away
// from zero.
constexpr float SmallestNormal = std::numeric_limits<float>::min();

std::string PositionText(const Vector3& position)
{
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", position.x, position.y, position.z);
}

// A negative scale passes here, whereas the skill and bullet borrows demand one above zero. A NaN
// duration fails, because its comparison is false.
bool ValidCommon(std::int32_t effectID, float duration, float scale)
{
    return effectID >= 1 && duration > 0.0f && scale != 0.0f;
}

/// The world that a pending step was asked in, if it still runs.
EntityManager* LiveEntities(const World* askedIn)
{
    // Initialized is tested first, so that no world is asked of a manager that has none. Only the
    // address of askedIn is compared and it is not dereferenced, so a callback may keep it after
    // its world has gone.
    if (!EntityWorldManager::Initialized() || &EntityWorldManager::GetWorld() != askedIn)
        return nullptr;
    return &EntityWorldManager::GetEntityManager();
}

// Keeps the order of the input and returns a new list. CallMulti passes that list on, while the
// delayed physics step only asks whether it is empty.
std::vector<Entity> Existing(EntityManager& entities, std::span<const Entity> clones)
{
    std::vector<Entity> alive;
    alive.reserve(clones.size());
    for (const Entity clone : clones)
    {
        if (entities.Exists(clone))
            alive.push_back(clone);
    }
    return alive;
}

/// Runs the callback on a command buffer of its own and plays what it recorded back at once, for the clones
/// that exist; one whose set-up destroyed it is not handed over.
void CallSingle(EntityManager& entities, Entity clone, const EntityEffectPool::SingleFunc& func)
{
    // An empty callback is fine for a single borrow and simply skips this step; BorrowMany refuses
    // one before it clones.
    if (!func || !entities.Exists(clone))
        return;
    CommandBuffer commands;
    func(commands, clone);
    // What the callback recorded takes effect here, before the borrow returns, so the caller finds
    // it already applied.
    commands.Playback(entities);
}

void CallMulti(EntityManager& entities, std::span<const Entity> clones,
               const EntityEffectPool::MultiFunc& func)
{
    if (!func)
        return;
    // Of 5 clones with 2 destroyed during set-up, the callback gets the other 3. With none left it
    // is not called at all.
    const std::vector<Entity> alive = Existing(entities, clones);
    if (alive.empty())
        return;
    CommandBuffer commands;
    func(commands, alive);
    commands.Playback(entities);
}

StatefulUtils::ColliderParam ColliderOf(const EffectSOData& row, const CollisionFilter& filter)
{
    // The collider takes its measures from the row alone: a sphereRadius of 0.5 goes in as 0.5
    // with scale 1, whatever scale the borrow asked for.
    return {.mode = row.colliderMode,
            .scale = 1.0f,
            .radius = row.sphereRadius,
            .size = row.cubeSize,
            .center = row.colliderCenter,
            .rotation = Quaternion(1.0f, 0.0f, 0.0f, 0.0f),
            .filter = filter};
}

// originTime is read when the component is built, which is after the row has arrived and not when
// the borrow was made. Callers build it once per request, so its clones share one origin time.
DrawAnimComponent AnimOf(const EffectSOData& row)
{
    return {.animEnable = true,
            .animIndex = 0,
            .animSpeed = row.animSpeed,
            .originTime = ShaderUtils::CurrentTime()};
}

// Used in XY play for clones that get no Parent. Parented clones of fixed and skill borrows carry
// the row's layerFix in a DirectionOriginComponent instead.
LayerAutoYZComponent LayerOf(float zFix)
{
    return {.autoMode = LayerAutoMode::Always,
            .adjustMode = LayerAdjustMode::OffsetYZ,
            .offset = 0.1f,
            .fix = zFix,
            .z = 0.0f};
}

// A duration of zero or less adds no TimeLiveComponent. ValidCommon rules that out for simple,
// plain and move borrows, but skill rows and bullet requests can bring such a value here.
void BornLive(EntityManager& entities, Entity clone, float duration)
{
    if (duration > 0.0f)
        entities.Add(clone, TimeLiveComponent{.time = 0.0f, .duration = duration});
}

/// What fixed effects of both kinds share.
void AdjustFixed(EntityManager& entities, std::span<const Entity> clones, bool axisXY,
                 const EffectSOData& row, float duration, float scale, const Vector3& position, Entity parent)
{
    const float zFix = row.layerFix;
    const DrawAnimComponent anim = AnimOf(row);
    for (const Entity clone : clones)
    {
        // The clones were made before the table was asked for, so any of them may have been
        // destroyed while it loaded.
        if (!entities.Exists(clone))
            continue;
        if (parent != Entity{})
        {
            entities.Add(clone, Parent{parent});
            // In XY play the layer takes the place of the requested z: position (1, 2, 5) with a
            // layerFix of 0.3 becomes (1, 2, 0.3). In XZ play the position stays as given.
            entities.Add(clone, LocalTransform{{position.x, position.y, axisXY ? zFix : position.z},
                                               Quaternion(1.0f, 0.0f, 0.0f, 0.0f),
                                               scale});
            if (axisXY)
            {
                entities.Add(clone, DirectionOriginComponent{zFix});
                entities.Add<DirectionOriginTag>(clone);
                entities.SetEnabled<DirectionOriginTag>(clone, true);
            }
        }
        else
        {
            // Without a parent the requested z is kept even in XY play, and the layer value goes
            // into the layer component instead.
            entities.Add(clone, LocalTransform{position, Quaternion(1.0f, 0.0f, 0.0f, 0.0f), scale});
            if (axisXY)
                entities.Add(clone, LayerOf(zFix));
        }
        entities.Add(clone, anim);
        // Generated inside the loop because the ID has to differ from clone to clone, unlike the
        // animation data above, which is shared.
        entities.Add(clone, UniqueIDComponent{UniqueIdentifyManager::GenerateID()});
        BornLive(entities, clone, duration);
    }
}

/// Asks for the effect row and runs `step` with it in the world of the request, and with whether that world
/// plays in the XY plane as it did when asked; without a row the clones go.
template <class Step>
void WithRow(std::span<const Entity> clones, std::int32_t effectID, Step step)
{
    // World and play plane are read now and carried along, because the table may answer later,
    // when another world may be current or the setting may have changed.
    const World* const askedIn = &EntityWorldManager::GetWorld();
    AxisPair axis = AxisPair::XZ;
    const bool axisXY = EntityEffectPool::IsAxisXY(axis);
    DataSOManager::AsyncGet<EffectSOConfig>(
        [askedIn, effectID, step, axisXY,
         clones = std::vector<Entity>(clones.begin(), clones.end())](const EffectSOConfig& table) {
            EntityManager* const entities = LiveEntities(askedIn);
            if (!entities)
                return;
            const EffectSOData* row = nullptr;
            // The clones already exist at this point, so an effect ID without a row would leave
            // bare copies of the template in the world. If the answer comes within the borrow
            // call, CallSingle and CallMulti then find them gone and do not hand them over.
            if (!table.TryGet(effectID, row))
            {
                for (const Entity clone : clones)
                {
                    if (entities->Exists(clone))
                        entities->Destroy(clone);
                }
                return;
            }
            step(*entities, clones, *row, axisXY);
        });
}

} // namespace

bool EntityEffectPool::SimpleParameter::IsValid() const
{
    return ValidCommon(effectID, duration, scale);
}

std::string EntityEffectPool::SimpleParameter::Log() const
{
    return fmt::format("simple effect( {} ): duration={} scale={} pos={}", effectID, duration, scale,
                       PositionText(position));
}

bool EntityEffectPool::BorrowParameter::IsValid() const
{
    return ValidCommon(effectID, duration, scale);
}

std::string EntityEffectPool::BorrowParameter::Log() const
{
    return fmt::format("effect( {} ): pierce={} duration={} scale={} pos={}", effectID, pierce, duration,
                       scale, PositionText(position));
}

void EntityEffectPool::Template::Initialize()
{
    EntityManager& entities = EntityWorldManager::GetEntityManager();
    entities.Add<EffectTag>(m_Entity);
    BaseManager::BornTag(entities, m_Entity);
    // Parked at the scene map origin with scale 0, so a clone that copies this state has no size
    // until its own LocalTransform is set.
    BaseManager::BornTransform(entities, m_Entity, SceneMapOriginPos, Quaternion(1.0f, 0.0f, 0.0f, 0.0f),
                               0.0f);

    const World* const askedIn = &EntityWorldManager::GetWorld();
    // The ID and the entity are copied instead of capturing this, since the registry may have
    // dropped the template by the time the table answers.
    const std::int32_t id = m_ID;
    const Entity entity = m_Entity;
    DataSOManager::AsyncGet<EffectSOConfig>([askedIn, id, entity](const EffectSOConfig& table) {
        if (!LiveEntities(askedIn))
            return;
        Template* const found = ms_Templates.Find(id);
        // Finding the ID is not enough: the template may have been cleared and made again under
        // the same ID. Its entity then differs, and this answer belongs to the earlier one.
        if (!found || found->m_Entity != entity)
            return;
        const EffectSOData* row = nullptr;
        if (table.TryGet(id, row))
            found->Apply(*row);
        // Set even when the row is missing, so that Clone stops collecting early clones. Those
        // collected so far are then let go unfilled; for simple, plain and move borrows the
        // missing-row branch of WithRow destroys them.
        found->m_Applied = true;
        found->m_Early.clear();
    });
}

// Writes the same three components to the template, for clones still to come, and to the clones
// made before the row was known.
void EntityEffectPool::Template::Apply(const EffectSOData& row)
{
    EntityManager& entities = EntityWorldManager::GetEntityManager();
    const EffectComponent effect{row.collisionBufDuration};
    const DrawCheckComponent check{.draw = false, .boundSize = row.drawBoundSize};
    const DrawComponent draw{row.drawID};
    if (entities.Exists(m_Entity))
    {
        entities.Add(m_Entity, effect);
        entities.Add(m_Entity, check);
        entities.Add(m_Entity, draw);
    }
    // Clones made while the table was loading copied a template without these.
    for (const Entity clone : m_Early)
    {
        if (!entities.Exists(clone))
            continue;
        // Each component is added only if absent, so that a value the clone has received in the
        // meantime, for instance from a borrow callback, is not overwritten.
        if (!entities.Has<EffectComponent>(clone))
            entities.Add(clone, effect);
        if (!entities.Has<DrawCheckComponent>(clone))
            entities.Add(clone, check);
        if (!entities.Has<DrawComponent>(clone))
            entities.Add(clone, draw);
    }
}

// Views the one entity as a span of length 1, so that single clones go through the same
// early-clone bookkeeping as groups.
bool EntityEffectPool::Template::Clone(EntityManager& entities, Entity& clone)
{
    return Clone(entities, std::span<Entity>(&clone, 1));
}

bool EntityEffectPool::Template::Clone(EntityManager& entities, std::span<Entity> clones)
{
    const std::optional<std::size_t> made = TemplateEntities::Clone(entities, m_Entity, clones);
    if (!made)
        return false;
    // Until the row has been applied, clones lack its components and are remembered for Apply.
    // Only the first *made entries are taken: with room for 5 and 3 made, these are clones[0] to
    // clones[2].
    if (!m_Applied)
        m_Early.insert(m_Early.end(), clones.begin(), clones.begin() + static_cast<std::ptrdiff_t>(*made));
    return true;
}

void EntityEffectPool::Template::Clear()
{
    TemplateEntities::Remove(m_Entity);
    // Resetting the handle also makes an answer still pending from Initialize fail its entity
    // comparison, so it no longer touches this template.
    m_Entity = Entity{};
}

void EntityEffectPool::ClearTemplates()
{
    ms_Templates.Forget();
}

void EntityEffectPool::RemoveTemplates()
{
    ms_Templates.Remove();
}

EntityEffectPool::Template& EntityEffectPool::GetTemplate(std::int32_t effectID)
{
    return ms_Templates.Get(EntityWorldManager::GetEntityManager(), effectID);
}

// A setting that cannot be read counts as XY, whatever value the caller put into axis beforehand.
bool EntityEffectPool::IsAxisXY(AxisPair& axis)
{
    const bool read = StaticParamUtils::TryGetAxis(axis);
    return !read || axis == AxisPair::XY;
}

// Signed angle in degrees from ms_2DRight to v, positive counter-clockwise and within -180 to 180;
// v need not be a unit vector. Taking ms_2DRight as (1, 0), v = (0, -2) gives d = 2, an acos of 90
// degrees and a cross product of -2, hence -90.
float EntityEffectPool::TurnAngle(const Vector2& v)
{
    const Vector2 r = ms_2DRight;
    const float d = std::sqrt((r.x * r.x + r.y * r.y) * (v.x * v.x + v.y * v.y));
    // d is the product of both lengths. A zero vector has no direction and would divide by zero
    // below, so it yields 0; PlaneTurn and the move set-up count on this when a direction has no
    // part in the plane.
    if (d < 1e-15f)
        return 0.0f;
    // Rounding can push the quotient slightly past 1 or -1, where acos returns NaN, hence the
    // clamp. The factor is 180 divided by pi.
    float angle = std::acos(std::clamp((r.x * v.x + r.y * v.y) / d, -1.0f, 1.0f)) * 57.29578f;
    // acos only yields 0 to 180 degrees, so the side comes from the 2D cross product: below zero,
    // v lies clockwise of the reference. For exactly opposite vectors it is zero and the result
    // stays at 180.
    if (r.x * v.y - r.y * v.x < 0.0f)
        angle = -angle;
    return angle;
}

void EntityEffectPool::AdjustData(std::span<const Entity> clones, const SimpleParameter& p)
{
    // The parameter is captured by value because the step may run after the borrow has returned,
    // when the caller's object may be gone. The two overloads below do the same.
    WithRow(clones, p.effectID,
            [p](EntityManager& entities, std::span<const Entity> mine, const EffectSOData& row, bool axisXY) {
                AdjustFixed(entities, mine, axisXY, row, p.duration, p.scale, p.position, p.parent);
            });
}

void EntityEffectPool::AdjustData(std::span<const Entity> clones, const BorrowParameter& p)
{
    WithRow(clones, p.effectID,
            [p](EntityManager& entities, std::span<const Entity> mine, const EffectSOData& row, bool axisXY) {
                AdjustFixed(entities, mine, axisXY, row, p.duration, p.scale, p.position, p.parent);
                // An influence of 0 means that the request has no team: its clones get no damage
                // data here and no collider in AddTeamPhysics.
                if (p.influence == 0)
                    return;
                for (const Entity clone : mine)
                {
                    // The list still holds clones that AdjustFixed skipped because they were gone,
                    // so the check is needed again.
                    if (entities.Exists(clone))
                        entities.Add(clone, EffectParamComponent{p.influence, p.pierce, p.damageData});
                }
            });
}

// Places the clones in world space: they get a world matrix of their own, and p.parent is not read
// on this path.
void EntityEffectPool::AdjustData(std::span<const Entity> clones, const BorrowParameter& p,
                                  const MoveParameter& m)
{
    WithRow(
        clones, p.effectID,
        [p, m](EntityManager& entities, std::span<const Entity> mine, const EffectSOData& row, bool axisXY) {
            const Vector2 planar(m.direction.x, m.direction.y);
            // This is a squared length. Direction (3, 4, 7) gives 25 and v = (0.6, 0.8), with z
            // left out; a direction along z alone gives v = (0, 0) instead of a division by zero.
            const float planarLength = planar.x * planar.x + planar.y * planar.y;
            const Vector2 v =
                planarLength <= SmallestNormal ? Vector2(0.0f) : planar / std::sqrt(planarLength);
            // In XY play the clone keeps the identity rotation unless turn2D asks for a turn. In
            // XZ play it faces the full three-dimensional direction, and turn2D has no effect.
            Quaternion rotation =
                axisXY ? Quaternion(1.0f, 0.0f, 0.0f, 0.0f) : LookRotation(m.direction, Axis::Up);
            // The exact comparison leaves out the turn when v equals ms_2DRight, for which the
            // angle would be 0 anyway.
            if (m.turn2D && axisXY && (v.x != ms_2DRight.x || v.y != ms_2DRight.y))
                rotation = AngleAxis(TurnAngle(v), Vector3(0.0f, 0.0f, 1.0f));
            const LocalTransform local{p.position, rotation, p.scale};
            const DrawAnimComponent anim = AnimOf(row);
            const SpeedComponent speed = SpeedComponent::Birth(m.speedMove, m.speedTurn);
            for (const Entity clone : mine)
            {
                if (!entities.Exists(clone))
                    continue;
                entities.Add(clone, local);
                // Written together with the local transform, for the reason given in
                // SkillComponents: until the transforms run, the clone would still carry the
                // matrix copied from the parked template.
                entities.Add(clone, LocalToWorld{local.ToMatrix()});
                if (axisXY)
                    entities.Add(clone, LayerOf(row.layerFix));
                entities.Add(clone, anim);
                entities.Add(clone, UniqueIDComponent{UniqueIdentifyManager::GenerateID()});
                BornLive(entities, clone, p.duration);
                entities.Add(clone, speed);
                // The plane decides the component type. The 2D one takes the unit vector within
                // the plane, which may be zero, while the other takes the whole direction
                // normalized, y included.
                if (axisXY)
                    entities.Add(clone, Move2DDirectionComponent{v});
                else
                    entities.Add(clone, MoveDirectionComponent{NormalizeSafe(m.direction)});
                EffectManager::BornDist(entities, clone, m.limitDistance, p.position);
                if (p.influence != 0)
                    entities.Add(clone, EffectParamComponent{p.influence, p.pierce, p.damageData});
            }
        });
}

// For callers that already hold the row, as SpawnBullet does. The overload below fetches the row
// first and ends up here.
void EntityEffectPool::AddPhysicsData(EntityManager& entities, std::span<const Entity> clones,
                                      const EffectSOData& row, const CollisionFilter& filter)
{
    const StatefulUtils::ColliderParam collider = ColliderOf(row, filter);
    for (const Entity clone : clones)
    {
        if (entities.Exists(clone))
            StatefulUtils::CollisionSrc(entities, clone, collider);
    }
}

void EntityEffectPool::AddPhysicsData(std::span<const Entity> clones, std::int32_t effectID,
                                      std::uint32_t delay, const CollisionFilter& filter)
{
    const World* const askedIn = &EntityWorldManager::GetWorld();
    // Captures copies of all it needs, because it may run some frames later and the table may
    // answer later still. The world is therefore checked at both points.
    Action<> action = [askedIn, effectID, filter, copy = std::vector<Entity>(clones.begin(), clones.end())] {
        EntityManager* const entities = LiveEntities(askedIn);
        // With every clone gone the table is not asked at all. If only some are gone, the whole
        // list goes on, since the row overload skips the missing ones.
        if (!entities || Existing(*entities, copy).empty())
            return;
        DataSOManager::AsyncGet<EffectSOConfig>(
            [askedIn, effectID, filter, copy](const EffectSOConfig& table) {
                EntityManager* const live = LiveEntities(askedIn);
                const EffectSOData* row = nullptr;
                // A missing row only means no collider here; destroying clones without a row is
                // left to WithRow.
                if (live && table.TryGet(effectID, row))
                    AddPhysicsData(*live, copy, *row, filter);
            });
    };
    // The delay counts frames. Zero does not go through the timer, so the table is asked within
    // this very call.
    if (delay != 0)
        TimerManager::AddFrameTimer(delay, action, 0, 0, false);
    else
        action();
}

namespace
{

/// The body of every single borrow: a clone of the effect's template, set up by `adjust` and handed to
/// `func`; an invalid parameter is logged as the `kind` of borrow it is and borrows nothing.
template <class Parameter, class Adjust>
Entity BorrowOne(std::string_view kind, const Parameter& parameter, const EntityEffectPool::SingleFunc& func,
                 const Adjust& adjust)
{
    if (!parameter.IsValid())
    {
        LogManager::Error(
            fmt::format("EntityEffectPool borrow {}parameter is invalid: {}", kind, parameter.Log()), true);
        return {};
    }
    EntityManager& entities = EntityWorldManager::GetEntityManager();
    Entity clone;
    // A failed clone returns the same null entity as an invalid parameter does, but is not logged
    // here.
    if (!EntityEffectPool::GetTemplate(parameter.effectID).Clone(entities, clone))
        return {};
    // Set-up is asked for before the callback. If the table answers at once, func sees the
    // finished clone; otherwise func runs on a clone with little more than the template's
    // components, and the row's values are written over it later.
    adjust(std::span<const Entity>(&clone, 1));
    CallSingle(entities, clone, func);
    // The handle comes back even if set-up destroyed the clone for want of a row, so a non-null
    // result does not prove that the entity still exists.
    return clone;
}

/// The same for `count` clones at once; a count below 1 or a missing callback is refused too.
template <class Parameter, class Adjust>
void BorrowMany(std::string_view kind, int count, const Parameter& parameter,
                const EntityEffectPool::MultiFunc& func, const Adjust& adjust)
{
    if (count <= 0 || !parameter.IsValid() || !func)
    {
        LogManager::Error(fmt::format("EntityEffectPool borrows {}parameter is invalid: {} count={}", kind,
                                      parameter.Log(), count),
                          true);
        return;
    }
    EntityManager& entities = EntityWorldManager::GetEntityManager();
    // The count is above zero here, so the cast to an unsigned size cannot wrap round.
    std::vector<Entity> clones(static_cast<std::size_t>(count));
    if (!EntityEffectPool::GetTemplate(parameter.effectID).Clone(entities, clones))
        return;
    adjust(std::span<const Entity>(clones));
    CallMulti(entities, clones, func);
}

/// A request of a team gives its clones the row's trigger, after the request's delay.
void AddTeamPhysics(std::span<const Entity> clones, const EntityEffectPool::BorrowParameter& parameter)
{
    if (parameter.influence != 0)
        EntityEffectPool::AddPhysicsData(clones, parameter.effectID, parameter.delay,
                                         StatefulUtils::ConvertTeamEffectFilter(parameter.influence));
}

// Stands in for a missing callback, since BorrowMany refuses an empty one. It is static so that
// the returned reference stays valid for good.
const EntityEffectPool::MultiFunc& NoMultiFunc()
{
    static const EntityEffectPool::MultiFunc none{[](const CommandBuffer&, std::span<const Entity>) {}};
    return none;
}

} // namespace

Entity EntityEffectPool::BorrowSimpleEffect(const SimpleParameter& parameter, const SingleFunc& func)
{
    // Capturing by reference is enough, because BorrowOne runs the lambda before this call
    // returns; AdjustData takes its own copy for the deferred part. The other borrows below rely
    // on the same.
    return BorrowOne("simple ", parameter, func,
                     [&parameter](std::span<const Entity> clones) { AdjustData(clones, parameter); });
}

void EntityEffectPool::BorrowSimpleEffects(int count, const SimpleParameter& parameter)
{
    BorrowSimpleEffects(count, parameter, NoMultiFunc());
}

void EntityEffectPool::BorrowSimpleEffects(int count, const SimpleParameter& parameter, const MultiFunc& func)
{
    BorrowMany("simple ", count, parameter, func,
               [&parameter](std::span<const Entity> clones) { AdjustData(clones, parameter); });
}

Entity EntityEffectPool::BorrowEffect(const BorrowParameter& parameter, const SingleFunc& func)
{
    return BorrowOne("", parameter, func, [&parameter](std::span<const Entity> clones) {
        AdjustData(clones, parameter);
        // Asked for separately from the placement, so parameter.delay holds back only the
        // collider; transform, animation and lifetime do not wait for it.
        AddTeamPhysics(clones, parameter);
    });
}

void EntityEffectPool::BorrowEffects(int count, const BorrowParameter& parameter)
{
    BorrowEffects(count, parameter, NoMultiFunc());
}

void EntityEffectPool::BorrowEffects(int count, const BorrowParameter& parameter, const MultiFunc& func)
{
    BorrowMany("", count, parameter, func, [&parameter](std::span<const Entity> clones) {
        AdjustData(clones, parameter);
        AddTeamPhysics(clones, parameter);
    });
}

Entity EntityEffectPool::BorrowMoveEffect(const BorrowParameter& parameter, const MoveParameter& move,
                                          const SingleFunc& func)
{
    return BorrowOne("move ", parameter, func, [&parameter, &move](std::span<const Entity> clones) {
        AdjustData(clones, parameter, move);
        AddTeamPhysics(clones, parameter);
    });
}

void EntityEffectPool::BorrowMoveEffects(int count, const BorrowParameter& parameter,
                                         const MoveParameter& move)
{
    BorrowMoveEffects(count, parameter, move, NoMultiFunc());
}

void EntityEffectPool::BorrowMoveEffects(int count, const BorrowParameter& parameter,
                                         const MoveParameter& move, const MultiFunc& func)
{
    BorrowMany("move ", count, parameter, func, [&parameter, &move](std::span<const Entity> clones) {
        AdjustData(clones, parameter, move);
        AddTeamPhysics(clones, parameter);
    });
}

namespace
{

// The scalar part comes first: w = 1 with x, y and z at 0 is no rotation.
const Quaternion Identity(1.0f, 0.0f, 0.0f, 0.0f);

/// The or of the listed options among `allowed`; any other value is ignored.
DamageOptions OptionsOf(const std::vector<DamageOptions>& list, std::int32_t allowed)
{
    std::int32_t options = 0;
    for (const DamageOptions option : list)
    {
        const auto bit = static_cast<std::int32_t>(option);
        // Accepts a value only if it is positive, has a single bit set and lies within the mask. 8
        // passes, as 8 & 7 is 0; a combined 6 does not, as 6 & 5 is 4. With the mask 0xFE, both 1
        // and 256 are refused.
        if (bit > 0 && (bit & (bit - 1)) == 0 && (bit & allowed) == bit)
            options |= bit;
    }
    return static_cast<DamageOptions>(options);
}

// A template because the skill, behavior and shoot requests share these member names; a new kind
// of request needs them too. Data tied to single options keeps its defaults until the caller fills
// it in.
template <class Request>
DamageResult OriginResult(const Request& p)
{
    DamageResult result;
    result.ownerID = p.ownerID;
    result.uniqueID = p.origin.uniqueID;
    result.configID = p.origin.configID;
    result.classifyID = p.origin.classifyID;
    result.originType = p.origin.originType;
    result.originEntity = p.entity;
    result.position = p.position;
    return result;
}

template <class Request>
DamageResult BulletResult(const Request& p, const BulletSOData& bullet)
{
    DamageResult result = OriginResult(p);
    result.paramData = {bullet.atk, bullet.increase, bullet.crit, bullet.critDamage};
    // Damage is set in any case, even for an empty list, and the mask drops a listed value of 1.
    // Skills use 0xFF instead and get only the options that their row lists.
    result.options = DamageOptions::Damage | OptionsOf(bullet.damageOptions, 0xFE);
    return result;
}

/// The in-plane turn about z towards the plane part of `direction`.
Quaternion PlaneTurn(const Vector3& direction)
{
    // Direction (0, 3, 9) becomes v = (0, 1). With no part in the plane v is zero, TurnAngle
    // answers 0 and the result is no turn.
    const Vector2 planar(direction.x, direction.y);
    const float planarLength = planar.x * planar.x + planar.y * planar.y;
    const Vector2 v = planarLength <= SmallestNormal ? Vector2(0.0f) : planar / std::sqrt(planarLength);
    return AngleAxis(EntityEffectPool::TurnAngle(v), Vector3(0.0f, 0.0f, 1.0f));
}

/// The seed of the placement generator of skill effects: the low 32 bits of the local time in ticks.
std::uint32_t PlacementSeed()
{
    // The mask keeps the lower half of the tick count: 0x100000005 becomes 5. As the seed follows
    // the clock, placements are not repeatable from run to run.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(DateTime::Now().Ticks()) & 0xFFFFFFFFu);
}

/// What a skill request computes once, before its clones are placed.
struct SkillPlan
{
    // Points into the loaded table, like row below. The plan is a local of SpawnSkill and does not
    // outlast the table callback that spawns.
    const SkillSOData* skill = nullptr;
    const EffectSOData* row = nullptr;
    bool axisXY = true;
    bool parented = false;
    float scale = 0.0f;
    // Counts from the request's position for free clones and may be mirrored, while
    // parentedPosition is used with a parent and is not mirrored.
    Vector3 offset{0.0f};
    Vector3 parentedPosition{0.0f};
    Quaternion rotation = Identity;
    DrawAnimComponent anim;
    EffectParamComponent param;
    SkillEffectModule module;
};

void SkillComponents(EntityManager& entities, Entity clone, const EffectSkillBorrow& p, const SkillPlan& plan,
                     const Vector3& position, const Quaternion& rotation)
{
    const SkillSOData& skill = *plan.skill;
    const LocalTransform local{position, rotation, plan.scale};
    entities.Add(clone, local);
    BornLive(entities, clone, skill.effectDuration);
    entities.Add(clone, plan.anim);
    entities.Add(clone, UniqueIDComponent{UniqueIdentifyManager::GenerateID()});
    if (p.influence != 0)
        entities.Add(clone, plan.param);
    if (plan.parented)
    {
        entities.Add(clone, Parent{p.parent});
        if (plan.axisXY)
        {
            entities.Add(clone, DirectionOriginComponent{plan.row->layerFix});
            entities.Add<DirectionOriginTag>(clone);
            entities.SetEnabled<DirectionOriginTag>(clone, true);
        }
        // Parented clones stop here: they get no world matrix of their own, no speed, no distance
        // limit and none of the components that the skill row adds.
        return;
    }
    if (plan.axisXY)
        entities.Add(clone, LayerOf(plan.row->layerFix));
    // Its own world matrix from the start, not the parked template's: the distance limit measures from it
    // before the transforms have run.
    entities.Add(clone, LocalToWorld{local.ToMatrix()});
    // A row speed of zero or less leaves the clone without a SpeedComponent.
    if (skill.moveSpeed > 0.0f)
        entities.Add(clone, SpeedComponent::Birth(skill.moveSpeed, skill.turnSpeed));
    EffectManager::BornDist(entities, clone, skill.moveDistance, position);
    skill.AddEffectComponents(entities, clone, plan.module);
}

void SpawnSkill(EntityManager& entities, const EffectSkillBorrow& p, const SkillSOData& skill,
                std::int32_t effectID, std::int32_t count, bool axisXY, AxisPair axis,
                const EffectSOData& row, const EntityEffectPool::SingleFunc& singleFunc,
                const EntityEffectPool::MultiFunc& multiFunc)
{
    SkillPlan plan;
    plan.skill = &skill;
    plan.row = &row;
    plan.axisXY = axisXY;
    EntityEffectPool::Template& effectTemplate = EntityEffectPool::GetTemplate(effectID);
    plan.parented = p.parent != Entity{};
    // The requested scale counts only without a parent: p.scale 2 with a scaleFactor of 1.5 gives
    // 3 for a free clone and 1.5 for a parented one.
    plan.scale = plan.parented ? row.scaleFactor : p.scale * row.scaleFactor;
    plan.offset = skill.offsetPos;
    // Mirrors the offset for a left-facing request, in XY play only: x = 2 becomes -2, y and z
    // stay.
    if (axisXY && p.isLeft)
        plan.offset.x = -plan.offset.x;
    plan.parentedPosition = skill.offsetPos;
    if (axisXY && plan.parented)
        plan.parentedPosition.z = row.layerFix;
    // The order of these three steps sets their precedence. XZ play looks along the direction, XY
    // play turns in the plane only with turn2D, and a guided skill replaces either result, so its
    // test must come last.
    if (!axisXY)
        plan.rotation = LookRotation(p.direction, Axis::Up);
    if (skill.turn2D && axisXY)
        plan.rotation = PlaneTurn(p.direction);
    const bool guided = skill.skillOptions == SkillOptions::Guided;
    if (guided)
        plan.rotation = FromEuler(NormalizeSafe(skill.guidedDirection));
    plan.anim = AnimOf(row);
    plan.param = {p.influence, skill.effectPierce, EntityEffectPool::GenerateDamageResult(p, skill)};
    plan.module = {axis, p.direction, skill.offsetPos, plan.rotation, p.entity};

    const CollisionFilter filter = StatefulUtils::ConvertTeamEffectFilter(p.influence);
    // The count picks the callback too: two or more clones go to multiFunc, a single one to
    // singleFunc, and the other callback is not called.
    if (count >= 2)
    {
        std::vector<Entity> clones(static_cast<std::size_t>(count));
        if (!effectTemplate.Clone(entities, clones))
            return;
        // One generator serves the whole request. Making it anew inside the loop could give clones
        // the same seed and thus the same offsets.
        Xorshift random(PlacementSeed());
        // Carried through the loop: random turns of 10 and then -4 degrees about one axis leave
        // the clones at 10 and 6 degrees from the plan's rotation. Guided skills do not touch it,
        // so their clones differ in position only.
        Quaternion rotation = plan.rotation;
        for (const Entity clone : clones)
        {
            // Parented clones are not scattered; they all share one local position and rotation.
            if (plan.parented)
            {
                SkillComponents(entities, clone, p, plan, plan.parentedPosition, plan.rotation);
                continue;
            }
            const Vector3 position =
                p.position + RandomUtils::GetRandomPositionOffset(random, plan.offset, true);
            // The turns add up from one clone to the next.
            if (!guided)
                rotation = rotation * RandomUtils::GetRandomRotationOffset(random, skill.offsetRot);
            SkillComponents(entities, clone, p, plan, position, rotation);
        }
        if (p.influence != 0)
            EntityEffectPool::AddPhysicsData(clones, effectID, skill.collisionDelay, filter);
        CallMulti(entities, clones, multiFunc);
        return;
    }
    Entity clone;
    if (!effectTemplate.Clone(entities, clone))
        return;
    // A lone clone is not scattered either. Position (10, 0, 0) with offset (2, 1, 0), mirrored to
    // (-2, 1, 0), puts it at (8, 1, 0).
    SkillComponents(entities, clone, p, plan,
                    plan.parented ? plan.parentedPosition : p.position + plan.offset, plan.rotation);
    if (p.influence != 0)
        EntityEffectPool::AddPhysicsData(std::span<const Entity>(&clone, 1), effectID, skill.collisionDelay,
                                         filter);
    CallSingle(entities, clone, singleFunc);
}

/// The behaviour and the shoot requests differ only in a few steps.
template <class Request>
constexpr bool IsShoot = std::is_same_v<Request, EffectShootBorrow>;

template <class Request>
void SpawnBullet(EntityManager& entities, const Request& p, const BulletSOData& bullet, std::int32_t effectID,
                 bool axisXY, AxisPair axis, const EffectSOData& row,
                 const EntityEffectPool::SingleFunc& singleFunc, const EntityEffectPool::MultiFunc& multiFunc)
{
    EntityEffectPool::Template& effectTemplate = EntityEffectPool::GetTemplate(effectID);
    const bool parented = p.parent != Entity{};
    const float scale = parented ? row.scaleFactor : p.scale * row.scaleFactor;
    Vector3 position = p.position;
    if (axisXY && parented)
        position.z = row.layerFix;
    Quaternion rotation = p.rotation;
    if constexpr (IsShoot<Request>)
    {
        // In XY play a shoot request drops its own rotation; the direction of flight reaches the
        // bullet's components through module.direction below.
        if (axisXY)
            rotation = Identity;
    }
    const LocalTransform local{position, rotation, scale};
    const LocalToWorld world{local.ToMatrix()};
    const DrawAnimComponent anim = AnimOf(row);
    const EffectParamComponent param{p.influence, bullet.pierce,
                                     EntityEffectPool::GenerateDamageResult(p, bullet)};
    BulletParamModule module{.axis = axis, .entity = p.entity, .position = position, .rotation = rotation};
    if constexpr (IsShoot<Request>)
        module.direction = p.direction;
    else
        module.direction = rotation * Vector3(1.0f, 0.0f, 0.0f);

    // Captures by reference, which is fine because it is used only inside this function. All that
    // the clones share was computed above, so just the unique ID is generated per clone.
    const auto give = [&](Entity clone) {
        entities.Add(clone, local);
        BornLive(entities, clone, p.duration);
        entities.Add(clone, anim);
        entities.Add(clone, UniqueIDComponent{UniqueIdentifyManager::GenerateID()});
        entities.Add(clone, VerifyIDComponent{p.verifyID});
        if (bullet.attributeID != 0)
            entities.Add(clone, AttributeComponent{bullet.attributeID});
        // Needs no test for an influence of 0, as SkillComponents does, because
        // BorrowBulletEffects has already refused such a request.
        entities.Add(clone, param);
        if (parented)
        {
            entities.Add(clone, Parent{p.parent});
            // As for skills, a parented bullet ends here, without speed, distance limit or the
            // components that the bullet row adds.
            return;
        }
        // As for skills, never the parked template's world matrix.
        entities.Add(clone, world);
        if (bullet.moveSpeed > 0.0f)
            entities.Add(clone, SpeedComponent::Birth(bullet.moveSpeed, bullet.turnSpeed));
        // Compiled for shoot requests only; behavior requests get no distance limit here.
        if constexpr (IsShoot<Request>)
            EffectManager::BornDist(entities, clone, p.distance, position);
        bullet.AddComponents(entities, clone, module);
    };

    const CollisionFilter filter = StatefulUtils::ConvertTeamEffectFilter(p.influence);
    if (p.bulletCount >= 2)
    {
        std::vector<Entity> clones(static_cast<std::size_t>(p.bulletCount));
        if (!effectTemplate.Clone(entities, clones))
            return;
        // Unlike skill clones, these all start with the same transform; no random offset is
        // applied.
        for (const Entity clone : clones)
            give(clone);
        // The effect row is at hand and no delay applies, so the colliders are requested directly
        // and come before the callback.
        EntityEffectPool::AddPhysicsData(entities, clones, row, filter);
        CallMulti(entities, clones, multiFunc);
        return;
    }
    Entity clone;
    if (!effectTemplate.Clone(entities, clone))
        return;
    give(clone);
    EntityEffectPool::AddPhysicsData(entities, std::span<const Entity>(&clone, 1), row, filter);
    CallSingle(entities, clone, singleFunc);
}

/// Asks for the row `id` of the table `Config`, then for the effect row that `effectOf` names for it (none
/// when it names 0 or less), and runs `spawn` with both in the world of the request, with its play plane as
/// it was when asked. A failure to ask is logged as the `kind` of borrow.
template <class Config, class Row, class EffectOf, class Spawn>
void WithRowAndEffect(std::string_view kind, std::int32_t id, EffectOf effectOf, Spawn spawn)
{
    // Covers the asking, and the callbacks as well if a table answers within the call. A callback
    // that runs later is outside this try.
    try
    {
        AxisPair axis = AxisPair::XZ;
        const bool axisXY = EntityEffectPool::IsAxisXY(axis);
        const World* const askedIn = &EntityWorldManager::GetWorld();
        DataSOManager::AsyncGet<Config>([=](const Config& table) {
            const Row* first = nullptr;
            if (!LiveEntities(askedIn) || !table.TryGet(id, first))
                return;
            const std::int32_t effectID = effectOf(*first);
            // A row that names no effect ends the request quietly, without a log entry.
            if (effectID <= 0)
                return;
            DataSOManager::AsyncGet<EffectSOConfig>([=](const EffectSOConfig& effects) {
                // The second table may answer later than the first, so the world has to be checked
                // again.
                EntityManager* const entities = LiveEntities(askedIn);
                const EffectSOData* row = nullptr;
                if (!entities || !effects.TryGet(effectID, row))
                    return;
                // The first table stays loaded for as long as the effect table can answer.
                spawn(*entities, *first, effectID, axisXY, axis, *row);
            });
        });
    }
    catch (const std::exception& error)
    {
        LogManager::Error(
            fmt::format("EntityEffectPool borrow {} effects exception: {}", kind, error.what()));
    }
}

/// Asks for the bullet row, then the effect row, and spawns in the world of the request.
template <class Request>
void BorrowBulletEffects(const Request& p, const EntityEffectPool::SingleFunc& singleFunc,
                         const EntityEffectPool::MultiFunc& multiFunc, std::string_view kind)
{
    // Written as a negated comparison so that a NaN scale is refused too. An influence of 0 is
    // refused here, while skill borrows allow it.
    if (p.bulletID < 1 || p.bulletCount < 1 || !(p.scale > 0.0f) || p.influence == 0)
    {
        LogManager::Error(
            fmt::format("EntityEffectPool borrow {} effects parameter is invalid: {}", kind, p.bulletID),
            true);
        return;
    }
    WithRowAndEffect<BulletSOConfig, BulletSOData>(
        kind, p.bulletID, [](const BulletSOData& bullet) { return bullet.bulletEffect; },
        [p, singleFunc, multiFunc](EntityManager& entities, const BulletSOData& bullet, std::int32_t effectID,
                                   bool axisXY, AxisPair axis, const EffectSOData& row) {
            SpawnBullet(entities, p, bullet, effectID, axisXY, axis, row, singleFunc, multiFunc);
        });
}

} // namespace

DamageResult EntityEffectPool::GenerateDamageResult(const EffectSkillBorrow& p, const SkillSOData& s)
{
    DamageResult result = OriginResult(p);
    result.paramData = p.damageParam;
    result.options = OptionsOf(s.damageOptions, 0xFF);
    // Each block below runs only if its option survived the mask in OptionsOf; data of options
    // that are not set keeps its defaults.
    if (HasOption(result.options, DamageOptions::ChangeSpeed))
        result.changeSpeedData = {
            .mode = s.speedMode, .valid = s.speedValid, .rate = s.speedRate, .duration = s.speedDuration};
    if (HasOption(result.options, DamageOptions::Dizziness))
        result.dizzinessData.duration = s.dizzinessDuration;
    // The knockback position is that of the request, not of the single clone, so scattered clones
    // all carry the same point.
    if (HasOption(result.options, DamageOptions::Knockback))
        result.knockData = {.dynamic = s.knockDynamic,
                            .duration = s.knockDuration,
                            .force = s.knockForce,
                            .position = p.position};
    if (HasOption(result.options, DamageOptions::Silence))
        result.silenceData.duration = s.silenceDuration;
    if (HasOption(result.options, DamageOptions::Sustained))
        result.sustainedData = {.damageAtk = s.sustainedDamage,
                                .interval = s.sustainedInterval,
                                .duration = s.sustainedDuration,
                                .originType = DamageOrigin::Unknown};
    if (HasOption(result.options, DamageOptions::Turned))
        result.turnedData.duration = s.turnedDuration;
    return result;
}

DamageResult EntityEffectPool::GenerateDamageResult(const EffectBehaviorBorrow& p, const BulletSOData& bullet)
{
    return BulletResult(p, bullet);
}

DamageResult EntityEffectPool::GenerateDamageResult(const EffectShootBorrow& p, const BulletSOData& bullet)
{
    return BulletResult(p, bullet);
}

void EntityEffectPool::BorrowSkillEffects(const EffectSkillBorrow& p, const SingleFunc& singleFunc,
                                          const MultiFunc& multiFunc)
{
    // The influence is not checked: with 0, SpawnSkill still places the clones but leaves out
    // their damage data and colliders.
    if (p.skillID < 1 || !(p.scale > 0.0f))
    {
        LogManager::Error(
            fmt::format("EntityEffectPool borrow skill effects parameter is invalid: skillID={}", p.skillID),
            true);
        return;
    }
    WithRowAndEffect<SkillSOConfig, SkillSOData>(
        "skill", p.skillID,
        [p](const SkillSOData& skill) {
            // Returning 0 makes WithRowAndEffect stop before it asks for the effect table, so
            // SpawnSkill can count on at least one clone.
            if (skill.effectCount <= 0)
                return 0;
            // An effect ID in the request wins over the one in the row: 7 against the row's 3
            // gives 7, while 0 in the request gives 3.
            return p.effectID >= 1 ? p.effectID : skill.effectID;
        },
        [p, singleFunc, multiFunc](EntityManager& entities, const SkillSOData& skill, std::int32_t effectID,
                                   bool axisXY, AxisPair axis, const EffectSOData& row) {
            SpawnSkill(entities, p, skill, effectID, skill.effectCount, axisXY, axis, row, singleFunc,
                       multiFunc);
        });
}

void EntityEffectPool::BorrowBehaviorEffects(const EffectBehaviorBorrow& p, const SingleFunc& singleFunc,
                                             const MultiFunc& multiFunc)
{
    // The type of the request selects the IsShoot branches at compile time; the string only labels
    // log entries.
    BorrowBulletEffects(p, singleFunc, multiFunc, "behavior");
}

void EntityEffectPool::BorrowShootEffects(const EffectShootBorrow& p, const SingleFunc& singleFunc,
                                          const MultiFunc& multiFunc)
{
    BorrowBulletEffects(p, singleFunc, multiFunc, "shoot");
}

} // namespace Orvane
