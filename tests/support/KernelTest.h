#pragma once

#include "engine/base/Console.h"
#include "engine/base/Device.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/config/SystemParameter.h"
#include "kernel/core/config/SystemSwitch.h"
#include "kernel/core/json/JsonParsers.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/time/TimerManager.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/local/CoreDatabase.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/events/callbacks/CallbackDispatcher.h"
#include "tests/support/SceneTest.h"
#include "tests/support/TemporaryFolder.h"

namespace Orvane::Tests
{

/// The fixture for kernel code: a `SceneTest` whose device has an empty home and an empty content folder.
/// On the desktop, the cache folder is "Cache/" in the home; built-in resources are "resources/" in the
/// content. The services that a test has started are stopped at its end.
class KernelTest : public SceneTest
{
protected:
    KernelTest()
    {
        Engine::Device::SetHomeFolder(m_Home.Path());
        Engine::Device::SetContentFolder(m_Content.Path());
        // The log of the test before was released; this one opens its own file in this home.
        LogManager::UploadLogsEnd();
    }

    /// What the driver stops when the app ends, so that the next test starts as a new app would.
    ~KernelTest() override
    {
        TimerManager::Clear();
        CoreDatabase::Exit();
        EventDispatcher::Exit();
        CallbackDispatcher::Exit();
        JsonAddressParser::Clear();
        DataSOManager::Exit();
        AddressManager::Exit();
        // The exit keeps these two, which the app sets once in its content update.
        AddressManager::SetUpgrade(false);
        AddressManager::SetLoadUrl({});
        SystemSwitch::Exit();
        SystemParameter::Exit();
        // Last but the log: whatever asks for a folder after this fixes it anew, in the old home.
        SystemConfig::Exit();
        LogManager::Release();
        LogManager::LevelShowAll();
        Engine::Console::SetEnabled(true);
    }

    TemporaryFolder m_Home;
    TemporaryFolder m_Content;
};

} // namespace Orvane::Tests
