#pragma once

#include "engine/ecs/Entity.h"
#include "engine/math/Vector.h"

#include <cstdint>

namespace Orvane
{

/// A request for one pooled effect, shown at `position` relative to `parent` for `duration` seconds.
struct EffectSimpleBorrow
{
    std::int32_t effectID = 0;
    std::int16_t effectCount = 0;
    float duration = 0.0f;
    float scale = 0.0f;
    Engine::Vector3 position{0.0f};
    Engine::Entity parent;
};

/// A simple effect request in the effect mailbox.
struct EffectSimpleBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    EffectSimpleBorrow data;

    void VisitEntities(auto visit) { visit(data.parent); }
};

/// A request for one scene-object effect of the default effect pool, placed at `position` with `rotation`.
struct EffectPoolBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    std::int32_t effectID = 0;
    Engine::Vector3 position{0.0f};
    Engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace Orvane
