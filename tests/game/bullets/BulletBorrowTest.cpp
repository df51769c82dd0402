/*
 * Checks how queued bullet requests become bullet entities: their directions, offsets, ids and the
 * frame in which they appear. Most tests push a BulletEffect into the singleton request buffer,
 * run a frame and look at the entities that carry a BulletParamComponent. The last test starts
 * earlier, with an owner filled from its tables that produces the request itself. Turns are read
 * about the y axis, so the fixtures and tests that use them set the play plane to XZ.
 */
#include "engine/ecs/Transforms.h"
#include "engine/math/Rotation.h"
#include "game/bullets/BulletIdentifyManager.h"
#include "game/bullets/BulletManager.h"
#include "game/bullets/BulletPoolComponents.h"
#include "game/bullets/EntityBulletPool.h"
#include "game/data/AttributeSOConfig.h"
#include "game/data/BulletSOConfig.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/bullets/BulletComponents.h"
#include "kernel/core/runtime/PauseState.h"
#include "kernel/data/DataSOManager.h"
#include "tests/game/ecs/GameWorldTest.h"
#include "tests/support/Near.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Orvane::Tests
{
namespace
{

using namespace Engine;

/// A world with bullets, and how they turned.
class BulletSpawnTest : public GameWorldTest
{
protected:
    // Returns a list of its own, so callers can destroy the bullets while they walk through it.
    static std::vector<Entity> Bullets()
    {
        return EntityQuery(Entities(), QueryDescription{.all = {ComponentType::Of<BulletParamComponent>()}})
            .ToEntities();
    }

    /// The turn of each bullet about the play plane's normal, from the socket's, in degrees, ascending.
    static std::vector<float> Turns(const Quaternion& socketRot)
    {
        std::vector<float> turns;
        for (const Entity bullet : Bullets())
        {
            // Taking the socket's rotation off from the left leaves the bullet's turn in the
            // socket's own frame. The x and z parts must then be near zero, or the bullet would be
            // tilted out of the plane.
            const Quaternion relative = Inverse(socketRot) * Entities().Get<LocalTransform>(bullet).rotation;
            EXPECT_NEAR(relative.x, 0.0f, 1e-5f);
            EXPECT_NEAR(relative.z, 0.0f, 1e-5f);
            // For a turn about y, the y part is the sine and w the cosine of half the angle, hence
            // the doubling: a turn of 15 degrees gives atan2 = 7.5. Rounding to thousandths lets
            // callers compare with exact values such as -15. The quaternion's sign matters, since
            // a negated one would come out 360 degrees away.
            turns.push_back(std::round(glm::degrees(2.0f * std::atan2(relative.y, relative.w)) * 1000.0f) /
                            1000.0f);
        }
        std::ranges::sort(turns);
        return turns;
    }
};

class BulletBorrowTest : public BulletSpawnTest
{
protected:
    BulletBorrowTest()
    {
        // The type name is taken from the type itself, so the table stays valid if the type is
        // renamed or moved.
        TestTables()
            .Table<AttributeSOConfig>("[]")
            .Table<BulletSOConfig>(fmt::format(R"([{{"$type": "{}", "id": 4, "colliderMode": "Sphere",
                                                     "sphereRadius": 0.25, "muzzleEffect": 3}}])",
                                               TypeOf<BulletNoneData>().fullName))
            .Install(m_Content.Path());
        CoreWorld();
        // With the plane on x and z, its normal is y, the axis that Turns reads.
        Entities().Singleton<StaticParamComponent>()->axis = AxisPair::XZ;
        // Loads the table here, so that a broken one shows up in the fixture. It has to be EXPECT,
        // because the ASSERT macros return from the function and cannot be used in a constructor.
        EXPECT_NE(DataSOManager::Get<BulletSOConfig>(), nullptr);
    }

    // This runs before the base fixture's destructor, so the templates are cleared while the base
    // part of the fixture still exists.
    ~BulletBorrowTest() override { EntityBulletPool::ClearTemplates(); }

    // A valid request for the table's only bullet. Tests change single fields of it, so a
    // different outcome can be traced to the field that was changed.
    static BulletEffect Request(std::int16_t count, BulletRotMode mode = BulletRotMode::FixedScatter)
    {
        BulletEffect effect;
        effect.verify = true;
        effect.influence = 2;
        effect.rotMode = mode;
        effect.bulletCount = count;
        effect.bulletID = 4;
        effect.unitID = 9;
        effect.ownerID = 5;
        effect.angle = 15.0f;
        effect.socketPos = Vector3(1.0f, 0.0f, 2.0f);
        effect.socketRot = AngleAxis(30.0f, Axis::Up);
        return effect;
    }

    static void Queue(const BulletEffect& effect)
    {
        Entities().Singleton<BulletBufElement>()->push_back({effect});
    }
};

