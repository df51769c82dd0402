#pragma once

#include "engine/ecs/ComponentType.h"
#include "engine/ecs/Entity.h"
#include "engine/math/Vector.h"
#include "game/ground/combat/DamageComponents.h"

#include <cstdint>

namespace Orvane
{

template <class... Ts>
struct EffectBorrow;

/// A request for effect entities, fixed or moving, with their team, payload and the tags they are given.
template <>
struct EffectBorrow<>
{
    std::uint8_t influence = 0;
    /// Milliseconds before the trigger is added.
    std::uint32_t delay = 0;
    std::int32_t effectID = 0;
    std::int32_t effectCount = 0;
    std::int32_t pierce = 0;
    /// Above 0: a moving effect is turned in the plane towards its direction.
    std::int32_t turn2D = 0;
    float duration = 0.0f;
    float scale = 0.0f;
    /// Above 0.001 the effect moves.
    float moveSpeed = 0.0f;
    float moveDistance = 0.0f;
    Engine::Vector3 moveDir{0.0f};
    Engine::Vector3 position{0.0f};
    Engine::Entity parent;
    /// Given to every borrowed entity.
    Engine::ComponentTypes addTags;
    DamageResult damageData;
};

/// The same, with component values that every borrowed entity is given.
template <class T1>
struct EffectBorrow<T1> : EffectBorrow<>
{
    T1 data1{};
};

template <class T1, class T2>
struct EffectBorrow<T1, T2> : EffectBorrow<T1>
{
    T2 data2{};
};

template <class T1, class T2, class T3>
struct EffectBorrow<T1, T2, T3> : EffectBorrow<T1, T2>
{
    T3 data3{};
};

template <class T1, class T2, class T3, class T4>
struct EffectBorrow<T1, T2, T3, T4> : EffectBorrow<T1, T2, T3>
{
    T4 data4{};
};

template <class T1, class T2, class T3, class T4, class T5>
struct EffectBorrow<T1, T2, T3, T4, T5> : EffectBorrow<T1, T2, T3, T4>
{
    T5 data5{};
};

template <class T1, class T2, class T3, class T4, class T5, class T6>
struct EffectBorrow<T1, T2, T3, T4, T5, T6> : EffectBorrow<T1, T2, T3, T4, T5>
{
    T6 data6{};
};

/// A request of the general effect mailbox.
template <class... Ts>
struct EffectBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    EffectBorrow<Ts...> data;

    void VisitEntities(auto visit)
    {
        visit(data.parent);
        visit(data.damageData.originEntity);
    }
};

} // namespace Orvane
