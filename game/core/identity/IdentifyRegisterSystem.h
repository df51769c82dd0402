#pragma once

#include "engine/ecs/System.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"

namespace Orvane
{

/// Enters each entity marked with `IdentifyRegisterTag` in the element registry under its unique id and
/// takes the mark away; an id of 0 loses the mark unregistered, and an entity marked for removal keeps it.
/// It belongs to the first group, but only the game-logic module adds it.
class IdentifyRegisterSystem final : public Engine::System
{
public:
    using UpdateInGroup = FirstSystemGroup;

    IdentifyRegisterSystem();

private:
    void OnUpdate() override;

    Engine::Query<UniqueIDComponent, IdentifyRegisterTag, Engine::Without<RemoveTag>> m_Marked{*this};
};

} // namespace Orvane
