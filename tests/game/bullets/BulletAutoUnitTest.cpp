/*
 * Steps owners of automatic bullet units through frames of 0.25 s and checks what they ask for:
 * bullet requests, sounds and reports. An owner with a BulletAutoComponent works through its unit
 * list by itself, while one with only a sync buffer replays the reports put there. The requests,
 * sounds and reports land in singleton buffers that all owners share, and Step copies and empties
 * these after each frame. The tests therefore tell owners apart by unit id.
 */
#include "engine/ecs/Transforms.h"
#include "engine/math/Rotation.h"
#include "game/bullets/BulletAutoUnitSystems.h"
#include "game/ground/AudioBufElement.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/bullets/BulletComponents.h"
#include "tests/game/ecs/GameWorldTest.h"
#include "tests/support/Near.h"

#include <optional>

namespace Orvane::Tests
{
namespace
{

using namespace Engine;

using testing::ElementsAre;
using testing::IsEmpty;

class BulletAutoUnitTest : public GameWorldTest
{
protected:
    BulletAutoUnitTest()
    {
        CoreWorld();
        SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
    }

    // The sound id is 30 plus the unit id, so a sound can be traced to its unit: unit 1 plays 31
    // and unit 9 would play 39. The default cell asks for two bullets of id 7 from socket 0.
    static BulletAutoUnit Unit(std::int32_t unitID, float delay, float total,
                               const std::vector<BulletCell>& cells = {{7, 2, 0}}, bool loop = false)
    {
        BulletAutoUnit unit{.loop = loop,
                            .rotMode = BulletRotMode::FixedScatter,
                            .unitID = unitID,
                            .soundID = 30 + unitID,
                            .delay = delay,
                            .total = total,
                            .duration = 2.0f,
                            .distance = 9.0f,
                            .angle = 12.0f,
                            .offsetPos = {0.5f, 0.0f, 0.0f}};
        for (const BulletCell& cell : cells)
            unit.bullets.Add(cell);
        return unit;
    }

    /// An automatic owner at `position`, turned by 90 degrees about y.
    static Entity Owner(const std::vector<BulletAutoUnit>& units,
                        const std::vector<BulletSocketBufElement>& sockets,
                        std::optional<BulletAutoComponent> state = BulletAutoComponent{},
                        bool syncBuf = false)
    {
        const Vector3 position(1.0f, 0.0f, 2.0f);
        const Quaternion turn = AngleAxis(90.0f, Axis::Up);
        const Entity owner = Entities().Create(
            LocalTransform{position, turn, 1.0f}, LocalToWorld{TRS(position, turn, Vector3(1.0f))},
            UniqueIDComponent{++ms_UniqueID}, DamageIdentifyComponent{DamageOrigin::Building, 3, 4});
        // Both buffers are added even when the lists are empty. An owner without units or sockets
        // therefore has an empty buffer, not a missing component.
        Entities().Add<BulletAutoUnitBufElement, BulletSocketBufElement>(owner);
        for (const BulletAutoUnit& unit : units)
            Entities().Append(owner, BulletAutoUnitBufElement{unit});
        for (const BulletSocketBufElement& socket : sockets)
            Entities().Append(owner, socket);
        // Passing std::nullopt leaves the component out, which gives an owner that does not
        // advance through its units by itself.
        if (state)
            Entities().Add(owner, *state);
        if (syncBuf)
            Entities().Add<BulletSyncBufElement>(owner);
        return owner;
    }

    // The influence of 3 and owner id of 8 are expected again in the requests. With `self` set,
    // the tests expect verified requests and reports; a `unitSpeed` of 0 holds the owner in its
    // delay.
    static BulletAutoComponent Driven(bool self = false, float unitSpeed = 1.0f)
    {
        return {.self = self, .influence = 3, .ownerID = 8, .unitSpeed = unitSpeed};
    }

    /// What one frame of 0.25 s asked for: the unit ids of the bullet requests, sounds and reports.
    struct Asked
    {
        std::vector<BulletEffect> requests;
        std::vector<std::int32_t> sounds;
        std::vector<BulletSyncUnit> reports;

        std::vector<std::int32_t> Units() const
        {
            std::vector<std::int32_t> units;
            units.reserve(requests.size());
            for (const BulletEffect& request : requests)
                units.push_back(request.unitID);
            return units;
        }
    };

    // Runs one frame, copies the three shared buffers and then clears them. Without the clearing,
    // a later step would count the same entries again, so the tests here go through this method
    // and do not call Frame themselves.
    static Asked Step()
    {
        Frame(0.25);
        Asked asked;
        for (const BulletBufElement& element : *Entities().Singleton<BulletBufElement>())
            asked.requests.push_back(element.effect);
        for (const AudioBufElement& element : *Entities().Singleton<AudioBufElement>())
            asked.sounds.push_back(element.audioID);
        for (const BulletUnitSendBufElement& element : *Entities().Singleton<BulletUnitSendBufElement>())
            asked.reports.push_back(element.unit);
        Entities().Singleton<BulletBufElement>()->clear();
        Entities().Singleton<AudioBufElement>()->clear();
        Entities().Singleton<BulletUnitSendBufElement>()->clear();
        return asked;
    }

