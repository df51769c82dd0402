#pragma once

#include "engine/ecs/System.h"
#include "game/ecs/lifecycle/StaticComponents.h"
#include "kernel/Kernel.h"

namespace Orvane
{

/// Makes the world's singleton entities when it is created, unless they exist: the static entity, which
/// carries the world-global components and most mailbox buffers.
class StaticManageSystem final : public System
{
public:
    /// The static entity, made with all its components zero and its buffers empty.
    static Entity CreateStaticEntity(EntityManager& entities);

private:
    void OnCreate() override;

    Query<StaticParamComponent> m_Query{*this, Required};
};

} // namespace Orvane
