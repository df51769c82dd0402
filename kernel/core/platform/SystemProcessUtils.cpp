#include "kernel/core/platform/SystemProcessUtils.h"

#include "engine/device/Launcher.h"
#include "kernel/core/log/LogManager.h"

namespace Orvane
{

using namespace Engine;

namespace
{

void OpenExternal(std::string_view what, bool (Launcher::*open)(std::string_view), std::string_view path)
{
    if (path.empty())
        return;
    if ((Launcher::Current().*open)(path))
        LogManager::FormatInfo("External {0} open succeed: {1}", what, path);
    else
        LogManager::FormatError("Failed to open external {0}: {1}", what, path);
}

} // namespace

void SystemProcessUtils::OpenExternalApp(std::string_view path)
{
    OpenExternal("application", &Launcher::Start, path);
}

void SystemProcessUtils::OpenExternalFile(std::string_view path)
{
    OpenExternal("file", &Launcher::Open, path);
}

} // namespace Orvane
