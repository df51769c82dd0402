#pragma once

#include <memory>
#include <source_location>
#include <string>
#include <string_view>
#include <typeinfo>

// The log lines that the machines and registries of states write.

namespace Orvane
{

/// Where a log names a state that is not there.
inline constexpr std::string_view mc_NullState = "Null";

/// A class as the logs name it: its own name, without namespace or template arguments.
std::string StateClassName(const std::type_info& type);

/// The class of the object, or "Null".
template <class S>
std::string StateClassName(const std::shared_ptr<S>& state)
{
    return state ? StateClassName(typeid(*state)) : std::string(mc_NullState);
}

/// Whether change and revert lines are written; a machine builds their texts only then.
bool IsStateChangeShown();

/// "`shape` change state: `left`->`entered`", at Debug level.
void ReportStateChange(std::string_view shape, std::string_view left, std::string_view entered,
                       std::source_location caller = std::source_location::current());

/// "`shape` revert state: `target`", at Debug level.
void ReportStateRevert(std::string_view shape, std::string_view target,
                       std::source_location caller = std::source_location::current());

/// "`shape` `verb` an unregistered state: `id`", as an error.
void ReportUnregisteredState(std::string_view shape, std::string_view verb, std::string_view id);

/// "ParamState<I> `verb` parameters of the largest only 8", as an error.
void ReportTooManyStateArgs(std::string_view verb);

/// The lines of a registry of states, which calls itself `family`, as in "IntStateFactory".
struct StateRegistryLog
{
    std::string_view family;

    void Registered(std::string_view key,
                    std::source_location caller = std::source_location::current()) const;
    void Unregistered(std::string_view key,
                      std::source_location caller = std::source_location::current()) const;
    void Repeated(std::string_view key) const;

    /// "`family` `lookup` state: `key`", as an error; `lookup` is as in "try get an invalid".
    void Missing(std::string_view lookup, std::string_view key) const;
};

} // namespace Orvane
