/*
 * Sets up the network layer on one scene object, initialising each component before the next is
 * added, and brings up the connector registry once the receiving managers are in place.
 */
#include "kernel/net/NetworkInitializer.h"

#include "kernel/core/runtime/ThreadController.h"
#include "kernel/net/NetBytesReceiveManager.h"
#include "kernel/net/NetConnectorManager.h"
#include "kernel/net/download/HttpDownloader.h"
#include "kernel/net/json/NetDataReceiveManager.h"
#include "kernel/net/simple/SimpleReceiveManager.h"

namespace Orvane
{

using namespace Engine;

void NetworkInitializer::Initialize(Ref<SceneObject> driver)
{
    // Without a driver nothing is set up, the connector registry included.
    if (!driver)
        return;
    driver->AddComponent<HttpDownloader>()->Initialize();
    driver->AddComponent<NetBytesReceiveManager>()->Initialize();
    driver->AddComponent<NetDataReceiveManager>()->Initialize();
    driver->AddComponent<SimpleReceiveManager>()->Initialize();
    NetConnectorManager::Initialize();
    driver->AddComponent<ThreadController>()->Initialize();
}

void NetworkInitializer::Exit()
{
    // Only the registry is ended here; the components stay on the driver's object.
    NetConnectorManager::Exit();
}

} // namespace Orvane
