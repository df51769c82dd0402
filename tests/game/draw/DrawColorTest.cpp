/*
 * Checks how queued tints reach an entity's colour property and how skeletal entities carry that
 * colour and their animation values into their draw calls. Tints are appended to a buffer on the
 * entity, and a frame with running time empties it into the property. The drawing test then reads
 * the same property back from the draw calls and from the screen.
 */
#include "engine/ecs/World.h"
#include "game/core/lifecycle/EntityRemoveSystem.h"
#include "game/draw/systems/DrawColorSystems.h"
#include "kernel/core/render/ShaderUtils.h"
#include "tests/game/draw/DrawEntityTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using testing::IsEmpty;
using testing::SizeIs;

class DrawColorTest : public DrawEntityTest
{
protected:
    // Without the property the entity has a queue but nowhere to put the result, which makes it
    // the case that must be left alone.
    static Entity Born(bool withProperty)
    {
        const Entity entity = Entities().Create(LocalTransform{.scale = 4.0f}, LocalToWorld{}, RemoveTag{},
                                                Buffer<DrawColorBufElement>{});
        Entities().SetEnabled<RemoveTag>(entity, false);
        if (withProperty)
            Entities().Add(entity, DrawPropertyColorComponent{Color::White});
        return entity;
    }

    static void Queue(Entity entity, std::initializer_list<Color> colors)
    {
        for (const Color& color : colors)
            Entities().Append(entity, DrawColorBufElement{color});
    }

    static std::size_t Queued(Entity entity) { return Entities().Get<DrawColorBufElement>(entity).size(); }
};

TEST_F(DrawColorTest, TheLastQueuedTintWinsAndOnlyEntitiesThatTakePartAreTouched)
{
    // Keeps the removed entity in the world, so that what it was spared can be seen.
    EntityWorldManager::GetWorld().FindSystem<EntityRemoveSystem>()->SetEnabled(false);
    const Entity tinted = Born(true);
    const Entity plain = Born(false);
    const Entity removed = Born(true);
    Entities().SetEnabled<RemoveTag>(removed, true);
    for (const Entity entity : {tinted, plain, removed})
        Queue(entity, {Color::Red, Color::Green, Color::Blue});

    // A frame of zero length must not consume the queue, or tints added during a pause would be
    // lost.
    Frame(0.0);
    EXPECT_EQ(Queued(tinted), 3u) << "a stopped clock waits";
    Frame();
    EXPECT_EQ(Entities().Get<DrawPropertyColorComponent>(tinted).color, Color::Blue);
    EXPECT_EQ(Queued(tinted), 0u);
    // An entity that is left out keeps its queue whole: one lacks the colour property, the other
    // has RemoveTag enabled.
    EXPECT_EQ(Queued(plain), 3u);
    EXPECT_EQ(Queued(removed), 3u);
    EXPECT_EQ(Entities().Get<DrawPropertyColorComponent>(removed).color, Color::White);

    // With nothing queued the property must hold its last value and not fall back to white.
    Frame();
    EXPECT_EQ(Entities().Get<DrawPropertyColorComponent>(tinted).color, Color::Blue)
        << "an empty queue keeps it";
}

TEST_F(DrawColorTest, SkeletalEntitiesAreDrawnOneByOneWithTheirAnimationAndTint)
{
    EntityWorldManager::GetWorld().GetOrCreateSystem<DrawSkeletalSystem>();
    // A size of 5 shows 10 units across 100 pixels, so x = -3 lands on pixel 20 and x = 3 on pixel
    // 80.
    MainCamera({0.0f, 0.0f, -10.0f}, 5.0f);
    LoadRows();
    const struct
    {
        Vector3 position;
        DrawSkeletalAnimComponent anim;
        Color color;
    } cases[] = {{{-3.0f, 0.0f, 0.0f}, {1, 3, 200, 1.5f}, Color::Green},
                 {{3.0f, 0.0f, 0.0f}, {0, 255, 7, 0.25f}, Color::Red},
                 {{50.0f, 0.0f, 0.0f}, {1, 1, 1, 1.0f}, Color::Blue}};
    for (const auto& [position, anim, color] : cases)
    {
        const Entity entity = Born(true);
        Entities().Set(entity, LocalTransform{.position = position, .scale = 4.0f});
        Entities().Add(entity, DrawComponent{mc_AnimRow});
        Entities().Add(entity, DrawCheckComponent{.draw = false, .boundSize = Vector3(1.0f)});
        Entities().Add(entity, anim);
        Queue(entity, {color});
    }
    CullingFrames();

    const std::vector<DrawCall> draws = DrawsOf(mc_AnimRow);
    ASSERT_THAT(draws, SizeIs(2)) << "the third is out of view";
    // The draws are expected in the order in which the entities were made, so the index also picks
    // the matching case.
    for (std::size_t index = 0; index < draws.size(); ++index)
    {
        EXPECT_EQ(draws[index].properties.GetColor(ShaderUtils::Color), cases[index].color);
        const std::span<const Vector4> animData =
            draws[index].properties.GetVectorArray(ShaderUtils::AnimData);
        // One vector in each call shows that the entities are not batched, though they share a
        // row.
        ASSERT_THAT(animData, SizeIs(1));
        EXPECT_EQ(animData[0], DrawSkeletalSystem::AnimData(cases[index].anim));
        // Column 3 of the matrix holds the translation.
        EXPECT_EQ(draws[index].matrices[0][3].x, cases[index].position.x);
    }
    // The float field comes first and the three integers follow: {1, 3, 200, 1.5} becomes (1.5, 1,
    // 3, 200).
    EXPECT_EQ(DrawSkeletalSystem::AnimData(cases[0].anim), Vector4(1.5f, 1.0f, 3.0f, 200.0f));
    EXPECT_THAT(ScreenPixel(20, 50), Shows(Color::Green));
    EXPECT_THAT(ScreenPixel(80, 50), Shows(Color::Red));
}

} // namespace
} // namespace Orvane::Tests
