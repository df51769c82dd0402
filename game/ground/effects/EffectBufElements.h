#pragma once

#include "engine/ecs/ComponentType.h"
#include "engine/ecs/Entity.h"
#include "engine/math/Vector.h"
#include "game/ground/combat/DamageComponents.h"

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

/// The effects of one use of a skill: the skill's row says how many, where and how they move; the request
/// says who casts them, for which team, and with what attack.
struct EffectSkillBorrow
{
    /// The caster faces left: in an XY world the skill's offset is mirrored in x.
    bool isLeft = false;
    /// 0: no hit payload and no trigger.
    std::uint8_t influence = 0;
    std::uint32_t ownerID = 0;
    std::int32_t skillID = 0;
    /// Below 1: the skill row's effect.
    std::int32_t effectID = 0;
    /// Multiplied by the effect row's scale factor.
    float scale = 0.0f;
    Engine::Vector3 direction{0.0f};
    /// Where the effects stand when they have no parent.
    Engine::Vector3 position{0.0f};
    Engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    /// The caster.
    Engine::Entity entity;
    Engine::Entity parent;
    EffectOrigin origin;
    DamageParamComponent damageParam;
    /// Given to every spawned effect.
    Engine::ComponentTypes addTags;
};

/// A skill effect request in the effect mailbox.
struct EffectSkillBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    EffectSkillBorrow data;

    void VisitEntities(auto visit)
    {
        visit(data.entity);
        visit(data.parent);
    }
};

/// The effects of one volley of a behaviour unit: `bulletCount` effects of the bullet row's effect.
struct EffectBehaviorBorrow
{
    /// Never 0.
    std::uint8_t influence = 0;
    std::uint32_t ownerID = 0;
    /// Given to every effect.
    std::uint32_t verifyID = 0;
    std::int32_t unitID = 0;
    std::int32_t bulletID = 0;
    std::int16_t bulletCount = 0;
    float duration = 0.0f;
    /// Multiplied by the effect row's scale factor.
    float scale = 0.0f;
    /// In the world, or from `parent` when there is one.
    Engine::Vector3 position{0.0f};
    /// Its x axis is the effects' direction.
    Engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Engine::Entity parent;
    /// The shooter.
    Engine::Entity entity;
    EffectOrigin origin;
};

/// The effects of one shot, moving along `direction` until `distance` (0 or less: no limit).
struct EffectShootBorrow
{
    std::uint8_t influence = 0;
    std::uint32_t ownerID = 0;
    std::uint32_t verifyID = 0;
    std::int32_t unitID = 0;
    std::int32_t bulletID = 0;
    std::int16_t bulletCount = 0;
    float duration = 0.0f;
    float distance = 0.0f;
    float scale = 0.0f;
    Engine::Vector3 direction{0.0f};
    Engine::Vector3 position{0.0f};
    Engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Engine::Entity parent;
    Engine::Entity entity;
    EffectOrigin origin;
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
