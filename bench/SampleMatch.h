#pragma once

#include "bench/BenchWorlds.h"
#include "bench/MatchCamera.h"
#include "engine/ecs/ComponentType.h"
#include "engine/math/Vector.h"
#include "engine/scene/SceneObject.h"
#include "kernel/net/NetBytesReceiveManager.h"
#include "sample/server/FieldFeed.h"
#include "sample/server/LoopbackTcpServer.h"

#include <cstddef>
#include <memory>
#include <vector>

// The sample module's match played in this process, as the benchmarks time it and the tests replay it.

namespace Orvane::Bench
{

/// The frame step of the match.
constexpr float mc_MatchStep = 1.0f / 60.0f;
/// Frames after which the server's frames come round again: its unit syncs toward both ends of the walks, and
/// its health snapshots in both values.
constexpr int mc_MatchRound = 20;
/// Frames played before the timing starts. The first frames make what the field has not had yet (the turrets'
/// first views, the bodies of the first bullets, the pools' growth); after six rounds the match changes by a
/// few per cent over hundreds of frames.
constexpr int mc_MatchSettleFrames = 6 * mc_MatchRound;

/// What stands on the field of a match. The area of the field grows with the count of units, so that a match
/// of any size is as crowded as the sample's.
struct MatchSize
{
    int units = 0;
    int turrets = 0;
    int traps = 0;
    int flags = 0;
    int monsters = 0;
    int minecarts = 0;
    int bullets = 0;
    int fish = 0;

    static constexpr MatchSize Full()
    {
        return {.units = 10'000,
                .turrets = 200,
                .traps = 50,
                .flags = 20,
                .monsters = 200,
                .minecarts = 50,
                .bullets = 2'000,
                .fish = 2'000};
    }

    /// The full match divided by `part`.
    static constexpr MatchSize Part(int part)
    {
        const MatchSize full = Full();
        return {full.units / part,    full.turrets / part,   full.traps / part,   full.flags / part,
                full.monsters / part, full.minecarts / part, full.bullets / part, full.fish / part};
    }

    static constexpr MatchSize Tenth() { return Part(10); }

    /// Half the side of the square field.
    float HalfSide() const;

    /// Whether a match of this size on `fields` fields can be made: a player on each field at least, no
    /// count below 0, and over all the fields no more of anything than the full match holds.
    bool Fits(int fields) const;
};

/// How the fields of a match lie on the ground. Each field holds a match of the match's size, laid out as
/// every other field and as a match of that size alone.
struct MatchFields
{
    int count = 1;
    /// Apart, each field has a square of the grid to itself, wide enough that nothing of one field reaches
    /// another; otherwise the one field lies on the sample's grid, as the sample plays it.
    bool apart = false;

    /// One field on the sample's grid.
    static constexpr MatchFields Sample() { return {}; }

    /// `count` fields apart.
    static constexpr MatchFields Apart(int count) { return {.count = count, .apart = true}; }
};

/// Where the fields of a match stand, in whole cells of the grid, and the grid that holds them: the fields
/// in rows along x, the first with its middle at the origin, where a match of one field has it.
struct MatchGround
{
    /// Apart, the grid's size comes from the tables, read from the sample's content here; the pitch is 0 when
    /// they cannot be read or the fields cannot be laid out alike.
    MatchGround(const MatchSize& size, const MatchFields& asked);

    int fields = 1;
    int columns = 1;
    int rows = 1;
    /// From the middle of one field to the next, along x and along z; each field's square of the grid is
    /// as wide.
    int pitch = 0;
    /// The grid's corner, on x and on z.
    int corner = 0;
    /// How far anything of a field acts beyond where it stands, by the tables; 0 on the sample's grid.
    float reach = 0.0f;
    /// Whether the grid is the sample's own, as its table has it.
    bool sample = true;

    /// `point` of a field laid out alone, where it stands in field `field`.
    Engine::Vector3 Place(const Engine::Vector3& point, int field) const;

    /// The cell of this grid in field `field` that stands where `cell` of the sample's grid stands in a field
    /// laid out alone.
    Engine::Vector2Int Cell(const Engine::Vector2Int& cell, int field) const;

    /// The field whose square of half side `half` holds `position` on the ground; -1 for none.
    int FieldAt(const Engine::Vector3& position, float half) const;

