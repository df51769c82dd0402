#include "kernel/ui/UIFeatures.h"

#include "kernel/assets/AddressManager.h"
#include "kernel/core/config/SystemConfig.h"
#include "tests/support/KernelTest.h"
#include "tests/support/TestContent.h"

namespace Orvane
{

using namespace Engine;

/// Writes down every number it is asked to show.
class RollingNumber final : public UIScrollView
{
public:
    std::vector<int> shown;

private:
    void RefreshData() override { shown.push_back(m_Current); }

    ORVANE_TYPE(RollingNumber, UIScrollView)
};

namespace Tests
{
namespace
{

using testing::ElementsAre;

using FeaturesTest = KernelTest;

TEST_F(FeaturesTest, ColorGroupTintsAndGivesBackTheColoursOfConstruction)
{
    const Ref<Image> red = SceneObject::Create("Red")->AddComponent<Image>();
    const Ref<Image> blue = SceneObject::Create("Blue")->AddComponent<Image>();
    red->SetColor(Color(1, 0, 0, 1));
    blue->SetColor(Color(0, 0, 1, 1));
    UIColorGroup group;
    group.Add(std::make_shared<UIColorElement>(red));
    group.Add(std::make_shared<UIColorElement>(blue));
    group.Add(nullptr);
    EXPECT_EQ(group.Count(), 2);

    group.SetColor(Color(0, 1, 0, 1));
    EXPECT_EQ(red->GetColor(), Color(1, 0, 0, 1));
    group.Change();
    EXPECT_EQ(blue->GetColor(), Color(0, 1, 0, 1));

    red->SetColor(Color(1, 1, 0, 1));
    group.Recover();
    EXPECT_EQ(red->GetColor(), Color(1, 0, 0, 1));
    EXPECT_EQ(blue->GetColor(), Color(0, 0, 1, 1));
}

TEST_F(FeaturesTest, NumberRollsToItsTargetWithinItsTime)
{
    const Ref<RollingNumber> number = SceneObject::Create("Number")->AddComponent<RollingNumber>();
    number->SetNumber(10);
    number->ScrollingNumber(-3);
    number->SetTime(0.0f);
    number->ScrollingNumber(20);
    StepFrames(6, 0.1);
    EXPECT_THAT(number->shown, ElementsAre(10, 12, 15, 18, 19, 20));

    number->shown.clear();
    number->ScrollingNumber(20);
    StepFrames(2, 0.1);
    EXPECT_TRUE(number->shown.empty());
}

TEST_F(FeaturesTest, PointChooserThatCannotBeLoadedIsReportedOnce)
{
    TestContent().Install(m_Content.Path());
    SystemConfig::Initialize();
    AddressManager::Initialize();
    m_Console.Clear();
    UIFeatureUtils::LoadChooseClickPoint([](Vector3) {});
    StepFrames(3);
    EXPECT_EQ(
        m_Console.Count("UIFeatureUtils load choose click point ui( UIChooseClickPoint.prefab ) failure!"),
        1);
}

} // namespace
} // namespace Tests
} // namespace Orvane
