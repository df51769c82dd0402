/*
 * Keeps one program-wide list that pairs component types with zero-health handlers, refusing null
 * handlers and repeated types.
 */
#include "game/combat/HealthZeroKinds.h"

#include <algorithm>

namespace Orvane
{

namespace
{

std::vector<HealthZeroKinds::Kind>& Kinds()
{
    // Built on the first call, so a registration during static initialization finds it ready.
    static std::vector<HealthZeroKinds::Kind> kinds;
    return kinds;
}

} // namespace

void HealthZeroKinds::Register(Engine::ComponentType type, Handler handler)
{
    auto& kinds = Kinds();
    if (handler == nullptr || std::ranges::any_of(kinds, [&](const Kind& kind) { return kind.type == type; }))
        return;
    kinds.push_back(Kind{type, handler});
}

const std::vector<HealthZeroKinds::Kind>& HealthZeroKinds::All()
{
    return Kinds();
}

} // namespace Orvane