    /// Where the main camera looks, and how much it shows above and below that: on one field the sample's
    /// view over its player; on several, the same view over their middle, widened until it shows about every
    /// field what it shows about one, so that every field is drawn as one field alone is.
    Engine::Vector3 ViewMiddle() const;
    float ViewHalfHeight() const;
};

/// Where everything starts on the ground (x and z, y up) within the field's square, the other ends of the
/// units' walks within their team's half, and the cells of the turrets and traps on the sample's grid, spread
/// over the square as thickly at every size: the same on every run.
struct MatchLayout
{
    explicit MatchLayout(const MatchSize& size);

    float half = 0.0f;
    std::vector<Engine::Vector3> starts;
    std::vector<Engine::Vector3> ends;
    std::vector<Engine::Vector3> monsters;
    std::vector<Engine::Vector3> flags;
    std::vector<Engine::Vector3> fish;
    std::vector<Engine::Vector3> minecarts;
    std::vector<Engine::Vector3> muzzles;
    std::vector<Engine::Quaternion> headings;
    std::vector<Engine::Vector2Int> turrets;
    std::vector<Engine::Vector2Int> traps;
};

/// Where the server's frames come from.
enum class MatchServer
{
    /// The benchmark's own, which come round every `mc_MatchRound` frames: the same match at any age.
    Scripted,
    /// The sample server's side of the field in this process, which walks and wears the units, fells and
    /// revives them, respawns what falls and takes what the client reports.
    Sample,
};

/// Where the benchmark's own server sends the units.
enum class MatchWalks
{
    /// Each to and fro between its start and the other end of its walk.
    Spread,
    /// Every unit but the player to one point near the middle of each field, where they stay.
    Stacked,
};

/// The entities of the field's world that have a component of `type`.
std::size_t CountOf(Engine::ComponentType type);

/// The sample's match in this process, at the given size on each of its fields: the sample's tables and art,
/// the field's world with every group, the module's match (its systems, behaviours, frame service, flags and
/// fish), its receiver behind the receive manager, the units as the module makes them, and what the server
/// sends on joining. The fields share the world, the grid, the client, its connection and the server's
/// frames; the sample server serves one field only. A size that does not fit is refused at once: the match
/// makes nothing of it and is never ready.
class Match
{
public:
    explicit Match(const MatchSize& size, MatchServer server = MatchServer::Scripted,
                   const MatchFields& fields = MatchFields::Sample(), MatchWalks walks = MatchWalks::Spread);
    ~Match();

    Match(const Match&) = delete;
    Match& operator=(const Match&) = delete;

    /// False when the set-up frames ran out before the match came together.
    bool Ready() const { return m_Ready; }

    /// One frame of the match: the camera's follow, what the server sent since the last (of a scripted
    /// server, a health snapshot and a sync of a slice of the units), a volley that keeps the bullets in
    /// flight, and the main loop's step.
    void Frame();

    /// The bullets sent on their way in the last frame to make up for those that struck something or ran
    /// out of time.
    std::size_t Fired() const { return m_Fired; }

    /// The bullets kept in flight.
    std::size_t Bullets() const { return m_Bullets; }

    const MatchGround& Ground() const { return m_Ground; }

    /// What the client reported to the loopback server, for the sample server in this process.
    struct Reports;

private:
    void Fire(std::size_t count, float life);
    void Borrow(float life);
    void Serve();

    /// The size asked for, or an empty one in place of a size that does not fit.
    MatchSize m_Size;
    MatchGround m_Ground;
    GridWorld m_World;
    MatchCamera m_Camera{m_Ground.ViewMiddle(), m_Ground.ViewHalfHeight()};
    /// Of one field; every field is laid out so.
    MatchLayout m_Layout;
    std::shared_ptr<Reports> m_Reports;
    Sample::LoopbackTcpServer m_Server;
    /// What the sample server sent, until the next frame hands it to the receive manager.
    std::vector<NetBytes> m_Served;
    std::unique_ptr<Sample::FieldFeed> m_Feed;
    std::size_t m_Bullets;
    std::size_t m_NextMuzzle = 0;
    std::size_t m_Fired = 0;
    int m_Frame = 0;
    bool m_Ready = false;
    std::vector<NetBytes> m_Snapshots;
    std::vector<NetBytes> m_Syncs;
    Engine::Ref<Engine::SceneObject> m_Driver = Engine::SceneObject::Create("~Driver");
    Engine::Ref<NetBytesReceiveManager> m_Receiver;
};

} // namespace Orvane::Bench
