#pragma once

#include "engine/ecs/Entity.h"
#include "engine/math/Vector.h"

#include <cstdint>

namespace Orvane
{

/// A transform received for the entity with `uniqueID`, in the mailbox of the static entity.
struct TransformBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    std::uint32_t uniqueID = 0;
    float scale = 0.0f;
    Engine::Vector3 position{0.0f};
    Engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

/// A transform of a locally owned entity to send to the server, in the send mailbox.
struct TransformSendBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    std::uint32_t uniqueID = 0;
    float scale = 0.0f;
    Engine::Vector3 position{0.0f};
    Engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace Orvane
