/*
 * Checks how bullet ids are drawn from a block, when a new block is requested from the server and
 * how a grant replaces the old one. Grant plays the server's answer into the receive queue, and
 * Requests reads what the manager sent. Requests uses up what it reads, so each call reports only
 * what came since the last one. The manager is static, so the fixture puts its state back after
 * each test.
 */
#include "game/bullets/BulletIdentifyManager.h"
#include "game/core/elements/PlayerSelfDatabase.h"
#include "kernel/net/NetDataWrapper.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "tests/game/sync/SyncWorldTest.h"

#include <limits>

namespace Orvane::Tests
{
namespace
{

using testing::ElementsAre;
using testing::IsEmpty;

class BulletIdentifyTest : public SyncWorldTest
{
protected:
    static constexpr std::uint32_t mc_User = 5;

    BulletIdentifyTest()
    {
        PlayerSelfDatabase::SyncUserID(mc_User);
        Connect();
    }

    ~BulletIdentifyTest() override
    {
        BulletIdentifyManager::Exit();
        // The numbers in the tests rest on a near count of 100, and one test sets it to 0, so it
        // is restored here.
        BulletIdentifyManager::SetNearCount(100);
        PlayerSelfDatabase::SyncUserID(0);
    }

    static void Grant(std::int64_t userID, std::uint32_t start, std::uint32_t count)
    {
        msg::GetBulletIDRange_S2C grant;
        grant.set_userid(userID);
        grant.set_idstart(start);
        grant.set_idcount(count);
        // Queues the encoded message as if the socket had delivered it. The frame stepped below
        // lets the manager receive it before Grant returns.
        NetBytesReceiveManager::AddNetBytes(NetworkConnectors::SOCKET_ID,
                                            NetDataWrapper::Encode(msg::ID_GetBulletIDRange_S2C, grant));
        StepFrames(1, 0.1);
    }

    /// The range requests the server received since the last look, as their `idMax`.
    std::vector<std::uint32_t> Requests()
    {
        std::vector<std::uint32_t> maxima;
        for (const Frame& frame : ReceivedUpToMarker())
        {
            if (frame.id != msg::ID_GetBulletIDRange_C2S)
                continue;
            msg::GetBulletIDRange_C2S request;
            EXPECT_TRUE(request.ParseFromArray(frame.body.data(), static_cast<int>(frame.body.size())));
            EXPECT_EQ(request.userid(), mc_User);
            EXPECT_EQ(request.idcount(), 1000u);
            maxima.push_back(request.idmax());
        }
        return maxima;
    }

