// Every system and group class of the three libraries, found in their headers when the test is built.
#include "SystemList.inc"

#include "engine/ecs/SystemGroup.h"
#include "engine/ecs/World.h"
#include "game/core/lifecycle/CleanupPairs.h"
#include "game/core/lifecycle/SharedEntities.h"
#include "game/data/MapObjectTables.h"
#include "tests/game/ecs/GameWorldTest.h"
#include "tests/support/ConsoleCapture.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <map>
#include <memory>
#include <new>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

// What the features register for the shared entities is checked by its properties, so that a new mailbox
// changes nothing here: each part is registered once, the shared entities carry exactly what is registered,
// and each mailbox has one drainer.

class FeatureRegistrationTest : public GameWorldTest
{
protected:
    /// The minecarts' upgrades wait for their table, which has no rows here, as the attributes have none.
    FeatureRegistrationTest()
    {
        TestTables().Table<AttributeSOConfig>("[]").Table<MinecartSOConfig>("[]").Install(m_Content.Path());
    }

    /// Makes every system of the libraries that its own group would make, and the others too, as the
    /// game-logic module may.
    static void CreateEverySystem()
    {
#define ORVANE_SYSTEM(Class, header) Create<Class>();
#include "SystemList.inc"
#undef ORVANE_SYSTEM
    }

    /// The only entity with every part registered for `entity`, or null.
    static Entity EntityOf(SharedEntity entity)
    {
        return EntityQuery(CoreWorld().Entities(), QueryDescription{.all = SharedEntityLayout::Types(entity)})
            .SingletonEntity();
    }

    /// Appends a new element, as its type constructs it, to the mailbox.
    static void Post(const SharedEntityLayout::Part& part)
    {
        const ValueOperations& element = part.type.Info().element;
        struct Free
        {
            std::size_t alignment;
            void operator()(void* place) const { ::operator delete(place, std::align_val_t(alignment)); }
        };
        const std::unique_ptr<void, Free> place(
            ::operator new(element.size, std::align_val_t(element.alignment)), Free{element.alignment});
        element.construct(place.get());
        CoreWorld().Entities().AppendValue(EntityOf(part.entity), part.type, place.get());
        if (element.destroy)
            element.destroy(place.get());
    }

    /// Makes again each shared entity that a system destroyed, as one that clears the whole field does.
    static void RestoreSharedEntities()
    {
        for (const SharedEntity entity : {SharedEntity::Static, SharedEntity::EffectMailbox,
                                          SharedEntity::BulletMailbox, SharedEntity::SendMailbox})
        {
            if (!CoreWorld().Entities().Exists(EntityOf(entity)))
                SharedEntityLayout::Create(entity, CoreWorld().Entities());
        }
    }

    static std::size_t Length(const SharedEntityLayout::Part& part)
    {
        return part.length(CoreWorld().Entities().Get(EntityOf(part.entity), part.type));
    }

    ConsoleCapture m_Console;

private:
    template <class T>
    static void Create()
    {
        constexpr bool isRoot =
            std::is_same_v<T, SystemGroup> || std::is_same_v<T, InitializationSystemGroup> ||
            std::is_same_v<T, SimulationSystemGroup> || std::is_same_v<T, PresentationSystemGroup>;
        if constexpr (!isRoot && !std::is_abstract_v<T> && std::is_default_constructible_v<T> &&
                      NamesItsGroup<T>)
            EntityWorldManager::GetWorld().GetOrCreateSystem<T>();
    }
};

std::vector<std::string> Names(ComponentTypeSpan types)
{
    std::vector<std::string> names;
    for (const ComponentType type : types)
        names.push_back(type.Name());
    std::ranges::sort(names);
    return names;
}

TEST_F(FeatureRegistrationTest, EachPartIsRegisteredOnceAndTheSharedEntitiesCarryNothingElse)
{
    std::map<std::pair<int, std::string>, int> registrations;
    for (const SharedEntityLayout::Part& part : SharedEntityLayout::Parts())
        ++registrations[{static_cast<int>(part.entity), part.type.Name()}];
    ASSERT_GT(registrations.size(), 10u) << "the features' registrations were not found";
    for (const auto& [part, count] : registrations)
        EXPECT_EQ(count, 1) << part.second << " is registered " << count << " times for shared entity "
                            << part.first;

    CoreWorld();
    SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
    Frame();
    for (const SharedEntity entity : {SharedEntity::Static, SharedEntity::EffectMailbox,
                                      SharedEntity::BulletMailbox, SharedEntity::SendMailbox})
    {
        const std::vector<ComponentType> registered = SharedEntityLayout::Types(entity);
        ASSERT_FALSE(registered.empty())
            << "nothing is registered for shared entity " << static_cast<int>(entity);
        const Entity found = EntityOf(entity);
        ASSERT_TRUE(CoreWorld().Entities().Exists(found)) << "shared entity " << static_cast<int>(entity);
        EXPECT_EQ(Names(CoreWorld().Entities().TypesOn(found)), Names(registered))
            << "shared entity " << static_cast<int>(entity);
    }
}

