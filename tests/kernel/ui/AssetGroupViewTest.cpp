#include "kernel/ui/download/UIAssetGroupViews.h"

#include "kernel/assets/AddressManager.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/data/DataSOManager.h"
#include "tests/support/KernelTest.h"
#include "tests/support/TestContent.h"
#include "tests/support/UiTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using Status = AddressGroupManager::Status;

std::string Node(std::string_view name, std::string_view components)
{
    return fmt::format(R"({{"name": "{0}", "id": "{0}", "components": [{{"$type": "UiRect"}}{1}]}})", name,
                       components);
}

class AssetGroupViewTest : public KernelTest
{
protected:
    void SetUp() override
    {
        TestContent()
            .Add("SO/ResGroupSOConfig.asset", R"({"$type": "ResGroupSOConfig", "downloadTip": "可下载",
                     "readyTip": "已下载", "downloadingTip": "正在下载: {0:P0}",
                     "datas": [{"id": 3, "groupName": "Maps", "groupDescription": "More maps"}]})")
            .Install(m_Content.Path());
        SystemConfig::Initialize();
        AddressManager::Initialize();
        ASSERT_TRUE(DataSOManager::Get<ResGroupSOConfig>());
    }

    static Ref<SceneObject> View(std::string_view type, const std::vector<std::string>& names,
                                 std::string_view extra = "")
    {
        std::string nodes;
        std::string children;
        for (const std::string& name : names)
        {
            const std::string_view kind = name.starts_with("Text") ? R"(, {"$type": "TextLabel"})"
                                          : name.starts_with("Button")
                                              ? R"(, {"$type": "Image"}, {"$type": "Button"})"
                                              : R"(, {"$type": "Image"})";
            nodes += fmt::format(R"({}{{"name": "{}", "go": "#{}"}})", nodes.empty() ? "" : ", ", name, name);
            children += fmt::format("{}{}", children.empty() ? "" : ", ", Node(name, kind));
        }
        const Ref<SceneObject> view = Instantiate(
            Template(fmt::format(
                R"({{"name": "View", "components": [{{"$type": "{0}", "nodes": [{1}]{3}}}], "children": [{2}]}})",
                type, nodes, children, extra)),
            CreateTestCanvas()->GetTransform());
        StepFrames();
        return view;
    }

    static bool Shown(std::string_view name) { return SceneObject::Find(name) != nullptr; }
    static float Fill(std::string_view name)
    {
        return SceneObject::Find(name)->GetComponent<Image>()->FillAmount();
    }
    static std::string Text(std::string_view name)
    {
        return SceneObject::Find(name)->GetComponent<TextLabel>()->Text();
    }
};

TEST_F(AssetGroupViewTest, AssistorFollowsItsOwnGroupOnly)
{
    const Ref<SceneObject> view = View("UIAssetGroupAssistor", {"Indicator", "Bar"});
    EXPECT_EQ(m_Console.Count("UI asset group id is invalid: -1"), 1);

    UIAssetGroupAssistor::UIData data;
    data.groupID = 3;
    view->GetComponent<UIAssetGroupAssistor>()->InitData(data);
    EXPECT_TRUE(Shown("Indicator")) << "a group that is not known is not there, and is downloaded";

    const struct
    {
        std::int64_t current, total;
        int group;
        float fill;
    } cases[] = {{50, 100, 3, 0.5f}, {100, 100, 4, 0.5f}, {7, 0, 3, 0.0f}, {100, 100, 3, 1.0f}};
    for (const auto& [current, total, group, fill] : cases)
    {
        AddressGroupManager::onDownloadProgress.Raise(group, current, total, "");
        EXPECT_EQ(Fill("Bar"), fill) << group << ": " << current << " of " << total;
    }

    AddressGroupManager::onStatusChanged.Raise(4, Status::Downloaded);
    EXPECT_TRUE(Shown("Indicator"));
    AddressGroupManager::onStatusChanged.Raise(3, Status::Downloaded);
    EXPECT_FALSE(Shown("Indicator"));
    AddressGroupManager::onStatusChanged.Raise(3, Status::Downloading);
    EXPECT_TRUE(Shown("Indicator"));
}

TEST_F(AssetGroupViewTest, SettingShowsTheTableTextsOfItsStatus)
{
    const Ref<SceneObject> view =
        View("UIAssetGroupSetting", {"Icon", "TextName", "TextDescription", "TextStatus", "Download",
                                     "ButtonDownload", "Feature", "ButtonFeature", "Bar"});
    std::vector<int> features;
    UIAssetGroupSetting::UIData data;
    data.groupID = 3;
    data.featureFunc = [&features](int group) { features.push_back(group); };
    view->GetComponent<UIAssetGroupSetting>()->InitData(data);
    EXPECT_EQ(Text("TextName"), "Maps");
    EXPECT_EQ(Text("TextDescription"), "More maps");
    EXPECT_EQ(Text("TextStatus"), "可下载");
    EXPECT_TRUE(Shown("Download"));
    EXPECT_FALSE(Shown("Feature"));

    AddressGroupManager::onDownloadProgress.Raise(3, 1, 4, "1 MB/s");
    EXPECT_EQ(Text("TextStatus"), "正在下载: 25%");
    AddressGroupManager::onStatusChanged.Raise(3, Status::Downloading);
    EXPECT_TRUE(Shown("Download"));

    AddressGroupManager::onStatusChanged.Raise(3, Status::Downloaded);
    EXPECT_EQ(Text("TextStatus"), "已下载");
    EXPECT_TRUE(Shown("Feature"));
    EXPECT_EQ(Fill("Bar"), 1.0f);
    SceneObject::Find("ButtonFeature")->GetComponent<Button>()->Click();
    EXPECT_EQ(features, std::vector<int>{3});
}

TEST(DownloadProgressTextTest, FormatsThePlaceholders)
{
    const struct
    {
        const char* format;
        float progress;
        const char* text;
    } cases[] = {{"正在下载: {0:P0}", 0.256f, "正在下载: 26%"},
                 {"{0:P1}", 0.5f, "50.0%"},
                 {"{0}", 0.25f, "0.25"},
                 {"{0:Px}", 0.5f, "{0:Px}"},
                 {"{1}", 0.5f, "{1}"},
                 {"{0:P", 0.5f, "{0:P"}};
    for (const auto& [format, progress, text] : cases)
        EXPECT_EQ(FormatDownloadProgress(format, progress), text) << format;
}

} // namespace
} // namespace Orvane::Tests
