#pragma once

#include "engine/ecs/System.h"
#include "game/ground/StaticComponents.h"
#include "game/ground/SystemGroups.h"
#include "game/ground/effects/EffectBufElements.h"

namespace Orvane
{

/// Plays the queued scene-object effects from the default effect pool, in order. While the world is paused
/// they stay queued; a step without a default pool drops them.
class EffectPoolSystem final : public Engine::System
{
public:
    using UpdateInGroup = FirstSystemGroup;

    /// Queued when the id is above 0 and the mailbox exists.
    void Effect(std::int32_t effectID, const Engine::Vector3& position, const Engine::Quaternion& rotation);

private:
    void OnUpdate() override;

    Engine::Query<EffectPoolBufElement> m_Query{*this, Engine::Required};
    Engine::Query<StaticParamComponent> m_ParamQuery{*this, Engine::Required};
};

} // namespace Orvane
