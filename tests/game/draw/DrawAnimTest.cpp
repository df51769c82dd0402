/*
 * Follows animation state from a request to the pixels on screen. Requests queue up on an entity,
 * a frame applies them to its DrawAnimComponent, and drawing packs that state with the hit state
 * into one vector per entity for the shader. The fixtures build on each other: DrawAnimTest spawns
 * animated entities, UnitDrawTest adds the unit's assets, and FieldViewTest tilts the camera to
 * compare what covers what. Tests that look at draws or pixels load the rows and run the culling
 * frames first. The last two tests cover sprite sheets, which keep their own frame counter and are
 * drawn with a UV rectangle.
 */
#include "engine/math/Rotation.h"
#include "engine/render/Texture.h"
#include "game/draw/systems/AnimSystems.h"
#include "game/draw/systems/AnimationAssets.h"
#include "game/draw/systems/DrawAnimSystem.h"
#include "kernel/core/render/ShaderUtils.h"
#include "tests/game/draw/DrawEntityTest.h"

#include <bit>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

class DrawAnimTest : public DrawEntityTest
{
protected:
    /// A visible entity at the origin, 20 units wide, of the draw row.
    static Entity Born(int drawID, bool hitted)
    {
        const Entity entity = Entities().Create(LocalTransform{.scale = 20.0f}, LocalToWorld{});
        Entities().Add(entity, DrawComponent{drawID});
        Entities().Add(entity, DrawCheckComponent{.draw = false, .boundSize = Vector3(1.0f)});
        Entities().Add(entity, DrawAnimComponent{.animEnable = true, .animIndex = 0, .animSpeed = 10});
        Entities().Add(entity, Die2DComponent{.deathAnim = 9});
        Entities().Add(entity, HitComponent{.hitted = hitted, .hitTime = 0.75f, .duration = 1.0f});
        AnimManager::BornAnim(Entities(), entity);
        return entity;
    }

    static const DrawAnimComponent& Anim(Entity entity) { return Entities().Get<DrawAnimComponent>(entity); }

    // Anything but exactly one draw holding exactly one vector gives -1 in all components, which
    // matches none of the expected values, so a missing or split batch fails the comparison
    // instead of reading out of range.
    static Vector4 DrawDataOf(int materialID)
    {
        const std::vector<DrawCall> draws = DrawsOf(materialID);
        if (draws.size() != 1)
            return Vector4(-1.0f);
        const std::span<const Vector4> datas =
            draws.front().properties.GetVectorArray(ShaderUtils::DrawDatas);
        return datas.size() == 1 ? datas.front() : Vector4(-1.0f);
    }
};

TEST_F(DrawAnimTest, AChangedAnimationReachesTheShaderAsPackedBitsWithItsStartAndHitTimes)
{
    MainCamera({0.0f, 0.0f, -10.0f}, 5.0f);
    LoadRows();
    const Entity entity = Born(mc_BitsRow, true);

    CullingFrames();
    AnimManager::ChangeAnim(entity, 3);
    Frame();
    const float switchTime = Anim(entity).originTime;
    EXPECT_EQ(Anim(entity).animIndex, 3);
    EXPECT_GT(switchTime, 0.0f);
    // The start time is compared before the next frame moves the shader clock on.
    EXPECT_EQ(switchTime, ShaderUtils::CurrentTime());
    // The frame before applied the change; this one draws with it.
    Frame();

    const Vector4 data = DrawDataOf(mc_BitsRow);
    // The first component carries an integer's bits in a float, so it is compared as bits. From
    // the top byte down: speed 10 is 0A, animation 3 is 03, enabled is 01 and hit is 01.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(data.x), 0x0A030101u);
    EXPECT_EQ(data.y, switchTime);
    EXPECT_EQ(data.z, 0.75f);
    EXPECT_EQ(data.w, 0.0f);
    // The quad is wider than the view, and its left, middle and right parts show the packed bits,
    // the start time and the hit time as the shader received them.
    EXPECT_EQ(PixelBits(10, 50), 0x0A030101u);
    EXPECT_EQ(PixelBits(50, 50), std::bit_cast<std::uint32_t>(switchTime));
    EXPECT_EQ(PixelBits(90, 50), std::bit_cast<std::uint32_t>(0.75f));
}

