#pragma once

#include "engine/ecs/Baker.h"

namespace Orvane
{

/// Gives the entity of an authored object a collision-event buffer, and with `calculateDetails` the contact
/// details of its collisions.
class StatefulCollisionEventAuthoring final : public Engine::Component
{
public:
    bool calculateDetails = false;

private:
    ORVANE_TYPE(StatefulCollisionEventAuthoring, Engine::Component, calculateDetails)
};

/// Gives the entity of an authored object a trigger-event buffer.
class StatefulTriggerEventAuthoring final : public Engine::Component
{
    ORVANE_TYPE(StatefulTriggerEventAuthoring, Engine::Component)
};

class StatefulCollisionEventBaker final : public Engine::Baker<StatefulCollisionEventAuthoring>
{
    void Bake(const StatefulCollisionEventAuthoring& authoring) override;

    ORVANE_TYPE(StatefulCollisionEventBaker, Engine::BakerBase)
};

class StatefulTriggerEventBaker final : public Engine::Baker<StatefulTriggerEventAuthoring>
{
    void Bake(const StatefulTriggerEventAuthoring& authoring) override;

    ORVANE_TYPE(StatefulTriggerEventBaker, Engine::BakerBase)
};

} // namespace Orvane
