/*
 * Checks the flicker that hides an entity by moving it to SceneMapOriginPos and shows it by moving
 * it back. Flickering makes an entity at Home with short phases, the tests step time in quarters
 * of a second, and Position tells which of the two places it is in.
 */
#include "engine/ecs/Transforms.h"
#include "game/combat/FlickerManager.h"
#include "game/combat/FlickerSystems.h"
#include "game/ground/SceneMapOrigin.h"
#include "tests/game/ecs/GameWorldTest.h"

namespace Orvane::Tests
{

using namespace Engine;
namespace
{

// Must differ from SceneMapOriginPos, or the tests could not tell shown from hidden.
const Vector3 Home(1.0f, 2.0f, 3.0f);

class FlickerTest : public GameWorldTest
{
protected:
    FlickerTest()
    {
        CoreWorld();
        SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
    }

    static Entity Flickering()
    {
        const Entity entity =
            Entities().Create(LocalTransform{.position = Home}, LocalToWorld{}, RemoveTag{}, DieTag{});
        Entities().SetEnabled<RemoveTag>(entity, false);
        Entities().SetEnabled<DieTag>(entity, false);
        FlickerManager::Born(Entities(), entity,
                             {.prepareTime = 0.5f, .backTime = 0.5f, .recoverTime = 1.0f});
        return entity;
    }

    static Vector3 Position(Entity entity) { return Entities().Get<LocalTransform>(entity).position; }
};

TEST_F(FlickerTest, HidesAndShowsOnItsSchedule)
{
    const Entity entity = Flickering();
    // Each phase of 0.5 takes two frames of 0.25, and the frame that completes a phase already
    // switches: shown at 0.25, hidden at 0.5, shown again at 1.0, hidden at 1.5.
    const bool hidden[] = {false, true, true, false, false, true};
    for (const bool expected : hidden)
    {
        Frame(0.25);
        EXPECT_EQ(Position(entity), expected ? SceneMapOriginPos : Home);
    }
    Frame(0.0);
    EXPECT_EQ(Position(entity), SceneMapOriginPos) << "a frame without time changes nothing";
}

TEST_F(FlickerTest, AHitHidesForTheRecoverTimeAndAlwaysFindsTheWayBack)
{
    // The hit finds the entity shown after 0 frames and already hidden after 2 or 3. In the hidden
    // cases the current position is the hiding place, so taking it as the way back would lose
    // Home.
    for (const int framesBefore : {0, 2, 3})
    {
        const Entity entity = Flickering();
        for (int frame = 0; frame < framesBefore; ++frame)
            Frame(0.25);
        Entities().SetEnabled<FlickerHitTag>(entity, true);
        Frame(0.25);
        EXPECT_EQ(Position(entity), SceneMapOriginPos) << framesBefore;
        // A recoverTime of 1.0 is four hidden frames: the one above and these three. The fifth
        // brings the entity back.
        for (int frame = 1; frame < 4; ++frame)
        {
            Frame(0.25);
            EXPECT_EQ(Position(entity), SceneMapOriginPos) << framesBefore << " frame " << frame;
        }
        Frame(0.25);
        EXPECT_EQ(Position(entity), Home) << "hit after " << framesBefore << " frames";
        Entities().Destroy(entity);
    }
}

TEST_F(FlickerTest, EditingAHiddenEntityPutsItBackFirst)
{
    for (const bool remove : {false, true})
    {
        const Entity entity = Flickering();
        Frame(0.25);
        Frame(0.25);
        ASSERT_EQ(Position(entity), SceneMapOriginPos);
        if (remove)
            FlickerManager::ToolRemoveData(entity);
        else
            FlickerManager::ToolAddData(entity, {.prepareTime = 5.0f, .backTime = 1.0f});
        // The new prepareTime of 5.0 is far from over, so Home here comes from the edit and not
        // from the schedule.
        Frame(0.25);
        EXPECT_EQ(Position(entity), Home) << "remove " << remove;
        EXPECT_EQ(Entities().Has<FlickerComponent>(entity), !remove);
        Entities().Destroy(entity);
    }
}

} // namespace
} // namespace Orvane::Tests