TEST_F(DrawAnimTest, TheDeathAnimationDropsRequestsThatDoNotIgnoreIt)
{
    MainCamera({0.0f, 0.0f, -10.0f}, 5.0f);
    const Entity entity = Born(mc_BitsRow, false);

    AnimManager::ChangeAnim(entity, 9);
    Frame();
    ASSERT_EQ(Anim(entity).animIndex, 9);
    const float deathTime = Anim(entity).originTime;

    // Animation 9 is this entity's deathAnim. While it shows, an ordinary request is taken out of
    // the queue without effect, so it cannot surface later.
    AnimManager::ChangeAnim(entity, 3);
    Frame();
    EXPECT_EQ(Anim(entity).animIndex, 9);
    EXPECT_EQ(Anim(entity).originTime, deathTime);
    EXPECT_TRUE(Entities().Get<AnimBufElement>(entity).empty());

    // ChangeAnim has no argument for ignoreDie, so the request goes into the buffer directly.
    Entities().Append(entity, AnimBufElement{.ignoreDie = true, .animID = 3});
    Frame();
    EXPECT_EQ(Anim(entity).animIndex, 3);
    EXPECT_GT(Anim(entity).originTime, deathTime);
}

TEST_F(DrawAnimTest, OnlyTheLastRequestCountsAndTheShownOneDoesNotRestart)
{
    const Entity entity = Born(mc_BitsRow, false);
    for (const std::uint8_t animID : {4, 5, 6})
        AnimManager::ChangeAnim(entity, animID);
    Frame();
    EXPECT_EQ(Anim(entity).animIndex, 6);
    const float started = Anim(entity).originTime;

    // Asking for the animation already shown uses up the request but leaves originTime alone; a
    // new start time would make the animation jump back to its beginning.
    AnimManager::ChangeAnim(entity, 6);
    Frame();
    EXPECT_EQ(Anim(entity).originTime, started);
    EXPECT_TRUE(Entities().Get<AnimBufElement>(entity).empty());

    // A reset drops what is queued at once; a change through the facade lands after it, in the next frame.
    Entities().Append(entity, AnimBufElement{.ignoreDie = false, .animID = 2});
    AnimManager::Reset(entity);
    EXPECT_TRUE(Entities().Get<AnimBufElement>(entity).empty());
    Frame();
    EXPECT_EQ(Anim(entity).animIndex, 6);
    EXPECT_FALSE(Entities().IsEnabled<IgnoreAnimSwitchTag>(entity));

    AnimManager::ChangeAnim(entity, 2);
    AnimManager::Reset(entity);
    Frame();
    EXPECT_EQ(Anim(entity).animIndex, 2);
}

TEST_F(DrawAnimTest, IdleAndMoveSwitchByPlanarMovementAtTheInterval)
{
    const Entity entity = Entities().Create(LocalTransform{}, LocalToWorld{});
    Entities().Add(entity, DrawAnimComponent{.animEnable = true, .animIndex = 1, .animSpeed = 10});
    Entities().Add(entity, Die2DComponent{.deathAnim = 9});
    AnimManager::Born(Entities(), entity, {.idleAnimID = 1, .moveAnimID = 2, .switchInterval = 0.5f});
    // Moving the entity means replacing its transform between frames; the system has to work out
    // from the positions whether it moved.
    const auto moveTo = [entity](const Vector3& position) {
        Entities().Set(entity, LocalTransform{.position = position});
    };

    moveTo({0.0f, 0.0f, 3.0f});
    // With an interval of 0.5 and steps of 0.2 the timer reads 0.2, 0.4 and 0.6, so the check
    // falls on the third frame.
    Frame(0.2);
    Frame(0.2);
    Frame(0.2);
    EXPECT_EQ(Anim(entity).animIndex, 1) << "moving along z counts as standing";

    moveTo({1.0f, 0.0f, 3.0f});
    // The timer starts over after a check, so three more frames are needed before the step along x
    // is seen.
    Frame(0.2);
    Frame(0.2);
    EXPECT_EQ(Anim(entity).animIndex, 1) << "checked on the third update only";
    Frame(0.2);
    EXPECT_EQ(Anim(entity).animIndex, 2);

    Entities().SetEnabled<IgnoreAnimSwitchTag>(entity, true);
    // Six frames hold two checks. The entity is standing by now, so without the tag it would
    // already have gone back to animation 1.
    for (int frame = 0; frame < 6; ++frame)
        Frame(0.2);
    EXPECT_EQ(Anim(entity).animIndex, 2) << "suspended";
    Entities().SetEnabled<IgnoreAnimSwitchTag>(entity, false);
    for (int frame = 0; frame < 6; ++frame)
        Frame(0.2);
    EXPECT_EQ(Anim(entity).animIndex, 1);
}

