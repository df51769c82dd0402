/*
 * Draws shadows, health bars, team marks and items in a real window and checks them twice over, by
 * the draw calls recorded for each row and by pixels on screen. Each test sets up a main camera,
 * waits for the rows' assets, makes entities and runs frames until culling has marked them for
 * drawing. Later changes to tags or components then show which of them hides what.
 */
#include "engine/math/Rotation.h"
#include "game/draw/bars/HealthBarSystems.h"
#include "game/draw/systems/DrawHealthBarSystem.h"
#include "game/draw/systems/DrawTinySystems.h"
#include "game/ground/DieTag.h"
#include "kernel/core/render/ShaderUtils.h"
#include "tests/game/draw/DrawEntityTest.h"

#include <bit>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using testing::IsEmpty;
using testing::SizeIs;

class DrawBarShadowTest : public DrawEntityTest
{
protected:
    DrawBarShadowTest() : DrawEntityTest(200) {}

    /// An entity with a shadow and a bar a quarter full.
    static Entity Born(const LocalTransform& transform, const Vector3& barOffset)
    {
        const Entity entity = Entities().Create(transform, LocalToWorld{}, RemoveTag{}, DieTag{});
        // The tags are part of the entity from the start but switched off, so a test can flip one
        // without adding or removing a component.
        Entities().SetEnabled<RemoveTag>(entity, false);
        Entities().SetEnabled<DieTag>(entity, false);
        // With draw starting as false, nothing appears until culling finds the entity in view,
        // which is why the tests run CullingFrames first.
        Entities().Add(entity, DrawCheckComponent{.draw = false, .boundSize = Vector3(1.0f)});
        Entities().Add(entity, DrawShadowComponent{.drawID = mc_ShadowRow, .offset = {0.0f, -0.3f, 0.1f}});
        Entities().Add(entity, DrawHealthBarComponent{.show = 1,
                                                      .drawID = mc_BarRow,
                                                      .progress = 0.25f,
                                                      .color = 0xFFC00001u,
                                                      .offset = barOffset});
        return entity;
    }
};

TEST_F(DrawBarShadowTest, ShadowIsUnturnedAndBarFacesTheCameraWhateverTheEntitysTurnAndScale)
{
    const Vector3 position{5.0f, 2.0f, 1.0f};
    // The camera turns 30 degrees and steps back 10 units along its own forward axis, so the
    // entity sits in the middle of the view.
    const Ref<Camera> camera = MainCamera(position - 10.0f * (AngleAxis(30.0f, Axis::Up) * Axis::Forward),
                                          4.0f, {0.0f, 30.0f, 0.0f});
    LoadRows();
    // The tilt and the scale of 3 are there to be ignored: either one leaking into the shadow or
    // the bar would break the matrices below.
    const Entity entity =
        Born({.position = position, .rotation = AngleAxis(40.0f, {1.0f, 1.0f, 0.0f}), .scale = 3.0f},
             {0, 1.0f, 0});
    CullingFrames();

    const std::vector<DrawCall> shadows = DrawsOf(mc_ShadowRow);
    ASSERT_THAT(shadows, SizeIs(1));
    ASSERT_THAT(shadows[0].matrices, SizeIs(1));
    // Only the offset is added to the position, 2.0 - 0.3 = 1.7 and 1.0 + 0.1 = 1.1, with no turn
    // and a scale of 1.
    const Matrix4 expected = glm::translate(Matrix4(1.0f), Vector3(5.0f, 1.7f, 1.1f));
    for (int column = 0; column < 4; ++column)
    {
        for (int row = 0; row < 4; ++row)
            EXPECT_NEAR(shadows[0].matrices[0][column][row], expected[column][row], 1e-6f) << column << row;
    }

    const std::vector<DrawCall> bars = DrawsOf(mc_BarRow);
    ASSERT_THAT(bars, SizeIs(1));
    ASSERT_THAT(bars[0].matrices, SizeIs(1));
    const Matrix4& bar = bars[0].matrices[0];
    const Transform& view = camera->GetTransform();
    // The bar's columns must match the camera's axes in this order, so that it lies flat to the
    // screen.
    const Vector3 axes[3] = {view.Right(), view.Up(), view.Forward()};
    for (int column = 0; column < 3; ++column)
    {
        // The length 2 is the healthBarScale of the test tables, not the entity's scale of 3.
        EXPECT_NEAR(glm::length(Vector3(bar[column])), 2.0f, 1e-5f);
        // Dividing by 2 leaves unit vectors, whose dot product reaches 1 only when they point the
        // same way.
        EXPECT_NEAR(glm::dot(Vector3(bar[column]) / 2.0f, axes[column]), 1.0f, 1e-5f) << column;
    }
    // The offset is added in world axes, unturned and unscaled: 2 + 1 = 3 in y.
    EXPECT_NEAR(glm::distance(Vector3(bar[3]), Vector3(5.0f, 3.0f, 1.0f)), 0.0f, 1e-5f);
    const std::span<const Vector4> datas = bars[0].properties.GetVectorArray(ShaderUtils::DrawDatas);
    ASSERT_THAT(datas, SizeIs(1));
    EXPECT_EQ(datas[0].x, 1.0f);
    EXPECT_EQ(datas[0].y, 0.25f);
    // The colour travels as raw bits in a float. These bits form a NaN, which never equals itself,
    // so they must be compared as an integer.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(datas[0].z), 0xFFC00001u);
    EXPECT_EQ(datas[0].w, 0.0f);

    // A dying entity loses its bar but keeps its shadow.
    Entities().SetEnabled<DieTag>(entity, true);
    Frame();
    EXPECT_THAT(DrawsOf(mc_BarRow), IsEmpty());
    EXPECT_THAT(DrawsOf(mc_ShadowRow), SizeIs(1));

    // DieTag goes off first, so that RemoveTag alone accounts for the missing bar.
    Entities().SetEnabled<DieTag>(entity, false);
    Entities().SetEnabled<RemoveTag>(entity, true);
    Frame();
    EXPECT_THAT(DrawsOf(mc_BarRow), IsEmpty());
    EXPECT_THAT(DrawsOf(mc_ShadowRow), IsEmpty());
}

