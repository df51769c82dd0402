/*
 * Carries a dim request from a static call to a lantern's removal. `Dim` only appends to the
 * buffer on the static entity. The next update copies each request's rate into the lantern with
 * that id, then lowers brightness in a parallel pass. A lantern that reaches 0 gets its
 * `RemoveTag` through end-of-simulation commands, after which the query no longer matches it.
 */
#include "tests/game/systems/Lantern.h"

#include "game/core/lifecycle/MailboxDrain.h"
#include "game/core/lifecycle/SharedEntities.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/world/ecs/EntityWorldManager.h"

#include <fmt/format.h>

namespace Orvane
{

using namespace Engine;

namespace
{

const SharedEntityPart<LanternDimBufElement> lanternDimMailbox{SharedEntity::Static};

} // namespace

void LanternSystem::OnUpdate()
{
    TakeRequests();
    const float deltaTime = Time().deltaTime;
    // Requests are taken before this check, so a frame with no elapsed time still empties the
    // mailbox. The negated comparison also stops on NaN.
    if (!(deltaTime > 0.0f))
        return;

    const ParallelCommands commands = EndOfSimulationCommands().Parallel();
    m_Lanterns.ForEachParallel(
        [&](Entity entity, int queryIndex, LanternComponent& lantern, const UniqueIDComponent&) {
            lantern.brightness -= lantern.rate * deltaTime;
            // Recorded rather than applied at once, because the tag is part of the query being
            // iterated.
            if (lantern.brightness <= 0.0f)
                commands.SetEnabled<RemoveTag>(queryIndex, entity, true);
        });
}

void LanternSystem::TakeRequests()
{
    Buffer<LanternDimBufElement>* const mailbox = m_Mailbox.Singleton<LanternDimBufElement>();
    if (!mailbox || mailbox->empty())
        return;

    // Built only when there are requests. The pointers refer to component storage, so nothing may
    // add or remove entities before the drain ends. If two lanterns share an id, the first one
    // visited is kept.
    std::unordered_map<std::uint32_t, LanternComponent*> byID;
    m_Lanterns.ForEach([&](LanternComponent& lantern, const UniqueIDComponent& id) {
        byID.try_emplace(id.identify, &lantern);
    });
    // Takes the requests out and runs each; one that throws is logged and loses only itself.
    Drain<LanternDimBufElement>(Entities(), m_Mailbox.SingletonEntity(), "lantern dim",
                                [&](const LanternDimBufElement& request) {
                                    // Two requests for one id simply overwrite the rate, so they
                                    // do not add up.
                                    if (const auto found = byID.find(request.uniqueID); found != byID.end())
                                        found->second->rate = request.rate;
                                });
}

void LanternManager::Born(EntityWriterRef writer, Entity entity, const Parameter& parameter)
{
    writer.Add(entity, LanternComponent{.brightness = parameter.brightness, .rate = 0.0f});
}

void LanternManager::Dim(std::uint32_t uniqueID, float rate)
{
    // Written as a negation so that NaN is refused along with 0 and negative rates, which would
    // brighten the lantern.
    if (!(rate > 0.0f))
    {
        LogManager::Error(fmt::format("A lantern cannot dim at {}.", rate), false);
        return;
    }
    LanternSystem* const system = EntityWorldManager::TryGetSystem<LanternSystem>();
    EntityManager* const entities = system ? &system->Entities() : nullptr;
    if (Buffer<LanternDimBufElement>* const mailbox =
            entities ? entities->Singleton<LanternDimBufElement>() : nullptr)
        mailbox->push_back({uniqueID, rate});
}

} // namespace Orvane