TEST_F(DrawAnimTest, DrawDataPacksTheHitFlagOnlyFromAHitComponent)
{
    // The speed of 200 is C8 in the top byte, which shows that the byte is not treated as signed.
    const DrawAnimComponent anim{.animEnable = true, .animIndex = 3, .animSpeed = 200, .originTime = 1.5f};
    const HitComponent idle{.hitted = false, .hitTime = 2.5f};
    const struct
    {
        const HitComponent* hit;
        std::uint32_t bits;
        float hitTime;
    } cases[] = {{nullptr, 0xC8030100u, 0.0f}, {&idle, 0xC8030100u, 2.5f}};
    for (const auto& [hit, bits, hitTime] : cases)
    {
        const Vector4 data = DrawAnimSystem::DrawData(anim, hit);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(data.x), bits);
        EXPECT_EQ(data.y, 1.5f);
        EXPECT_EQ(data.z, hitTime);
    }
}

TEST_F(DrawAnimTest, TheBakedAnimationShaderFlashesAHitEntity)
{
    MainCamera({0.0f, 0.0f, -10.0f}, 5.0f);
    LoadRows();
    const Entity entity = Born(mc_AnimRow, false);
    Entities().Set(entity, LocalTransform{.position = {-3.0f, 0.0f, 0.0f}, .scale = 4.0f});
    const Entity hit = Born(mc_AnimRow, true);
    Entities().Set(hit, LocalTransform{.position = {3.0f, 0.0f, 0.0f}, .scale = 4.0f});
    CullingFrames();
    // The hit is timed after the culling frames so that the flash is still fresh in the one frame
    // drawn next.
    Entities().Set(hit, HitComponent{.hitted = true, .hitTime = ShaderUtils::CurrentTime()});
    Frame();

    KeepScreenshot("DrawAnimUnlit");
    // In a view from -5 to 5, x = -3 and x = 3 land at 20 and 80 percent of the width.
    EXPECT_THAT(ScreenPixel(20, 50), Shows(Color::Blue));
    const Color flashed = ScreenPixel(80, 50);
    EXPECT_GT(flashed.r, 0.3f);
    // The flash is a blend, not a replacement: red rises above 0.3, but the blue of the material
    // still leads.
    EXPECT_GT(flashed.b, flashed.r);
}

TEST_F(DrawAnimTest, TheBakedAnimationShaderPlacesVerticesWhereTheirAnimationRowSays)
{
    MainCamera({0.0f, 0.0f, -10.0f}, 5.0f);
    LoadRows();
    Ref<Material> material;
    Ref<Mesh> cube;
    MaterialManager::Get(1, material);
    MeshManager::Get(1, cube);

    // Two animations of two frames: the first as the mesh is, the second three units to the right.
    const std::vector<Vector3>& positions = cube->Data().positions;
    constexpr int frames = 2;
    // The texture has one column per vertex and one row per frame, with the animations stacked:
    // rows 0 and 1 belong to animation 0, rows 2 and 3 to animation 1. Its colours hold positions,
    // not something to look at.
    const Ref<Texture> map =
        AnimationUtils::CreateAnimTexture(static_cast<int>(positions.size()), 2 * frames);
    for (int row = 0; row < 2 * frames; ++row)
    {
        // Both frames of an animation hold the same positions, so the picture does not depend on
        // which frame is showing when it is taken.
        const float shift = row < frames ? 0.0f : 3.0f;
        for (std::size_t vertex = 0; vertex < positions.size(); ++vertex)
        {
            const Vector3& p = positions[vertex];
            map->SetPixel(static_cast<int>(vertex), row, Color(p.x + shift, p.y, p.z, 1.0f));
        }
    }
    // MaxFrames tells the shader how many rows one animation takes; with 2, animation 1 begins at
    // row 1 * 2 = 2.
    material->SetInt(ShaderUtils::MaxFrames, frames);
    material->SetTexture(ShaderUtils::PositionMap, map);

    const Entity entity = Born(mc_AnimRow, false);
    Entities().Set(entity, LocalTransform{});
    CullingFrames();
    EXPECT_THAT(ScreenPixel(50, 50), Shows(Color::Blue));
    EXPECT_THAT(ScreenPixel(80, 50), Shows(Color::Black));

    AnimManager::ChangeAnim(entity, 1);
    Frame();
    Frame();
    KeepScreenshot("DrawAnimUnlitBaked");
    EXPECT_THAT(ScreenPixel(50, 50), Shows(Color::Black));
    EXPECT_THAT(ScreenPixel(80, 50), Shows(Color::Blue));
    DestroyNow(map);
}

