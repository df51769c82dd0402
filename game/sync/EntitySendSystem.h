#pragma once

#include "engine/ecs/EntityWriter.h"
#include "engine/ecs/System.h"
#include "game/ground/DieTag.h"
#include "game/ground/InPlay.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/StaticComponents.h"
#include "game/ground/SystemGroups.h"
#include "game/ground/sync/SendBufElement.h"

namespace Orvane
{

/// Reports the pending hits of each target to the server, one message per hit and then one hint for the
/// target's owner, and empties the buffers. Waits while the world is paused; the hits of a target that is
/// being removed or is dying stay unsent.
class EntitySendSystem final : public Engine::System
{
public:
    using UpdateInGroup = LastSystemGroup;

private:
    void OnCreate() override { Require<StaticParamComponent>(); }
    void OnUpdate() override;

    Engine::Query<SendBufElement, InPlay> m_Query{*this, Engine::Required};
    Engine::Query<StaticParamComponent> m_ParamQuery{*this};
    Engine::Lookup<const HitHintTag> m_HintLookup{Entities()};
};

/// Makes an entity a target whose hits are reported instead of applied.
class EntitySendManager
{
public:
    static void Born(Engine::EntityWriterRef writer, Engine::Entity entity);

    /// Drops the pending hits of the entity unsent; nothing when it is gone or has no buffer.
    static void Reset(Engine::Entity entity);
};

} // namespace Orvane