/// Whether a shared entity carries `type`.
bool IsShared(ComponentType type)
{
    return std::ranges::any_of(SharedEntityLayout::Parts(),
                               [type](const SharedEntityLayout::Part& part) { return part.type == type; });
}

/// Gives each query and type that `system` requires what it selects, where it selects nothing yet, so that
/// the system updates. A query that names a part of a shared entity asks for a state of that entity, such as
/// a tag that starts a step, which the entity is given; any other is met by a bare entity with the terms that
/// it asks for, zeroed.
void MeetRequirements(const System& system)
{
    for (const EntityQuery& query : system.RequiredQueries())
    {
        if (!query.IsEmpty())
            continue;
        const QueryDescription& description = query.Description();
        ComponentTypes types = description.all;
        types.insert(types.end(), description.present.begin(), description.present.end());
        if (!description.any.empty())
            types.push_back(description.any.front());
        EntityManager& entities = query.Manager();
        const auto shared = std::ranges::find_if(types, IsShared);
        if (shared == types.end())
        {
            entities.Create(ComponentTypeSpan(types));
            continue;
        }
        const Entity carrier = EntityQuery(entities, QueryDescription{.all = {*shared}}).SingletonEntity();
        entities.Add(carrier, ComponentTypeSpan(types));
        for (const ComponentType type : description.all)
            entities.SetEnabled(carrier, type, true);
    }
    for (const ComponentType type : system.RequiredTypes())
    {
        if (system.Entities().CountWith(type) == 0)
            system.Entities().Create(ComponentTypeSpan(&type, 1));
    }
}

// A mailbox that two systems drain loses entries to the wrong one, and one that none drains grows without
// end. Each system of the libraries is updated alone, with what it requires and a step of time, after an
// entry is posted; one that empties the mailbox drains it.
TEST_F(FeatureRegistrationTest, EachMailboxIsDrainedByExactlyOneSystem)
{
    CoreWorld();
    SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
    CreateEverySystem();
    std::vector<System*> systems;
    for (System* const system : CoreWorld().Systems())
    {
        if (dynamic_cast<SystemGroup*>(system) == nullptr)
            systems.push_back(system);
    }
    ASSERT_GT(systems.size(), 150u);
    CoreWorld().SetTime({.elapsedTime = 1.0, .deltaTime = 1.0f / 60.0f});

    int mailboxes = 0;
    for (const SharedEntityLayout::Part& part : SharedEntityLayout::Parts())
    {
        if (part.length == nullptr || part.use != SharedBuffer::Mailbox)
            continue;
        ++mailboxes;
        // An entry that no system takes stays and is offered to the next.
        std::vector<std::string> drainers;
        for (System* const system : systems)
        {
            RestoreSharedEntities();
            MeetRequirements(*system);
            Post(part);
            system->Update();
            // One that destroys the mailbox with the rest of the field drains nothing.
            if (Entities().Exists(EntityOf(part.entity)) && Length(part) == 0)
                drainers.push_back(system->Name());
        }
        EXPECT_EQ(drainers.size(), 1u) << part.type.Name() << " is drained by " << drainers.size()
                                       << " systems: " << testing::PrintToString(drainers);
    }
    EXPECT_GT(mailboxes, 10);
}

TEST(FeatureRegistrationCleanupTest, EachDataTypeHasOneCleanupPairAndEachCleanupTypeOneDataType)
{
    std::map<std::string, int> data;
    std::map<std::string, int> cleanups;
    for (const CleanupPairs::Pair& pair : CleanupPairs::All())
    {
        ++data[pair.data.Name()];
        ++cleanups[pair.cleanup.Name()];
    }
    ASSERT_FALSE(data.empty()) << "the features' cleanup pairs were not found";
    for (const auto& [name, count] : data)
        EXPECT_EQ(count, 1) << name << " has " << count << " cleanup pairs";
    for (const auto& [name, count] : cleanups)
        EXPECT_EQ(count, 1) << name << " cleans up after " << count << " data types";
}

} // namespace
} // namespace Orvane::Tests