    /// Draws ids up to and including `last`.
    static void DrawTo(std::uint32_t last)
    {
        // The current id is the last one drawn, so the loop stops right after drawing `last` and
        // draws nothing if that id is already reached.
        while (BulletIdentifyManager::GetCurrentID() < last)
            BulletIdentifyManager::GenerateBulletID();
    }
};

TEST_F(BulletIdentifyTest, AGrantForTheLocalUserReplacesTheBlockAndTheNextRequestComesNearItsEnd)
{
    BulletIdentifyManager::Initialize();
    EXPECT_THAT(Requests(), ElementsAre(1000u));

    // Id 900 leaves exactly the near count of 100 in a block that ends at 1000 and does not ask
    // yet. Ids 901 and 902 each do.
    DrawTo(900);
    EXPECT_THAT(Requests(), IsEmpty());
    DrawTo(902);
    // Every id drawn in the near zone asks again while no grant has come.
    EXPECT_THAT(Requests(), ElementsAre(1000u, 1000u));

    // This grant is for another user, so the old block goes on with 903.
    Grant(mc_User + 1, 9000, 1000);
    EXPECT_EQ(BulletIdentifyManager::GenerateBulletID(), 903u);
    Grant(mc_User, 5000, 1000);
    // The start of a grant becomes the current id, so the first id drawn is 5001 and the last of
    // the block is 5000 + 1000.
    EXPECT_EQ(BulletIdentifyManager::GetCurrentID(), 5000u);
    EXPECT_EQ(BulletIdentifyManager::GetMaxID(), 6000u);
    EXPECT_EQ(BulletIdentifyManager::GenerateBulletID(), 5001u);
    // Drops the request that drawing 903 sent, so the next checks see only those of the new block.
    Requests();
    DrawTo(5900);
    EXPECT_THAT(Requests(), IsEmpty());
    DrawTo(5901);
    EXPECT_THAT(Requests(), ElementsAre(6000u));
}

TEST_F(BulletIdentifyTest, ABodyThatDoesNotDecodeChangesNothing)
{
    BulletIdentifyManager::Initialize();
    BulletIdentifyManager::GenerateBulletID();
    // In protobuf a set top bit means that the number goes on, so the field tag that these bytes
    // begin never ends and parsing fails.
    const std::vector<std::uint8_t> garbage{0xff, 0xff, 0xff, 0xff, 0xff};
    NetBytes frame = NetDataWrapper::Encode(msg::ID_GetBulletIDRange_S2C, msg::GetBulletIDRange_S2C{});
    // Keeps the first six bytes of a real frame as the header, so that only the body is wrong.
    std::vector<std::uint8_t> bytes(frame->begin(), frame->begin() + 6);
    bytes.insert(bytes.end(), garbage.begin(), garbage.end());
    // The length leaves out the first four bytes: 6 + 5 = 11 in all, so 7 is written here.
    bytes[0] = static_cast<std::uint8_t>(bytes.size() - 4);
    EXPECT_TRUE(BulletIdentifyManager::BulletReceiver::HandleBulletID(MakeNetBytes(bytes)));
    EXPECT_EQ(BulletIdentifyManager::GetMaxID(), 1000u);
    EXPECT_EQ(BulletIdentifyManager::GenerateBulletID(), 2u);
}

TEST_F(BulletIdentifyTest, DrawingPastTheEndOfTheBlockGoesOnAndKeepsAsking)
{
    // The block starts after 100 and ends at 103, so the five ids below run two past it.
    BulletIdentifyManager::SetIDRange(100, 3);
    Requests();
    const std::vector<std::uint32_t> ids = BulletIdentifyManager::GenerateBulletID(5);
    EXPECT_THAT(ids, ElementsAre(101u, 102u, 103u, 104u, 105u));
    EXPECT_EQ(BulletIdentifyManager::GenerateBulletID(), 106u);
    // Six ids but two requests: a call for several ids asks once, not once for each id.
    EXPECT_THAT(Requests(), ElementsAre(103u, 103u));

    // With a near count of 0 nothing is asked for, even beyond the end of the block.
    BulletIdentifyManager::SetNearCount(0);
    BulletIdentifyManager::GenerateBulletID();
    EXPECT_THAT(Requests(), IsEmpty());
}

TEST_F(BulletIdentifyTest, PeekingDrawsNothingAndSeveralIdsAreConsecutive)
{
    constexpr std::uint32_t top = std::numeric_limits<std::uint32_t>::max();
    // The last case would reach the greatest value of the type, and then every peeked id is 0. One
    // id fewer still gives real ids.
    const struct
    {
        std::uint32_t current;
        std::uint32_t count;
        std::vector<std::uint32_t> peeked;
    } cases[] = {
        {10, 3, {11, 12, 13}},
        {10, 0, {}},
        {top - 3, 2, {top - 2, top - 1}},
        {top - 3, 3, {0, 0, 0}},
    };
    for (const auto& [current, count, peeked] : cases)
    {
        BulletIdentifyManager::SetIDRange(current, 1000);
        EXPECT_EQ(BulletIdentifyManager::PeekIDs(count), peeked) << current << " " << count;
        EXPECT_EQ(BulletIdentifyManager::GetCurrentID(), current);
        EXPECT_EQ(BulletIdentifyManager::GenerateBulletID(), current + 1) << current;
    }

    BulletIdentifyManager::SetIDRange(10, 1000);
    // A count of zero or less draws nothing, so the three ids drawn next still start at 11.
    EXPECT_THAT(BulletIdentifyManager::GenerateBulletID(0), IsEmpty());
    EXPECT_THAT(BulletIdentifyManager::GenerateBulletID(-2), IsEmpty());
    EXPECT_THAT(BulletIdentifyManager::GenerateBulletID(3), ElementsAre(11u, 12u, 13u));
    EXPECT_EQ(BulletIdentifyManager::GetCurrentID(), 13u);
}

} // namespace
} // namespace Orvane::Tests