    // Raised before use, so the first owner gets 201, and owners made later get other ids, in
    // later tests too.
    static inline std::uint32_t ms_UniqueID = 200;
};

TEST_F(BulletAutoUnitTest, ThreeUnitsFireInTurnPassEndingAndIdleAndStartOver)
{
    // The 10 degrees of the socket come on top of the owner's 90, which gives the 100 degrees
    // checked below.
    const Entity owner = Owner({Unit(1, 0.0f, 0.5f), Unit(2, 0.0f, 0.5f), Unit(3, 0.0f, 0.5f)},
                               {{Vector3(0.0f, 0.0f, 1.0f), AngleAxis(10.0f, Axis::Up)}}, Driven(true));
    std::vector<std::pair<int, std::int32_t>> fired;
    for (int frame = 1; frame <= 12; ++frame)
    {
        const Asked asked = Step();
        for (const BulletEffect& request : asked.requests)
            fired.emplace_back(frame, request.unitID);
        // The first shot falls in frame 2. Its request is compared field by field with the values
        // from Unit, Owner and Driven.
        if (frame == 2)
        {
            ASSERT_EQ(asked.requests.size(), 1u);
            const BulletEffect& request = asked.requests[0];
            EXPECT_TRUE(request.verify);
            EXPECT_EQ(request.influence, 3);
            EXPECT_EQ(request.ownerID, 8u);
            EXPECT_EQ(request.bulletID, 7);
            EXPECT_EQ(request.bulletCount, 2);
            EXPECT_EQ(request.rotMode, BulletRotMode::FixedScatter);
            EXPECT_EQ(request.duration, 2.0f);
            EXPECT_EQ(request.distance, 9.0f);
            EXPECT_EQ(request.angle, 12.0f);
            EXPECT_EQ(request.offsetPos, Vector3(0.5f, 0.0f, 0.0f));
            EXPECT_EQ(request.entity, owner);
            EXPECT_EQ(request.origin.uniqueID, Entities().Get<UniqueIDComponent>(owner).identify);
            EXPECT_EQ(request.origin.configID, 3);
            EXPECT_EQ(request.origin.classifyID, 4);
            EXPECT_EQ(request.origin.originType, DamageOrigin::Building);
            // The socket one ahead of an owner facing +x, and its turn on top of the owner's.
            EXPECT_THAT(request.socketPos, Near(Vector3(2.0f, 0.0f, 2.0f)));
            EXPECT_THAT(request.socketRot * Axis::Forward, Near(AngleAxis(100.0f, Axis::Up) * Axis::Forward));
            EXPECT_THAT(asked.sounds, ElementsAre(31));
            ASSERT_EQ(asked.reports.size(), 1u);
            EXPECT_EQ(asked.reports[0].unitID, 1);
            EXPECT_EQ(asked.reports[0].uniqueID, request.origin.uniqueID);
            // The owner was given no target, and the report then carries a zero position.
            EXPECT_EQ(asked.reports[0].targetPos, Vector3(0.0f));
        }
    }
    // Within a round the shots are three frames apart: 2, 5, 8. Going back to the first unit takes
    // one frame more, 8 + 4 = 12, because the owner passes through its idle step in between.
    EXPECT_THAT(fired, ElementsAre(std::pair{2, 1}, std::pair{5, 2}, std::pair{8, 3}, std::pair{12, 1}));
}

TEST_F(BulletAutoUnitTest, LoopsSpeedsSocketsAndEmptyUnits)
{
    // The first unit loops, so the second never gets its turn and the index stays at 0.
    const Entity looping = Owner({Unit(4, 0.0f, 0.25f, {{7, 1, 0}}, true), Unit(5, 0.0f, 0.25f)},
                                 {{Vector3(0.0f), Quaternion()}}, Driven());
    // The delay of 0.1 s is shorter than one frame, so only the speed of 0 can keep this unit from
    // firing.
    const Entity stopped = Owner({Unit(6, 0.1f, 1.0f)}, {{Vector3(0.0f), Quaternion()}}, Driven(false, 0.0f));
    const Entity socketless = Owner({Unit(7, 0.0f, 0.25f)}, {}, Driven());
    const Entity unitless = Owner({}, {{Vector3(0.0f), Quaternion()}}, Driven());
    // A cell from a socket that the owner lacks fires from socket 0.
    const Entity stray =
        Owner({Unit(8, 0.0f, 10.0f, {{7, 1, 5}})}, {{Vector3(0.0f, 0.0f, 3.0f), Quaternion()}}, Driven());
    // A unit without cells fires nothing and plays nothing, but still reports.
    const Entity empty = Owner({Unit(9, 0.0f, 0.25f, {}), Unit(10, 0.0f, 0.25f)},
                               {{Vector3(0.0f), Quaternion()}}, Driven(true));

    // These lists gather the output of all the owners together. Each unit id is used by one owner
    // only, so a count by id belongs to that owner.
    std::vector<std::int32_t> units;
    std::vector<std::int32_t> sounds;
    std::vector<std::int32_t> reports;
    // Unit 8 lasts 10 s, longer than the 3 s that the twelve frames cover, so keeping a single
    // muzzle position is enough.
    std::optional<Vector3> strayMuzzle;
    for (int frame = 0; frame < 12; ++frame)
    {
        const Asked asked = Step();
        for (const BulletEffect& request : asked.requests)
        {
            units.push_back(request.unitID);
            if (request.unitID == 8)
                strayMuzzle = request.socketPos;
        }
        sounds.insert(sounds.end(), asked.sounds.begin(), asked.sounds.end());
        for (const BulletSyncUnit& report : asked.reports)
            reports.push_back(report.unitID);
    }
    // This count depends on the twelve frames of the loop above and has to be adapted if their
    // number or length changes.
    EXPECT_EQ(std::ranges::count(units, 4), 4);
    EXPECT_EQ(std::ranges::count(units, 5), 0);
    EXPECT_EQ(Entities().Get<BulletAutoComponent>(looping).currentIndex, 0);
    EXPECT_EQ(std::ranges::count(units, 6), 0);
    EXPECT_EQ(Entities().Get<BulletAutoComponent>(stopped).step, BulletUnitStep::Delay);
    EXPECT_EQ(std::ranges::count(units, 7), 0);
    EXPECT_EQ(Entities().Get<BulletAutoComponent>(socketless).step, BulletUnitStep::Idle);
    EXPECT_EQ(Entities().Get<BulletAutoComponent>(unitless).step, BulletUnitStep::Idle);
    ASSERT_TRUE(strayMuzzle.has_value());
    // The socket lies 3 ahead and the owner faces +x, so the muzzle is at (1 + 3, 0, 2).
    EXPECT_THAT(*strayMuzzle, Near(Vector3(4.0f, 0.0f, 2.0f)));
    EXPECT_EQ(std::ranges::count(units, 9), 0);
    EXPECT_EQ(std::ranges::count(sounds, 39), 0);
    EXPECT_GE(std::ranges::count(units, 10), 2);
    // Units 9 and 10 take turns, so equal counts also need the twelve frames to end after a full
    // round.
    EXPECT_EQ(std::ranges::count(reports, 9), std::ranges::count(reports, 10));
    EXPECT_GE(std::ranges::count(reports, 9), 2);
    // These two owners are checked through their unit ids alone; the casts mark the handles as
    // used on purpose.
    static_cast<void>(stray);
    static_cast<void>(empty);
}

TEST_F(BulletAutoUnitTest, TheServersReportsReplayOnePerFrameWithoutIdsSoundOrReport)
{
    // Both units have a delay of 0.5 s, yet the replay below fires in the very first frame, so a
    // replayed report does not wait for it.
    const Entity owner = Owner({Unit(1, 0.5f, 1.0f), Unit(2, 0.5f, 1.0f)}, {{Vector3(0.0f), Quaternion()}},
                               std::nullopt, true);
    // Only 2 and 1 name units of this owner. The others stand for an id of zero, an unknown id and
    // a negative one.
    for (const std::int32_t unitID : {2, 0, 1, 99, -1})
        Entities().Append(owner, BulletSyncBufElement{{.influence = 6, .ownerID = 44, .unitID = unitID}});

    std::vector<std::vector<std::int32_t>> frames;
    for (int frame = 0; frame < 6; ++frame)
    {
        const Asked asked = Step();
        frames.push_back(asked.Units());
        EXPECT_THAT(asked.sounds, IsEmpty());
        EXPECT_THAT(asked.reports, IsEmpty());
        for (const BulletEffect& request : asked.requests)
        {
            EXPECT_FALSE(request.verify);
            // The influence and owner id come from the report, as this owner has no component that
            // could supply them.
            EXPECT_EQ(request.influence, 6);
            EXPECT_EQ(request.ownerID, 44u);
        }
    }
    using Units = std::vector<std::int32_t>;
    // One report is used up in each frame, even when its id matches no unit: 2 fires in the first
    // frame, 0 leaves the second empty, and 1 fires in the third. The sixth frame has no report
    // left.
    EXPECT_THAT(frames, ElementsAre(Units{2}, Units{}, Units{1}, Units{}, Units{}, Units{}));
    EXPECT_TRUE(Entities().Get<Buffer<BulletSyncBufElement>>(owner).empty());
}

} // namespace
} // namespace Orvane::Tests
