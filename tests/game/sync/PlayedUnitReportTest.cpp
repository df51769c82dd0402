/*
 * Runs a table of report kinds while the client's identity changes to another unit or to none, and
 * checks how many reports the loopback server gets and whose id they carry. For each row the unit
 * before is played and old frames are drained; then the row's first action runs, the identity
 * switches, the second action runs and the world steps. Reports bound to the old unit have to
 * vanish, and the others have to carry the id played at sending.
 */
#include "engine/scene/SceneObject.h"
#include "game/bullets/BulletIdentifyManager.h"
#include "game/core/elements/PlayerSelfDatabase.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/bullets/BulletComponents.h"
#include "game/ground/combat/HitComponents.h"
#include "game/ground/field/MineComponents.h"
#include "game/ground/sync/SendBufElement.h"
#include "game/sync/EntitySendSystem.h"
#include "game/weapons/WeaponBehaviour.h"
#include "tests/game/sync/SyncWorldTest.h"

#include <fmt/format.h>

#include <functional>
#include <optional>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

// The two units differ and neither is 0, because 0 stands for playing none.
constexpr std::uint32_t mc_Before = 3;
constexpr std::uint32_t mc_After = 5;
constexpr std::uint8_t mc_Team = 1;
constexpr std::uint32_t mc_Target = 77;

/// What the client reports in a user's name, through the senders of the field, when the unit that it plays
/// changes under a report: to another unit, as when a server that restarted gives it another, or to none, as
/// between a lost connection and the next server's word.
class PlayedUnitReportTest : public SyncWorldTest
{
protected:
    PlayedUnitReportTest()
    {
        Play(mc_Before);
        Connect();
        m_Target = Entities().Create(UniqueIDComponent{mc_Target});
        EntitySendManager::Born(Entities(), m_Target);
        Entities().Add<HitBufElement>(m_Target);
        m_Weapon = SceneObject::Create("Gun")->AddComponent<WeaponBehaviour>();
        // The weapon is signed once and keeps unit 3 through every row, so its reports belong to
        // the unit before even when they are asked for after the change.
        m_Weapon->Signature(mc_Before);
        StepFrames(1, 0.05);
    }

    ~PlayedUnitReportTest() override
    {
        BulletIdentifyManager::Exit();
        // Play also sets the team to mc_Team, so the influence has to be zeroed after it, not
        // before.
        Play(0);
        PlayerSelfDatabase::SyncInfluence(0);
    }

    // Gives the user id and the unique id the same value, so a report built from either names the
    // same unit.
    static void Play(std::uint32_t userID)
    {
        PlayerSelfDatabase::SyncUserID(userID);
        PlayerSelfDatabase::SyncUniqueID(userID);
        PlayerSelfDatabase::SyncInfluence(mc_Team);
    }

    template <class Message>
    static Message Parse(const Frame& frame)
    {
        Message message;
        EXPECT_TRUE(message.ParseFromArray(frame.body.data(), static_cast<int>(frame.body.size())));
        return message;
    }

    /// The users that the frames of one kind name.
    static std::vector<std::int64_t> Named(const std::vector<Frame>& frames, std::uint16_t id)
    {
        std::vector<std::int64_t> users;
        for (const Frame& frame : frames)
        {
            if (frame.id != id)
                continue;
            switch (id)
            {
            case msg::ID_SyncWeaponUnit_C2S:
                users.push_back(Parse<msg::SyncWeaponUnit_C2S>(frame).userid());
                break;
            case msg::ID_SyncChangeWeapon_C2S:
                users.push_back(Parse<msg::SyncChangeWeapon_C2S>(frame).userid());
                break;
            case msg::ID_SyncBulletHit_C2S:
                users.push_back(Parse<msg::SyncBulletHit_C2S>(frame).userid());
                break;
            case msg::ID_SyncBulletUnit_C2S:
                users.push_back(Parse<msg::SyncBulletUnit_C2S>(frame).unit().ownerid());
                break;
            case msg::ID_OreIncrease_C2S:
                users.push_back(Parse<msg::OreIncrease_C2S>(frame).userid());
                break;
            case msg::ID_GetBulletIDRange_C2S:
                users.push_back(Parse<msg::GetBulletIDRange_C2S>(frame).userid());
                break;
            // A new kind in the table needs a case above; without one its frames fail the test
            // here instead of passing as absent.
            default:
                ADD_FAILURE() << "no reader for " << id;
            }
        }
        return users;
    }

