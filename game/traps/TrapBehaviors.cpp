/*
 * Routes a trap event to the behaviour registered for the trap's kind and to the user interface.
 * The trap's table row supplies the kind, so the work happens in the callback that receives the
 * table.
 */
#include "game/traps/TrapBehaviors.h"

#include "kernel/core/log/LogManager.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/events/Events.h"

#include <exception>

namespace Orvane
{

using Behaviors = OnceBehaviorManager<TrapBehavior, const TrapSOData&, std::uint32_t, std::uint32_t>;

void TrapBehaviorManager::Behavior(TrapEventType eventType, std::int32_t trapConfigID,
                                   std::uint32_t trapUniqueID, std::uint32_t targetUniqueID,
                                   Engine::Entity /*targetEntity*/)
{
    if (trapConfigID <= 0)
        return;
    // Captures by value, since the callback may run after this call has returned and its arguments
    // are gone.
    DataSOManager::AsyncGet<TrapSOConfig>([=](const TrapSOConfig& table) {
        const TrapSOData* const data = table.Get(trapConfigID);
        if (!data)
            return;
        // Stands inside the callback, because a handler around AsyncGet would miss what a later
        // run throws.
        try
        {
            switch (eventType)
            {
            case TrapEventType::Trigger:
                // Raised first, so a behaviour that throws can't hold it back.
                EventDispatcher::TriggerEvent(Events::TrapEvent::SolveExit);
                Behaviors::Trigger(data->behavior, *data, trapUniqueID, targetUniqueID);
                break;
            case TrapEventType::SolveEnter:
                Behaviors::Behavior(data->behavior, *data, trapUniqueID, targetUniqueID);
                break;
            case TrapEventType::SolveExit:
                EventDispatcher::TriggerEvent(Events::TrapEvent::SolveExit);
                break;
            }
        }
        catch (const std::exception& error)
        {
            LogManager::Error(error);
        }
    });
}

} // namespace Orvane
