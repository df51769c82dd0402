// Every system and group class of the three libraries, found in their headers when the test is built.
#include "SystemList.inc"

#include "tests/game/ecs/GameWorldTest.h"
#include "tests/support/ConsoleCapture.h"

#include <gmock/gmock.h>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

class SystemHomesTest : public GameWorldTest
{
protected:
    /// Creates the system in the full world and says what is wrong with its home. A base that cannot be
    /// created itself is left to the classes that derive from it, and the root groups belong to no group.
    template <class T>
    std::string Check(const World& world)
    {
        constexpr bool isRoot =
            std::is_same_v<T, SystemGroup> || std::is_same_v<T, InitializationSystemGroup> ||
            std::is_same_v<T, SimulationSystemGroup> || std::is_same_v<T, PresentationSystemGroup>;
        if constexpr (isRoot || std::is_abstract_v<T> || !std::is_default_constructible_v<T>)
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

} // namespace
} // namespace Orvane::Tests