    // Queues a raw hit that a later step turns into a report if the owner is the local user. The
    // verify id has to be nonzero for that.
    void Hit(std::uint32_t ownerID) const
    {
        DamageResult hit;
        hit.ownerID = ownerID;
        hit.uniqueID = 9;
        Entities().Append(m_Target, HitBufElement{hit});
    }

    Entity m_Target;
    Ref<WeaponBehaviour> m_Weapon;
};

TEST_F(PlayedUnitReportTest, EveryReportNamesTheUnitPlayedWhenItIsSentAndNoneWhileNoneIsPlayed)
{
    // One row of the table. Either action may be null, and the loop then skips it.
    struct Kind
    {
        std::string_view name;
        std::uint16_t id;
        /// Done while the client plays the unit before, and sent after the change.
        std::function<void()> before;
        /// Done after the change.
        std::function<void()> after;
        /// How many reports the kind sends after the change: to another unit, and to none.
        int toAnother;
        int toNone;
    };
    // The weapon's shot and change, the stored hit and the bullet unit are bound to unit 3 and
    // expect 0 both ways. The fresh hit, the ore delivery and the id request follow the current
    // unit; of these only the id request still goes out, naming 0, when none is played.
    const std::vector<Kind> kinds = {
        {"a shot of the weapon of the unit before", msg::ID_SyncWeaponUnit_C2S, nullptr,
         [this] { m_Weapon->Send(11, mc_Target, Vector3(1.0f)); }, 0, 0},
        {"a change of that weapon", msg::ID_SyncChangeWeapon_C2S, nullptr,
         [this] { m_Weapon->SendChangeWeapon(4); }, 0, 0},
        {"a hit found before, sent after", msg::ID_SyncBulletHit_C2S,
         [this] {
             // The user is written into the element at this moment, so after the change it matches
             // neither 5 nor 0.
             Entities().Append(m_Target,
                               SendBufElement{.userID = mc_Before, .verifyID = 9, .hitUniqueID = mc_Target});
         },
         nullptr, 0, 0},
        {"a hit of what the played unit fired", msg::ID_SyncBulletHit_C2S, nullptr,
         [this] { Hit(PlayerSelfDatabase::UserID()); }, 1, 0},
        {"a bullet unit fired before", msg::ID_SyncBulletUnit_C2S,
         [] {
             Entities().Singleton<BulletUnitSendBufElement>()->push_back(
                 {{.influence = mc_Team, .ownerID = mc_Before, .uniqueID = mc_Before, .unitID = 11}});
         },
         nullptr, 0, 0},
        {"an ore delivery made before, sent after", msg::ID_OreIncrease_C2S,
         [] {
             // The element is given a team but no user; the name is filled in for sending, which
             // gives 5 after a change to another unit and no report when none is played.
             Entities().Singleton<MineAdjustBufElement>()->push_back({.influence = mc_Team, .oreNumber = 12});
         },
         nullptr, 1, 0},
        // One that names no user asks for the ids of whichever unit the server gives.
        {"a request for bullet ids", msg::ID_GetBulletIDRange_C2S, nullptr,
         [] {
             // Generating one id from this range is enough to cause a request for more.
             BulletIdentifyManager::SetIDRange(5000, 10);
             BulletIdentifyManager::GenerateBulletID();
         },
         1, 1},
    };
    for (const Kind& kind : kinds)
    {
        for (const std::uint32_t played : {mc_After, 0u})
        {
            const std::string row = fmt::format("{}, then {}", kind.name, played == 0 ? "none" : "another");
            // Going back to unit 3, stepping and draining the frames keeps what one row sent out
            // of the next row's count.
            Play(mc_Before);
            StepFrames(1, 0.05);
            ReceivedUpToMarker();
            if (kind.before)
                kind.before();
            // No step runs between the first action and this switch, so what that action queued is
            // still waiting when the identity changes.
            Play(played);
            if (kind.after)
                kind.after();
            StepFrames(2, 0.05);
            const std::vector<std::int64_t> named = Named(ReceivedUpToMarker(), kind.id);
            EXPECT_EQ(named.size(), static_cast<std::size_t>(played == 0 ? kind.toNone : kind.toAnother))
                << row;
            // For none, played is 0, so a request that does go out must carry 0 and not the former
            // 3.
            for (const std::int64_t user : named)
                EXPECT_EQ(user, played) << row;
        }
    }
}

} // namespace

} // namespace Orvane::Tests
