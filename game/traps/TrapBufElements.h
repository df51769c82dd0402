#pragma once

#include "engine/ecs/Entity.h"
#include "game/ground/field/TrapTargetComponent.h"
#include "game/traps/TrapComponents.h"

#include <cstdint>

// The trap mailboxes of the static entity besides the event mailbox.

namespace Orvane
{

/// A trap to be removed: the live one `entity` of the unique id, or with the null entity the one that carries
/// the id when the request is served.
struct TrapRemoveBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    std::uint32_t uniqueID = 0;
    Engine::Entity entity;

    void VisitEntities(auto visit) { visit(entity); }
};

/// A step of a trap to report to the server.
struct TrapSendBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    TrapStateStep trapStep = TrapStateStep::Await;
    std::int32_t trapConfigID = 0;
    std::uint32_t trapUniqueID = 0;
    /// The unique id of the target that set the trap off; 0 for a step of its decline.
    std::int64_t targetUserID = 0;
};

/// A new team and spy status for a trap target, by its unique id.
struct TrapTargetStatusBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    std::uint8_t influence = 0;
    std::uint32_t uniqueID = 0;
    TrapTargetStatus status = TrapTargetStatus::General;
};

} // namespace Orvane
