// Every system and group class that the three libraries' headers define, as the compiler sees them when the
// test is built.
#include "SystemList.inc"

#include "kernel/world/ecs/GroupRuns.h"
#include "tests/game/ecs/GameWorldTest.h"
#include "tests/support/ConsoleCapture.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <map>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

/// The base of the groups and the three groups that every world has.
template <class T>
constexpr bool IsRoot =
    std::is_same_v<T, SystemGroup> || std::is_same_v<T, InitializationSystemGroup> ||
    std::is_same_v<T, SimulationSystemGroup> || std::is_same_v<T, PresentationSystemGroup>;

class SystemHomesTest : public GameWorldTest
{
protected:
    /// Creates the system in the full world and says what is wrong with its home. A base that cannot be
    /// created itself is left to the classes that derive from it, and the root groups belong to no group.
    template <class T>
    std::string Check(const World& world)
    {
        if constexpr (IsRoot<T> || std::is_abstract_v<T> || !std::is_default_constructible_v<T>)
            return {};
        else if constexpr (!NamesItsGroup<T>)
            return "names no group";
        else
        {
            const T& system = EntityWorldManager::GetWorld().GetOrCreateSystem<T>();
            const SystemGroup* const home = world.FindSystem<typename T::UpdateInGroup>();
            if (system.Group() != home)
                return "is not in the group that it names";
            return {};
        }
    }

    ConsoleCapture m_Console;
};

/// What makes the systems: the runs, which create their plain and managed members and only remove the
/// others, and the declarations of what the game-logic module makes; each count is by name over all groups.
struct Makers
{
    std::map<std::string, int> created;
    std::map<std::string, int> removed;
    std::map<std::string, int> byModule;

    static Makers Registered()
    {
        Makers makers;
        for (const GroupRunEntry& run : GroupRuns::All())
        {
            for (const GroupMember& member : run.members)
                ++(member.kind == GroupMember::Kind::RemoveOnly ? makers.removed
                                                                : makers.created)[member.name];
        }
        for (const ModuleSystem& system : GroupRuns::ModuleMade())
            ++makers.byModule[system.name];
        return makers;
    }

    static int Count(const std::map<std::string, int>& counts, const std::string& name)
    {
        const auto found = counts.find(name);
        return found == counts.end() ? 0 : found->second;
    }
};

/// What is wrong with the way the system comes into the world, given whether a new world holds it before any
/// mode is added; empty when exactly one maker makes it.
template <class T>
std::string MakerFault(const Makers& makers, const Engine::World& newWorld)
{
    if constexpr (IsRoot<T> || std::is_abstract_v<T> || !std::is_default_constructible_v<T>)
        return {};
    else
    {
        const std::string name = ClassName<T>();
        const int runs = Makers::Count(makers.created, name);
        const int removals = Makers::Count(makers.removed, name);
        const int module = Makers::Count(makers.byModule, name);
        const bool byWorld = runs == 0 && newWorld.FindSystem<T>() != nullptr;
        if (runs + removals > 1)
            return fmt::format("is named by {} runs", runs + removals);
        if (module > 1)
            return fmt::format("is declared {} times as made by the game-logic module", module);
        if (runs + module + (byWorld ? 1 : 0) > 1)
            return fmt::format("is made {} times: by {} run, {} declaration of the module{}",
                               runs + module + byWorld, runs, module, byWorld ? " and the world" : "");
        if (runs + module + (byWorld ? 1 : 0) == 0)
            return removals > 0
                       ? "is only removed by its run, and nothing makes it"
                       : "is made by nothing: no run creates it, the game-logic module is not declared "
                         "to make it, and the world does not";
        return {};
    }
}

TEST_F(SystemHomesTest, EverySystemOfTheLibrariesNamesItsGroupAndIsCreatedInIt)
{
    const World& world = CoreWorld();
    SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
    std::vector<std::string> faults;
    int checked = 0;
#define ORVANE_SYSTEM(Class, header)                                                                         \
    if (const std::string fault = Check<Class>(world); !fault.empty())                                       \
        faults.push_back(std::string(#Class " (" header ") ") + fault);                                      \
    ++checked;
#include "SystemList.inc"
#undef ORVANE_SYSTEM

    EXPECT_THAT(faults, testing::IsEmpty());
    EXPECT_GT(checked, 100) << "the list of systems was not found";
    EXPECT_THAT(m_Console.Errors(), testing::IsEmpty());
}

// A system that no run names runs nowhere, unless the module makes it; a system that two runs name is laid
// out once, with an error that is logged once for each process, so it is counted here.
TEST_F(SystemHomesTest, EverySystemOfTheLibrariesHasExactlyOneMaker)
{
    const World& newWorld = EntityWorldManager::GetWorld();
    const Makers makers = Makers::Registered();
    std::vector<std::string> faults;
#define ORVANE_SYSTEM(Class, header)                                                                         \
    if (const std::string fault = MakerFault<Class>(makers, newWorld); !fault.empty())                       \
        faults.push_back(std::string(#Class " (" header ") ") + fault);
#include "SystemList.inc"
#undef ORVANE_SYSTEM

    EXPECT_THAT(faults, testing::IsEmpty());
    EXPECT_GT(makers.byModule.size(), 60u) << "the declarations of the module's systems were not found";
}

} // namespace
} // namespace Orvane::Tests
