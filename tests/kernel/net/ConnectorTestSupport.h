#pragma once

#include "engine/base/Clock.h"
#include "kernel/core/time/TimerManager.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/net/NetBytesReceiveManager.h"
#include "kernel/net/NetConnectorManager.h"
#include "kernel/net/json/NetDataReceiveManager.h"
#include "tests/support/KernelTest.h"

namespace Orvane::Tests
{

/// Notes the JSON messages of a few ids, in order of arrival.
class NoteReceiver final : public NetDataBaseReceiver
{
public:
    static inline std::vector<int> ms_Received;
    static inline std::vector<int> ms_Known = {5, 6};

protected:
    void RegisterCallback() override
    {
        for (const int id : ms_Known)
        {
            AddJsonCallback("Note", id, [](const NetReceiveData& data) {
                ms_Received.push_back(data.NetID());
                return true;
            });
        }
    }
};

/// Notes the net frames of one id.
class FrameReceiver final : public NetBytesBaseReceiver
{
public:
    static constexpr std::uint16_t mc_ID = 20985;
    static inline std::vector<std::vector<std::uint8_t>> ms_Frames;

protected:
    void RegisterCallback() override
    {
        AddByteCallback(mc_ID, [](const NetBytes& frame) {
            ms_Frames.push_back(*frame);
            return true;
        });
    }
};

/// A kernel test with the driver's network parts: the JSON receive manager, the event bus, and timers that
/// tick with the frames on a frozen clock.
class ConnectorTest : public KernelTest
{
protected:
    ConnectorTest()
    {
        Engine::Clock::Freeze();
        TimerManager::Tick();
        EventDispatcher::Initialize();
        const Engine::Ref<Engine::SceneObject> driver = Engine::SceneObject::Create("~Driver");
        driver->AddComponent<NetDataReceiveManager>();
        driver->AddComponent<NetBytesReceiveManager>();
        NetDataReceiveManager::AddReceiver<NoteReceiver>();
        NetBytesReceiveManager::AddReceiver<FrameReceiver>();
        NoteReceiver::ms_Received.clear();
        FrameReceiver::ms_Frames.clear();
    }

    ~ConnectorTest() override { NetConnectorManager::Exit(); }

    /// Runs frames and timers until `done` holds.
    bool Run(const std::function<bool()>& done)
    {
        return StepUntil([&] {
            TimerManager::Tick();
            return done();
        });
    }

    /// Lets real time pass for the timers, then runs a frame.
    void PassTime(double seconds)
    {
        Engine::Clock::Advance(seconds);
        TimerManager::Tick();
        StepFrames(1);
    }
};

} // namespace Orvane::Tests
