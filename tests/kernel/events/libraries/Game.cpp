#include "tests/kernel/events/libraries/Game.h"

#include "kernel/events/behaviors/OnceBehavior.h"

namespace Orvane::Tests
{

struct GamePlugin : Plugin
{
    ORVANE_TYPE(GamePlugin, Plugin)
};

std::string SpringSnare(Snare snare, int owner, float force)
{
    using Snares = OnceBehaviorManager<Snare, std::string&, int, float>;
    std::string notes;
    Snares::Behavior(snare, notes, owner, force);
    Snares::Trigger(snare, notes, owner, force);
    return notes;
}

} // namespace Orvane::Tests
