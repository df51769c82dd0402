/*
 * Carries view refreshes and removals from the entity world to the views through two mailboxes on
 * the static entity. UIEntitySystem queues refreshes from a parallel pass and UIUpdateSystem hands
 * them to UIEntityManager; UIEntityCleanupSystem queues removals and UIRemoveSystem carries them
 * out. Parallel passes only record commands, and views are touched only while a mailbox is
 * drained. TestManager stands apart and changes the world directly.
 */
#include "game/draw/ui/UIEntitySystems.h"

#include "engine/ecs/World.h"
#include "engine/math/Matrix.h"
#include "game/core/lifecycle/MailboxDrain.h"
#include "game/core/lifecycle/SharedEntities.h"
#include "game/draw/systems/DrawMeshSystem.h"
#include "game/draw/ui/UIEntityManager.h"
#include "game/flocking/BoidComponents.h"
#include "kernel/world/ecs/EntityWorldManager.h"

namespace Orvane
{

using namespace Engine;

namespace
{

const SharedEntityPart<UIEntityBufElement> uiEntityMailbox{SharedEntity::Static};
const SharedEntityPart<UIRemoveBufElement> uiRemoveMailbox{SharedEntity::Static};

} // namespace

bool UIEntitySystem::CheckJob::Run(UIEntityComponent& timer) const
{
    // With an interval of 0.5 and steps of 0.2 the time reads 0.2, 0.4, 0.6, so the third step is
    // due and the timer restarts at 0 without keeping the extra 0.1.
    timer.time += deltaTime;
    if (timer.time < timer.interval)
        return false;
    timer.time = 0.0f;
    return true;
}

void UIEntitySystem::OnUpdate()
{
    const CheckJob job{Time().deltaTime};
    const Entity mailbox = m_MailboxQuery.SingletonEntity();
    // The negated comparison also turns away a NaN time step, which a test for <= 0 would let
    // through.
    if (!(job.deltaTime > 0.0f) || !mailbox)
        return;

    // The appends are played back at the end of the simulation, not inside the loop, so a request
    // holds the position of this step and its entity may be gone when the view gets it.
    auto commands = EndOfSimulationCommands().Parallel();
    m_Query.ForEachParallel([&](Entity entity, int queryIndex, const UniqueIDComponent& uniqueID,
                                const LocalToWorld& world, UIEntityComponent& timer) {
        if (job.Run(timer))
            commands.Append(queryIndex, mailbox,
                            UIEntityBufElement{uniqueID.identify, entity, world.Position()});
    });
}

UIUpdateSystem::UIUpdateSystem()
{
    UpdateAfter<UIEntitySystem>();
}

void UIUpdateSystem::OnUpdate()
{
    const StaticParamComponent* const param = m_ParamQuery.Singleton<StaticParamComponent>();
    // Returning before the drain leaves the requests queued during a pause. UIRemoveSystem has no
    // such check, so views are still removed then, and a later refresh for a removed id finds no
    // view and does nothing.
    if (!param || param->worldPause)
        return;
    // A view's update may queue more requests, which wait for the next update.
    DrainQueued<UIEntityBufElement>(Entities(), m_MailboxQuery.SingletonEntity(), "view update",
                                    [this](const UIEntityBufElement& request) {
                                        UIEntityManager::UpdateUI(request.uniqueID, Entities(),
                                                                  request.entity, request.position);
                                    });
}

void UIRemoveSystem::OnUpdate()
{
    DrainQueued<UIRemoveBufElement>(
        Entities(), m_MailboxQuery.SingletonEntity(), "view removal",
        [](const UIRemoveBufElement& request) { UIEntityManager::RemoveUI(request.uniqueID, true); });
}

void UIEntityCleanupSystem::OnUpdate()
{
    const Entity mailbox = m_MailboxQuery.SingletonEntity();
    // This system's group runs within the presentation phase, after the point where these commands
    // are played, so they take effect in the next frame.
    auto commands = BeginOfPresentationCommands().Parallel();
    m_Query.ForEachParallel([&](Entity shell, int queryIndex, const UIEntityCleanupComponent& cleanup) {
        if (mailbox)
            commands.Append(queryIndex, mailbox, UIRemoveBufElement{cleanup.uniqueID});
        // Done even without a mailbox, since a shell that kept the component would match the query
        // again in every frame.
        commands.Remove<UIEntityCleanupComponent>(queryIndex, shell);
    });
}

Entity TestManager::CreateEntity(const Vector3& position, std::int32_t drawID)
{
    if (!EntityWorldManager::Initialized())
        return {};
    EntityManager& entities = EntityWorldManager::GetEntityManager();
    // The world matrix is built from the same position, so it is right before a transform system
    // has run.
    const Entity entity =
        entities.Create(BaseTag{}, LocalTransform{position, Quaternion(1.0f, 0.0f, 0.0f, 0.0f), 1.0f},
                        LocalToWorld{TRS(position, Quaternion(1.0f, 0.0f, 0.0f, 0.0f), Vector3(1.0f))});
    if (drawID > 0)
        DrawMeshManager::Born(entities, entity, {drawID, Vector3(1.0f)});
    entities.Add(entity, BoidObstacleComponent{BoidObstacleType::Sphere, Vector3(1.0f),
                                               MakeBlob(ObstacleIDBlob{{1, 2, 3, 4, 5}})});
    return entity;
}

void TestManager::DestroyEntity(Entity entity)
{
    if (EntityWorldManager::Initialized() && entity)
        EntityWorldManager::GetEntityManager().Destroy(entity);
}

} // namespace Orvane
