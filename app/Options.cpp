/*
 * Turns command-line text into the fields of an Options object. AddTo registers the options, so
 * values arrive while CLI11 parses, and a bad size leaves as a CLI::ValidationError. Program::Main
 * calls AddTo before the parse, on an object that outlives it. Language is asked once parsing is
 * over and turns to the environment when the option was not given.
 */
#include "app/Options.h"

#include "kernel/core/text/LanguageUtils.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdlib>

namespace Orvane
{

using namespace Engine;

namespace
{

using Engine::Picture;
using Engine::Platform;

int ParseSide(std::string_view text)
{
    int side = 0;
    const char* end = text.data() + text.size();
    // Both halves of the test are needed: "96a" stops short of the end, while an empty text or a
    // number too big for int reaches the end but leaves side at 0.
    if (std::from_chars(text.data(), end, side).ptr != end || side < 1)
        throw CLI::ValidationError("--size", "expected a width and a height in pixels, as in 540x960");
    if (side > Picture::mc_LargestSide)
        throw CLI::ValidationError("--size",
                                   fmt::format("a side is at most {} pixels", Picture::mc_LargestSide));
    return side;
}

} // namespace

void Options::AddTo(CLI::App& commandLine, bool gameFlow)
{
    static const std::map<std::string, Platform> platforms = {
        {"desktop", Platform::Desktop}, {"android", Platform::Android}, {"iphone", Platform::IPhone}};
    // The IsMember check runs before this setter, so at() finds the name.
    const auto setPlatform = [this](const std::string& name) { platform = platforms.at(name); };
    const auto setSize = [this](std::string_view size) {
        // "540x960" splits at the first x into 540 and 960. "540" alone hands ParseSide an empty
        // height and "540x960x2" hands it "960x2"; both are refused.
        const std::size_t cross = size.find('x');
        width = ParseSide(size.substr(0, cross));
        height = ParseSide(cross == size.npos ? "" : size.substr(cross + 1));
        exactSize = true;
    };

    commandLine.add_option("--content", contentFolder, "The shipped content; by default beside the program")
        ->option_text("DIR");
    commandLine
        .add_option("--home", homeFolder, "Where everything is written; by default in the XDG data folder")
        ->option_text("DIR");
    commandLine.add_option_function<std::string>("--platform", setPlatform, "Whose rules to follow")
        ->check(CLI::IsMember(platforms))
        ->option_text("desktop|android|iphone");
    // The help text takes width and height now, before parsing, so it shows the defaults.
    commandLine
        .add_option_function<std::string>(
            "--size", setSize,
            fmt::format("The window's size exactly; by default {}x{}, scaled down to fit the display", width,
                        height))
        ->option_text("WxH");
    commandLine.add_option("--frames", frames, "Quit after this many frames")
        ->check(CLI::Range(1, std::numeric_limits<int>::max()))
        ->option_text("N");
    commandLine.add_option("--screenshot", screenshotFile, "Save the last frame as PNG")->option_text("FILE");
    commandLine.add_flag("--verbose", verbose,
                         "Show every line of the log on the terminal, and not only warnings and errors");
    commandLine.add_option("--language", language, "The language of the interface; by default the locale's")
        ->check(CLI::IsMember({"en", "zh"}))
        ->option_text("en|zh");
    commandLine.add_flag("--local", localMode,
                         "Start in local mode: no update server, the shipped content only");
    // Options below stay unknown to such a program: giving one ends in Program::Main's error for
    // extras.
    if (!gameFlow)
        return;
    commandLine
        .add_option("--control-url", controlUrls,
                    "A base URL of the update server, in place of the built-in list; may be repeated")
        ->option_text("URL")
        ->take_all();
    commandLine.add_flag("--field", field, "Open the play field at once, without the Enter view");
    commandLine
        .add_option(
            "--units", units,
            fmt::format("The number of units on the play field; 200 by default, {} at most", mc_MostUnits))
        ->check(CLI::Range(1, mc_MostUnits))
        ->option_text("N");
}

int Options::Language() const
{
    std::string code = language;
    // The first text that isn't empty wins, and later settings are then ignored: LC_ALL=C with
    // LANG=en_US gives the default, not English.
    for (const char* setting : {"ORVANE_LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
    {
        const char* value = std::getenv(setting);
        if (code.empty() && value && *value)
            code = value;
    }
    return code.starts_with("en") ? LanguageUtils::mc_English : 0;
}

} // namespace Orvane