TEST_F(BulletBorrowTest, AFixedFanTurnsItsBulletsAboutThePlaneNormalInTheSocketsFrame)
{
    // `angle` is the step between neighbours, and the fan is centred on the socket. Three bullets
    // at 15 span 30 degrees, from -15 to 15; two at 10 span 10, from -5 to 5. A lone bullet stays
    // at 0 whatever the angle.
    const struct
    {
        std::int16_t count;
        float angle;
        std::vector<float> turns;
    } cases[] = {{3, 15.0f, {-15.0f, 0.0f, 15.0f}}, {2, 10.0f, {-5.0f, 5.0f}}, {1, 40.0f, {0.0f}}};
    for (const auto& [count, angle, turns] : cases)
    {
        // Removes the previous case's bullets, so Turns sees only the current ones. The last case
        // is not cleared, because the check after the loop needs its lone bullet; the case with a
        // count of 1 must therefore stay last.
        for (const Entity bullet : Bullets())
            Entities().Destroy(bullet);
        BulletEffect request = Request(count);
        request.angle = angle;
        Queue(request);
        Frame();
        EXPECT_EQ(Turns(request.socketRot), turns) << count;
        EXPECT_TRUE(Entities().Singleton<BulletBufElement>()->empty());
        for (const Entity bullet : Bullets())
            EXPECT_EQ(Entities().Get<LocalTransform>(bullet).position, request.socketPos);
    }
    // A lone bullet keeps the socket's rotation exactly.
    EXPECT_EQ(Entities().Get<LocalTransform>(Bullets().at(0)).rotation, Request(1).socketRot);
}

TEST_F(BulletBorrowTest, RandomOffsetsStayWithinTheirExtentsAndZeroExtentsKeepTheSocket)
{
    // No offsets are set here, so the random mode has nothing to spread and the comparison with
    // the socket can be exact.
    BulletEffect still = Request(4, BulletRotMode::RandomOffset);
    Queue(still);
    Frame();
    ASSERT_EQ(Bullets().size(), 4u);
    for (const Entity bullet : Bullets())
    {
        EXPECT_EQ(Entities().Get<LocalTransform>(bullet).rotation, still.socketRot);
        EXPECT_EQ(Entities().Get<LocalTransform>(bullet).position, still.socketPos);
        // Clears the way for the second request, whose count of 20 would otherwise include these
        // four.
        Entities().Destroy(bullet);
    }

    BulletEffect spread = Request(20, BulletRotMode::RandomOffset);
    spread.offsetPos = Vector3(2.0f, 1.0f, 5.0f);
    spread.offsetRot = Vector3(0.0f, 20.0f, 0.0f);
    Queue(spread);
    Frame();
    ASSERT_EQ(Bullets().size(), 20u);
    int moved = 0;
    for (const Entity bullet : Bullets())
    {
        const LocalTransform& local = Entities().Get<LocalTransform>(bullet);
        // The difference is taken along the world's axes, although the socket is turned by 30
        // degrees about y. An offset in x that followed the socket would also show up in z.
        const Vector3 offset = local.position - spread.socketPos;
        EXPECT_LE(std::abs(offset.x), 2.0f + 1e-5f);
        EXPECT_LE(std::abs(offset.y), 1.0f + 1e-5f);
        // The third extent is never used.
        EXPECT_EQ(offset.z, 0.0f);
        moved += offset != Vector3(0.0f) ? 1 : 0;
    }
    // The limits above would also hold if no bullet moved at all, so at least one has to.
    EXPECT_GT(moved, 0);
    for (const float turn : Turns(spread.socketRot))
        EXPECT_LE(std::abs(turn), 20.001f);
}

TEST_F(BulletBorrowTest, AVerifiedRequestDrawsOneIdForAllItsBulletsAndBadRequestsDrawNone)
{
    // The current id depends on what was drawn before, so the test compares with this value and
    // not with a fixed number.
    const std::uint32_t before = BulletIdentifyManager::GetCurrentID();
    Queue(Request(5));
    BulletEffect unverified = Request(2);
    unverified.verify = false;
    Queue(unverified);
    // This request and the two after it are verified but cannot spawn: one has a count of 0, one a
    // bullet id of 0 and one an id that is not in the table. An id drawn for them would raise the
    // counter by more than one.
    BulletEffect noCount = Request(0);
    Queue(noCount);
    BulletEffect noRow = Request(1);
    noRow.bulletID = 0;
    Queue(noRow);
    BulletEffect missing = Request(1);
    missing.bulletID = 77;
    Queue(missing);
    Frame();

    EXPECT_EQ(BulletIdentifyManager::GetCurrentID(), before + 1);
    std::vector<std::uint32_t> ids;
    for (const Entity bullet : Bullets())
    {
        const BulletParamComponent& param = Entities().Get<BulletParamComponent>(bullet);
        ids.push_back(param.damageData.uniqueID);
        EXPECT_EQ(Entities().Get<VerifyIDComponent>(bullet).identify, param.damageData.uniqueID);
        EXPECT_EQ(param.influence, 2);
        EXPECT_EQ(param.damageData.classifyID, 9);
        EXPECT_EQ(param.damageData.ownerID, 5u);
        EXPECT_EQ(Entities().Get<LocalTransform>(bullet).scale, 1.0f);
    }
    // Sorted, the two unverified bullets come first with id 0, followed by the five that share the
    // new id: 2 + 5 = 7 bullets from five requests.
    std::ranges::sort(ids);
    EXPECT_EQ(ids,
              (std::vector<std::uint32_t>{0, 0, before + 1, before + 1, before + 1, before + 1, before + 1}));
    // Requests that could not spawn are removed as well and are not tried again in later frames.
    EXPECT_TRUE(Entities().Singleton<BulletBufElement>()->empty());
}

