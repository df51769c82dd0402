#pragma once

#include "engine/device/Device.h"
#include "kernel/core/log/LogManager.h"
#include "tests/support/SceneTest.h"
#include "tests/support/TemporaryFolder.h"

namespace Orvane::Tests
{

/// The fixture for kernel code: a `SceneTest` whose device has an empty home and an empty content folder.
/// On the desktop, the cache folder is "Cache/" in the home; built-in resources are "resources/" in the
/// content.
class KernelTest : public SceneTest
{
protected:
    KernelTest()
    {
        Engine::Device::SetHomeFolder(m_Home.Path());
        Engine::Device::SetContentFolder(m_Content.Path());
    }

    ~KernelTest() override { LogManager::Release(); }

    TemporaryFolder m_Home;
    TemporaryFolder m_Content;
};

} // namespace Orvane::Tests
