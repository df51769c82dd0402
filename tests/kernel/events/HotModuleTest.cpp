#include "kernel/core/runtime/AssembliesUtils.h"
#include "kernel/core/runtime/Libraries.h"
#include "kernel/core/runtime/TypeUtils.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/events/behaviors/OnceBehavior.h"
#include "tests/kernel/events/Journal.h"
#include "tests/kernel/events/libraries/Game.h"

#include <dlfcn.h>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using testing::ElementsAre;

struct B : Plugin
{
    ORVANE_TYPE(B, Plugin)
};

struct A : Plugin
{
    ORVANE_TYPE(A, Plugin)
};

struct Unfinished : Plugin
{
    virtual void Run() = 0;

    ORVANE_TYPE(Unfinished, Plugin)
};

struct Needy : B
{
    explicit Needy(int) {}

    ORVANE_TYPE(Needy, B)
};

ORVANE_LIBRARY_ATTRIBUTE(PluginAttribute(&TypeOf<B>(), 5))
ORVANE_LIBRARY_ATTRIBUTE(PluginAttribute(&TypeOf<A>(), 5))
ORVANE_LIBRARY_ATTRIBUTE(PluginAttribute(&TypeOf<Unfinished>(), 7))
ORVANE_LIBRARY_ATTRIBUTE(PluginAttribute(&TypeOf<Needy>(), 7))
ORVANE_LIBRARY_ATTRIBUTE(PluginAttribute(&TypeOf<int>(), 7))
ORVANE_LIBRARY_ATTRIBUTE(PluginAttribute(nullptr, 7))

/// The module stays loaded for the process, since its types stay in the registry; discovery forgets it at the
/// end of each test, as it does in a process that has not loaded it yet.
class HotModuleTest : public JournalTest
{
protected:
    ~HotModuleTest() override { Libraries::SetHotAssemblySource(nullptr); }

    static void LoadModule()
    {
        ASSERT_TRUE(dlopen(HOT_MODULE_PATH, RTLD_NOW | RTLD_LOCAL)) << dlerror();
        Libraries::SetHotAssemblySource([] { return std::string(Libraries::mc_HotUpdate); });
    }

    static void StartModule()
    {
        LoadModule();
        const Type* entry = TypeUtils::FindHotType("Orvane.Tests.C");
        ASSERT_TRUE(entry);
        entry->FindMethod("Start")->InvokeStatic();
    }

    static std::string DeclaredModules()
    {
        for (const ModuleInfo& info : TypeUtils::FindModules<Plugin, PluginAttribute>())
            Note(info.moduleType->name, info.priority);
        return Calls();
    }

    static std::string Names(const std::vector<const Type*>& types)
    {
        for (const Type* type : types)
            Note(type->name);
        return Calls();
    }
};

TEST_F(HotModuleTest, DeclaredModulesAreSortedAndIncludeThoseOfTheLoadedModule)
{
    EXPECT_EQ(DeclaredModules(), "A 5, B 5");
    EXPECT_THAT(m_Console.Lines(),
                ElementsAre("TypeUtils find module type( Orvane.Tests.B ) in assembly: Orvane.Kernel",
                            "TypeUtils find module type( Orvane.Tests.A ) in assembly: Orvane.Kernel"));
    EXPECT_FALSE(TypeUtils::FindHotType("Orvane.Tests.C"));

    LoadModule();
    EXPECT_EQ(DeclaredModules(), "C 10, A 5, B 5");
    EXPECT_EQ(m_Console.Count("( Orvane.Tests.C ) in hot assembly: Orvane.HotUpdate"), 1);
    EXPECT_FALSE(TypeUtils::FindHotType("Orvane.Tests.A"));
}

TEST_F(HotModuleTest, SubtypesComeLibraryByLibrary)
{
    EXPECT_EQ(Names(TypeUtils::FindSubtypes<Plugin>()), "A, B, Needy, GamePlugin");
    LoadModule();
    EXPECT_EQ(Names(TypeUtils::FindSubtypes<Plugin>()), "A, B, Needy, GamePlugin, C");
    EXPECT_EQ(Names(AssembliesUtils::GetSubclassTypes<Plugin>()), "A, B, Needy, GamePlugin, C");
}

TEST_F(HotModuleTest, BehaviorOfTheModuleIsFoundFromTheGameLibrary)
{
    EXPECT_EQ(SpringSnare(Snare::Spikes, 7, 1.5f), "");
    StartModule();
    m_Console.Clear();
    EXPECT_EQ(SpringSnare(Snare::Spikes, 7, 1.5f), "call 7 1.5, trigger 7 1.5");

    OnceBehaviorManager<Snare, int, float>::Behavior(Snare::Spikes, 7, 1.5f);
    EXPECT_THAT(m_Console.Errors(),
                ElementsAre("OnceBehaviorManager<I, T1, T2> call an unregistered behavior: Spikes"));
}

TEST_F(HotModuleTest, EventOfTheModuleCarriesAClassThatOnlyItKnows)
{
    EventDispatcher::Initialize();
    EventDispatcher::AddEventListener("Started",
                                      Action<Plugin*, std::string>([](Plugin* plugin, const auto& text) {
                                          Note(text, TypedPointer::To(*plugin).type->name);
                                      }));
    StartModule();
    EXPECT_EQ(Calls(), "module C");
}

} // namespace
} // namespace Orvane::Tests
