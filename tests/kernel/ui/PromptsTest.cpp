/*
 * Loads system prompts through UIAssistant by its different routes and checks who gets an
 * instance, what closing does to it and what a failed load leaves behind. PromptView has templates
 * in the test content, while MissingView has none, so the same calls cover success and failure.
 * The storage type passed to a load decides the outcome of a close: a Node prompt is hidden and
 * handed out again, a Cache prompt is destroyed.
 */
#include "kernel/ui/prompts/UIAssistant.h"

#include "kernel/assets/AddressManager.h"
#include "kernel/core/config/SystemConfig.h"
#include "tests/support/KernelTest.h"
#include "tests/support/TestContent.h"

namespace Orvane
{

using namespace Engine;

/// A system prompt that closes itself through the assistant.
class PromptView final : public UIAssistantElement
{
public:
    void Close()
    {
        // The assistant is informed while the view still exists, since CloseUI may destroy it.
        InformAssistantUnload<PromptView>();
        CloseUI();
    }

    void RefreshUI() override {}

private:
    void InitUI(const IUIData*) override {}

    ORVANE_TYPE(PromptView, UIAssistantElement)
};

// SetUp installs no template of this name, which makes loads of this type fail.
class MissingView final : public UIAssistantElement
{
public:
    void RefreshUI() override {}

private:
    void InitUI(const IUIData*) override {}

    ORVANE_TYPE(MissingView, UIAssistantElement)
};

namespace Tests
{
namespace
{

using Type = UIAssistant::UIType;

class PromptsTest : public KernelTest
{
protected:
    void SetUp() override
    {
        // The prompt exists twice: under UI/View as an addressed asset for LoadUI and AsyncLoadUI,
        // and under UI as a resource for ResourcesLoadUI. Both are written before AddressManager
        // starts, so that it can find them.
        TestContent()
            .Add("UI/View/PromptView.prefab",
                 R"({"name": "PromptView", "components": [{"$type": "PromptView"}]})")
            .AddResource("UI/PromptView.prefab",
                         R"({"name": "PromptView", "components": [{"$type": "PromptView"}]})")
            .Install(m_Content.Path());
        SystemConfig::Initialize();
        AddressManager::Initialize();
        UIAssistant::Initialize();
    }

    static std::size_t Instances()
    {
        // Hidden prompts count too, otherwise a kept or leaked inactive instance would go
        // unnoticed.
        return SceneObject::FindComponents<PromptView>(Inactive::Include).size();
    }
};

TEST_F(PromptsTest, OverlappingLoadsOfACachedPromptShareOneInstance)
{
    std::vector<Ref<PromptView>> delivered;
    const auto keep = [&delivered](Ref<PromptView> view) { delivered.push_back(view); };
    UIAssistant::AsyncLoadUI<PromptView>(Type::Cache, keep);
    // No frame passes between the two calls, so the second request comes in while the first is
    // still loading.
    UIAssistant::AsyncLoadUI<PromptView>(Type::Cache, keep);
    ASSERT_TRUE(StepUntil([&delivered] { return delivered.size() == 2; }));
    StepFrames();
    EXPECT_EQ(delivered[0], delivered[1]);
    EXPECT_EQ(Instances(), 1u);

    // Closing one reference closes the shared instance, so the count drops from 1 to 0.
    delivered[0]->Close();
    StepFrames();
    EXPECT_EQ(Instances(), 0u);
    EXPECT_TRUE(UIAssistant::ResourcesLoadUI<PromptView>(Type::Cache, keep))
        << "a destroyed one is not stored";
}

TEST_F(PromptsTest, KeptPromptsHideAndOthersGo)
{
    Ref<PromptView> node;
    ASSERT_TRUE(UIAssistant::LoadUI<PromptView>(Type::Node, [&node](Ref<PromptView> view) { node = view; }));
    node->Close();
    StepFrames();
    // The reference still holds after the close: a Node prompt is deactivated, and the next load
    // returns this same object and activates it.
    ASSERT_TRUE(node);
    EXPECT_FALSE(node->Owner().IsActiveSelf());
    Ref<PromptView> again;
    UIAssistant::LoadUI<PromptView>(Type::Node, [&again](Ref<PromptView> view) { again = view; });
    EXPECT_EQ(again, node);
    EXPECT_TRUE(node->Owner().IsActiveSelf());

    Ref<PromptView> loose;
    // A manual load makes an instance of its own beside the stored one, and closing it destroys
    // it.
    UIAssistant::ManualLoadUI<PromptView>([&loose](Ref<PromptView> view) { loose = view; });
    ASSERT_TRUE(loose);
    EXPECT_NE(loose, node);
    loose->Close();
    StepFrames();
    EXPECT_FALSE(loose);
}

TEST_F(PromptsTest, MissingTemplateCallsNobody)
{
    int calls = 0;
    EXPECT_FALSE(UIAssistant::LoadUI<MissingView>(Type::Cache, [&calls](Ref<MissingView>) { ++calls; }));
    EXPECT_FALSE(
        UIAssistant::ResourcesLoadUI<MissingView>(Type::None, [&calls](Ref<MissingView>) { ++calls; }));
    EXPECT_EQ(m_Console.Count("UIAssistant load ui( UI/View/MissingView.prefab ) failure!"), 1);
    EXPECT_EQ(m_Console.Count("UIAssistant load resources ui( UI/MissingView ) failure!"), 1);
    EXPECT_EQ(calls, 0);
}

TEST_F(PromptsTest, AsyncLoadOfAMissingTemplateLogsAndCallsNobody)
{
    int calls = 0;
    const auto load = [&calls] {
        UIAssistant::AsyncLoadUI<MissingView>(Type::Node, [&calls](Ref<MissingView>) { ++calls; });
        StepFrames(10);
    };
    load();
    // The count is taken after a first failed load, so anything set up once is already in it and
    // the second load has to add nothing.
    const std::size_t held = Operation::HeldCount();
    load();
    EXPECT_EQ(m_Console.Count("UIAssistant async load ui( UI/View/MissingView.prefab ) failure!"), 2);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Operation::HeldCount(), held) << "a failed load holds nothing";
    Ref<SceneObject> none;
    EXPECT_FALSE(UIAssistant::Load<MissingView>(Type::Node, none)) << "nothing was stored";
}

TEST_F(PromptsTest, OpeningAndClosingAPromptAThousandTimesLeavesNothingBehind)
{
    struct Case
    {
        Type type;
        bool async;
    };
    for (const Case& test :
         {Case{Type::None, false}, Case{Type::Cache, false}, Case{Type::Cache, true}, Case{Type::Node, true}})
    {
        SCOPED_TRACE(fmt::format("type {} async {}", int(test.type), test.async));
        const auto cycle = [&test] {
            // The callback writes to this local by reference, so the cycle waits for the delivery
            // before it leaves the scope.
            Ref<PromptView> view;
            const auto keep = [&view](Ref<PromptView> loaded) { view = loaded; };
            if (test.async)
                UIAssistant::AsyncLoadUI<PromptView>(test.type, keep);
            else
                UIAssistant::LoadUI<PromptView>(test.type, keep);
            ASSERT_TRUE(StepUntil([&view] { return bool(view); }));
            view->Close();
            StepFrames();
        };
        ExpectCyclesLeaveNothingBehind(cycle);
        // One instance may remain, because a Node prompt is kept hidden for the next load.
        EXPECT_LE(Instances(), 1u);
    }
}

} // namespace
} // namespace Tests
} // namespace Orvane
