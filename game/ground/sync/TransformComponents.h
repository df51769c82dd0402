#pragma once

#include "engine/ecs/Entity.h"
#include "engine/ecs/Transforms.h"
#include "engine/math/Vector.h"

#include <cmath>
#include <cstdint>

namespace Orvane
{

/// Equality under which NaN equals NaN.
inline bool SameFloat(float a, float b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

/// The entity's transform follows the values that the server sends.
struct TransformAgentTag
{
};

/// The transform that an agent glides toward.
struct TransformSyncComponent
{
    float scale = 0.0f;
    Engine::Vector3 position{0.0f};
    Engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

/// A transform received for the entity with `uniqueID`, in the mailbox of the static entity.
struct TransformBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    std::uint32_t uniqueID = 0;
    float scale = 0.0f;
    Engine::Vector3 position{0.0f};
    Engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

/// The check of a locally owned entity: its transform is compared every `interval` seconds with the one last
/// queued for sending.
struct TransformCheckComponent
{
    float time = 0.0f;
    float interval = 0.0f;
    float lastScale = 0.0f;
    Engine::Vector3 lastPos{0.0f};
    Engine::Quaternion lastRot{1.0f, 0.0f, 0.0f, 0.0f};

    static TransformCheckComponent Null() { return {}; }

    /// Compares the last queued transforms only, exactly.
    bool Equals(const TransformCheckComponent& other) const
    {
        return SameFloat(lastScale, other.lastScale) && lastPos == other.lastPos && lastRot == other.lastRot;
    }

    /// Whether the transform is the one last queued, with no tolerance.
    bool Equals(const Engine::LocalTransform& transform) const
    {
        return SameFloat(lastScale, transform.scale) && lastPos == transform.position &&
               lastRot == transform.rotation;
    }

    bool operator==(const TransformCheckComponent& other) const { return Equals(other); }
    bool operator==(const Engine::LocalTransform& transform) const { return Equals(transform); }

    std::size_t Hash() const;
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

/// Where a reset puts the entity back.
struct TransformInitialComponent
{
    Engine::Vector3 position{0.0f};
};

/// Switched on to put the entity back at its initial position. Born switched off.
struct TransformResetTag
{
    static constexpr auto Kind = Engine::ComponentKind::Enableable;
};

} // namespace Orvane
