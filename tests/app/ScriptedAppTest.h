#pragma once

#include "app/Program.h"

#include "engine/base/Device.h"
#include "engine/base/Files.h"
#include "engine/base/Text.h"
#include "engine/input/Input.h"
#include "engine/render/Picture.h"
#include "engine/scene/FrameTime.h"
#include "engine/scene/MainLoop.h"
#include "engine/scene/SceneObject.h"
#include "kernel/core/log/LogManager.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/UiTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Orvane::Tests
{

/// The sample app in this process, on the sample's content and module, driven frame by frame by a script of
/// injected input, as a user would drive it.
class ScriptedAppTest : public testing::Test
{
protected:
    /// The launch options of this run are not those of the next one.
    ~ScriptedAppTest() override
    {
        for (const char* option : {"field", "units"})
            Engine::Device::SetLaunchOption(option, "");
    }

    /// One step of the script: runs at the start of every frame until it answers true.
    using Step = std::function<bool()>;

    /// `what` names what the step waits for, in the failure of a run that its guard ends there.
    void Then(Step step, std::string what = {})
    {
        m_Steps.push_back(std::move(step));
        m_StepNames.push_back(std::move(what));
    }

    /// Forgets the script that ran, for a later run of its own.
    void NewScript()
    {
        m_Steps.clear();
        m_StepNames.clear();
        m_EveryFrame.clear();
        m_Next = 0;
        m_Finished = false;
        m_Hung = false;
        m_FinishedAt = 0;
    }

    /// Runs at the start of every frame, before the script's step.
    void EveryFrame(std::function<void()> work) { m_EveryFrame.push_back(std::move(work)); }

    /// Work that the next run waits on and that goes on beside the frames (a server's answers, another
    /// process): a count that grows as it moves on. The guard does not end a run whose count grew within its
    /// time.
    void WatchProgress(std::function<std::size_t()> progress) { m_Progress = std::move(progress); }

    /// Waits until `ready` holds and then a few frames more, for the layout to settle.
    void ThenWaitFor(std::function<bool()> ready, int settle = 5, std::string what = {})
    {
        auto since = std::make_shared<int>(-1);
        Then(
            [ready = std::move(ready), since, settle] {
                if (*since < 0 && ready())
                    *since = 0;
                return *since >= 0 && ++*since > settle;
            },
            std::move(what));
    }

    void ThenFrames(int frames)
    {
        auto left = std::make_shared<int>(frames);
        Then([left] { return --*left <= 0; });
    }

    /// Waits for `seconds` of game time from the frame in which the step is reached: as long in a slow build
    /// as in a fast one, however many frames that takes.
    void ThenSeconds(double seconds)
    {
        auto until = std::make_shared<double>(-1.0);
        Then([until, seconds] {
            if (*until < 0.0)
                *until = Engine::FrameTime::NowPrecise() + seconds;
            return Engine::FrameTime::HasReached(*until);
        });
    }

    /// Waits until `ready` holds, but for no more than `seconds` of game time: the step after it checks what
    /// was waited for, so that what does not come fails there rather than holding the script up.
    void ThenWaitUpTo(double seconds, std::function<bool()> ready)
    {
        auto until = std::make_shared<double>(-1.0);
        Then([until, seconds, ready = std::move(ready)] {
            if (*until < 0.0)
                *until = Engine::FrameTime::NowPrecise() + seconds;
            return ready() || Engine::FrameTime::HasReached(*until);
        });
    }

    /// Presses the primary button over the middle of the object in one frame and lets go in the next, as a
    /// click of the mouse does; `before` runs just before the press.
    void ThenClick(std::string path, std::function<void()> before = {})
    {
        Then([path = std::move(path), before = std::move(before)] {
            if (before)
                before();
            Engine::Input::SendPointerMove(User::CenterOf(Find(path)));
            Engine::Input::SendButton(Engine::PointerButton::Primary, true);
            return true;
        });
        Then([] {
            Engine::Input::SendButton(Engine::PointerButton::Primary, false);
            return true;
        });
    }

    /// Runs the app, in local mode unless `options` say otherwise, until the script ends and a few frames
    /// more, or until it quits; gives its result. A run that hangs is ended once one step of its script has
    /// waited `mc_HangGuard` of real time, with no progress of what it watches in that time, and the run has
    /// had `frameLimit` frames: a step waits on the condition that it needs, while the frames come at the
    /// clock's pace and the threads and processes beside them at the pace that a busy machine leaves them,
    /// so neither a count of frames nor the length of the whole run could tell a hang from a slow machine.
    int Run(std::vector<std::string> options, int frameLimit = 1200, bool local = true)
    {
        m_Frames = 0;
        m_Hung = false;
        m_FrameLimit = frameLimit;
        m_Waiting = std::chrono::steady_clock::now();
        m_Progressed = m_Progress ? m_Progress() : 0;
        // The run before closed the log when its driver went; this one opens its own.
        LogManager::UploadLogsEnd();
        const Engine::Action<> advance([this] { Advance(); });
        Engine::MainLoop::On(Engine::Phase::Initialization).Add(advance);
        options.insert(options.begin(), {m_Program, "--content", ORVANE_CONTENT, "--home",
                                         m_Folder.Path("home"), "--screenshot", m_Folder.Path("last.png")});
        if (local)
            options.push_back("--local");
        std::vector<const char*> arguments;
        arguments.reserve(options.size());
        for (const std::string& option : options)
            arguments.push_back(option.c_str());
        const int result =
            Program{m_Program, "", m_FirstScene}.Main(static_cast<int>(arguments.size()), arguments.data());
        Engine::MainLoop::On(Engine::Phase::Initialization).Remove(advance);
        m_Progress = {};
        return result;
    }

    std::string Log() const
    {
        std::string log;
        for (const auto& file : std::filesystem::directory_iterator(m_Folder.Path("home/Orvane/Logs")))
            log += Engine::Files::Read(file.path().string());
        return log;
    }

    Engine::Picture LastScreenshot() const
    {
        return Engine::Picture::Decode(Engine::AsBytes(m_Folder.Read("last.png")));
    }

    static Engine::Ref<Engine::SceneObject> Find(std::string_view path)
    {
        return Engine::SceneObject::Find(std::string(path));
    }

    /// True once the script has run to its end.
    bool Finished() const { return m_Finished; }

    /// True when the guard ended the run.
    bool Hung() const { return m_Hung; }

    TemporaryFolder m_Folder;
    int m_Frames = 0;
    /// The program that `Run` starts: the app, or the tool build with its own first scene.
    std::string m_Program = "orvane";
    std::string m_FirstScene = "Scenes/Main";

private:
    void Advance()
    {
        // The scripts read the flow from the Info lines, which the shipped hide mode keeps out of the log.
        if (++m_Frames == 1)
            LogManager::LevelShowAll();
        for (const auto& work : m_EveryFrame)
            work();
        const auto now = std::chrono::steady_clock::now();
        if (m_Next < m_Steps.size() && m_Steps[m_Next]())
        {
            ++m_Next;
            m_Waiting = now;
        }
        if (m_Progress)
        {
            if (const std::size_t progressed = m_Progress(); progressed != m_Progressed)
            {
                m_Progressed = progressed;
                m_Waiting = now;
            }
        }
        if (m_Next == m_Steps.size() && !m_Finished)
        {
            m_Finished = true;
            m_FinishedAt = m_Frames;
        }
        if (m_Finished && m_Frames >= m_FinishedAt + 2)
            Engine::MainLoop::RequestQuit();
        if (!m_Finished && !m_Hung && m_Frames >= m_FrameLimit && now - m_Waiting >= mc_HangGuard)
        {
            // The step that never came to pass is what the run waited for.
            m_Hung = true;
            const std::string& what = m_StepNames[m_Next];
            ADD_FAILURE() << "the run was ended after " << m_Frames << " frames, waiting at step "
                          << m_Next + 1 << " of " << m_Steps.size() << " of its script"
                          << (what.empty() ? "" : " (" + what + ")") << " for "
                          << std::chrono::duration_cast<std::chrono::seconds>(now - m_Waiting).count()
                          << " s in which nothing that it watches moved on";
            Engine::MainLoop::RequestQuit();
        }
    }

    /// Well inside the test runner's own limit for a test, which may hold a few runs, and many times what any
    /// step waits on a busy machine.
    static constexpr std::chrono::seconds mc_HangGuard{100};

    std::vector<Step> m_Steps;
    std::vector<std::string> m_StepNames;
    std::vector<std::function<void()>> m_EveryFrame;
    std::function<std::size_t()> m_Progress;
    std::size_t m_Progressed = 0;
    std::size_t m_Next = 0;
    bool m_Finished = false;
    bool m_Hung = false;
    int m_FinishedAt = 0;
    int m_FrameLimit = 0;
    /// Since when the step under way has waited: since it began, or since what the run watches last moved on.
    std::chrono::steady_clock::time_point m_Waiting;
};

} // namespace Orvane::Tests
