#pragma once

#include "engine/scene/FrameTime.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/time/TimerManager.h"
#include "kernel/events/EventDispatcher.h"
#include "tests/support/KernelTest.h"
#include "tests/support/TestTables.h"

#include <thread>

namespace Orvane::Tests
{

/// A kernel test with packed content, the event bus, and frames that also tick the timers and the bus as
/// the app's driver does.
class MediaTest : public KernelTest
{
protected:
    void Install(const TestContent& content)
    {
        content.Install(m_Content.Path());
        SystemConfig::Initialize();
        AddressManager::Initialize();
        EventDispatcher::Initialize();
        m_Console.Clear();
    }

    static void Frame(int count = 1, double seconds = 0.02)
    {
        for (int index = 0; index < count; ++index)
        {
            StepFrames(1, seconds);
            TimerManager::FrameTick();
            TimerManager::Tick();
            EventDispatcher::Tick();
            for (const auto& tick : Ticks())
                tick();
        }
    }

    /// Runs frames until `done` holds; false after a few thousand.
    [[nodiscard]] static bool FrameUntil(const std::function<bool()>& done)
    {
        // By the clock, not by a count of frames: a loaded machine or a sanitizer slows the loads down.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    /// What else the driver ticks in every frame.
    static std::vector<std::function<void()>>& Ticks()
    {
        static std::vector<std::function<void()>> ticks;
        return ticks;
    }
};

} // namespace Orvane::Tests
