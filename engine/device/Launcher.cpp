#include "engine/device/Launcher.h"

#include "engine/base/Immortal.h"

#include <algorithm>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace Orvane::Engine
{
namespace
{

constexpr char Opener[] = "xdg-open";

struct LauncherState
{
    std::unique_ptr<Launcher> current = std::make_unique<Launcher>();
    std::vector<pid_t> children;
};

bool Spawn(std::vector<std::string> command)
{
    std::vector<pid_t>& children = Immortal<LauncherState>().children;
    std::erase_if(children, [](pid_t child) { return waitpid(child, nullptr, WNOHANG) != 0; });

    std::vector<char*> arguments;
    arguments.reserve(command.size() + 1);
    for (std::string& word : command)
        arguments.push_back(word.data());
    arguments.push_back(nullptr);

    pid_t child = 0;
    if (posix_spawnp(&child, arguments.front(), nullptr, nullptr, arguments.data(), environ) != 0)
        return false;
    children.push_back(child);
    return true;
}

} // namespace

Launcher& Launcher::Current()
{
    return *Immortal<LauncherState>().current;
}

void Launcher::SetCurrent(std::unique_ptr<Launcher> launcher)
{
    Immortal<LauncherState>().current = launcher ? std::move(launcher) : std::make_unique<Launcher>();
}

bool Launcher::Open(std::string_view target)
{
    // The opener would take a leading dash for an option.
    return !target.empty() && Spawn({Opener, (target.starts_with('-') ? "./" : "") + std::string(target)});
}

bool Launcher::Start(std::string_view program)
{
    return Spawn({std::string(program)});
}

} // namespace Orvane::Engine
