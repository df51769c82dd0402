#pragma once

#include "engine/scene/SceneObject.h"
#include "kernel/world/ecs/SystemGroupBase.h"

namespace Orvane
{

/// A scene component that fills a manual group when it starts and empties it when it is destroyed.
template <std::derived_from<ManualSystemGroup> Group>
class SystemGroupController : public Engine::Component
{
protected:
    SystemGroupController() = default;

    void OnCreate() override { m_World = EntityWorldManager::GetWorld().weak_from_this(); }

    void OnStart() override
    {
        if (const auto world = m_World.lock(); world && world->IsAlive())
            world->template GetOrCreateSystem<Group>().AddSystem();
    }

    void OnDestroy() override
    {
        const auto world = m_World.lock();
        if (Group* const group = world ? world->template FindSystem<Group>() : nullptr)
            group->RemoveSystem();
    }

private:
    std::weak_ptr<Engine::World> m_World;

    ORVANE_TYPE(SystemGroupController, Engine::Component)
};

} // namespace Orvane
