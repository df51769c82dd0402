#pragma once

#include "engine/ecs/SystemGroup.h"
#include "engine/physics/PhysicsWorld.h"

namespace Orvane::Engine
{

class PhysicsSystemGroup;

/// Steps the physics world. A system that reads the events of the step updates after it.
class PhysicsStepSystem final : public System
{
public:
    using UpdateInGroup = PhysicsSystemGroup;

    const PhysicsWorld& Physics() const { return m_Physics; }

private:
    void OnUpdate() override { m_Physics.Step(Time().deltaTime); }

    PhysicsWorld m_Physics{Entities()};
};

/// Gives a world physics: it joins the fixed-step group and holds the `PhysicsStepSystem`. The default world
/// has one; any other asks for it with `GetOrCreateSystem`.
class PhysicsSystemGroup final : public SystemGroup
{
public:
    using UpdateInGroup = FixedStepSystemGroup;

private:
    void OnCreate() override;

    ORVANE_TYPE(PhysicsSystemGroup, System)
};

} // namespace Orvane::Engine
