/*
 * Creates the shared singleton entities at start-up and keeps the world parameters on the static
 * one current. StaticManageSystem builds the entities from the registered layouts, which must have
 * happened before StaticParamSystem finds a StaticParamComponent to work on. From then on its
 * OnUpdate rewrites the fields that come from the engine and the player, while the Adjust calls
 * set the others in place. The StaticParamUtils functions look the system up on each call and
 * forward to it, supplying defaults when the system or the component is missing.
 */
#include "game/core/lifecycle/StaticManageSystem.h"

#include "game/core/lifecycle/SharedEntities.h"

#include "engine/render/Screen.h"
#include "game/core/elements/PlayerSelfDatabase.h"
#include "game/ground/LifecycleTags.h"
#include "kernel/core/runtime/PauseState.h"
#include "kernel/world/ecs/EntityWorldManager.h"

namespace Orvane
{

using namespace Engine;

namespace
{

// The lifecycle's own parts of the shared entities; every feature adds its own from its own source file.
const SharedEntityPart<BaseTag> staticBase{SharedEntity::Static};
// StaticManageSystem also uses this component as its sign that the static entity exists, so the
// entity has to carry it.
const SharedEntityPart<StaticParamComponent> staticParam{SharedEntity::Static};
const SharedEntityPart<StaticSteerComponent> staticSteer{SharedEntity::Static};
// BaseTag brings the mailbox entity within the query of a scene clear, which destroys it unless it
// also has SceneSwitchDontDestroyTag.
const SharedEntityPart<BaseTag> effectMailboxBase{SharedEntity::EffectMailbox};
const SharedEntityPart<BaseTag> bulletMailboxBase{SharedEntity::BulletMailbox};

} // namespace

Entity StaticManageSystem::CreateStaticEntity(EntityManager& entities)
{
    return SharedEntityLayout::Create(SharedEntity::Static, entities);
}

std::pair<Entity, Entity> StaticManageSystem::CreateMailboxEntities(EntityManager& entities)
{
    const Entity effects = SharedEntityLayout::Create(SharedEntity::EffectMailbox, entities);
    return {effects, SharedEntityLayout::Create(SharedEntity::BulletMailbox, entities)};
}

Entity StaticManageSystem::CreateSendEntity(EntityManager& entities)
{
    const std::vector<ComponentType> types = SharedEntityLayout::Types(SharedEntity::SendMailbox);
    // Any entity that has the first registered type counts as the existing send mailbox, so that
    // type should not be put on other entities. With no types registered there is nothing to look
    // for, and the empty check also keeps front() off an empty vector.
    if (!types.empty() && entities.CountWith(types.front()) > 0)
        return {};
    return SharedEntityLayout::Create(SharedEntity::SendMailbox, entities);
}

void StaticManageSystem::OnCreate()
{
    // The four entities are made as a set: one StaticParamComponent in the world is enough to skip
    // them all.
    if (!m_Query.IsEmpty())
        return;

    CreateStaticEntity(Entities());
    CreateMailboxEntities(Entities());
    // Makes its own check, since a send mailbox can be present although the static entity is not.
    CreateSendEntity(Entities());
}

bool StaticParamSystem::TryGetParam(StaticParamComponent& param) const
{
    const StaticParamComponent* const found = m_Query.Singleton<StaticParamComponent>();
    if (!found)
        return false;
    param = *found;
    return true;
}

bool StaticParamSystem::TryGetIgnoreLayer(bool& ignoreLayer) const
{
    const StaticParamComponent* const found = m_Query.Singleton<StaticParamComponent>();
    // Writes the output on failure too, as false, unlike TryGetParam, which leaves its argument
    // alone.
    ignoreLayer = found && found->ignoreLayer;
    return found != nullptr;
}

bool StaticParamSystem::TryGetAxis(AxisPair& axis) const
{
    const StaticParamComponent* const found = m_Query.Singleton<StaticParamComponent>();
    axis = found ? found->axis : AxisPair::XZ;
    return found != nullptr;
}

void StaticParamSystem::AdjustGridDirty(bool gridDirty)
{
    // Sets the field in place. OnUpdate does not touch gridDirty, ignoreLayer, playerSkill or
    // axis, so an adjusted value holds until the next write from elsewhere.
    if (StaticParamComponent* const param = m_Query.Singleton<StaticParamComponent>())
        param->gridDirty = gridDirty;
}

void StaticParamSystem::AdjustIgnoreLayer(bool ignoreLayer)
{
    if (StaticParamComponent* const param = m_Query.Singleton<StaticParamComponent>())
        param->ignoreLayer = ignoreLayer;
}

void StaticParamSystem::AdjustPlayerSkill(bool playerSkill)
{
    if (StaticParamComponent* const param = m_Query.Singleton<StaticParamComponent>())
        param->playerSkill = playerSkill;
}

void StaticParamSystem::AdjustAxis(AxisPair axis)
{
    if (StaticParamComponent* const param = m_Query.Singleton<StaticParamComponent>())
        param->axis = axis;
}

void StaticParamSystem::InformSteer(const Vector3& direction)
{
    // An exact test, so a tiny input such as (0, 0, 0.001) still replaces the stored direction,
    // and the vector is stored without being normalised.
    if (direction.x == 0.0f && direction.y == 0.0f && direction.z == 0.0f)
        return;
    // Looked up through the entity manager because m_Query is declared for StaticParamComponent
    // only.
    if (StaticSteerComponent* const steer = Entities().Singleton<StaticSteerComponent>())
        steer->direction = direction;
}

void StaticParamSystem::OnUpdate()
{
    // Leaves the parameters as they are until the world is up, so worldInitialized is not set
    // early.
    if (!EntityWorldManager::Initialized())
        return;
    StaticParamComponent* const param = m_Query.Singleton<StaticParamComponent>();
    if (!param)
        return;

    param->worldInitialized = true;
    param->worldPause = PauseState::Pause();
    param->screenWidth = Screen::Width();
    param->screenHeight = Screen::Height();
    param->userID = PlayerSelfDatabase::UserID();
    // Uses the width and height stored just above. They become floats before halving, so odd sizes
    // keep their half: 1281 by 720 gives (640.5, 360, 0).
    param->screenCenter = Vector3(static_cast<float>(param->screenWidth) * 0.5f,
                                  static_cast<float>(param->screenHeight) * 0.5f, 0.0f);
}

bool StaticParamUtils::TryGetParam(StaticParamComponent& param)
{
    const StaticParamSystem* const system = EntityWorldManager::TryGetSystem<StaticParamSystem>();
    if (system && system->TryGetParam(param))
        return true;
    // The system leaves param untouched when it fails, so the reset here keeps a caller from
    // reading its old contents as current.
    param = {};
    return false;
}

bool StaticParamUtils::TryGetIgnoreLayer(bool& ignoreLayer)
{
    const StaticParamSystem* const system = EntityWorldManager::TryGetSystem<StaticParamSystem>();
    // Set before the call, because a missing system ends the && early and the argument would
    // otherwise keep the caller's value.
    ignoreLayer = false;
    return system && system->TryGetIgnoreLayer(ignoreLayer);
}

bool StaticParamUtils::TryGetAxis(AxisPair& axis)
{
    const StaticParamSystem* const system = EntityWorldManager::TryGetSystem<StaticParamSystem>();
    // Covers the missing system; when only the component is missing, the system writes the same
    // default.
    axis = AxisPair::XZ;
    return system && system->TryGetAxis(axis);
}

void StaticParamUtils::AdjustGridDirty(bool gridDirty)
{
    // Without a system the value is dropped, not queued, so a caller that adjusts too early has to
    // repeat the call.
    if (StaticParamSystem* const system = EntityWorldManager::TryGetSystem<StaticParamSystem>())
        system->AdjustGridDirty(gridDirty);
}

void StaticParamUtils::AdjustIgnoreLayer(bool ignoreLayer)
{
    if (StaticParamSystem* const system = EntityWorldManager::TryGetSystem<StaticParamSystem>())
        system->AdjustIgnoreLayer(ignoreLayer);
}

void StaticParamUtils::AdjustPlayerSkill(bool playerSkill)
{
    if (StaticParamSystem* const system = EntityWorldManager::TryGetSystem<StaticParamSystem>())
        system->AdjustPlayerSkill(playerSkill);
}

void StaticParamUtils::AdjustAxis(AxisPair axis)
{
    if (StaticParamSystem* const system = EntityWorldManager::TryGetSystem<StaticParamSystem>())
        system->AdjustAxis(axis);
}

void StaticParamUtils::InformSteer(Vector3 direction)
{
    if (StaticParamSystem* const system = EntityWorldManager::TryGetSystem<StaticParamSystem>())
        system->InformSteer(direction);
}

} // namespace Orvane