TEST_F(BulletBorrowTest, RequestsQueuedDuringAPauseWaitAndAllSpawnInTheFirstFrameAfterIt)
{
    PauseState::SetApplicationPause(true);
    Queue(Request(1));
    Queue(Request(2));
    Frame();
    Frame();
    EXPECT_TRUE(Bullets().empty());
    // Two paused frames have passed and both requests are still there. The next frame spawns 1 + 2
    // = 3 bullets.
    EXPECT_EQ(Entities().Singleton<BulletBufElement>()->size(), 2u);
    PauseState::SetApplicationPause(false);
    Frame();
    EXPECT_EQ(Bullets().size(), 3u);
    EXPECT_TRUE(Entities().Singleton<BulletBufElement>()->empty());
}

/// A turret filled from its tables, from its target to its bullets.
class TurretVolleyTest : public BulletSpawnTest
{
};

TEST_F(TurretVolleyTest, ATurretFiresInFrameThreeAndItsFanOfVerifiedBulletsAppearsInFrameFour)
{
    TestTables()
        .Table<AttributeSOConfig>("[]")
        .Table<BulletSOConfig>(fmt::format(R"([{{"$type": "{}", "id": 7, "colliderMode": "None"}}])",
                                           TypeOf<BulletNoneData>().fullName))
        .Table<BulletUnitSOConfig>(R"([{"id": 5, "unitSpeed": 1, "units": [
            {"unitID": 11, "delay": 0.5, "total": 1, "rotMode": "FixedScatter", "angle": 15,
             "bullets": [{"bulletID": 7, "bulletCount": 3, "muzzleIndex": 0}]}]}])")
        .Table<BulletSocketSOConfig>(R"([{"id": 3, "offsetPos": [{"x": 0, "y": 0, "z": 1}]}])")
        .Install(m_Content.Path());
    CoreWorld();
    SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
    Entities().Singleton<StaticParamComponent>()->axis = AxisPair::XZ;
    // Starts the ids at 0, so the first one drawn is 1, the value expected of the bullets at the
    // end.
    BulletIdentifyManager::SetIDRange(0, BulletIdentifyManager::mc_Number);

    const Entity owner = Entities().Create(LocalTransform{}, LocalToWorld{}, UniqueIDComponent{70},
                                           DamageIdentifyComponent{DamageOrigin::Building, 1, 1});
    // FillUnit only records its changes. The components are on the owner after the playback, so
    // the target can be set only then.
    const CommandBuffer commands;
    BulletManager::FillUnit(commands, owner,
                            {.addComponent = true,
                             .self = true,
                             .influence = 1,
                             .ownerID = 5,
                             .unitConfigID = 5,
                             .socketConfigID = 3});
    commands.Playback(Entities());
    const Vector3 far(0.0f, 0.0f, 40.0f);
    const Entity target =
        Entities().Create(LocalTransform{far}, LocalToWorld{TRS(far, Quaternion(), Vector3(1.0f))});
    Entities().Get<BulletTargetComponent>(owner).target = target;
    Entities().SetEnabled<BulletUnitTag>(owner, true);

    // The query is made once and counts anew at each call, so it follows the bullets from frame to
    // frame.
    const EntityQuery bullets(Entities(),
                              QueryDescription{.all = {ComponentType::Of<BulletParamComponent>()}});
    // The unit's delay of 0.5 s is two frames of 0.25 s. The request is written in the third, too
    // late to be turned into bullets in that same frame.
    for (int frame = 1; frame <= 3; ++frame)
    {
        Frame(0.25);
        EXPECT_EQ(bullets.Count(), 0) << frame;
    }
    // The unit has one cell with three bullets, which makes a single request and not three.
    EXPECT_EQ(Entities().Singleton<BulletBufElement>()->size(), 1u);
    Frame(0.25);
    ASSERT_EQ(bullets.Count(), 3);
    // The socket's row gives an offset but no rotation, so the owner's rotation is also that of
    // the socket.
    const Quaternion socketRot = Entities().Get<LocalToWorld>(owner).Rotation();
    EXPECT_EQ(Turns(socketRot), (std::vector<float>{-15.0f, 0.0f, 15.0f}));
    for (const Entity bullet : bullets.ToEntities())
    {
        // All three bullets share one id, because it is drawn once for the request.
        EXPECT_EQ(Entities().Get<VerifyIDComponent>(bullet).identify, 1u);
        EXPECT_EQ(Entities().Get<BulletParamComponent>(bullet).damageData.uniqueID, 1u);
        EXPECT_EQ(Entities().Get<BulletParamComponent>(bullet).damageData.classifyID, 11);
    }
}

} // namespace
} // namespace Orvane::Tests
