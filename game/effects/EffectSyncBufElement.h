#pragma once

#include "engine/ecs/Entity.h"

#include <cstdint>

namespace Orvane
{

/// A scene-object effect that follows the entity until the real time `endRealTime`.
struct EffectSyncBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    /// The effect's id in the effect registry.
    std::int32_t effectUniqueID = 0;
    float endRealTime = 0.0f;

    void ForceEnd() { endRealTime = 0.0f; }
};

} // namespace Orvane
