#include "app/Program.h"

#include "engine/base/Console.h"
#include "engine/base/Files.h"
#include "engine/base/Heap.h"
#include "engine/base/Json.h"
#include "engine/content/Resources.h"
#include "engine/content/TextAsset.h"
#include "engine/render/Graphics.h"
#include "engine/render/Window.h"
#include "engine/scene/Layers.h"
#include "engine/scene/MainLoop.h"
#include "engine/scene/Scene.h"
#include "kernel/boot/upgrade/UpgradeUrlManager.h"
#include "kernel/core/config/SystemSwitch.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/text/LanguageUtils.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace Orvane
{

using namespace Engine;

namespace
{

using namespace Engine;

constexpr int DefaultFrameRate = 60;
constexpr int UsageError = 2;
constexpr int SignalExitBase = 128;
constexpr std::string_view LayerNames = "Settings/Layers";

/// A warning that the terminal shows once, also where the hide mode keeps the log off it.
void TellTheTerminal(const std::string& message)
{
    LogManager::Warning(message, false);
    if (!Console::IsEnabled())
        Console::Notice(message);
}

/// Holds each frame back until its turn.
class FramePacer
{
public:
    void Wait()
    {
        const int rate = Screen::TargetFrameRate() > 0 ? Screen::TargetFrameRate() : DefaultFrameRate;
        m_Due = std::max(m_Due + std::chrono::nanoseconds(std::nano::den / rate),
                         std::chrono::steady_clock::now());
        std::this_thread::sleep_until(m_Due);
    }

private:
    std::chrono::steady_clock::time_point m_Due;
};

/// The engine from its first frame to its shutdown, which needs the window still open.
class Session
{
public:
    Session(const std::string& title, const Options& options)
        : m_Window(title, options.width, options.height,
                   options.exactSize ? WindowSize::Exact : WindowSize::FitDisplay),
          m_Asked(options.exactSize ? std::optional<Vector2Int>(Vector2Int(options.width, options.height))
                                    : std::nullopt)
    {
        m_Window.closeRequested.Add(&MainLoop::RequestQuit);
        m_Window.focusChanged.Add(&MainLoop::SetFocused);
        m_Window.minimizedChanged.Add(&MainLoop::SetPaused);
    }

    ~Session()
    {
        if (!m_Closed)
            MainLoop::Shutdown();
    }

    /// Shuts the engine down; gives the exit status that the run asked for.
    int Close()
    {
        m_Closed = true;
        return MainLoop::Shutdown();
    }

    const Window& GetWindow() const { return m_Window; }

    /// At least one frame runs, so that there is a last one to look at.
    void RunFrames(std::optional<int> limit)
    {
        FramePacer pacer;
        do
        {
            pacer.Wait();
            m_Window.PollEvents();
            WarnOfAWindowSmallerThanAsked();
            // A minimised window is not drawn; the pause has reached the game already.
            Graphics::SetDrawing(!m_Window.IsMinimized());
            MainLoop::Tick();
            if (Graphics::IsDrawing())
                m_Window.Present();
        } while (!MainLoop::IsQuitRequested() && (!limit || --*limit > 0));
    }

private:
    /// Once: the frames still have the size asked for, and the screenshot too.
    void WarnOfAWindowSmallerThanAsked()
    {
        if (!m_Asked || m_Window.IsMinimized() || !m_Window.OffScreenReason().empty())
            return;
        const Vector2Int shown = m_Window.Size();
        if (shown.x >= m_Asked->x && shown.y >= m_Asked->y)
            return;
        TellTheTerminal(fmt::format("The window is {}x{} on the display, smaller than the {}x{} asked for; "
                                    "frames are drawn at {}x{} and shown scaled",
                                    shown.x, shown.y, m_Asked->x, m_Asked->y, m_Asked->x, m_Asked->y));
        m_Asked.reset();
    }

    Window m_Window;
    std::optional<Vector2Int> m_Asked;
    bool m_Closed = false;
};

/// Everything the app writes goes below its home folder, so a home that cannot be written ends the start.
void CheckWritable(const std::string& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!error)
    {
        const std::string probe = std::filesystem::path(folder) / fmt::format(".write-check-{}", getpid());
        const int file = open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (file < 0)
            error.assign(errno, std::generic_category());
        else
        {
            close(file);
            unlink(probe.c_str());
        }
    }
    if (error)
        throw std::runtime_error(
            fmt::format("the home folder {} cannot be written: {}", folder, error.message()));
}

void SetUpDevice(const Options& options)
{
    Device::SetApplicationVersion(ORVANE_APPLICATION_VERSION);
    Device::SetPlatform(options.platform);
    if (!options.homeFolder.empty())
        Device::SetHomeFolder(options.homeFolder);
    if (!options.contentFolder.empty())
        Device::SetContentFolder(options.contentFolder);
    CheckWritable(Device::HomeFolder());
    if (options.field)
        Device::SetLaunchOption("field", "True");
    if (options.units)
        Device::SetLaunchOption("units", std::to_string(*options.units));
    if (!std::filesystem::is_directory(Device::ContentFolder()))
        throw std::runtime_error("there is no content folder at " + Device::ContentFolder());
}

/// The first signal that asked the run to end, 0 while none has.
volatile std::sig_atomic_t g_QuitSignal = 0;

void QuitOnSignals()
{
    g_QuitSignal = 0;
    for (const int signal : {SIGINT, SIGTERM})
        std::signal(signal, [](int received) {
            if (g_QuitSignal == 0)
                g_QuitSignal = received;
            MainLoop::RequestQuit();
        });
}

/// A run that a signal ended gives what a shell expects of a program that the signal ended, 128 and the
/// signal's number, after the normal quit path. So does one whose start a dialog of its failure held: the
/// signal, and not the dialog, ended it.
int ExitStatus(int asked)
{
    return g_QuitSignal != 0 ? SignalExitBase + g_QuitSignal : asked;
}

void NameLayers()
{
    const Ref<TextAsset> file = Resources::Load<TextAsset>(LayerNames);
    if (!file)
        return;
    for (const auto& [name, layer] : FromJson<std::map<std::string, int>>(file->Text(), LayerNames))
    {
        if (!Layers::IsValid(layer))
            throw std::runtime_error(fmt::format("{}: there is no layer {}", LayerNames, layer));
        Layers::SetName(layer, name);
    }
}

void LoadScene(const std::string& path)
{
    const Ref<SceneAsset> scene = Resources::Load<SceneAsset>(path);
    if (!scene)
        throw std::runtime_error(
            fmt::format("the content in {} has no scene {}", Device::ContentFolder(), path));
    SceneManager::Load(*scene);
}

} // namespace

