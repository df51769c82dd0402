#include "app/Options.h"

#include <CLI/CLI.hpp>

#include <charconv>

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
    if (std::from_chars(text.data(), end, side).ptr != end || side < 1 || side > Picture::mc_LargestSide)
        throw CLI::ValidationError("--size", "expected a width and a height in pixels, as in 540x960");
    return side;
}

} // namespace

void Options::AddTo(CLI::App& commandLine)
{
    static const std::map<std::string, Platform> platforms = {
        {"desktop", Platform::Desktop}, {"android", Platform::Android}, {"iphone", Platform::IPhone}};
    const auto setPlatform = [this](const std::string& name) { platform = platforms.at(name); };
    const auto setSize = [this](std::string_view size) {
        const std::size_t cross = size.find('x');
        width = ParseSide(size.substr(0, cross));
        height = ParseSide(cross == size.npos ? "" : size.substr(cross + 1));
    };

    commandLine.add_option("--content", contentFolder, "The shipped content; by default beside the program")
        ->option_text("DIR");
    commandLine
        .add_option("--home", homeFolder, "Where everything is written; by default in the XDG data folder")
        ->option_text("DIR");
    commandLine.add_option_function<std::string>("--platform", setPlatform, "Whose rules to follow")
        ->check(CLI::IsMember(platforms))
        ->option_text("desktop|android|iphone");
    commandLine
        .add_option_function<std::string>("--size", setSize,
                                          fmt::format("The window's size; by default {}x{}", width, height))
        ->option_text("WxH");
    commandLine.add_option("--frames", frames, "Quit after this many frames")
        ->check(CLI::Range(1, std::numeric_limits<int>::max()))
        ->option_text("N");
    commandLine.add_flag("--local", localMode,
                         "Start in local mode: no update server, the shipped content only");
    commandLine
        .add_option("--control-url", controlUrls,
                    "A base URL of the update server, in place of the built-in list; may be repeated")
        ->option_text("URL")
        ->take_all();
    commandLine.add_option("--screenshot", screenshotFile, "Save the last frame as PNG")->option_text("FILE");
    commandLine.add_flag("--field", field, "Open the play field at once, without the Enter view");
    commandLine.add_option("--units", units, "The number of units on the play field; 200 by default")
        ->check(CLI::Range(1, std::numeric_limits<int>::max()))
        ->option_text("N");
}

} // namespace Orvane
