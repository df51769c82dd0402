#include "engine/ecs/Transforms.h"
#include "engine/scene/MainLoop.h"
#include "game/buildings/BuildingManager.h"
#include "game/core/lifecycle/BaseManager.h"
#include "game/ground/DieTag.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/InfluenceComponents.h"
#include "kernel/core/runtime/PauseState.h"
#include "tests/game/sync/SyncWorldTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

class BuildingSendTest : public SyncWorldTest
{
protected:
    /// The (event type, target) of each view report that reached the server since the last look.
    std::vector<std::pair<std::int32_t, std::uint32_t>> Reports()
    {
        std::vector<std::pair<std::int32_t, std::uint32_t>> reports;
        for (const Frame& frame : ReceivedUpToMarker())
        {
            if (frame.id != msg::ID_SyncBuildingBehavior_C2S)
                continue;
            msg::SyncBuildingBehavior_C2S report;
            EXPECT_TRUE(report.ParseFromArray(frame.body.data(), static_cast<int>(frame.body.size())));
            EXPECT_EQ(report.behavior().buildinguniqueid(), 11u);
            EXPECT_EQ(report.behavior().buildingconfigid(), 12);
            reports.emplace_back(report.behavior().eventtype(), report.behavior().targetuniqueid());
        }
        return reports;
    }
};

TEST_F(BuildingSendTest, TheServerHearsOfEntersAndExitsButNotOfStays)
{
    Connect();
    const auto unit = [](std::uint8_t team, std::uint32_t uniqueID, const Vector3& position) {
        const Entity entity = Entities().Create(UniqueIDComponent{uniqueID}, InfluenceTag{team}, DieTag{});
        Entities().SetEnabled<DieTag>(entity, false);
        BaseManager::Born(Entities(), entity);
        BaseManager::BornTransform(Entities(), entity, position, Quaternion(1, 0, 0, 0), 1.0f);
        return entity;
    };
    const Entity tower = unit(1, 11, Vector3(0.0f));
    BuildingManager::Born(Entities(), tower,
                          {.influence = 1,
                           .uniqueID = 11,
                           .configID = 12,
                           .level = 1,
                           .triggerMode = BuildingTriggerMode::Opponent,
                           .viewRadius = 5.0f,
                           .viewBlind = 1.0f});
    const Entity walker = unit(2, 30, Vector3(5.0f, 0.0f, 0.0f));
    for (int frame = 0; frame < 3; ++frame)
        MainLoop::Step(1.0 / 60.0);
    Entities().Get<LocalTransform>(walker).position = Vector3(9.0f, 0.0f, 0.0f);
    Entities().Get<LocalToWorld>(walker) = LocalToWorld{Entities().Get<LocalTransform>(walker).ToMatrix()};

    PauseState::SetApplicationPause(true);
    for (int frame = 0; frame < 3; ++frame)
        MainLoop::Step(1.0 / 60.0);
    EXPECT_EQ(Reports(), (std::vector<std::pair<std::int32_t, std::uint32_t>>{{1, 30}}))
        << "the exit waits while the world is paused";
    PauseState::SetApplicationPause(false);
    MainLoop::Step(1.0 / 60.0);
    EXPECT_EQ(Reports(), (std::vector<std::pair<std::int32_t, std::uint32_t>>{{3, 30}}));
}

} // namespace
} // namespace Orvane::Tests
