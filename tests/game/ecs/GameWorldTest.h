#pragma once

#include "game/data/AttributeSOConfig.h"
#include "game/ground/GameGroups.h"
#include "kernel/world/ecs/EntityWorldManager.h"
#include "kernel/world/ecs/SystemGroupManager.h"
#include "tests/support/KernelTest.h"
#include "tests/support/TestTables.h"

namespace Orvane::Tests
{

/// The world of the play field, as the app makes it, torn down after each test.
class GameWorldTest : public KernelTest
{
protected:
    /// The core systems read the attribute table; the content has one without rows, which a test may
    /// replace before it makes the world.
    GameWorldTest() { InstallAttributes("[]"); }

    void InstallAttributes(std::string_view rows) const
    {
        TestTables().Table<AttributeSOConfig>(rows).Install(m_Content.Path());
    }

    ~GameWorldTest() override
    {
        EntityWorldManager::Exit();
        SystemGroupManager::Exit();
    }

    /// The world, initialised, with the core systems.
    static Engine::World& CoreWorld()
    {
        EntityWorldManager::Initialize();
        SystemGroupManager::AddSystem(SystemGroupManager::Classify::Core);
        return EntityWorldManager::GetWorld();
    }

    static Engine::EntityManager& Entities() { return EntityWorldManager::GetEntityManager(); }

    static void Frame(double seconds = 1.0 / 60.0) { Engine::MainLoop::Step(seconds); }
};

} // namespace Orvane::Tests
