#include "kernel/states/StateLog.h"

#include "engine/base/Diagnostics.h"
#include "kernel/core/log/LogManager.h"

#include <fmt/format.h>

namespace Orvane
{

using namespace Engine;

std::string StateClassName(const std::type_info& type)
{
    const std::string name = Demangle(type);
    const std::string_view plain = std::string_view(name).substr(0, name.find('<'));
    const std::size_t scope = plain.rfind("::");
    return std::string(scope == std::string_view::npos ? plain : plain.substr(scope + 2));
}

bool IsStateChangeShown()
{
    return LogManager::IsShown(LogManager::LogLevel::DEBUG);
}

void ReportStateChange(std::string_view shape, std::string_view left, std::string_view entered,
                       std::source_location caller)
{
    LogManager::Debug(fmt::format("{} change state: {}->{}", shape, left, entered), LogManager::mc_ShowStack,
                      caller);
}

void ReportStateRevert(std::string_view shape, std::string_view target, std::source_location caller)
{
    LogManager::Debug(fmt::format("{} revert state: {}", shape, target), LogManager::mc_ShowStack, caller);
}

void ReportUnregisteredState(std::string_view shape, std::string_view verb, std::string_view id)
{
    LogManager::Error(fmt::format("{} {} an unregistered state: {}", shape, verb, id));
}

void ReportTooManyStateArgs(std::string_view verb)
{
    LogManager::Error(fmt::format("ParamState<I> {} parameters of the largest only 8", verb));
}

void StateRegistryLog::Registered(std::string_view key, std::source_location caller) const
{
    LogManager::Info(fmt::format("{} register state finish: {}", family, key), LogManager::mc_ShowStack,
                     caller);
}

void StateRegistryLog::Unregistered(std::string_view key, std::source_location caller) const
{
    LogManager::Info(fmt::format("{} unregister state: {}", family, key), LogManager::mc_ShowStack, caller);
}

void StateRegistryLog::Repeated(std::string_view key) const
{
    LogManager::Error(fmt::format("{} repeat register state: {}", family, key));
}

void StateRegistryLog::Missing(std::string_view lookup, std::string_view key) const
{
    LogManager::Error(fmt::format("{} {} state: {}", family, lookup, key));
}

} // namespace Orvane
