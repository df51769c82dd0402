/*
 * Checks text from layout to drawing: where lines break, what markup leaves visible, which link
 * lies under a point, and where glyphs land in the atlas and the world. The first two tests call
 * layout and markup directly; the others build objects in a scene first.
 */
#include "engine/base/Text.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/TextRenderer.h"
#include "engine/ui/TextLabel.h"
#include "tests/support/UiTest.h"

namespace Orvane::Engine
{
namespace
{

using TextTest = Tests::UiTest;

TEST_F(TextTest, LinesBreakWhereAReaderExpects)
{
    // At size 10 a width of 40 holds four full-width characters, so 一二三四五 breaks at index 4. A
    // full stop may not start a line and an opening bracket may not end one, so those cases break
    // at 3; WWWWWW, too wide for one line, is split.
    const struct
    {
        std::string_view text;
        std::size_t secondLine;
    } cases[] = {{"ab wonder", 3}, {"一二三四五", 4}, {"一二三四。", 3}, {"一二三（四", 3},
                 {"a\nb", 2},      {"一二word", 2},   {"WWWWWW", 4}};
    for (const auto& [text, secondLine] : cases)
    {
        const TextLayout layout(StyledText::FromPlain(text, {.size = 10}), {.wrapWidth = 40});
        EXPECT_EQ(layout.LineCount(), 2u) << text;
        // The point is left of the text at the height of the second line, so the nearest caret is
        // that line's first index.
        EXPECT_EQ(layout.NearestCaret({-1, -15}), secondLine) << text;
    }
}

TEST_F(TextTest, MarkupThatIsNotUnderstoodStaysVisible)
{
    // Tag names ignore case and tags may overlap, while an unknown tag, a bad value or a closing
    // tag with nothing open is kept as text.
    const std::pair<std::string_view, std::u32string_view> cases[] = {
        {"<b>a<I>b</b>c</i><br>", U"abc\n"}, {"1 < 2 <b>x", U"1 < 2 x"},        {"</b><x>", U"</b><x>"},
        {"<color=#12>a", U"<color=#12>a"},   {"<size=NaN>a<", U"<size=NaN>a<"}, {"<>\xFF", U"<>\uFFFD"}};
    for (const auto& [markup, shown] : cases)
    {
        std::u32string codes;
        for (const StyledCharacter& character : StyledText::FromMarkup(markup, {}).characters)
            codes += character.code;
        EXPECT_EQ(EncodeUtf8(codes), EncodeUtf8(shown));
    }
}

TEST_F(TextTest, LinksAreFoundOnEveryLineTheyTouch)
{
    Show(R"({"name": "Text", "components": [{"$type": "RichTextLabel", "fontSize": 25,
        "text": "一<link=\"#a\">二</link>三<link=\"#b\"><color=#0000FF>四五</color></link>"}]})");
    const Ref<RichTextLabel> label = Find<RichTextLabel>("Text");
    const auto linkAt = [&](float x, float y) {
        return label->LinkID(label->LinkAt({220 + x, 530 - y}, nullptr));
    };
    EXPECT_EQ(linkAt(10, 10), "");
    // Characters are 25 wide, so x 35 falls in the second one. The text wraps between 四 and 五, so
    // #b must answer on both lines.
    EXPECT_EQ(linkAt(35, 10), "#a");
    EXPECT_EQ(linkAt(85, 10), "#b");
    EXPECT_EQ(linkAt(10, 45), "#b");
    EXPECT_EQ(linkAt(35, 45), "");
}

TEST_F(TextTest, EarlierTextSurvivesTheGrowthOfTheAtlas)
{
    Show(R"({"components": [{"$type": "TextLabel", "text": "国"}]})");
    const std::uint32_t version = Font::AtlasVersion();
    Show(R"({"components": [{"$type": "TextLabel", "text": "天地玄黄宇宙洪荒日月盈昃", "fontSize": 200}]})");

    EXPECT_NE(Font::AtlasVersion(), version);
    ASSERT_EQ(Graphics::LastDraws().size(), 1u);
    // The expected corner is asked for after the growth, so the mesh is compared with the atlas as
    // it is now.
    EXPECT_EQ(Graphics::LastDraws()[0].mesh->Data().uvs.at(0), Font::Rasterize(U'国', 24, false).uv.Min());
}

TEST_F(TextTest, WorldTextIsDrawnAroundItsAnchor)
{
    SceneObject::Create("Eye")->AddComponent<Camera>()->GetTransform().SetPosition({0, 0, -10});
    const Ref<TextRenderer> renderer = SceneObject::Create("Sign")->AddComponent<TextRenderer>();
    renderer->text = "国国";
    EXPECT_NEAR(renderer->WorldBounds().center.x, 2.0f, 0.1f);
    // With the default anchor the text extends right of and below the origin.
    EXPECT_LT(renderer->WorldBounds().center.y, -0.9f);

    renderer->anchor = Alignment::MiddleCenter;
    StepFrames();
    ASSERT_EQ(Graphics::LastDraws().size(), 1u);
    EXPECT_LT(Length(Graphics::LastDraws()[0].mesh->GetBounds().center), 0.2f);
}

} // namespace
} // namespace Orvane::Engine
