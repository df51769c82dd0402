#include "kernel/states/StateEntity.h"

#include "kernel/core/log/LogManager.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/SwitchDataSOConfig.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/events/Events.h"

namespace Orvane
{

void StateManager<>::InitGlobalState(const std::shared_ptr<IStateEntity>& entity,
                                     const std::string& stateName)
{
    if (!entity)
        return;
    LogManager::FormatDebug("{0} initialize global state: {1}", entity->StateEntityName(), stateName);
    entity->InitGlobalState(stateName);
}

void StateManager<>::RevertState(const std::shared_ptr<IStateEntity>& entity)
{
    if (entity)
        entity->RevertState();
}

bool StateManager<>::IsCurrentState(const std::shared_ptr<IStateEntity>& entity, const std::string& stateName)
{
    return entity && entity->IsCurrentState(stateName);
}

void StateManager<>::ChangeState(const std::shared_ptr<IStateEntity>& entity, const std::string& stateName)
{
    if (!entity || entity->IsCurrentState(stateName))
        return;
    if (entity->IsIgnoreState(stateName))
        return entity->FindNextState();

    entity->ChangeState(stateName);
    DataSOManager::AsyncGet<SwitchDataSOConfig>([entity, stateName](const SwitchDataSOConfig& switches) {
        const SwitchDataSOData* common = nullptr;
        if (switches.TryCommon(common) && common->stateDebug)
            EventDispatcher::TriggerEvent(Events::DebugEvent::ChangeState, entity->EntityUniqueID(),
                                          stateName);
    });
}

} // namespace Orvane
