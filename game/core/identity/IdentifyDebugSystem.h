#pragma once

#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "game/ground/BulletTag.h"
#include "game/ground/EffectTag.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"

namespace Orvane
{

/// Labels every entity that has a unique id with that id at its world position, for debugging; effects,
/// bullets and entities being removed are left out. It belongs to the debug group, but only the game-logic
/// module adds it.
class IdentifyDebugSystem final : public Engine::System
{
public:
    using UpdateInGroup = DebugLogicGroup;

    static constexpr int mc_TextSize = 20;

    IdentifyDebugSystem();

private:
    void OnUpdate() override;

    Engine::Query<const Engine::LocalToWorld, const UniqueIDComponent, Engine::Without<RemoveTag>,
                  Engine::Absent<EffectTag, BulletTag>>
        m_Query{*this};
};

} // namespace Orvane