int Program::Main(int argumentCount, const char* const* arguments) const
{
    Options options;
    CLI::App commandLine(description, name);
    commandLine.option_defaults()->take_last();
    // What the line holds beyond the options is named in the order it was given.
    commandLine.allow_extras();
    options.AddTo(commandLine, gameFlow);
    try
    {
        commandLine.parse(argumentCount, arguments);
        if (std::vector<std::string> extras = commandLine.remaining(); !extras.empty())
        {
            // The error lists what it is given from the last one.
            std::ranges::reverse(extras);
            throw CLI::ExtrasError(extras);
        }
        return Run(options);
    }
    catch (const CLI::Success& help)
    {
        return commandLine.exit(help);
    }
    catch (const std::exception& error)
    {
        fmt::print(stderr, "{}: {}\n", name, error.what());
        return dynamic_cast<const CLI::ParseError*>(&error) ? UsageError : EXIT_FAILURE;
    }
}

int Program::Run(const Options& options) const
{
    Console::SetPrintsPlainMessages(options.verbose);
    KeepFrameHeap();
    SetUpDevice(options);
    QuitOnSignals();
    std::optional<Session> session;
    try
    {
        session.emplace(name, options);
    }
    catch (const std::length_error& error)
    {
        throw CLI::ValidationError("--size", error.what());
    }
    if (!session->GetWindow().OffScreenReason().empty())
        TellTheTerminal("The window is off screen: " + session->GetWindow().OffScreenReason());
    NameLayers();
    SystemSwitch::SetLocalModeOfThisRun(options.localMode);
    LanguageUtils::SetLanguage(options.Language());
    UpgradeUrlManager::Configure(options.controlUrls);
    LoadScene(firstScene);
    session->RunFrames(options.frames);
    if (!options.screenshotFile.empty())
        Files::WriteAtomically(options.screenshotFile, Screen::Capture().EncodePng());
    return ExitStatus(session->Close());
}

} // namespace Orvane
