#include "kernel/events/EventDispatcher.h"
#include "kernel/events/behaviors/OnceBehavior.h"
#include "tests/kernel/events/libraries/Game.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using Snares = OnceBehaviorManager<Snare, std::string&, int, float>;

struct Spikes final : Snares::Base
{
    Spikes() : OnceBehavior(Snare::Spikes) {}

    void Behavior(std::string& notes, int owner, float force) override
    {
        notes += fmt::format("call {} {}", owner, force);
    }
    void Trigger(std::string& notes, int owner, float force) override
    {
        notes += fmt::format(", trigger {} {}", owner, force);
    }
};

struct C : Plugin
{
    static void Start()
    {
        Snares::Factory::Instance().RegisterBehavior(std::make_shared<Spikes>());
        EventDispatcher::TriggerEvent("Started", std::make_shared<C>(), "module");
    }

    ORVANE_TYPE(C, Plugin)
    ORVANE_METHODS(Start)
};

ORVANE_LIBRARY_ATTRIBUTE(PluginAttribute(&TypeOf<C>(), 10))

} // namespace
} // namespace Orvane::Tests
