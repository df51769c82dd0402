#pragma once

#include "engine/scene/FrameTime.h"
#include "kernel/core/config/ClientConfig.h"
#include "kernel/core/runtime/RoutineHost.h"
#include "kernel/core/time/TimerManager.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/net/NetBytesReceiveManager.h"
#include "kernel/net/NetConnectorManager.h"
#include "kernel/net/NetDataWrapper.h"
#include "tests/support/KernelTest.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>

namespace Orvane::Tests
{

/// The network as the driver sets it up: the byte receive manager on "~Driver", which also hosts the
/// connectors' routines, and timers that tick at the start of every frame.
class NetTest : public KernelTest
{
protected:
    NetTest()
    {
        EventDispatcher::Initialize();
        Engine::MainLoop::On(Engine::Phase::Initialization).Add(&TimerManager::Tick);
        m_Driver = Engine::SceneObject::Create("~Driver");
        m_Manager = m_Driver->AddComponent<NetBytesReceiveManager>();
        RoutineHost::SetHost(m_Manager);
        StepFrames();
    }

    void TearDown() override
    {
        NetConnectorManager::Exit();
        KernelTest::TearDown();
        Engine::MainLoop::On(Engine::Phase::Initialization).Remove(&TimerManager::Tick);
    }

    /// What the connections of the app keep for the process: the special texts and the server addresses.
    ~NetTest() override
    {
        NetConnectorManager::SetSpecial({});
        NetDataWrapper::SetSpecial(0);
        ClientConfig::InitServerInfo({""}, {""});
    }

    /// Runs frames of `step` seconds until game time has reached `seconds`.
    static void StepTo(double seconds, double step = 0.1)
    {
        while (!Engine::FrameTime::HasReached(seconds))
            StepFrames(1, step);
    }

    /// Waits in real time, with frames that move game time on by a millisecond, until `done` holds.
    [[nodiscard]] static bool WaitFor(const std::function<bool()>& done) { return StepUntil(done, 0.001); }

    /// Lets the connector threads run for a while, with frames that hardly move game time.
    static void Linger(std::chrono::milliseconds duration)
    {
        const auto end = std::chrono::steady_clock::now() + duration;
        static_cast<void>(StepUntil([&] { return std::chrono::steady_clock::now() >= end; }, 0.0001));
    }

    using Bytes = std::vector<std::uint8_t>;

    /// Every log file of the home folder, one after the other.
    std::string ReadLogs() const
    {
        std::string text;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_Home.Path()))
        {
            if (entry.is_regular_file() && entry.path().parent_path().filename() == "Logs")
                text += m_Home.Read(std::filesystem::relative(entry.path(), m_Home.Path()).string());
        }
        return text;
    }

    static int Occurrences(std::string_view text, std::string_view part)
    {
        int count = 0;
        for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }

    static std::vector<std::uint8_t> Span(std::span<const std::uint8_t> bytes)
    {
        return {bytes.begin(), bytes.end()};
    }

    Engine::Ref<Engine::SceneObject> m_Driver;
    Engine::Ref<NetBytesReceiveManager> m_Manager;
};

} // namespace Orvane::Tests
