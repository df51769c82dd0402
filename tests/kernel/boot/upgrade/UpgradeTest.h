#pragma once

#include "engine/base/Device.h"
#include "engine/scene/SceneObject.h"
#include "kernel/boot/upgrade/UpgradeUrlManager.h"
#include "kernel/boot/upgrade/UpgradeUtils.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/time/TimerManager.h"
#include "kernel/net/download/HttpDownloader.h"
#include "sample/server/LoopbackHttpServer.h"
#include "tests/support/KernelTest.h"

namespace Orvane::Tests
{

/// An application at version 2.4.17, built with the mode "middle", whose driver object holds the downloader,
/// and an update server on the loopback address.
class UpgradeTest : public KernelTest
{
protected:
    static constexpr char mc_DeadServer[] = "http://127.0.0.1:1/";

    UpgradeTest()
    {
        Engine::Device::SetApplicationVersion("2.4.17");
        BuildIn("SystemSwitch", "ReleaseMode:true\nLocalMode:false\nUpgradeMode:middle");
    }

    /// What the update keeps for the rest of the app is the app's first again.
    ~UpgradeTest() override
    {
        const std::string preload = UpgradeUtils::PRELOAD;
        UpgradeUtils::SetAssetLabels({&preload, 1});
        UpgradeUtils::SetNotUpdated(false);
        UpgradeUtils::completed = false;
        UpgradeUtils::backProgress = false;
        UpgradeUtils::onDownloadStatus.Clear();
        UpgradeUrlManager::Configure({});
        UpgradeUrlManager::ResetIndex();
    }

    void SetUp() override
    {
        SystemConfig::Initialize();
        m_Driver = Engine::SceneObject::Create("Driver");
        m_Driver->AddComponent<HttpDownloader>()->Initialize();
    }

    void BuildIn(const std::string& name, std::string_view text)
    {
        m_Content.Write("resources/Config/" + name + ".txt", text);
    }

    /// Runs frames and the real-time timers, as the driver's tick does, until `done` holds.
    [[nodiscard]] static bool Run(const std::function<bool()>& done, double seconds = 0.05)
    {
        return StepUntil(
            [&] {
                TimerManager::Tick();
                return done();
            },
            seconds);
    }

    static void RunFrames(int count, double seconds = 0.05)
    {
        for (int frame = 0; frame < count; ++frame)
        {
            TimerManager::Tick();
            StepFrames(1, seconds);
        }
    }

    std::string Cache(std::string_view relative) const { return "Cache/" + std::string(relative); }

    int Requests(std::string_view target) const
    {
        const auto targets = m_Server.Targets();
        return static_cast<int>(std::ranges::count(targets, std::string(target)));
    }

    Sample::LoopbackHttpServer m_Server;
    Engine::Ref<Engine::SceneObject> m_Driver;
};

} // namespace Orvane::Tests
