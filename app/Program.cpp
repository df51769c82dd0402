#include "app/Program.h"

#include "engine/base/Files.h"
#include "engine/base/Json.h"
#include "engine/content/Resources.h"
#include "engine/content/TextAsset.h"
#include "engine/render/Window.h"
#include "engine/scene/Layers.h"
#include "engine/scene/MainLoop.h"
#include "engine/scene/Scene.h"
#include "kernel/boot/upgrade/UpgradeUrlManager.h"
#include "kernel/core/config/SystemSwitch.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <csignal>
#include <thread>

namespace Orvane
{

using namespace Engine;

namespace
{

using namespace Engine;

constexpr int DefaultFrameRate = 60;
constexpr int UsageError = 2;
constexpr std::string_view LayerNames = "Settings/Layers";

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
    Session(const std::string& title, const Options& options) : m_Window(title, options.width, options.height)
    {
        m_Window.closeRequested.Add(&MainLoop::RequestQuit);
        m_Window.focusChanged.Add(&MainLoop::SetFocused);
        m_Window.minimizedChanged.Add(&MainLoop::SetPaused);
    }

    ~Session() { MainLoop::Shutdown(); }

    /// At least one frame runs, so that there is a last one to look at.
    void RunFrames(std::optional<int> limit)
    {
        FramePacer pacer;
        do
        {
            pacer.Wait();
            m_Window.PollEvents();
            MainLoop::Tick();
            m_Window.Present();
        } while (!MainLoop::IsQuitRequested() && (!limit || --*limit > 0));
    }

private:
    Window m_Window;
};

void SetUpDevice(const Options& options)
{
    Device::SetApplicationVersion(ORVANE_APPLICATION_VERSION);
    Device::SetPlatform(options.platform);
    if (!options.homeFolder.empty())
        Device::SetHomeFolder(options.homeFolder);
    if (!options.contentFolder.empty())
        Device::SetContentFolder(options.contentFolder);
    if (options.field)
        Device::SetLaunchOption("field", "True");
    if (options.units)
        Device::SetLaunchOption("units", std::to_string(*options.units));
    if (!std::filesystem::is_directory(Device::ContentFolder()))
        throw std::runtime_error("there is no content folder at " + Device::ContentFolder());
}

void QuitOnSignals()
{
    for (const int signal : {SIGINT, SIGTERM})
        std::signal(signal, [](int) { MainLoop::RequestQuit(); });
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
    options.AddTo(commandLine);
    try
    {
        commandLine.parse(argumentCount, arguments);
        Run(options);
        return EXIT_SUCCESS;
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

void Program::Run(const Options& options) const
{
    SetUpDevice(options);
    QuitOnSignals();
    Session session(name, options);
    NameLayers();
    if (options.localMode)
        SystemSwitch::LocalOn();
    UpgradeUrlManager::Configure(options.controlUrls);
    LoadScene(firstScene);
    session.RunFrames(options.frames);
    if (!options.screenshotFile.empty())
        Files::WriteAtomically(options.screenshotFile, Screen::Capture().EncodePng());
}

} // namespace Orvane
