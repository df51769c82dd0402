#include "kernel/events/EventDispatcher.h"
#include "kernel/events/modules/ModuleGroupManager.h"
#include "kernel/events/modules/ModuleManager.h"
#include "kernel/events/modules/ModuleUtils.h"
#include "tests/kernel/events/Journal.h"

namespace Orvane::Tests::Modules
{

using namespace Engine;

namespace
{

using testing::ElementsAre;

/// What to do, once, inside the call of that name.
std::map<std::string, std::function<void()>> surprises;

void Called(char name, std::string_view operation)
{
    const std::string call = fmt::format("{}.{}", name, operation);
    JournalTest::Note(call);
    if (const auto surprise = surprises.extract(call))
        surprise.mapped()();
}

template <class Base, char Name>
struct Noted : Base
{
    void Initialize() override { Call("Initialize"); }
    void Release() override { Call("Release"); }
    void Update() override { Call("Update"); }
    void FixedUpdate() override { Call("FixedUpdate"); }

    /// Touches the module afterwards, so that the sanitizer sees it if it was freed meanwhile.
    void Call(std::string_view operation)
    {
        Called(Name, operation);
        ++calls;
    }

    int calls = 0;
};

template <char Name, int Rank>
struct Ranked : Noted<ModuleBase, Name>
{
    int Priority() const override { return Rank; }
};

template <char Name>
using Member = Noted<GroupModuleBase, Name>;

template <char Name, char... Members>
struct Group : ModuleGroupBase
{
    void Enter() override
    {
        Called(Name, "Enter");
        (Modules().push_back(std::make_shared<Member<Members>>()), ...);
    }

    void Exit() override
    {
        Called(Name, "Exit");
        ModuleGroupBase::Exit();
    }
};

using A = Group<'A', 'x', 'y'>;
using B = Group<'B', 'z'>;

ORVANE_LIBRARY_ATTRIBUTE(RegisterModuleGroupAttribute(&TypeOf<A>()))
ORVANE_LIBRARY_ATTRIBUTE(RegisterModuleGroupAttribute(&TypeOf<B>()))
ORVANE_LIBRARY_ATTRIBUTE(RegisterModuleAttribute(&TypeOf<Member<'M'>>(), 1))
ORVANE_LIBRARY_ATTRIBUTE(RegisterModuleAttribute(&TypeOf<Member<'N'>>(), 9))

class ModuleTest : public JournalTest
{
protected:
    ModuleTest() { EventDispatcher::Initialize(); }

    /// The modules of the process go with the test, as they go when the app ends.
    ~ModuleTest() override
    {
        surprises.clear();
        ModuleManager::Exit();
    }

    template <class G>
    static void RaiseChange()
    {
        EventDispatcher::TriggerEvent(Events::ModuleEvent::ChangeGroup, &TypeOf<G>());
    }

    static void StartInGroupA()
    {
        ModuleManager::Get<ModuleGroupManager>();
        ModuleManager::Initialize();
        RaiseChange<A>();
        EXPECT_EQ(Calls(), "N.Initialize, M.Initialize, A.Enter");
    }
};

TEST_F(ModuleTest, ModulesAreCreatedOnceAndDrivenByPriorityThenAge)
{
    const auto first = ModuleManager::Get<Ranked<'a', 5>>();
    ModuleManager::Get<Ranked<'b', 10>>();
    ModuleManager::Get<Ranked<'c', 5>>();
    ModuleManager::Get<Ranked<'d', 7>>();
    EXPECT_EQ((ModuleManager::Get<Ranked<'a', 5>>()), first);
    EXPECT_EQ(m_Console.Count("ModuleManager create module finish: Orvane.Tests.Modules.Ranked"), 4);

    std::shared_ptr<ModuleBase> abstract;
    EXPECT_FALSE(ModuleManager::TryGet(abstract));
    EXPECT_THAT(m_Console.Errors(), ElementsAre("ModuleManager create module failure: Orvane.ModuleBase"));

    ModuleManager::Exit();
    EXPECT_EQ(Calls(), "b.Release, d.Release, a.Release, c.Release");
    EXPECT_NE((ModuleManager::Get<Ranked<'a', 5>>()), first);
}

TEST_F(ModuleTest, WalkLeavesNewModulesToTheNextAndSkipsReleasedOnes)
{
    ModuleManager::Get<Ranked<'a', 5>>();
    surprises["a.Update"] = [] { ModuleManager::Get<Ranked<'b', 1>>(); };
    ModuleManager::Update();
    ModuleManager::FixedUpdate();
    EXPECT_EQ(Calls(), "a.Update, a.FixedUpdate, b.FixedUpdate");

    surprises["a.Update"] = &ModuleManager::Exit;
    surprises["a.Release"] = &ModuleManager::Exit;
    ModuleManager::Update();
    EXPECT_EQ(Calls(), "a.Update, a.Release, b.Release");
}

TEST_F(ModuleTest, GroupMayBeChangedByOneOfItsOwnModules)
{
    StartInGroupA();
    EXPECT_EQ(m_Console.Count("Initialize MGCount=2 CMCount=2"), 1);

    surprises["x.Update"] = &RaiseChange<B>;
    ModuleManager::Update();
    EXPECT_EQ(Calls(), "N.Update, M.Update, x.Update, A.Exit, x.Release, y.Release, B.Enter");
    ModuleManager::FixedUpdate();
    EXPECT_EQ(Calls(), "N.FixedUpdate, M.FixedUpdate, z.FixedUpdate");

    const auto keptAlive = ModuleManager::Get<ModuleGroupManager>();
    ModuleManager::Exit();
    RaiseChange<A>();
    EXPECT_EQ(Calls(), "B.Exit, z.Release, N.Release, M.Release");
    EXPECT_TRUE(m_Console.Errors().empty());
}

TEST_F(ModuleTest, ChangeToTheCurrentOrAnUndeclaredGroupChangesNothing)
{
    StartInGroupA();
    const auto manager = ModuleManager::Get<ModuleGroupManager>();
    manager->ChangeGroup<A>();
    manager->ChangeGroup<ModuleGroupBase>();
    EXPECT_EQ(Calls(), "");
    EXPECT_THAT(m_Console.Errors(),
                ElementsAre("ModuleGroupManager change an unregistered group: ModuleGroupBase"));

    const auto& modules = manager->GetCurrentGroup()->Modules();
    EXPECT_EQ(ModuleUtils::GetModule<Member<'y'>>(modules), modules.at(1));
    EXPECT_FALSE(ModuleUtils::GetModule<GroupModuleBase>(modules));
}

TEST_F(ModuleTest, NoGroupIsEnteredWhenTheOneThatLeavesEndsTheManager)
{
    StartInGroupA();
    surprises["x.Release"] = &ModuleManager::Exit;
    RaiseChange<B>();
    EXPECT_THAT(Calls(), testing::EndsWith("y.Release, N.Release, M.Release"));
}

} // namespace
} // namespace Orvane::Tests::Modules
