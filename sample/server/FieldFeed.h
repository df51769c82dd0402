#pragma once

#include "engine/base/OrderedMap.h"
#include "engine/math/Random.h"
#include "engine/math/Vector.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "sample/module/FieldContent.h"
#include "sample/module/FieldLayout.h"
#include "sample/server/BoundedLog.h"
#include "sample/server/MatchMap.h"
#include "sample/server/ReportBudget.h"
#include "sample/server/SocketService.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane::Sample
{

/// The play field's side of the sample server: the other side of the match.
///
/// Every client that joins (with its first field message, the time request that opening the field sends, so
/// that nothing arrives before it listens) gets a player of its own: the lowest unit id that no other client
/// holds, which is also its user id, told to it by an unsolicited bullet id grant, and the place where the
/// server holds that unit, where the client puts its player. A client that finds every unit held is told so
/// by a grant for user 0 of no ids, and joins as soon as a unit is free. The server walks every
/// other unit and its wandering monsters, by routes round the blocks of the match's map, and sends their
/// transforms, a slice in every send so that each client's connection stays under its budget. To a joining
/// client it sends both teams' turrets, the traps, the monsters, the current items and the minecarts, and the
/// last transforms that clients reported of what they move, so that it sees those where they are, and the
/// health of every unit and of what it owns, a slice with each send until it has heard it all; it grants
/// bullet id ranges on request, applies the hits, health and ore that clients report to what it owns, and
/// sends the health snapshots once a second. What one client reports of its own player and the minecart it
/// runs, its bullets, hits, traps and buildings reaches the others; weapon shots and changes likewise, and
/// flag takes it confirms to all. It upgrades no minecart and switches no factory: a request of either is
/// refused, an upgrade answered with an error to its sender. It keeps who holds each capture
/// flag and tells every joining client who holds each of them; a take that it refuses is answered with the
/// flag's holder. Each team's minecart runs on one client of that team, the first to
/// join, and goes on to another of the team when that one leaves; while the team has no client, the server
/// drives it between its start and the ore mine. Every client hears who runs it, in a minecart creation of
/// the same unique id, within a send of the change. A report is refused, and what it would have changed stays
/// as it was, when its frame is larger than its kind holds, it does not parse, a list of it holds more
/// entries than its kind, it names another user than the sender's player, it comes faster than its kind's
/// rate, it holds a number that is no number (where its entries stand on their own, only those entries are
/// refused), or it is out of range, about what the client does not own or more than its sender could have
/// done; the refusals are logged as `BoundedLog` bounds them, and the rest of the frame stream goes on.
class FieldFeed final : public SocketService
{
public:
    struct Settings
    {
        /// The unit ids run from 1 to this; those that clients hold are left to them.
        int units = 200;
        std::uint32_t seed = 1;
        /// What the clients reported, about once a second, and the reports it refused, as `BoundedLog` bounds
        /// them. Optional.
        std::function<void(std::string_view line)> log;
    };

    /// Sends go out every `mc_SendInterval` seconds, each within `mc_SendBudget` bytes for one client.
    static constexpr double mc_SendInterval = 0.1;
    static constexpr std::size_t mc_SendBudget = 3000;
    static constexpr double mc_HealthInterval = 1.0;
    static constexpr double mc_LogInterval = 1.0;
    /// The moves that a client reports of one unit reach the others at most this often, the latest of them
    /// each time: a little more often than the clients report them, for the reports' unsteady spacing.
    static constexpr double mc_RelayInterval = 0.09;
    /// A unit that falls stands up again this long after, whole, at its start; a monster, building or trap
    /// that falls is built anew after `mc_RespawnDelay`.
    static constexpr double mc_ReviveDelay = FieldLayout::mc_ReviveSeconds;
    static constexpr double mc_RespawnDelay = 15.0;
    /// The ids that clients get for their bullets start here, above every other unique id. The rest of the id
    /// space is shared out between the units: a client is granted ids from its player's share alone, round
    /// and round, and the next client to hold the unit goes on from there.
    static constexpr std::uint32_t mc_FirstBulletID = 1'000'000;
    static constexpr std::uint32_t mc_FirstGrant = 1000;
    static constexpr std::uint32_t mc_LargestGrant = 100'000;
    /// The ids of a player's last grants are its own to use, and those of older grants no longer: the client
    /// fires from its last grant alone, and the bullets of the one before may still fly.
    static constexpr std::size_t mc_KeptGrants = 64;
    /// How often a player may ask for more ids, with a burst. Its client asks as it opens the field and
    /// once its ids run low, a thousand shots on, and again with each shot until the grant arrives.
    static constexpr ReportBudget::Rate mc_GrantRequests{.perSecond = 0.1, .burst = 20.0};
    /// A bullet id deals once to each target that its bullet may strike, by a hit, a health report or both,
    /// and only while it is among the last ids of its player that dealt: an honest bullet deals within the
    /// second or so that it flies, long before that many others have.
    static constexpr std::size_t mc_KeptDealings = 256;
    /// How late a player's hits may come in one bunch, as the seconds of its weapon's fire that they hold
    /// beyond the flight of its bullets: a stall of the client's frames, of the network or of the server
    /// holds its reports up, and they come at once after it.
    static constexpr double mc_BunchedFire = 3.0;
    /// What the server owns, besides the units, takes unique ids from here.
    static constexpr std::uint32_t mc_FirstOwnedID = 20'001;
    /// The largest damage, heal or ore delivery that one report may carry.
    static constexpr float mc_LargestHit = 100'000.0f;
    static constexpr std::int32_t mc_LargestOre = 10'000;

    enum class Kind : std::uint8_t
    {
        Building,
        Trap,
        Gadabout,
        Minecart,
    };

private:
    struct Client;

public:
    /// One kind of message that the feed takes from its clients: one row of `Kinds()`.
    struct MessageKind
    {
        std::uint16_t id = 0;
        /// What a report of the kind is called in a refusal.
        std::string_view what;
        /// Whether its sender joins the field with it; the others count only from a client that has joined.
        bool joins = false;
        /// How many a player may send in a second, with a burst. Every kind that reaches the others or the
        /// log has one, which holds across the player's connections: it is the unit's, whoever plays it; the
        /// events of buildings count for each building apart, since a client reports for all of them. None
        /// only for a request answered to its sender alone, which the port's frame rate bounds (a bullet id
        /// request, which spends the player's share, is held to `mc_GrantRequests` as it is taken, once its
        /// sender has joined), and for the moves, which reach the others through their relay, the latest of a
        /// unit every `mc_RelayInterval`.
        std::optional<ReportBudget::Rate> rate;
        /// The entries that a client fills in each list of a report of the kind; a report with more in any of
        /// its lists is refused whole.
        int entries = 1;
        /// The longest text or bytes that a client puts in a field of the kind, where its message has such a
        /// field. A row whose message has one and that states none is refused when the table is made.
        std::optional<std::size_t> longestText;
        /// The largest body that a report of the kind holds, in bytes, with every field at its longest and
        /// each list at its entries; a larger frame is refused before it is read.
        std::size_t largest = 0;
        void (FieldFeed::*route)(const MessageKind& kind, int client, Client& sender,
                                 std::span<const std::uint8_t> frame) = nullptr;
    };
    /// Every kind of message that the feed takes, in the order of their ids. Throws `std::logic_error` when a
    /// row cannot be bounded: its message holds a text or bytes field and the row states no longest text.
    static std::span<const MessageKind> Kinds();
    /// How many transforms a client's frame may hold: those of its player and of the minecart it runs, with
    /// room for each twice.
    static constexpr int mc_MovesAFrame = 4;

    explicit FieldFeed(Settings settings);

    void Connected(int client, Send send, Close close) override;
    /// The feed never ends a client's connection itself: a client that finds no free unit is told so and
    /// waits, and what it costs the server is the port's to bound.
    void Connected(int client, Send send) { Connected(client, std::move(send), Close{}); }
    void Disconnected(int client) override;
    /// A client is taken in once it has joined the field.
    bool Admits(int client) const override;
    void Received(int client, std::span<const std::uint8_t> frame) override;
    void Tick(double seconds) override;

    /// Where the unit, monster or minecart is on the server, or where its client last reported it.
    std::optional<Engine::Vector3> PositionOf(std::uint32_t uniqueID) const;
    /// The health of a unit or of something the server owns.
    std::optional<std::int32_t> HealthOf(std::uint32_t uniqueID) const;
    /// The unique ids of what the server owns of one kind, in the order they were made.
    std::vector<std::uint32_t> OwnedOf(Kind kind) const;
    /// The player unit (and user id) of a joined client, 0 for none.
    std::uint32_t PlayerOf(int client) const;
    /// The ore that a team's minecarts delivered.
    std::int64_t OreOf(std::uint8_t influence) const;
    /// The user id of the player whose client runs a minecart, 0 while the server drives it or for an id
    /// that is no minecart.
    std::uint32_t RunnerOf(std::uint32_t minecartUniqueID) const;
    /// The team that holds a capture flag, by the flag's unique id; nothing for an id that is no flag.
    std::optional<std::uint8_t> FlagTeamOf(std::uint32_t flagUniqueID) const;
    /// How many transforms the clients have reported so far.
    std::size_t ReportedTransforms() const { return m_Reported; }
    /// How many bullet ids each unit's share holds.
    std::uint32_t BulletShare() const { return m_BulletShare; }
    /// The hits that clients reported and that were taken.
    std::size_t TakenHits() const { return m_TakenHits; }

private:
    struct Walker
    {
        std::uint32_t uniqueID = 0;
        float speed = 0.0f;
        std::int32_t health = 0;
        std::int32_t limit = 0;
        /// Held by a client, which moves it.
        bool reported = false;
        Engine::Vector3 position{0.0f};
        Engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
        /// Where it goes, and the points it walks through to get there, one after the other: round the map's
        /// blocks.
        Engine::Vector3 waypoint{0.0f};
        std::vector<Engine::Vector3> route;
        std::size_t next = 0;
        /// Where it roams around, and how far; the units roam their team's half instead.
        Engine::Vector3 home{0.0f};
        float reach = 0.0f;
        /// The far end of a drive that goes there from its home and back, facing where it goes.
        std::optional<Engine::Vector3> shuttle;
        double fellAt = -1.0;
    };

    /// Its fields stand widest first, which leaves the least room to padding.
    struct Owned
    {
        /// The index of its walker, for monsters, fish and minecarts.
        std::optional<std::size_t> walker;
        /// For a minecart, since when its runner has reported it at the mine, since it last unloaded or was
        /// handed the minecart, which its client then starts empty; nothing before it got there. A minecart
        /// that falls is built anew empty.
        std::optional<double> minedFrom;
        /// For a minecart, when the server last reckoned `stride` below.
        std::optional<double> strideAt;
        /// For a minecart, when the server last took a load of it; and when it takes `due`, a load that came
        /// sooner than the minecart could have mined and brought it.
        std::optional<double> unloadedAt;
        double dueAt = 0.0;
        /// For a minecart, when the clients were last told who runs it; `handOnWaiting` says whether a change
        /// waits to be told.
        double toldAt = -mc_SendInterval;
        Kind kind = Kind::Building;
        std::int32_t configID = 0;
        std::int32_t level = 1;
        std::uint8_t influence = 0;
        std::int32_t gridX = 0;
        std::int32_t gridY = 0;
        std::int32_t health = 0;
        std::int32_t limit = 0;
        /// For a minecart, the player whose client runs it; 0 while the server drives it.
        std::uint32_t runner = 0;
        /// For a minecart, how far its runner may still report it moved at once, which its level's speed
        /// fills up again as time goes by, up to what it drives in `MatchContent::mc_CartBunchSeconds` and
        /// `MatchContent::mc_CartSlack` besides.
        float stride = 0.0f;
        std::int32_t due = 0;
        bool handOnWaiting = false;
        /// For a minecart, whether its runner was handed it and has not yet reported it near where the server
        /// holds it, within a second's drive and `MatchContent::mc_CartSlack`: its reports from elsewhere,
        /// sent before it heard, are dropped without a refusal.
        bool placing = false;
    };

    /// A capture flag that a player took.
    struct TakenFlag
    {
        std::uint32_t userID = 0;
        std::uint8_t influence = 0;
    };

    /// The latest move that a client reported of something it moves, until it goes on to the others.
    struct Relay
    {
        int sender = 0;
        msg::NetTransform transform;
        bool waiting = false;
        double nextAt = 0.0;
    };

    /// A range of bullet ids granted to a player's share, and how many ids the share was granted before it,
    /// which orders the ids of all its grants however often the share went round.
    struct Grant
    {
        std::uint32_t start = 0;
        std::uint32_t count = 0;
        std::uint64_t ordinal = 0;
    };

    /// What one bullet id dealt: to which targets, each by a hit, a health report or both, and how much in
    /// all; a blast's id deals to several targets, within its strength.
    struct Dealing
    {
        enum Way : std::uint8_t
        {
            ByHit = 1,
            ByReport = 2,
        };
        bool blast = false;
        float total = 0.0f;
        std::vector<std::pair<std::uint32_t, std::uint8_t>> targets;
    };

    /// What a unit's player was granted and dealt lately, and what its weapon and charges may still deal: the
    /// unit's, whoever plays it, as its report budgets are.
    struct Arsenal
    {
        /// Its last grants, oldest first, at most `mc_KeptGrants` of them; and how many ids it was granted.
        std::vector<Grant> grants;
        std::uint64_t granted = 0;
        /// The ids that dealt, by their order in the grants, at most `mc_KeptDealings` of them; an id before
        /// `spentBefore` deals no more.
        std::map<std::uint64_t, Dealing> dealt;
        std::uint64_t spentBefore = 0;
        /// When its weapon's fire, and its charges, are whole again: each target struck moves it on by the
        /// seconds of fire that it costs, from now at the earliest, and nothing is struck that would move it
        /// further ahead of now than the budget holds.
        double fireWhole = 0.0;
        double chargesWhole = 0.0;
    };

    struct Respawn
    {
        double at = 0.0;
        Owned owned;
        Walker walker;
    };

    struct Client
    {
        Send send;
        bool joined = false;
        /// It found no free unit and was told so; it joins once one is free.
        bool waiting = false;
        /// It was told where the server holds its player, and its reports from elsewhere, sent before it
        /// heard, are dropped without a refusal until one comes from there.
        bool placing = false;
        std::uint32_t player = 0;
        /// The weapon that its player holds, as it last reported.
        std::int32_t weapon = FieldContent::mc_PlayerWeapon;
        /// Where its player was last believed to stand, and when; its first report after joining is taken as
        /// it stands.
        std::optional<Engine::Vector3> lastAt;
        double lastAtTime = 0.0;
        /// Since when its player has stood at each capture flag, by the flag's index.
        std::array<std::optional<double>, FieldLayout::mc_Flags.size()> atFlags;
        /// Some of its moves wait to be relayed.
        bool movesWaiting = false;
        /// The unique id from which the health snapshot of its join goes on, a slice with each send; nothing
        /// once it has heard the whole of it.
        std::optional<std::uint32_t> healthsFrom;
    };

    void Join(int client, Client& joined);
    /// Gives a free unit to the client that has waited longest for one.
    void JoinWaiting();
    /// Where the server holds the client's player, its health and that of everything else, and who holds
    /// each flag: what a joining client falls in with, whatever it kept from a match before.
    void SendPlaceTo(const Client& client) const;
    /// The next slice of a joining client's health snapshot, within the send budget: the health, as it is
    /// now, of every unit and of everything the server owns, by unique id, from where the slice before ended.
    void SendHealthSlice(Client& client) const;
    /// With each send: the next slice of each joining client's snapshot, and the hand-overs that wait.
    void SendJoinSlices();
    /// The last transforms of what the other clients move, to one that joins.
    void SendHeldTransforms(const Client& client) const;
    /// Gives each minecart whose runner is gone, or that has none, to a joined client of its team, or else
    /// back to the server's drive, and tells every client but `except` of each change: of a minecart that
    /// changed hands in the last `mc_SendInterval`, with the next send.
    void HandMinecarts(std::optional<int> except = std::nullopt);
    /// Tells every joined client of the minecarts whose change of hands waits, once it is due.
    void TellHandOns();
    /// The player of the first joined client of a team, 0 for none.
    std::uint32_t RunnerFor(std::uint8_t team) const;
    void SetRunner(Owned& minecart, std::uint32_t runner);
    msg::NetMsgMinecart MinecartEntry(std::uint32_t uniqueID, const Owned& minecart) const;
    /// What the server owns, or only the one thing, with the items of the current batch when it is all.
    void SendMatchTo(const Client& client, std::optional<std::uint32_t> only = std::nullopt) const;
    void Walk(Walker& walker, float deltaTime);
    /// Sends the walker somewhere new, by a route round the map's blocks.
    void PickWaypoint(Walker& walker);
    /// Routes the walker from where it stands to the destination, round the map's blocks.
    void RouteTo(Walker& walker, const Engine::Vector3& destination);
    void Wear();
    void SendTransforms();
    /// The moves that wait and are due, or all those of one sender, to every joined client but their senders,
    /// in one frame each.
    void RelayMoves(std::optional<int> of = std::nullopt);
    void SendHealths();
    /// To every joined client, or every one but `except`.
    void Broadcast(const Frame& frame, std::optional<int> except = std::nullopt);
    void AnswerTime(const Client& client);
    /// A new batch of items in place of the last, under new unique ids: a client takes what still lies of the
    /// last batch off the field when the next arrives, so that it holds the items that the server holds.
    void SpawnItems();
    void Revive();
    void Place(const Owned& owned, const Walker* walker);
    std::uint32_t Adopt(Owned owned, const Walker* walker);
    void Fall(std::uint32_t uniqueID);
    /// Lowers (or with a negative amount raises) the health of a unit or of what the server owns.
    void Hurt(std::uint32_t uniqueID, std::int32_t amount);
    Walker* UnitOf(std::uint32_t uniqueID);
    const Walker* UnitOf(std::uint32_t uniqueID) const;
    /// A unit, or the walker of what the server owns.
    Walker* WalkerOf(std::uint32_t uniqueID);
    const Walker* WalkerOf(std::uint32_t uniqueID) const;
    bool Exists(std::uint32_t uniqueID) const;
    /// Whether the client moves the unit: its player, and the minecart that it runs.
    bool HandedTo(const Client& client, std::uint32_t uniqueID) const;
    void Refuse(int client, std::string_view what, std::string_view why);
    /// A line that clients caused, of a kind that `kind` names, and the client that caused it where it names
    /// one: at most the kind's lines a second in all, which count the rest.
    void Note(PeerLine kind, std::string_view line, std::optional<int> client = std::nullopt);
    /// The next `count` bullet ids of a player's share, or nothing when the share holds fewer.
    std::optional<std::uint32_t> GrantBulletIDs(std::uint32_t player, std::uint32_t count);
    /// Why a player may not have hit a target from where it stands, with its weapon or from as far as
    /// `reach`, empty when it may.
    std::string WhyNotHit(const Client& hitter, std::uint32_t target,
                          std::optional<float> reach = std::nullopt) const;
    /// What a player reports that it dealt to something else than its own player: the bullet id of what
    /// dealt it, the source kind where the report names one (a step of its weapon, or its team for a blast),
    /// and how much it dealt at most.
    struct Dealt
    {
        std::uint32_t source = 0;
        std::optional<std::int32_t> classify;
        float amount = 0.0f;
        Dealing::Way way = Dealing::ByHit;
    };
    /// Why a player could not have dealt that to the target, empty when it could: its bullet id was granted
    /// to it, the target is of another team and within reach of its weapon, or of its blast, from where the
    /// server has it, and the amount is within what one bullet of its weapon, or one blast, deals. Over
    /// time besides: the id deals once to each target, to as many targets as its bullet pierces, or a blast
    /// strikes within its strength; the player's targets struck come no faster than its weapon fires, and
    /// its blasts no more often than its charges make them. What it could have dealt is counted; `counts`
    /// says whether it changes the target's health, which a hit and a health report of one bullet on one
    /// target change once.
    std::string Deal(const Client& dealer, std::uint32_t target, const Dealt& dealt, bool& counts);
    /// The order of a bullet id among all the ids granted to the player's share, when it is of one of the
    /// player's last grants.
    std::optional<std::uint64_t> GrantedOrdinal(std::uint32_t player, std::uint32_t bulletID) const;
    /// Why the player could not have delivered that ore, empty when it could; and the minecart that did, left
    /// null when none could.
    std::string WhyNotDelivered(const Client& sender, const msg::OreIncrease_C2S& report, Owned*& minecart);
    /// Takes the move of a minecart that its runner reports, when it drove no faster than its level's speed
    /// since it was last believed, and minds when it came to the mine; false, and refused, when it drove
    /// faster. Any other unit's move is taken.
    bool TakeCartStep(int client, std::uint32_t uniqueID, const Engine::Vector3& position);
    /// Why the sender's field could not have sprung the trap for the target that the report names, empty when
    /// it could.
    std::string WhyNotSprung(const Client& sender, const Owned& trap,
                             const msg::SyncTrapState_C2S& report) const;
    /// Adds a load of a minecart to its team's ore.
    void Unload(Owned& minecart, std::int32_t ore, double at);
    /// Takes the loads that came sooner than their minecarts could have brought them, once they could have.
    void UnloadDue();
    /// Whether a player's report of where it stands is believable, and takes it; also minds the flags at
    /// which it stands.
    bool TakePlayerStep(int client, Client& mover, const Engine::Vector3& position);

    /// Checks the report in a client's frame and hands it to `take`, unless it is refused: the frame is
    /// larger than its kind may be or does not parse, the user that `userOf` reads from it is not the
    /// sender's player, or it passes its kind's rate for the player, or for the thing that `subjectOf` reads
    /// from it.
    template <class Message, auto take, auto userOf, auto subjectOf>
    void Route(const MessageKind& kind, int client, Client& sender, std::span<const std::uint8_t> frame);
    /// The row of a kind in the table.
    template <class Message, auto take, auto userOf = nullptr, auto subjectOf = nullptr>
    static MessageKind Row(std::uint16_t id, std::string_view what, bool joins,
                           std::optional<ReportBudget::Rate> rate, int entries = 1,
                           std::optional<std::size_t> longestText = std::nullopt);
    /// The user that a bullet id request names; a client that has not taken its user id from the first grant
    /// yet asks as user 0.
    static std::int64_t RequestingUser(const msg::GetBulletIDRange_C2S& request, const Client& sender);
    static std::int64_t BulletOwner(const msg::SyncBulletUnit_C2S& report);
    /// The building that an event is about, or 0 for an id that is no building, whose event is refused
    /// anyway.
    std::uint32_t EventBuilding(const msg::SyncBuildingBehavior_C2S& report) const;
    void TakeTimeRequest(int client, const Client& sender, const msg::SyncServerTime_C2S& request);
    void TakeTransforms(int client, Client& sender, const msg::SyncTransforms_C2S& report);
    void TakeGrantRequest(int client, const Client& sender, const msg::GetBulletIDRange_C2S& report);
    void TakeBulletUnit(int client, const Client& sender, const msg::SyncBulletUnit_C2S& report);
    void TakeHit(int client, Client& sender, const msg::SyncBulletHit_C2S& report);
    void TakeHitHint(int client, const Client& sender, const msg::SyncHitHint_C2S& report);
    void TakeAdjustHealth(int client, const Client& sender, const msg::SyncAdjustHealth_C2S& report);
    void TakeOre(int client, const Client& sender, const msg::OreIncrease_C2S& report);
    void TakeTrapState(int client, const Client& sender, const msg::SyncTrapState_C2S& report);
    void TakeBuildingBehavior(int client, const Client& sender, const msg::SyncBuildingBehavior_C2S& report);
    void TakeWeaponUnit(int client, const Client& sender, const msg::SyncWeaponUnit_C2S& report);
    void TakeChangeWeapon(int client, Client& sender, const msg::SyncChangeWeapon_C2S& report);
    void TakeMinecartUpgrade(int client, const Client& sender, const msg::UpgradeMinecart_C2S& report);
    void TakeFactorySwitch(int client, const Client& sender, const msg::FactorySwitch_C2S& report);
    void TakeFlag(int client, Client& sender, const msg::OccupyFlag_C2S& report);
    /// Why the player may not take the flag of index `index` now, empty when it may.
    std::string WhyNotTaken(const Client& sender, const Walker& player, std::size_t index,
                            const msg::OccupyFlag_C2S& report) const;
    /// Who holds a flag, as the server tells it.
    msg::OccupyFlag_S2C HolderOf(std::uint32_t flagUniqueID) const;
    /// A standing player of `team` inside the ring of the flag of index `flag`, 0 for none.
    std::uint32_t PlayerAtFlag(std::size_t flag, std::uint8_t team) const;
    void LogReports();

    Settings m_Settings;
    BoundedLog m_Lines;
    const MatchMap& m_Map = MatchMap::Sample();
    Engine::Xorshift m_Random;
    std::vector<Walker> m_Units;
    std::vector<Walker> m_Roamers;
    std::map<std::uint32_t, Owned> m_Owned;
    /// The current batch of items, as it was sent; each batch replaces the one before.
    msg::CreateItems_S2C m_Items;
    std::vector<Respawn> m_Respawns;
    std::set<std::uint32_t> m_Changed;
    /// By unique id, in the order the units were first reported.
    Engine::OrderedMap<std::uint32_t, Relay> m_Relays;
    std::map<std::uint8_t, std::int64_t> m_Ore;
    /// The flags that were taken, by their unique ids; the others are held as the field lays them out.
    std::map<std::uint32_t, TakenFlag> m_TakenFlags;
    std::map<int, Client> m_Clients;
    /// What each player may still send, by its unit: a client that leaves and comes back, or one that takes
    /// the unit over, goes on with what was left when the last one left.
    std::map<std::uint32_t, ReportBudget> m_Budgets;
    std::uint32_t m_NextOwnedID = mc_FirstOwnedID;
    /// The next bullet id of each unit's share, by unit index, and how many ids a share holds.
    std::vector<std::uint32_t> m_NextBulletIDs;
    /// What each unit's share was granted lately and what its ids dealt, by unit index.
    std::vector<Arsenal> m_Arsenals;
    std::uint32_t m_BulletShare = 0;
    double m_Now = 0.0;
    double m_NextSend = 0.0;
    double m_NextHealth = mc_HealthInterval;
    double m_NextLog = mc_LogInterval;
    double m_NextItems = 0.0;
    std::size_t m_SendCursor = 0;
    std::size_t m_Reported = 0;
    std::size_t m_TakenHits = 0;
    std::size_t m_ReportedSinceLog = 0;
};

} // namespace Orvane::Sample
