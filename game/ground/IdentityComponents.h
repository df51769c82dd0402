#pragma once

#include "engine/ecs/Entity.h"

#include <cstdint>

namespace Orvane
{

/// The id by which servers, managers and mailboxes name the entity; 0 is none.
struct UniqueIDComponent
{
    std::uint32_t identify = 0;
};

/// A second id that the entity's creator chose.
struct VerifyIDComponent
{
    std::uint32_t identify = 0;
};

/// The user who owns the entity.
struct UserIDComponent
{
    std::uint32_t userID = 0;
};

/// The entity's kind, a configuration or level id; entities of one kind are kept together.
struct ClassifyComponent
{
    static constexpr auto Kind = Engine::ComponentKind::Shared;

    std::int32_t classifyID = 0;

    bool operator==(const ClassifyComponent&) const = default;
};

/// The player tag; 0 is the local user's own object.
struct TagIDComponent
{
    std::int32_t playerTag = 0;

    bool IsSelf() const { return playerTag == 0; }
};

/// The entity has yet to be entered in the element registry.
struct IdentifyRegisterTag
{
};

/// The two per-world counters: the last id that each has handed out.
struct IDGeneratorComponent
{
    std::int32_t intNext = 0;
    std::uint32_t uIntNext = 0;
};

} // namespace Orvane
