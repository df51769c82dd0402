/*
 * Keeps one replaceable source for the process and asks it anew on each call, without storing the
 * answer.
 */
#include "kernel/core/runtime/Libraries.h"

#include "engine/base/Immortal.h"

namespace Orvane
{

namespace
{

struct State
{
    Libraries::HotAssemblySource source;
};

} // namespace

void Libraries::SetHotAssemblySource(HotAssemblySource source)
{
    Engine::Immortal<State>().source = std::move(source);
}

std::optional<std::string> Libraries::HotAssembly()
{
    // Called through a copy, so the source may replace itself while it runs.
    const HotAssemblySource source = Engine::Immortal<State>().source;
    return source ? source() : std::nullopt;
}

} // namespace Orvane