/// Row 5 draws the sample's unit, whose eyes stand out in front of its body, in its own colours.
class UnitDrawTest : public DrawAnimTest
{
protected:
    static constexpr int mc_UnitRow = 5;

    // Row 5 uses the same id for its mesh, its material and its draw row, which is why mc_UnitRow
    // serves for all three. The rows before it stay listed because the field tests draw blocks and
    // bars next to units.
    void AddContent(TestTables& content) const override
    {
        content
            .Table<MaterialSOConfig>(R"([{"id": 1, "assetKey": "Anim.mat"}, {"id": 2, "assetKey": "Bar.mat"},
                                        {"id": 3, "assetKey": "Shadow.mat"}, {"id": 4, "assetKey": "Bits.mat"},
                                        {"id": 5, "assetKey": "Unit.mat"}])")
            .Table<MeshesSOConfig>(R"([{"id": 1, "resKey": "Cube.gltf"}, {"id": 2, "resKey": "Quad.gltf"},
                                      {"id": 5, "resKey": "Unit.gltf"}])")
            .Table<DrawSOConfig>(R"([{"id": 1, "meshID": 1, "matID": 1}, {"id": 2, "meshID": 2, "matID": 2},
                                    {"id": 3, "meshID": 2, "matID": 3}, {"id": 4, "meshID": 2, "matID": 4},
                                    {"id": 5, "meshID": 5, "matID": 5}])")
            .Add("Unit.mat", R"({"shader": "Shaders/DrawAnimUnlit.glsl", "ints": {"_Upright": 1}})")
            .Add("Unit.gltf", Files::Read(MESH_FOLDER "/UnitBlue.gltf"));
    }

    static void LoadUnit()
    {
        LoadRows();
        // Mesh and material load separately, so the wait goes on until both lookups succeed in the
        // same pass.
        PumpUntil([] {
            Ref<Material> material;
            Ref<Mesh> mesh;
            return MaterialManager::Get(mc_UnitRow, material) && MeshManager::Get(mc_UnitRow, mesh);
        });
    }

    // The culling frames come first because entities have been moved since the last picture, and
    // their draw flags must match the new places.
    static Picture Shot()
    {
        CullingFrames();
        return Screen::Capture();
    }
};

/// The field's view: looking down at 45 degrees towards +z, so that what stands further along z stands
/// behind and shows higher up.
class FieldViewTest : public UnitDrawTest
{
protected:
    static constexpr float mc_Pitch = 45.0f;

    /// A unit, or a block of side `scale` standing on the ground, and whether a unit has a bar.
    struct Body
    {
        bool unit = true;
        Vector3 feet;
        float scale = 4.0f;
        bool bar = true;
    };

    // At 45 degrees forward is about (0, -0.71, 0.71). Going back 20 units from (0, 3, 2) puts the
    // camera near (0, 17.1, -12.1), with that point in the middle of the view.
    static Ref<Camera> FieldCamera()
    {
        const Vector3 forward = AngleAxis(mc_Pitch, Axis::Right) * Axis::Forward;
        return MainCamera(Vector3(0.0f, 3.0f, 2.0f) - 20.0f * forward, 5.0f, {mc_Pitch, 0.0f, 0.0f});
    }