TEST_F(DrawBarShadowTest, BarShowsItsFillInItsColourAndTheShadowDarkensBelow)
{
    MainCamera({0.0f, 0.0f, -10.0f}, 2.0f, Vector3(0.0f), Color::White);
    LoadRows();
    const Entity entity = Born({}, {0.0f, 1.0f, 0.0f});
    // Moves the shadow a full unit down, clear of the bar, so each can be sampled on its own.
    Entities().Set(entity, DrawShadowComponent{.drawID = mc_ShadowRow, .offset = {0.0f, -1.0f, 0.0f}});
    CullingFrames();
    KeepScreenshot("DrawHealthBarAndShadow");

    // The bar is 2 units (100 pixels) wide, centred at y = 1 (150 pixels); a quarter of it is filled, and the
    // rest hides what lies behind.
    EXPECT_THAT(ScreenPixel(60, 150), Shows(Color(1 / 255.0f, 0.0f, 0xC0 / 255.0f)));
    // The bar spans x from 50 to 150 and its fill ends at 75, so 60 lies in the fill and 120 in
    // the empty part.
    EXPECT_THAT(ScreenPixel(120, 150), Shows(Color(0.1f, 0.1f, 0.1f)));
    EXPECT_THAT(ScreenPixel(100, 175), Shows(Color::White));
    // The shadow, 1 by 0.5 units (50 by 25 pixels), is centred at y = -1 (50 pixels): half dark in its
    // middle, fading towards its rim, and nothing beyond.
    EXPECT_THAT(ScreenPixel(100, 50), Shows(Color(0.5f, 0.5f, 0.5f)));
    // 18 pixels from the centre is inside the half width of 25, where the shadow is neither at its
    // darkest nor gone.
    EXPECT_GT(ScreenPixel(118, 50).r, 0.6f);
    EXPECT_LT(ScreenPixel(118, 50).r, 0.95f);
    // 16 pixels below the centre is past the half height of 12.5, and 30 to the right below is
    // past the half width.
    EXPECT_THAT(ScreenPixel(100, 34), Shows(Color::White));
    EXPECT_THAT(ScreenPixel(130, 50), Shows(Color::White));

    Entities().Set(entity, DrawHealthBarComponent{.show = 0, .drawID = mc_BarRow});
    Frame();
    EXPECT_THAT(DrawsOf(mc_BarRow), IsEmpty());
}

TEST_F(DrawBarShadowTest, TeamMarksAndItemsAreDrawnByTheirRowsWhenInView)
{
    MainCamera({0.0f, 0.0f, -10.0f}, 2.0f);
    LoadRows();
    // Teams 0 and 1 take the red row, while 2 and even 255 take the blue one.
    const struct
    {
        std::uint8_t team;
        int row;
    } cases[] = {{0, mc_ShadowRow}, {1, mc_ShadowRow}, {2, mc_BarRow}, {255, mc_BarRow}};
    for (const auto& [team, row] : cases)
    {
        const Entity entity = Entities().Create(LocalTransform{}, LocalToWorld{}, InfluenceTag{team});
        DrawInfluenceManager::Born(
            Entities(), entity,
            {.redDrawID = mc_ShadowRow, .blueDrawID = mc_BarRow, .boundSize = Vector3(1)});
        CullingFrames();
        EXPECT_THAT(DrawsOf(row), SizeIs(1)) << int{team};
        // Without this the entity would still be drawn in the next case and spoil its count of
        // one.
        Entities().Destroy(entity);
    }

    // At x = 50 the item is far outside a view that reaches 2 units to each side.
    const Entity item = Entities().Create(LocalTransform{.position = {50.0f, 0.0f, 0.0f}}, LocalToWorld{},
                                          ItemTag{}, DrawComponent{mc_ShadowRow});
    Entities().Add(item, DrawCheckComponent{.draw = false, .boundSize = Vector3(1.0f)});
    Frame();
    Frame();
    EXPECT_THAT(DrawsOf(mc_ShadowRow), IsEmpty()) << "out of view";
    Entities().Set(item, LocalTransform{});
    CullingFrames();
    EXPECT_THAT(DrawsOf(mc_ShadowRow), SizeIs(1));
    // The DrawComponent stays on the entity, so this shows that the item's drawing depends on the
    // tag as well.
    Entities().Remove<ItemTag>(item);
    Frame();
    EXPECT_THAT(DrawsOf(mc_ShadowRow), IsEmpty());
}

} // namespace
} // namespace Orvane::Tests
