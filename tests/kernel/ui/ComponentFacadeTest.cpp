#include "kernel/ui/UIComponentManager.h"

#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "tests/support/UiTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using testing::ElementsAre;
using Facade = UIComponentManager;

class ComponentFacadeTest : public UiTest
{
protected:
    Ref<SceneObject> m_Button =
        Show(R"({"name": "Button", "components": [{"$type": "UiRect"}, {"$type": "Image"},
        {"$type": "Button"}], "children": [{"name": "Label", "components": [{"$type": "TextLabel", "text": "x"}]}]})");
};

TEST_F(ComponentFacadeTest, QueriesWithoutTheirControlGiveDefaults)
{
    for (const Ref<SceneObject>& go : {Ref<SceneObject>(), m_Button})
    {
        EXPECT_EQ(Facade::TextGetContent(go), "");
        EXPECT_EQ(Facade::SliderGetValue(go), 0.0f);
        const Rect uv = Facade::TextureGetUVRect(go);
        EXPECT_EQ(uv.width, 0.0f);
        EXPECT_EQ(uv.height, 0.0f);
        Facade::TextSetContent(go, "y");
    }
    EXPECT_EQ(Find<TextLabel>("Label")->Text(), "x") << "a control on a child is not the object's";
}

TEST_F(ComponentFacadeTest, ClickBindersPassWhatTheyCaptured)
{
    std::vector<std::string> calls;
    Facade::ButtonAddIntClickListener(
        m_Button, [&calls](int arg) { calls.push_back(std::to_string(arg)); }, 7);
    Facade::ButtonAddIntClickListener(
        m_Button, [&calls](int arg) { calls.push_back(std::to_string(arg)); }, 7);
    Facade::ButtonAddClickListener(m_Button, [&calls](Ref<SceneObject> go) { calls.push_back(go->Name()); });
    const Action<> plain = [&calls] { calls.push_back("plain"); };
    Facade::ButtonAddClickListener(m_Button, plain);
    User::Click(m_Button);
    EXPECT_THAT(calls, ElementsAre("7", "7", "Button", "plain"));

    calls.clear();
    Facade::ButtonRemoveClickListener(m_Button, plain);
    Facade::ButtonSetInteractable(m_Button, false);
    Facade::ButtonDisabled(m_Button);
    User::Click(m_Button);
    EXPECT_TRUE(calls.empty());
    Facade::ButtonInvokeClick(m_Button);
    EXPECT_THAT(calls, ElementsAre("7", "7", "Button"));

    calls.clear();
    Facade::ButtonRemoveAllClickListeners(m_Button);
    Facade::ButtonInvokeClick(m_Button);
    EXPECT_TRUE(calls.empty());
}

TEST_F(ComponentFacadeTest, SliderAndImageForwardToTheirSetters)
{
    const Ref<SceneObject> slider =
        Show(R"({"name": "Slider", "components": [{"$type": "UiRect"}, {"$type": "Slider"}]})");
    Facade::SliderSetMaxValue(slider, 10.0f);
    Facade::SliderSetValue(slider, 12.0f);
    EXPECT_EQ(Facade::SliderGetValue(slider), 10.0f);

    Facade::ImageSetFillMethod(m_Button, 4);
    Facade::ImageSetFillMethod(m_Button, 9);
    EXPECT_EQ(m_Button->GetComponent<Image>()->GetFillMethod(), FillMethod::Radial360);
}

} // namespace
} // namespace Orvane::Tests
