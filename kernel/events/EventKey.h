#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Orvane
{

/// Names an event for the length of one call, by id or by name.
struct EventKey
{
    EventKey(int eventID) : id(eventID) {}
    EventKey(std::string_view eventName) : name(eventName) {}
    EventKey(const std::string& eventName) : name(eventName) {}
    EventKey(const char* eventName) : name(eventName ? eventName : "") {}

    std::optional<int> id;
    std::string_view name;
};

} // namespace Orvane
