/*
 * Drives GadaboutManager with hand-built network messages and checks which records it passes on,
 * what it logs and how it removes entities. The fixture puts its own creator in place of the
 * installed one, so accepted records land in m_Batches and no entities are made from them. The
 * last two tests build a world with CoreWorld and look at components, the removal queue and
 * RemoveTag directly. Log lines are counted through a ConsoleCapture, which has to exist before
 * the calls it observes.
 */
#include "engine/base/Clock.h"
#include "game/core/lifecycle/BaseManager.h"
#include "game/field/GadaboutManager.h"
#include "game/ground/field/GadaboutComponents.h"
#include "kernel/core/log/RepeatedError.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "tests/game/ecs/GameWorldTest.h"
#include "tests/support/ConsoleCapture.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using testing::ElementsAre;
using testing::IsEmpty;

// The defaults form a record that is accepted, so a test case names only the fields it makes
// different. The unique id has to differ between accepted records, as a repeated one is refused.
struct Record
{
    std::uint32_t influence = 1;
    std::uint32_t uniqueID = 1;
    std::int32_t configID = 1;
    std::int32_t level = 1;
    bool positioned = true;
};

msg::CreateGadabouts_S2C Message(std::initializer_list<Record> records)
{
    msg::CreateGadabouts_S2C message;
    for (const Record& record : records)
    {
        msg::NetMsgGadabout* const gadabout = message.add_gadabouts();
        gadabout->set_influence(record.influence);
        gadabout->set_ownerid(40);
        gadabout->set_uniqueid(record.uniqueID);
        gadabout->set_configid(record.configID);
        gadabout->set_level(record.level);
        // Without this branch the position submessage stays absent, which is not the same as a
        // position of zero. The z coordinate repeats the unique id, so id 3 is expected at (1, 0,
        // 3).
        if (record.positioned)
        {
            gadabout->mutable_position()->set_x(1.0f);
            gadabout->mutable_position()->set_z(static_cast<float>(record.uniqueID));
        }
    }
    return message;
}

class GadaboutTest : public GameWorldTest
{
protected:
    GadaboutTest()
    {
        // SetCreator hands back the creator it replaces. It is kept for the destructor, because
        // this lambda captures the fixture and must not stay installed after it.
        m_Installed =
            GadaboutManager::SetCreator([this](std::span<const GadaboutManager::Gadabout> gadabouts) {
                // The records are copied out of the span, so the test can read them after the call
                // has returned.
                m_Batches.emplace_back(gadabouts.begin(), gadabouts.end());
            });
    }

    ~GadaboutTest() override { GadaboutManager::SetCreator(std::move(m_Installed)); }

    std::vector<std::vector<GadaboutManager::Gadabout>> m_Batches;
    GadaboutManager::Creator m_Installed;
};

TEST_F(GadaboutTest, InvalidRecordsAreRefusedOneByOneAndTheOthersCreatedInOrder)
{
    // The log's runs go by the clock, which only the test moves.
    Clock::Freeze();
    const ConsoleCapture console;
    GadaboutManager::AddGadabouts(nullptr);
    // A server's bad messages are a run of lines: the next is written in full a second after the last.
    Clock::Advance(RepeatedError::mc_LineInterval + 0.01);
    const msg::CreateGadabouts_S2C empty;
    GadaboutManager::AddGadabouts(&empty);
    EXPECT_EQ(console.Count("Add gadabouts parameter is invalid!"), 2);

    // Only the first and the last record pass. The six between them have a level of 0, an id of 0,
    // a negative config id, no position, an id with the top bit set, and the id 3 a second time.
    const msg::CreateGadabouts_S2C message = Message({
        {.influence = 257, .uniqueID = 3},
        {.uniqueID = 4, .level = 0},
        {.uniqueID = 0},
        {.uniqueID = 5, .configID = -2},
        {.uniqueID = 6, .positioned = false},
        {.uniqueID = 0x80000000u},
        {.uniqueID = 3},
        {.influence = 2, .uniqueID = 9, .configID = 7, .level = 2},
    });
    GadaboutManager::AddGadabouts(&message);
    ASSERT_EQ(m_Batches.size(), 1u);
    const std::vector<GadaboutManager::Gadabout>& made = m_Batches[0];
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0].uniqueID, 3u);
    // 257 is 0x101, so keeping the low byte leaves 1.
    EXPECT_EQ(made[0].influence, 1) << "the low byte of the team";
    EXPECT_EQ(made[0].position, Vector3(1.0f, 0.0f, 3.0f));
    EXPECT_EQ(made[1].uniqueID, 9u);
    EXPECT_EQ(made[1].ownerID, 40u);
    EXPECT_EQ(made[1].configID, 7);
    EXPECT_EQ(made[1].level, 2);
    // The first refusal is written, and those after it in the same second are counted into the next line.
    EXPECT_EQ(console.Count("Add gadabouts parameter is invalid: 4"), 1);
    // The shorter text matches every refusal line whatever its id. A count of 1 shows that the
    // other five refusals wrote no line of their own.
    EXPECT_EQ(console.Count("Add gadabouts parameter is invalid: "), 1);

    const msg::CreateGadabouts_S2C allBad = Message({{.uniqueID = 0}});
    GadaboutManager::AddGadabouts(&allBad);
    EXPECT_EQ(m_Batches.size(), 1u) << "nothing valid: no creation";
}

