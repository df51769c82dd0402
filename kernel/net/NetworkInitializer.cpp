#include "kernel/net/NetworkInitializer.h"

#include "kernel/core/runtime/ThreadController.h"
#include "kernel/net/NetBytesReceiveManager.h"
#include "kernel/net/NetConnectorManager.h"

namespace Orvane
{

void NetworkInitializer::Initialize(Ref<SceneObject> driver)
{
    if (!driver)
        return;
    driver->AddComponent<NetBytesReceiveManager>()->Initialize();
    NetConnectorManager::Initialize();
    driver->AddComponent<ThreadController>()->Initialize();
}

void NetworkInitializer::Exit()
{
    NetConnectorManager::Exit();
}

} // namespace Orvane
