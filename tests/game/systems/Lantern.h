#pragma once

#include "engine/ecs/EntityWriter.h"
#include "engine/ecs/System.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"
#include "tests/game/systems/LanternComponents.h"

#include <unordered_map>

namespace Orvane
{

/// Dims the lanterns that were asked to, and switches `RemoveTag` on for each that has gone dark, at the end
/// of the simulation. A request for an id that no lit lantern carries is dropped.
class LanternSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

private:
    void OnUpdate() override;
    void TakeRequests();

    Engine::Query<LanternComponent, const UniqueIDComponent, Engine::Without<RemoveTag>> m_Lanterns{*this};
    Engine::Query<LanternDimBufElement> m_Mailbox{*this, Engine::Required};
};

/// What managed code calls.
class LanternManager
{
public:
    struct Parameter
    {
        float brightness = 1.0f;
    };

    LanternManager() = delete;

    /// A lit lantern that is not dimming.
    static void Born(Engine::EntityWriterRef writer, Engine::Entity entity, const Parameter& parameter);

    /// Queues a request for the next update of `LanternSystem`; dropped while the world has none, and for a
    /// rate that is not above 0.
    static void Dim(std::uint32_t uniqueID, float rate);
};

} // namespace Orvane
