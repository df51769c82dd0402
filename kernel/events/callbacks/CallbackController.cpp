#include "kernel/events/callbacks/CallbackController.h"

#include "kernel/core/log/LogManager.h"

namespace Orvane
{

void CallbackController::AddListener(int id, const Listener& listener)
{
    if (!listener || id < 1)
        return;

    std::shared_ptr<CallbackRouter> router = GetRouter(id);
    if (!router)
    {
        router = std::make_shared<CallbackRouter>(id);
        m_Routers.emplace(id, router);
        LogManager::FormatInfo("Define callback finished: {0}", id);
    }
    if (router->CheckListener(listener))
        router->AddListener(listener);
}

void CallbackController::RemoveListener(int id, const Listener& listener)
{
    const std::shared_ptr<CallbackRouter> router = GetRouter(id);
    if (!router)
        return;
    router->RemoveListener(listener);
    if (!router->ExistListener())
        m_Routers.erase(id);
}

void CallbackController::Trigger(int id, Arguments arguments) const
{
    if (const std::shared_ptr<CallbackRouter> router = GetRouter(id))
        router->Deliver(arguments);
}

void CallbackController::Clear()
{
    // The map is emptied first: what a listener keeps alive may remove listeners from its destructor.
    const auto routers = std::exchange(m_Routers, {});
}

std::shared_ptr<CallbackRouter> CallbackController::GetRouter(int id) const
{
    const auto found = m_Routers.find(id);
    return found != m_Routers.end() ? found->second : nullptr;
}

} // namespace Orvane