    /// Straight up, as far as shows `height` above on the screen.
    static Vector3 Above(float height)
    {
        // A vertical length appears shortened by the cosine of the pitch, so dividing by it undoes
        // that: 4.2 on the screen needs about 5.94 in the world.
        return Vector3(0.0f, height / std::cos(glm::radians(mc_Pitch)), 0.0f);
    }

    static Entity Make(const Body& body)
    {
        const Entity entity = Born(body.unit ? mc_UnitRow : mc_AnimRow, false);
        // The animation is switched off so that the pictures compared later show the same pose.
        Entities().Set(entity, DrawAnimComponent{.animEnable = false});
        Entities().Set(entity, Placed(body));
        // As the field places it: above the head on the screen, as deep as that point of the unit.
        if (body.unit && body.bar)
            Entities().Add(entity, DrawHealthBarComponent{.show = 1,
                                                          .drawID = mc_BarRow,
                                                          .progress = 0.5f,
                                                          .color = 0xFF00FF00u,
                                                          .offset = Above(body.scale * 1.05f)});
        return entity;
    }

    static LocalTransform Placed(const Body& body)
    {
        // The cube stands on its middle.
        const Vector3 lift = body.unit ? Vector3(0.0f) : Vector3(0.0f, body.scale * 0.5f, 0.0f);
        // A block of side 3 with its feet at height 0 gets its centre at 1.5. Units need no lift,
        // as they are placed by their feet.
        return {.position = body.feet + lift, .scale = body.scale};
    }
};

TEST_F(FieldViewTest, WhatStandsInFrontCoversBodiesBarsAndBlocksBehindIt)
{
    FieldCamera();
    LoadUnit();
    const Vector3 away{100.0f, 0.0f, 0.0f};
    const struct
    {
        const char* name;
        Body front;
        Body behind;
    } cases[] = {
        // Its bar stands in front of the face of the one behind, and its body covers the bar of the one
        // behind, as does a larger one.
        {"UnitsWithBars", {.feet = {0.0f, 0.0f, 0.0f}}, {.feet = {0.6f, 0.0f, 2.0f}}},
        {"LargerUnitInFront", {.feet = {0.0f, 0.0f, 0.0f}, .scale = 7.0f}, {.feet = {0.5f, 0.0f, 1.0f}}},
        // A unit against the near side of a block, and one just behind it.
        {"UnitBeforeABlock",
         {.feet = {0.0f, 0.0f, -0.1f}},
         {.unit = false, .feet = {0.0f, 0.0f, 1.5f}, .scale = 3.0f}},
        {"BlockBeforeAUnit",
         {.unit = false, .feet = {0.0f, 0.0f, 0.0f}, .scale = 3.0f},
         {.feet = {0.0f, 0.0f, 1.6f}}},
    };
    for (const auto& [name, front, behind] : cases)
    {
        const Entity first = Make(front);
        const Entity second = Make(behind);
        // Three pictures are taken: the front body alone, the one behind alone, then both. A body
        // is hidden by moving it 100 units aside, far out of a view of this size. That also drops
        // its scale, so Placed has to restore the whole transform.
        Entities().Set(second, LocalTransform{.position = away});
        const Texture alone(Shot());
        Entities().Set(first, LocalTransform{.position = away});
        Entities().Set(second, Placed(behind));
        const Texture back(Shot());
        Entities().Set(first, Placed(front));
        const Texture both(Shot());
        KeepScreenshot(name);

        int covered = 0;
        int wrong = 0;
        for (int y = 0; y < alone.Height(); ++y)
        {
            for (int x = 0; x < alone.Width(); ++x)
            {
                const Color own = alone.Pixel(x, y);
                if (own == Color::Black)
                    continue;
                // Counts pixels where the two bodies overlap in different colours. Without enough
                // of them the comparison below would pass even if nothing were covered.
                covered += back.Pixel(x, y) != Color::Black && back.Pixel(x, y) != own;
                // Every pixel the front body shows alone must look the same with both present.
                // Mismatches are summed rather than asserted one by one, so a failure gives a
                // single message.
                wrong += !testing::Value(both.Pixel(x, y), Shows(own));
            }
        }
        EXPECT_GT(covered, 20) << name << ": the two overlap where they look different";
        EXPECT_EQ(wrong, 0) << name << ": pixels of what stands in front drawn over, of " << covered;
        // Both bodies go before the next case, or they would appear in its pictures.
        Entities().Destroy(first);
        Entities().Destroy(second);
    }
}

