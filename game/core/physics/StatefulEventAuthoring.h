#pragma once

#include "engine/ecs/Baker.h"
#include "kernel/Kernel.h"

namespace Orvane
{

/// Gives the entity of an authored object a collision-event buffer, and with `calculateDetails` the contact
/// details of its collisions.
class StatefulCollisionEventAuthoring final : public Component
{
public:
    bool calculateDetails = false;

private:
    ORVANE_TYPE(StatefulCollisionEventAuthoring, Component, calculateDetails)
};

/// Gives the entity of an authored object a trigger-event buffer.
class StatefulTriggerEventAuthoring final : public Component
{
    ORVANE_TYPE(StatefulTriggerEventAuthoring, Component)
};

class StatefulCollisionEventBaker final : public Baker<StatefulCollisionEventAuthoring>
{
    void Bake(const StatefulCollisionEventAuthoring& authoring) override;

    ORVANE_TYPE(StatefulCollisionEventBaker, BakerBase)
};

class StatefulTriggerEventBaker final : public Baker<StatefulTriggerEventAuthoring>
{
    void Bake(const StatefulTriggerEventAuthoring& authoring) override;

    ORVANE_TYPE(StatefulTriggerEventBaker, BakerBase)
};

} // namespace Orvane
