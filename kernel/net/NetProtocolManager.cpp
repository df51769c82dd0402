#include "kernel/net/NetProtocolManager.h"

#include "engine/base/Immortal.h"
#include "kernel/assets/ResourceManager.h"
#include "kernel/core/log/LogManager.h"

#include <charconv>
#include <shared_mutex>
#include <unordered_set>

namespace Orvane
{

using namespace Engine;

namespace
{

struct State
{
    std::shared_mutex lock;
    std::unordered_set<int> filter;
};

State& Filter()
{
    return Immortal<State>();
}

std::string_view Trimmed(std::string_view line)
{
    constexpr std::string_view space = " \t\r\n\v\f";
    if (line.ends_with('\n'))
        line.remove_suffix(1);
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    const std::size_t first = line.find_first_not_of(space);
    if (first == std::string_view::npos)
        return {};
    return line.substr(first, line.find_last_not_of(space) - first + 1);
}

} // namespace

void NetProtocolManager::Initialize()
{
    const std::string text = ResourceManager::FindResourcesConfigFile(mc_ProtocolFilter);
    if (!text.empty())
        AddFilter(text);
}

void NetProtocolManager::Exit()
{
    const std::unique_lock guard(Filter().lock);
    Filter().filter.clear();
}

bool NetProtocolManager::IgnoreProtocolLog(int netID)
{
    const std::shared_lock guard(Filter().lock);
    return Filter().filter.contains(netID);
}

void NetProtocolManager::AddFilter(std::string_view text)
{
    std::size_t start = 0;
    while (start <= text.size())
    {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = Trimmed(text.substr(start, end - start));
        start = end + 1;
        if (line.empty())
            continue;

        int netID = 0;
        const auto [rest, error] = std::from_chars(line.data(), line.data() + line.size(), netID);
        if (error != std::errc() || rest != line.data() + line.size())
        {
            LogManager::Error("NetProtocolManager filter line is not a protocol id: " + std::string(line));
            continue;
        }
        bool added = false;
        if (netID > 0)
        {
            const std::unique_lock guard(Filter().lock);
            added = Filter().filter.insert(netID).second;
        }
        if (added)
            LogManager::Info("NetProtocolManager add filter protocol: " + std::to_string(netID));
    }
}

} // namespace Orvane
