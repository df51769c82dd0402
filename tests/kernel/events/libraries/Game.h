#pragma once

#include "kernel/events/modules/Module.h"

namespace Orvane::Tests
{

enum class Snare
{
    Spikes,
};
ORVANE_ENUM(Snare, Spikes)

/// Runs both operations of the snare's behaviour from inside the game library, and returns what they noted.
std::string SpringSnare(Snare snare, int owner, float force);

/// The base of the classes that each library declares.
struct Plugin
{
    virtual ~Plugin() = default;

    ORVANE_TYPE(Plugin, void)
};

struct PluginAttribute : Inspector::ModuleAttribute
{
    using ModuleAttribute::ModuleAttribute;
};

} // namespace Orvane::Tests
