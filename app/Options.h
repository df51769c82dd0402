#pragma once

#include "engine/base/Device.h"
#include "engine/render/Screen.h"

#include <optional>
#include <string>
#include <vector>

namespace CLI
{
class App;
}

namespace Orvane
{

/// How a program is to run. An empty folder leaves the device's default.
struct Options
{
    /// The largest play field that the sample server and the client are measured for.
    static constexpr int mc_MostUnits = 10000;

    std::string contentFolder;
    std::string homeFolder;
    Engine::Platform platform = Engine::Platform::Desktop;
    int width = Engine::Screen::mc_DefaultWidth;
    int height = Engine::Screen::mc_DefaultHeight;
    /// The size was asked for: the window takes it exactly instead of fitting the display.
    bool exactSize = false;
    /// Without a limit the program runs until it is asked to quit.
    std::optional<int> frames;
    std::string screenshotFile;
    /// Starts without the update server, on the shipped content alone.
    bool localMode = false;
    /// The update server's base URLs, tried in this order; empty leaves the built-in list.
    std::vector<std::string> controlUrls;
    /// For the game flow: open the play field at once, with this many units.
    bool field = false;
    std::optional<int> units;
    /// The terminal shows every line of the log, and not only its warnings and errors.
    bool verbose = false;
    /// "en" or "zh"; empty leaves it to the environment.
    std::string language;

    /// The language of the interface, as `LanguageUtils` numbers it: the option, else the setting
    /// ORVANE_LANGUAGE, else the locale (LC_ALL, LC_MESSAGES, LANG); English where that names it, else the
    /// default.
    int Language() const;

    /// Lets the command line fill this object, which must outlive the parsing. Without `gameFlow` the command
    /// line offers only what a program without the update server and the play field honours.
    void AddTo(CLI::App& commandLine, bool gameFlow);
};

} // namespace Orvane
