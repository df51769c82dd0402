// Every system and group class of the three libraries, found in their headers when the test is built.
#include "SystemList.inc"

#include "engine/ecs/SystemGroup.h"
#include "engine/ecs/World.h"
#include "game/core/lifecycle/CleanupPairs.h"
#include "game/core/lifecycle/SharedEntities.h"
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
// and no mailbox has two drainers.

class FeatureRegistrationTest : public GameWorldTest
{
protected:
    /// Makes every system of the libraries that its own group would make, and the others too, as the
    /// game-logic module may.
    static void CreateEverySystem()
    {
#define ORVANE_SYSTEM(Class, header) Create<Class>();
#include "SystemList.inc"
#undef ORVANE_SYSTEM
    }

    /// Found by a part that no other shared entity has.
    static Entity EntityOf(SharedEntity entity)
    {
        std::map<ComponentType, int> holders;
        for (const SharedEntityLayout::Part& part : SharedEntityLayout::Parts())
            ++holders[part.type];
        for (const ComponentType type : SharedEntityLayout::Types(entity))
        {
            if (holders[type] == 1)
                return CoreWorld().Entities().SingletonEntity(type);
        }
        return {};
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

// A mailbox that two systems drain loses entries to the wrong one. Each system of the libraries is updated
// alone after an entry is posted; one that empties the mailbox drains it. A drainer that needs units or
// buildings to run does not run in this empty field, so the test holds that no mailbox has two drainers, and
// that those whose drainers run in it have one.
TEST_F(FeatureRegistrationTest, NoMailboxIsDrainedByTwoSystems)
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

    int drained = 0;
    for (const SharedEntityLayout::Part& part : SharedEntityLayout::Parts())
    {
        if (part.length == nullptr)
            continue;
        // An entry that no system takes stays and is offered to the next.
        std::vector<std::string> drainers;
        for (System* const system : systems)
        {
            Post(part);
            system->Update();
            if (Length(part) == 0)
                drainers.push_back(system->Name());
        }
        EXPECT_LE(drainers.size(), 1u)
            << part.type.Name() << " is drained by " << testing::PrintToString(drainers);
        drained += drainers.empty() ? 0 : 1;
    }
    // The mailboxes of the static entity's own systems, the effects, the bullets and the sends at least.
    EXPECT_GE(drained, 10);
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