TEST_F(GadaboutTest, BornSquaresTheDistances)
{
    CoreWorld();
    const Entity entity = Entities().Create();
    GadaboutManager::Born(Entities(), entity, {.ignoreDist = 2.0f, .chaseDist = 5.0f, .attackDist = 1.0f});
    const GadaboutStateComponent& state = Entities().Get<GadaboutStateComponent>(entity);
    // The squares of these small whole numbers are exact in a float, so plain equality is enough.
    EXPECT_EQ(state.ignoreDistSq, 4.0f);
    EXPECT_EQ(state.chaseDistSq, 25.0f);
    EXPECT_EQ(state.attackDistSq, 1.0f);
}

TEST_F(GadaboutTest, RemovalsAreQueuedByIdOrMarkedAtOnce)
{
    const ConsoleCapture console;
    msg::DestroyGadabouts_S2C destroy;
    destroy.add_gadabouts(0);
    destroy.add_gadabouts(7);
    GadaboutManager::RemoveGadabouts(&destroy);
    GadaboutManager::Clear();
    EXPECT_THAT(console.Errors(), IsEmpty()) << "without a world nothing happens";
    GadaboutManager::RemoveGadabouts(nullptr);
    // The null message is reported even though no world exists yet, unlike the valid one above,
    // which passes silently.
    EXPECT_EQ(console.Count("Remove gadabouts parameter is invalid!"), 1);

    CoreWorld();
    GadaboutManager::RemoveGadabouts(&destroy);
    const Buffer<GadaboutRemoveBufElement>& queued = *Entities().Singleton<GadaboutRemoveBufElement>();
    // The message held the ids 0 and 7; only 7 reaches the queue.
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].uniqueID, 7u);

    const auto gadabout = [] {
        const Entity entity = Entities().Create();
        BaseManager::Born(Entities(), entity);
        GadaboutManager::Born(Entities(), entity, {});
        return entity;
    };
    const Entity marked = gadabout();
    // This removal goes by the entity inside the Identify and not through the id queue. The empty
    // Identify after it has to be harmless.
    GadaboutManager::RemoveGadabout(IdentifyManager::Identify{7, 1, marked});
    GadaboutManager::RemoveGadabout(IdentifyManager::Identify{});
    Frame();
    // Either outcome counts as removed. The existence check comes first so that the tag is asked
    // only of an entity that still exists.
    EXPECT_TRUE(!Entities().Exists(marked) || Entities().IsEnabled<RemoveTag>(marked));

    const Entity removing = gadabout();
    Entities().SetEnabled<RemoveTag>(removing, true);
    const Entity live = gadabout();
    GadaboutManager::Clear();
    // No frame runs between Clear and this check, so live gadabouts are destroyed within the call
    // itself.
    EXPECT_FALSE(Entities().Exists(live));
    EXPECT_TRUE(Entities().Exists(removing)) << "one being removed is left to its chain";
}

} // namespace

} // namespace Orvane::Tests