TEST_F(DrawAnimTest, SpriteSheetsStepAtTheirIntervalAndStayBoundedOutsideTheirModel)
{
    const LocalToWorld world{glm::translate(Matrix4(1.0f), Vector3(1.0f, 2.0f, 3.0f))};
    // In the first case 0.25 seconds at 0.1 each make two steps and leave 0.05. An interval of
    // zero or less, or a sheet without frames, must change nothing.
    const struct
    {
        int frameCount;
        float timeInterval;
        float deltaTime;
        int frame;
        float frameTime;
    } cases[] = {{4, 0.1f, 0.25f, 2, 0.05f},
                 {4, 0.0f, 0.25f, 0, 0.0f},
                 {4, -1.0f, 5.0f, 0, 0.0f},
                 {0, 0.1f, 0.25f, 0, 0.0f},
                 {3, 1e-30f, 1.0f, -1, -1.0f}};
    for (const auto& [frameCount, timeInterval, deltaTime, frame, frameTime] : cases)
    {
        DrawSequenceFrameAnimComponent frames{.frameCount = frameCount, .timeInterval = timeInterval};
        DrawSequenceFrameSystem::TimeJob{deltaTime}.Execute(world, frames);
        // A frame of -1 marks the case where the exact frame is not checked: 1 second holds about
        // 1e30 intervals of 1e-30, far too many to step through one at a time.
        if (frame < 0)
        {
            EXPECT_LT(frames.frameTime, timeInterval) << "a tiny interval ends in bounded time";
            continue;
        }
        EXPECT_EQ(frames.currentFrame, frame) << frameCount << " " << timeInterval;
        EXPECT_NEAR(frames.frameTime, frameTime, 1e-6f);
        if (frame > 0)
        {
            // Four frames side by side are each 0.25 wide and 1 high, and frame 2 starts at 2 *
            // 0.25 = 0.5.
            EXPECT_EQ(frames.uv, Vector4(0.25f, 1.0f, 0.5f, 0.0f));
            EXPECT_EQ(frames.matrix, world.value);
        }
    }
}

TEST_F(DrawAnimTest, SpriteSheetsAreDrawnOneByOneWithTheirCurrentFrame)
{
    EntityWorldManager::GetWorld().GetOrCreateSystem<DrawSequenceFrameSystem>();
    MainCamera({0.0f, 0.0f, -10.0f}, 5.0f);
    LoadRows();
    const Entity entity =
        Entities().Create(LocalTransform{}, LocalToWorld{}, DrawComponent{mc_AnimRow},
                          DrawSequenceFrameAnimComponent{.frameCount = 4, .timeInterval = 0.1f});
    Entities().Add(entity, DrawCheckComponent{.draw = false, .boundSize = Vector3(1.0f)});
    CullingFrames();
    Frame(0.25);

    const std::vector<DrawCall> draws = DrawsOf(mc_AnimRow);
    ASSERT_EQ(draws.size(), 1u);
    const std::span<const Vector4> uv = draws[0].properties.GetVectorArray(ShaderUtils::MainTexUV);
    ASSERT_EQ(uv.size(), 1u);
    // The culling frames move the clock too, so the frame reached is not a fixed number. The drawn
    // rectangle is compared with the component instead, and only its width is checked as a value.
    EXPECT_EQ(uv[0], Entities().Get<DrawSequenceFrameAnimComponent>(entity).uv);
    EXPECT_EQ(uv[0].x, 0.25f);

    const int frame = Entities().Get<DrawSequenceFrameAnimComponent>(entity).currentFrame;
    Frame(0.0);
    EXPECT_EQ(Entities().Get<DrawSequenceFrameAnimComponent>(entity).currentFrame, frame)
        << "a stopped clock";
    EXPECT_EQ(DrawsOf(mc_AnimRow).size(), 1u) << "and still drawn";
}

} // namespace
} // namespace Orvane::Tests
