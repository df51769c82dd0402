/*
 * Checks two pieces of layout data: a size fitter that caps the preferred size of its element, and
 * a news asset that rebuilds its columns from a config table. The fitter is tested once through a
 * forced rebuild and once through a setter followed by ordinary frames. The news asset is loaded
 * twice in a row, because each load takes its pictures from the column list that the previous one
 * left behind.
 */
#include "engine/ui/Layout.h"
#include "kernel/ui/widgets/ClampedContentSizeFitter.h"
#include "kernel/ui/widgets/NewsScriptData.h"
#include "tests/kernel/ui/widgets/WidgetTest.h"
#include "tests/support/TestTables.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using LayoutTest = WidgetTest;

TEST_F(LayoutTest, TheClampedFitterNeverExceedsItsLimit)
{
    // A limit of -1 means none, so 350 stays 350, while 0 is a real limit and squeezes 40 to 0. A
    // preferred width below the limit is kept: 200 within 300 gives 200.
    const struct
    {
        float preferred;
        float limit;
        float width;
    } cases[] = {{350, 300, 300}, {350, -1, 350}, {200, 300, 200}, {40, 0, 0}};
    for (const auto& [preferred, limit, width] : cases)
    {
        // Only the horizontal fit is set. The height therefore stays at its sizeDelta of 10,
        // although the preferred height is 40 and maxHeight is 5.
        const Ref<SceneObject> go = Show(fmt::format(R"(
{{"name": "Box", "components": [{{"$type": "UiRect", "sizeDelta": [10, 10]}}, {{"$type": "LayoutHints", "preferred": [{}, 40]}},
    {{"$type": "ClampedContentSizeFitter", "horizontal": "PreferredSize", "maxWidth": {}, "maxHeight": 5}}]}})",
                                                     preferred, limit));
        Layout::RebuildNow(*go->GetComponent<UiRect>());
        EXPECT_FLOAT_EQ(go->GetComponent<UiRect>()->Size().x, width) << preferred << " within " << limit;
        EXPECT_FLOAT_EQ(go->GetComponent<UiRect>()->Size().y, 10.0f) << "an unconstrained axis is not driven";
        DestroyNow(go);
    }

    const Ref<SceneObject> go = Show(R"(
{"name": "Box", "components": [{"$type": "UiRect"}, {"$type": "LayoutHints", "preferred": [350, 40]},
    {"$type": "ClampedContentSizeFitter", "horizontal": "PreferredSize", "vertical": "PreferredSize"}]})");
    // The preferred height is 40, so the new limit gives 25. No rebuild is forced here: the setter
    // itself must request one, or the frame would leave the old height.
    go->GetComponent<ClampedContentSizeFitter>()->SetMaxHeight(25.0f);
    StepFrames();
    EXPECT_FLOAT_EQ(go->GetComponent<UiRect>()->Size().y, 25.0f) << "a new limit marks the layout dirty";
}

TEST_F(LayoutTest, NewsColumnsKeepTheirPicturesAcrossRefreshes)
{
    // Row 2 has pictures waiting in the old list and row 3 has none. The tables are installed
    // before the config system is initialised and the table is fetched.
    TestTables()
        .Table<tbtxttagSOConfig>(R"([{"id": 2, "index": 10, "name": "B", "line": "#ff0000", "direction": 1},
                                     {"id": 3, "index": 11, "name": "C"}])")
        .Install(m_Content.Path());
    SystemConfig::Initialize();
    DataSOManager::Get<tbtxttagSOConfig>();

    const Ref<Sprite> first = Asset::Create<Sprite>();
    const Ref<Sprite> second = Asset::Create<Sprite>();
    const Ref<Sprite> other = Asset::Create<Sprite>();
    const Ref<NewsScriptData> news = Asset::Create<NewsScriptData>();
    // Covers three cases: id 1 has no table row and is dropped, the first entry with id 2 supplies
    // the pictures, and the second one is ignored.
    news->ColumnSprites = {ColumnData{.id = 1, .icon = other},
                           ColumnData{.id = 2, .icon = first, .bg = second},
                           ColumnData{.id = 2, .icon = other}};
    news->LoadData();
    ASSERT_EQ(news->ColumnSprites.size(), 2u);
    // The column takes its id from the row's index, so row 2 becomes column 10. This reference is
    // not used after the next LoadData, which may replace the elements; the later checks index the
    // list again.
    const ColumnData& column = news->ColumnSprites[0];
    EXPECT_EQ(column.id, 10);
    EXPECT_EQ(column.name, "B");
    EXPECT_EQ(column.color, "#ff0000");
    EXPECT_EQ(column.dir, 1);
    EXPECT_EQ(column.icon, first) << "the first entry of a repeated id gives the pictures";
    EXPECT_EQ(column.bg, second);
    EXPECT_EQ(news->ColumnSprites[1].id, 11);
    EXPECT_FALSE(news->ColumnSprites[1].icon);

    // The list now carries ids 10 and 11 instead of 2 and 3. A lookup by the row's id alone would
    // find nothing this time and lose both pictures.
    news->LoadData();
    ASSERT_EQ(news->ColumnSprites.size(), 2u);
    EXPECT_EQ(news->ColumnSprites[0].icon, first) << "a second refresh keeps the pictures";
    EXPECT_EQ(news->ColumnSprites[0].bg, second);
}

} // namespace
} // namespace Orvane::Tests
