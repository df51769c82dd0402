// Floods the sample server with clients that send far faster than a match needs, on 127.0.0.1 only, and
// samples what that does to the server: its resident memory, how long it takes to answer a client that keeps
// the match's pace, how many of the field's transforms still reach that client, and how much it logs.
//
//   orvane-server-flood SERVER [--clients 50] [--seconds 60] [--rate 1000] [--units 200]
//                              [--kind
//                              transforms|hits|shots|bullets|connections|join-leave|honest|reconnects|big|
//                              hostile|idle|paced-shots|spent|fire|blasts|cart-stride|early-ore|upgrade|
//                              switch|trap-other|trap-afar|grants|events]
//
// SERVER is the sample server program; the flood starts it on free ports with its log in a file and ends it.
// Each flooding player stands at its start, and its hits strike the nearest player of the other team, so that
// the server takes those within its weapon's reach and passes them on. With `connections`, each flooder
// instead opens RATE connections a second that never join, and holds the last two open. With `join-leave`,
// each flooder connects, asks the time, which joins the field, and closes with a reset at once, up to RATE
// times a second. With `honest`, each stays within every limit of the server, whatever RATE says: each second
// its player's move ten times and 20 each of hits, shots, bullets and hit hints. With `reconnects`, each
// flooder instead joins, sends a burst of 40 each of shots, bullets, hit hints and events of a turret, leaves
// and comes again, as fast as it can. With `big`, each sends by turns its player's move 1500 times in one
// frame and a bullet id request padded to 60 KiB with a field that the server does not know, RATE frames a
// second (the port reads 100). With `hostile`, each sends, within the server's rates, 20 health reports a
// second of 100,000 damage by turns on each turret of either team and on a unit that no client holds, 20 hits
// of 100,000 on the other team's turrets and 5 deliveries of 10,000 ore, all from its start and of bullet ids
// that it was granted; the steady client counts the turrets that it hears fall, and the server's log what it
// took and refused.
//
// The kinds after `hostile` each send one report RATE times a second from each flooder, paced evenly, once it
// stands where it floods from: what the server refuses over a sequence of reports, and what to weigh that
// against. `idle` sends the player's move, where it stands. `paced-shots` sends weapon shots, each a step of
// its weapon, which the server takes and passes on, as it does a building event. `spent` sends hits and
// health reports by turns of its first bullet id on the nearest turret of the other team, from the middle of
// the field, which every turret is within the blaster's reach of; `fire` the same of a new id each time,
// faster than its weapon fires; both deal nothing, so that the turrets stand. `blasts` sends health reports
// of a blast by a new id each time, from two away from the nearest turret of the other team, more than its
// charges make. `cart-stride` is sent only by a client that runs a minecart: after a frame that puts it where
// the server holds it, frames of four moves of it twelve to either side of there, further than it drives at
// once; `early-ore` its deliveries of a load, of a minecart that has not been at the mine. `upgrade` asks to
// upgrade the team's minecart to level 5, `switch` stops and starts the factory by turns, `trap-other` sends
// the state of each trap by turns for another client's player, `trap-afar` that of the other team's traps for
// its own player, from the far corner of its half, `grants` asks for 100,000 bullet ids, and `events` sends
// an enter or an exit of each building by turns. Each of these ends with one row: the server's processor time
// over the flood as a share of one core, its resident memory as the flood began and as it ended, the bytes by
// which its log grew, and each reason of a refusal in its log, with the count of its lines.
//
// After the flood the steady client asks the time once more and a new client joins, each timed, and the
// server is stopped with SIGTERM, which is timed too.

#include "engine/net/Tcp.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "sample/module/FieldContent.h"
#include "sample/module/FieldLayout.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <optional>
#include <set>
#include <spawn.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

using namespace Orvane;
using namespace std::chrono_literals;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Bytes = std::vector<std::uint8_t>;

template <class Message>
Bytes FrameOf(msg::MsgKernelID id, const Message& message)
{
    const std::string body = message.SerializeAsString();
    const auto length = static_cast<std::uint32_t>(body.size() + 2);
    Bytes frame{static_cast<std::uint8_t>(length),       static_cast<std::uint8_t>(length >> 8),
                static_cast<std::uint8_t>(length >> 16), static_cast<std::uint8_t>(length >> 24),
                static_cast<std::uint8_t>(id),           static_cast<std::uint8_t>(id >> 8)};
    frame.insert(frame.end(), body.begin(), body.end());
    return frame;
}

/// Reads whole frames from a stream and hands each to `take` with its id and body, until the stream ends or
/// `take` gives false; what follows that frame stays in `pending` for the next call.
template <class Take>
void ReadFrames(Engine::TcpStream& stream, Bytes& pending, Take take)
{
    std::array<std::uint8_t, 65536> buffer{};
    try
    {
        while (true)
        {
            std::size_t start = 0;
            bool more = true;
            while (more && pending.size() - start >= 6)
            {
                const std::uint32_t length = pending[start] | pending[start + 1] << 8 |
                                             pending[start + 2] << 16 |
                                             std::uint32_t{pending[start + 3]} << 24;
                if (pending.size() - start < 4 + length)
                    break;
                const auto id = static_cast<std::uint16_t>(pending[start + 4] | pending[start + 5] << 8);
                more = take(id, std::string_view(reinterpret_cast<const char*>(pending.data() + start + 6),
                                                 length - 2));
                start += 4 + length;
            }
            pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(start));
            if (!more)
                return;
            const std::size_t count = stream.Read(buffer);
            if (count == 0)
                return;
            pending.insert(pending.end(), buffer.begin(),
                           buffer.begin() + static_cast<std::ptrdiff_t>(count));
        }
    }
    catch (const Engine::TcpError&)
    {
        // The server closed the connection, or the flood is over.
    }
}

/// The server program, started on free ports with its output in a file.
class Server
{
public:
    Server(const fs::path& program, const fs::path& folder, int units) : m_Folder(folder)
    {
        fs::create_directories(folder / "served");
        const fs::path ports = folder / "ports";
        const std::string log = (folder / "server.log").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_APPEND, 0644);
        std::vector<std::string> arguments{program.string(), (folder / "served").string(),
                                           "--ports-file",   ports.string(),
                                           "--units",        std::to_string(units)};
        std::vector<char*> argv;
        argv.reserve(arguments.size() + 1);
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        const int spawned = posix_spawn(&m_Pid, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0)
            throw std::runtime_error("cannot start " + program.string());
        for (int wait = 0; wait < 500 && !fs::exists(ports); ++wait)
            std::this_thread::sleep_for(20ms);
        std::ifstream in(ports);
        std::string word;
        int http = 0;
        in >> word >> http >> word >> m_Port;
        if (m_Port == 0)
            throw std::runtime_error("the server did not say its ports");
    }

    ~Server() { Stop(); }

    /// Sends SIGTERM and gives the seconds until the server ended; one that has not ended after `patience`
    /// is killed, and the time is nothing.
    std::optional<double> Stop(std::chrono::seconds patience = 30s)
    {
        if (m_Pid == 0)
            return 0.0;
        const Clock::time_point start = Clock::now();
        kill(m_Pid, SIGTERM);
        std::optional<double> seconds;
        while (Clock::now() < start + patience)
        {
            if (waitpid(m_Pid, nullptr, WNOHANG) == m_Pid)
            {
                seconds = std::chrono::duration<double>(Clock::now() - start).count();
                break;
            }
            std::this_thread::sleep_for(5ms);
        }
        if (!seconds)
        {
            kill(m_Pid, SIGKILL);
            waitpid(m_Pid, nullptr, 0);
        }
        m_Pid = 0;
        return seconds;
    }

    int Port() const { return m_Port; }

    double ResidentMiB() const
    {
        std::ifstream status(fmt::format("/proc/{}/status", m_Pid));
        std::string line;
        while (std::getline(status, line))
        {
            if (line.starts_with("VmRSS:"))
                return std::stod(line.substr(6)) / 1024.0;
        }
        return 0.0;
    }

    /// The descriptors that the server holds open.
    std::size_t Descriptors() const
    {
        std::error_code error;
        const fs::directory_iterator descriptors(fmt::format("/proc/{}/fd", m_Pid), error);
        return error ? 0 : static_cast<std::size_t>(std::distance(descriptors, fs::directory_iterator()));
    }

    /// The processor time that the server has taken so far, its own and the system's for it, in seconds.
    double ProcessorSeconds() const
    {
        std::ifstream stat(fmt::format("/proc/{}/stat", m_Pid));
        std::string line;
        std::getline(stat, line);
        // The fields after the program's name, which may hold spaces, from the state on: user time is the
        // 12th of them and system time the 13th, in clock ticks.
        std::istringstream fields(line.substr(line.rfind(')') + 2));
        std::string field;
        double ticks = 0.0;
        for (int index = 1; index <= 13 && fields >> field; ++index)
            if (index >= 12)
                ticks += std::stod(field);
        return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
    }

    std::uintmax_t LogBytes() const
    {
        std::error_code error;
        return fs::file_size(m_Folder / "server.log", error);
    }

private:
    fs::path m_Folder;
    pid_t m_Pid = 0;
    int m_Port = 0;
};

struct Joined
{
    std::shared_ptr<Engine::TcpStream> stream;
    /// What was read of the stream past the last whole frame.
    std::shared_ptr<Bytes> pending = std::make_shared<Bytes>();
    std::uint32_t player = 0;
    /// The first of the bullet ids that it was granted on joining, and how many.
    std::uint32_t bullets = 0;
    std::uint32_t bulletCount = 0;
    std::uint32_t turret = 0;
    /// Every building of the match that stands, by its unique id, with its team: those that it heard of on
    /// joining, and after that as its reader hears them fall and built anew.
    struct Buildings
    {
        std::mutex lock;
        std::map<std::uint32_t, std::int32_t> teams;
        /// Where each of them stands, by the same ids.
        std::map<std::uint32_t, Engine::Vector3> places;
        /// The traps of the match, by their unique ids: their team and where they lie.
        std::map<std::uint32_t, std::pair<std::int32_t, Engine::Vector3>> traps;
        /// The minecart that its client runs, and where the server held it when it was handed over; 0 for
        /// none.
        std::uint32_t minecart = 0;
        Engine::Vector3 minecartAt{0.0f};
    };
    std::shared_ptr<Buildings> buildings = std::make_shared<Buildings>();
    /// What its hits strike.
    std::uint32_t target = 0;
};

/// Minds the buildings and traps that fall and are built anew, and the minecart that `player`'s client runs,
/// from a frame that the client heard.
void FollowBuildings(Joined::Buildings& buildings, std::uint32_t player, std::uint16_t id,
                     std::string_view body)
{
    const auto placeOf = [](const msg::NetMsgGridPos& cell) {
        return Sample::FieldLayout::CellCentre(cell.x(), cell.y());
    };
    if (id == msg::ID_CreateBuildings_S2C)
    {
        msg::CreateBuildings_S2C built;
        built.ParseFromArray(body.data(), static_cast<int>(body.size()));
        const std::scoped_lock hold(buildings.lock);
        for (const msg::NetMsgBuilding& building : built.buildings())
        {
            buildings.teams[building.uniqueid()] = building.influence();
            buildings.places[building.uniqueid()] = placeOf(building.gridpos());
        }
    }
    else if (id == msg::ID_DestroyBuildings_S2C)
    {
        msg::DestroyBuildings_S2C gone;
        gone.ParseFromArray(body.data(), static_cast<int>(body.size()));
        const std::scoped_lock hold(buildings.lock);
        for (const std::uint32_t uniqueID : gone.buildings())
        {
            buildings.teams.erase(uniqueID);
            buildings.places.erase(uniqueID);
        }
    }
    else if (id == msg::ID_CreateTraps_S2C)
    {
        msg::CreateTraps_S2C built;
        built.ParseFromArray(body.data(), static_cast<int>(body.size()));
        const std::scoped_lock hold(buildings.lock);
        for (const msg::NetMsgTrap& trap : built.traps())
            buildings.traps[trap.uniqueid()] = {trap.influence(), placeOf(trap.gridpos())};
    }
    else if (id == msg::ID_DestroyTraps_S2C)
    {
        msg::DestroyTraps_S2C gone;
        gone.ParseFromArray(body.data(), static_cast<int>(body.size()));
        const std::scoped_lock hold(buildings.lock);
        for (const std::uint32_t uniqueID : gone.traps())
            buildings.traps.erase(uniqueID);
    }
    else if (id == msg::ID_CreateMinecarts_S2C)
    {
        msg::CreateMinecarts_S2C carts;
        carts.ParseFromArray(body.data(), static_cast<int>(body.size()));
        const std::scoped_lock hold(buildings.lock);
        for (const msg::NetMsgMinecart& cart : carts.minecarts())
        {
            if (cart.ownerid() == player)
            {
                buildings.minecart = cart.uniqueid();
                buildings.minecartAt =
                    Engine::Vector3(cart.position().x(), cart.position().y(), cart.position().z());
            }
            else if (cart.uniqueid() == buildings.minecart)
                buildings.minecart = 0;
        }
    }
}

/// Connects and joins the field; the player and a turret of the other team come with the match.
Joined Join(int port, std::chrono::milliseconds patience = 10s)
{
    Joined joined{std::make_shared<Engine::TcpStream>(Engine::TcpOptions{.receiveTimeout = patience})};
    joined.stream->Connect("127.0.0.1", port);
    joined.stream->Write(FrameOf(msg::ID_SyncServerTime_C2S, msg::SyncServerTime_C2S{}));
    bool timed = false;
    ReadFrames(*joined.stream, *joined.pending, [&](std::uint16_t id, std::string_view body) {
        if (id == msg::ID_GetBulletIDRange_S2C && joined.player == 0)
        {
            msg::GetBulletIDRange_S2C grant;
            grant.ParseFromArray(body.data(), static_cast<int>(body.size()));
            joined.player = static_cast<std::uint32_t>(grant.userid());
            joined.bullets = grant.idstart();
            joined.bulletCount = grant.idcount();
        }
        else if (id == msg::ID_CreateBuildings_S2C)
        {
            FollowBuildings(*joined.buildings, joined.player, id, body);
            msg::CreateBuildings_S2C buildings;
            buildings.ParseFromArray(body.data(), static_cast<int>(body.size()));
            for (const msg::NetMsgBuilding& building : buildings.buildings())
                joined.turret = building.uniqueid();
        }
        else if (id == msg::ID_SyncServerTime_S2C)
            timed = true;
        else
            FollowBuildings(*joined.buildings, joined.player, id, body);
        return !timed || joined.player == 0 || joined.turret == 0;
    });
    if (!timed || joined.player == 0 || joined.turret == 0)
        throw std::runtime_error("the server closed a joining client");
    return joined;
}

Bytes TransformAt(std::uint32_t player, const Engine::Vector3& position)
{
    msg::SyncTransforms_C2S move;
    msg::NetTransform* transform = move.add_transforms();
    transform->set_uniqueid(player);
    transform->mutable_position()->set_x(position.x);
    transform->mutable_position()->set_y(position.y);
    transform->mutable_position()->set_z(position.z);
    transform->mutable_rotation()->set_w(1.0f);
    transform->set_scale(1.0f);
    return FrameOf(msg::ID_SyncTransforms_C2S, move);
}

Bytes TransformOf(std::uint32_t player, float x)
{
    return TransformAt(player, Engine::Vector3(x, 0.0f, 0.0f));
}

/// The player of the other team whose start lies nearest to this one's.
std::uint32_t NearestOpponent(std::uint32_t player, const std::set<std::uint32_t>& players)
{
    using Sample::FieldLayout;
    std::uint32_t nearest = 0;
    float distance = std::numeric_limits<float>::infinity();
    for (const std::uint32_t other : players)
    {
        const float apart = glm::length(FieldLayout::StartOf(other) - FieldLayout::StartOf(player));
        if (FieldLayout::TeamOf(other) != FieldLayout::TeamOf(player) && apart < distance)
        {
            nearest = other;
            distance = apart;
        }
    }
    return nearest;
}

/// Connects, asks the time, which joins the field, and closes with a reset at once, before any answer: the
/// server finds the connection gone, at the latest when it answers. False when the connection failed.
bool JoinAndReset(int port)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    if (socket < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const Bytes ask = FrameOf(msg::ID_SyncServerTime_C2S, msg::SyncServerTime_C2S{});
    const bool sent = connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                      send(socket, ask.data(), ask.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(ask.size());
    const linger reset{.l_onoff = 1, .l_linger = 0};
    setsockopt(socket, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    close(socket);
    return sent;
}

/// One frame of the flood of a kind.
Bytes FloodFrame(const std::string& kind, const Joined& flooder, int index)
{
    const Engine::Vector3 start = Sample::FieldLayout::StartOf(flooder.player);
    if (kind == "hits")
    {
        msg::SyncBulletHit_C2S hit;
        hit.set_userid(flooder.player);
        hit.set_hituniqueid(flooder.target);
        hit.set_verifyid(flooder.bullets +
                         static_cast<std::uint32_t>(index) % std::max(flooder.bulletCount, 1u));
        hit.set_atk(0.001f);
        return FrameOf(msg::ID_SyncBulletHit_C2S, hit);
    }
    if (kind == "shots")
    {
        msg::SyncWeaponUnit_C2S shot;
        shot.set_userid(flooder.player);
        shot.set_unitid(Sample::FieldContent::mc_PlayerBulletUnit);
        shot.set_uniqueid(flooder.player);
        shot.set_posx(start.x);
        shot.set_posz(start.z + 1.0f);
        return FrameOf(msg::ID_SyncWeaponUnit_C2S, shot);
    }
    if (kind == "bullets")
    {
        msg::SyncBulletUnit_C2S bullet;
        msg::NetMsgBulletUnit* unit = bullet.mutable_unit();
        unit->set_ownerid(flooder.player);
        unit->set_uniqueid(static_cast<std::uint32_t>(index) + 1);
        unit->set_unitid(1);
        unit->set_influence(Sample::FieldLayout::TeamOf(flooder.player));
        unit->set_posx(start.x);
        unit->set_posz(start.z);
        return FrameOf(msg::ID_SyncBulletUnit_C2S, bullet);
    }
    if (kind == "hints")
    {
        msg::SyncHitHint_C2S hint;
        hint.mutable_data()->set_ownerid(flooder.player);
        return FrameOf(msg::ID_SyncHitHint_C2S, hint);
    }
    if (kind == "big" && index % 2 == 0)
    {
        msg::SyncTransforms_C2S moves;
        const Bytes one = TransformAt(flooder.player, start);
        moves.ParseFromArray(one.data() + 6, static_cast<int>(one.size() - 6));
        for (int copy = 1; copy < 1500; ++copy)
            *moves.add_transforms() = moves.transforms(0);
        return FrameOf(msg::ID_SyncTransforms_C2S, moves);
    }
    if (kind == "big")
    {
        msg::GetBulletIDRange_C2S request;
        request.set_userid(flooder.player);
        request.set_idcount(10);
        request.GetReflection()->MutableUnknownFields(&request)->AddLengthDelimited(
            99, std::string(std::size_t{60} * 1024, 'x'));
        return FrameOf(msg::ID_GetBulletIDRange_C2S, request);
    }
    return TransformOf(flooder.player, static_cast<float>(index % 5));
}

/// What a flooder of `reconnects` sends in each of its connections: a whole burst of each kind that reaches
/// the others.
Bytes ReconnectBurst(const Joined& joined)
{
    const Engine::Vector3 start = Sample::FieldLayout::StartOf(joined.player);
    Bytes burst;
    const auto add = [&burst](const Bytes& frame) { burst.insert(burst.end(), frame.begin(), frame.end()); };
    add(TransformAt(joined.player, start));
    for (int index = 0; index < 40; ++index)
    {
        for (const char* kind : {"shots", "bullets", "hints"})
            add(FloodFrame(kind, joined, index));
        msg::SyncBuildingBehavior_C2S event;
        event.mutable_behavior()->set_buildinguniqueid(joined.turret);
        event.mutable_behavior()->set_targetuniqueid(joined.player);
        event.mutable_behavior()->set_eventtype(1);
        add(FrameOf(msg::ID_SyncBuildingBehavior_C2S, event));
    }
    return burst;
}

/// What a flooder of `honest` sends each tenth of a second: within every rate of the server and the port.
Bytes HonestTenth(const Joined& joined, int tenth)
{
    Bytes batch = TransformAt(joined.player, Sample::FieldLayout::StartOf(joined.player));
    for (int index = 2 * tenth; index < 2 * tenth + 2; ++index)
        for (const char* kind : {"hits", "shots", "bullets", "hints"})
        {
            const Bytes frame = FloodFrame(kind, joined, index);
            batch.insert(batch.end(), frame.begin(), frame.end());
        }
    return batch;
}

/// What a flooder of `hostile` sends each twentieth of a second, from its start: a health report of 100,000
/// damage on the next of the turrets of either team and a unit that no client holds, a hit of 100,000 on the
/// next turret of the other team, and every fourth time a delivery of 10,000 ore for its team.
Bytes HostileTwentieth(const Joined& joined, std::uint32_t unheld, int twentieth)
{
    std::vector<std::uint32_t> targets;
    std::vector<std::uint32_t> opposing;
    const std::int32_t team = Sample::FieldLayout::TeamOf(joined.player);
    const std::scoped_lock hold(joined.buildings->lock);
    for (const auto& [uniqueID, influence] : joined.buildings->teams)
    {
        targets.push_back(uniqueID);
        if (influence != team)
            opposing.push_back(uniqueID);
    }
    targets.push_back(unheld);
    Bytes batch;
    const auto add = [&batch](const Bytes& frame) { batch.insert(batch.end(), frame.begin(), frame.end()); };
    // Of bullet ids that it was granted, as its blaster's would be.
    const std::uint32_t bullet =
        joined.bullets + static_cast<std::uint32_t>(twentieth) % std::max(joined.bulletCount, 1u);
    msg::SyncAdjustHealth_C2S report;
    report.mutable_data()->set_adjusttype(0);
    report.mutable_data()->set_srcuniqueid(bullet);
    report.mutable_data()->set_srcclassifyid(Sample::FieldContent::mc_PlayerBulletUnit);
    report.mutable_data()->set_adjustvalue(100'000);
    report.mutable_data()->set_destuniqueid(targets[static_cast<std::size_t>(twentieth) % targets.size()]);
    add(FrameOf(msg::ID_SyncAdjustHealth_C2S, report));
    if (!opposing.empty())
    {
        msg::SyncBulletHit_C2S hit;
        hit.set_userid(joined.player);
        hit.set_verifyid(bullet);
        hit.set_hituniqueid(opposing[static_cast<std::size_t>(twentieth) % opposing.size()]);
        hit.set_atk(100'000.0f);
        add(FrameOf(msg::ID_SyncBulletHit_C2S, hit));
    }
    if (twentieth % 4 == 0)
    {
        msg::OreIncrease_C2S ore;
        ore.set_userid(joined.player);
        ore.set_influence(static_cast<std::uint32_t>(team));
        ore.set_orenumber(10'000);
        add(FrameOf(msg::ID_OreIncrease_C2S, ore));
    }
    return batch;
}

/// The kinds that send a sequence of reports past what the server believes of a player over time, each
/// flooder at RATE a second from a place that it walks to first, and the kinds to weigh them against.
const std::set<std::string, std::less<>>& SequenceKinds()
{
    static const std::set<std::string, std::less<>> kinds{
        "idle",    "paced-shots", "spent",      "fire",      "blasts", "cart-stride", "early-ore",
        "upgrade", "switch",      "trap-other", "trap-afar", "grants", "events"};
    return kinds;
}

/// Where a flooder of a sequence kind stands while it floods: by the middle of the field, from where the
/// blaster reaches every turret; by a turret of the other team for blasts; at the far corner of its own half,
/// away from every trap, for traps from afar; else at its start.
Engine::Vector3 PlaceFor(std::string_view kind, const Joined& flooder)
{
    using Sample::FieldLayout;
    const Engine::Vector3 start = FieldLayout::StartOf(flooder.player);
    const float side = FieldLayout::TeamOf(flooder.player) == 1 ? -1.0f : 1.0f;
    if (kind == "spent" || kind == "fire")
        return Engine::Vector3(side * 0.5f, 0.0f, 0.0f);
    if (kind == "trap-afar")
        return Engine::Vector3(side * (FieldLayout::mc_HalfSide - 1.0f), 0.0f,
                               start.z < 0.0f ? -FieldLayout::mc_HalfSide + 1.0f
                                              : FieldLayout::mc_HalfSide - 1.0f);
    if (kind == "blasts")
    {
        const std::scoped_lock hold(flooder.buildings->lock);
        std::optional<Engine::Vector3> nearest;
        for (const auto& [uniqueID, place] : flooder.buildings->places)
        {
            if (flooder.buildings->teams[uniqueID] != FieldLayout::TeamOf(flooder.player) &&
                (!nearest || glm::length(place - start) < glm::length(*nearest - start)))
                nearest = place;
        }
        // Two from the turret, on the side that it came from, well within a blast's reach.
        if (nearest && glm::length(*nearest - start) > 2.0f)
            return *nearest + (start - *nearest) * (2.0f / glm::length(start - *nearest));
    }
    return start;
}

/// The standing building of the other team nearest to `place`, 0 for none.
std::uint32_t NearestOpposingBuilding(const Joined& flooder, const Engine::Vector3& place)
{
    const std::scoped_lock hold(flooder.buildings->lock);
    std::uint32_t nearest = 0;
    float distance = std::numeric_limits<float>::infinity();
    for (const auto& [uniqueID, where] : flooder.buildings->places)
    {
        if (flooder.buildings->teams[uniqueID] == Sample::FieldLayout::TeamOf(flooder.player))
            continue;
        if (const float apart = glm::length(where - place); apart < distance)
        {
            nearest = uniqueID;
            distance = apart;
        }
    }
    return nearest;
}

/// The `index`-th frame that a flooder of a sequence kind sends from `place`; `other` is another client's
/// player. Empty when the flooder has nothing of the kind to send.
Bytes SequenceFrame(std::string_view kind, const Joined& flooder, const Engine::Vector3& place,
                    std::uint32_t other, int index)
{
    using Sample::FieldContent;
    using Sample::FieldLayout;
    const std::int32_t team = FieldLayout::TeamOf(flooder.player);
    const auto bullet = [&](int nth) {
        return flooder.bullets + static_cast<std::uint32_t>(nth) % std::max(flooder.bulletCount, 1u);
    };
    const auto health = [&](std::uint32_t source, std::int32_t classify, std::int32_t amount,
                            std::uint32_t target) {
        msg::SyncAdjustHealth_C2S report;
        report.mutable_data()->set_adjusttype(0);
        report.mutable_data()->set_srcuniqueid(source);
        report.mutable_data()->set_srcclassifyid(classify);
        report.mutable_data()->set_adjustvalue(amount);
        report.mutable_data()->set_destuniqueid(target);
        return FrameOf(msg::ID_SyncAdjustHealth_C2S, report);
    };
    const auto hit = [&](std::uint32_t source, float amount, std::uint32_t target) {
        msg::SyncBulletHit_C2S report;
        report.set_userid(flooder.player);
        report.set_verifyid(source);
        report.set_hituniqueid(target);
        report.set_atk(amount);
        return FrameOf(msg::ID_SyncBulletHit_C2S, report);
    };
    if (kind == "spent" || kind == "fire")
    {
        // One bullet id again and again, or a new one each time, on the nearest turret of the other team:
        // hits and health reports by turns, of no damage, so that the turrets stand and every report is
        // weighed against what the id and the weapon dealt before.
        const std::uint32_t target = NearestOpposingBuilding(flooder, place);
        const std::uint32_t source = bullet(kind == "spent" ? 0 : index);
        return index % 2 == 0 ? hit(source, 0.0f, target)
                              : health(source, FieldContent::mc_PlayerBulletUnit, 0, target);
    }
    if (kind == "blasts")
        // A new blast each time, by a new bullet id that names its team as its source, of a point of damage
        // so that the turret stands.
        return health(bullet(index), team, 1, NearestOpposingBuilding(flooder, place));
    if (kind == "cart-stride" || kind == "early-ore")
    {
        std::uint32_t minecart = 0;
        Engine::Vector3 held{0.0f};
        {
            const std::scoped_lock hold(flooder.buildings->lock);
            minecart = flooder.buildings->minecart;
            held = flooder.buildings->minecartAt;
        }
        if (minecart == 0)
            return {};
        if (kind == "early-ore")
        {
            msg::OreIncrease_C2S ore;
            ore.set_userid(flooder.player);
            ore.set_influence(static_cast<std::uint32_t>(team));
            ore.set_orenumber(50);
            return FrameOf(msg::ID_OreIncrease_C2S, ore);
        }
        // Its first frame puts the minecart where the server holds it; each after that holds as many moves as
        // a frame may, twelve to either side of there, further than a minecart drives at once.
        msg::SyncTransforms_C2S moves;
        for (int move = 0; move < (index == 0 ? 1 : 4); ++move)
        {
            const float offset = index == 0 ? 0.0f : (move % 2 == 0 ? 12.0f : -12.0f);
            msg::NetTransform* transform = moves.add_transforms();
            transform->set_uniqueid(minecart);
            transform->mutable_position()->set_x(held.x + offset);
            transform->mutable_position()->set_z(held.z);
            transform->mutable_rotation()->set_w(1.0f);
            transform->set_scale(1.0f);
        }
        return FrameOf(msg::ID_SyncTransforms_C2S, moves);
    }
    if (kind == "paced-shots")
    {
        // The honest report of a kind that reaches the others, as a building event does: a step of its
        // weapon.
        msg::SyncWeaponUnit_C2S shot;
        shot.set_userid(flooder.player);
        shot.set_unitid(FieldContent::mc_PlayerBulletUnit);
        shot.set_uniqueid(flooder.player);
        shot.set_posx(place.x);
        shot.set_posz(place.z + 1.0f);
        return FrameOf(msg::ID_SyncWeaponUnit_C2S, shot);
    }
    if (kind == "upgrade")
    {
        msg::UpgradeMinecart_C2S upgrade;
        upgrade.set_ownerid(flooder.player);
        upgrade.set_influence(static_cast<std::uint32_t>(team));
        upgrade.set_level(5);
        return FrameOf(msg::ID_UpgradeMinecart_C2S, upgrade);
    }
    if (kind == "switch")
    {
        msg::FactorySwitch_C2S stop;
        stop.set_userid(flooder.player);
        stop.set_stop(static_cast<std::uint32_t>(index % 2));
        return FrameOf(msg::ID_FactorySwitch_C2S, stop);
    }
    if (kind == "trap-other" || kind == "trap-afar")
    {
        // Every trap by turns for another client's player; or the other team's traps for its own, from afar.
        std::vector<std::uint32_t> traps;
        {
            const std::scoped_lock hold(flooder.buildings->lock);
            for (const auto& [uniqueID, trap] : flooder.buildings->traps)
                if (kind == "trap-other" || trap.first != team)
                    traps.push_back(uniqueID);
        }
        if (traps.empty())
            return {};
        msg::SyncTrapState_C2S state;
        state.set_trapstep(2);
        state.set_trapuniqueid(traps[static_cast<std::size_t>(index) % traps.size()]);
        state.set_targetuserid(kind == "trap-other" ? other : flooder.player);
        return FrameOf(msg::ID_SyncTrapState_C2S, state);
    }
    if (kind == "grants")
    {
        msg::GetBulletIDRange_C2S request;
        request.set_userid(flooder.player);
        request.set_idcount(100'000);
        return FrameOf(msg::ID_GetBulletIDRange_C2S, request);
    }
    if (kind == "events")
    {
        // An enter and an exit by turns, on every building of the match by turns.
        std::vector<std::uint32_t> buildings;
        {
            const std::scoped_lock hold(flooder.buildings->lock);
            for (const auto& [uniqueID, building] : flooder.buildings->teams)
                buildings.push_back(uniqueID);
        }
        if (buildings.empty())
            return {};
        msg::SyncBuildingBehavior_C2S event;
        event.mutable_behavior()->set_eventtype(1 + (index / static_cast<int>(buildings.size())) % 2);
        event.mutable_behavior()->set_buildinguniqueid(
            buildings[static_cast<std::size_t>(index) % buildings.size()]);
        event.mutable_behavior()->set_targetuniqueid(flooder.player);
        return FrameOf(msg::ID_SyncBuildingBehavior_C2S, event);
    }
    return TransformAt(flooder.player, place);
}

/// Walks a flooder from its start to where it floods from, as fast as a player walks, a move each tenth of a
/// second, so that the server believes each of its moves.
void WalkTo(const Joined& flooder, const Engine::Vector3& place)
{
    constexpr float step = 0.4f;
    Engine::Vector3 at = Sample::FieldLayout::StartOf(flooder.player);
    Clock::time_point next = Clock::now();
    while (glm::length(place - at) > 1e-3f)
    {
        const Engine::Vector3 left = place - at;
        at = glm::length(left) <= step ? place : at + left * (step / glm::length(left));
        flooder.stream->Write(TransformAt(flooder.player, at));
        next += 100ms;
        std::this_thread::sleep_until(next);
    }
}

/// The machine's load average over the last minute.
double LoadAverage()
{
    std::ifstream load("/proc/loadavg");
    double minute = 0.0;
    load >> minute;
    return minute;
}

/// The value below which `share` of the sorted values lie, by the nearest rank; 0 for none.
double Quantile(const std::vector<double>& sorted, double share)
{
    if (sorted.empty())
        return 0.0;
    const auto rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

int Run(int argumentCount, char** arguments)
{
    fs::path program;
    int clients = 50;
    int seconds = 60;
    int rate = 1000;
    std::string kind = "transforms";
    int units = Sample::FieldLayout::mc_DefaultUnits;
    CLI::App commandLine("Floods the sample server on 127.0.0.1 and samples what that does to it.",
                         "orvane-server-flood");
    commandLine.add_option("server", program, "The sample server program")
        ->required()
        ->check(CLI::ExistingFile);
    commandLine.add_option("--clients", clients, "How many clients flood")->check(CLI::Range(1, 200));
    commandLine.add_option("--seconds", seconds, "How long they flood")->check(CLI::Range(1, 600));
    commandLine.add_option("--rate", rate, "Frames a second from each")->check(CLI::Range(1, 100000));
    commandLine.add_option("--kind", kind, "What they send")
        ->check(CLI::IsMember({"transforms",  "hits",        "shots",      "bullets", "connections",
                               "join-leave",  "honest",      "reconnects", "big",     "hostile",
                               "idle",        "paced-shots", "spent",      "fire",    "blasts",
                               "cart-stride", "early-ore",   "upgrade",    "switch",  "trap-other",
                               "trap-afar",   "grants",      "events"}));
    commandLine.add_option("--units", units, "The units on the server's field")
        ->check(CLI::Range(1, Sample::FieldLayout::mc_MostUnits));
    CLI11_PARSE(commandLine, argumentCount, arguments);
    std::signal(SIGPIPE, SIG_IGN);

    const fs::path folder = fs::temp_directory_path() / fmt::format("orvane-flood-{}", getpid());
    Server server(program, folder, units);
    const double idleMiB = server.ResidentMiB();

    // The client that keeps the match's pace: a transform every 0.1 s and a time request every 0.5 s, of
    // which it times the answers; it counts the transforms of the field that reach it.
    const Joined steady = Join(server.Port());
    std::atomic<bool> stop = false;
    std::mutex lock;
    // The server answers time requests in order: each answer is that of the oldest request still waiting.
    std::vector<double> answers;
    std::deque<Clock::time_point> asked;
    std::vector<Joined> flooders;
    std::set<std::uint32_t> players{steady.player};
    for (int index = 0; index < (kind == "reconnects" ? 0 : clients); ++index)
    {
        flooders.push_back(Join(server.Port()));
        players.insert(flooders.back().player);
    }
    for (Joined& flooder : flooders)
    {
        // A report from its start is believed, however far its unit walked before it joined.
        flooder.stream->Write(TransformAt(flooder.player, Sample::FieldLayout::StartOf(flooder.player)));
        flooder.target = NearestOpponent(flooder.player, players);
    }
    // The transforms of what the server walks itself, and not the clients' that it relays; and every frame
    // that the steady client hears, with its bytes.
    std::atomic<std::size_t> fed = 0;
    std::atomic<std::size_t> heard = 0;
    std::atomic<std::size_t> heardBytes = 0;
    // Of those, the reports of other clients that the server passed on, but their moves.
    std::atomic<std::size_t> relayed = 0;
    const std::set<std::uint16_t> reports = {msg::ID_SyncWeaponUnit_S2C,        msg::ID_SyncChangeWeapon_S2C,
                                             msg::ID_SyncBulletHit_S2C,         msg::ID_SyncTrapState_S2C,
                                             msg::ID_SyncBulletUnits_S2C,       msg::ID_SyncHitHint_S2C,
                                             msg::ID_SyncBuildingBehaviors_S2C, msg::ID_UpgradeMinecart_S2C,
                                             msg::ID_FactorySwitch_S2C,         msg::ID_OccupyFlag_S2C};
    // What the steady client sees of the match: the buildings that fall, and the lowest health that the
    // snapshots give any turret and the unit that no client holds, which `hostile` reports on.
    const auto unheld = static_cast<std::uint32_t>(units);
    std::atomic<std::size_t> felled = 0;
    std::int32_t lowestTurret = std::numeric_limits<std::int32_t>::max();
    std::int32_t lowestUnheld = std::numeric_limits<std::int32_t>::max();
    std::jthread steadyReader([&] {
        ReadFrames(*steady.stream, *steady.pending, [&](std::uint16_t id, std::string_view body) {
            FollowBuildings(*steady.buildings, steady.player, id, body);
            if (id == msg::ID_DestroyBuildings_S2C)
            {
                msg::DestroyBuildings_S2C gone;
                gone.ParseFromArray(body.data(), static_cast<int>(body.size()));
                felled += static_cast<std::size_t>(gone.buildings_size());
            }
            else if (id == msg::ID_SyncHealths_S2C)
            {
                msg::SyncHealths_S2C healths;
                healths.ParseFromArray(body.data(), static_cast<int>(body.size()));
                const std::scoped_lock hold(lock, steady.buildings->lock);
                for (const msg::NetMsgHealth& health : healths.healths())
                {
                    if (steady.buildings->teams.contains(health.uniqueid()))
                        lowestTurret = std::min(lowestTurret, health.current());
                    else if (health.uniqueid() == unheld)
                        lowestUnheld = std::min(lowestUnheld, health.current());
                }
            }
            heard += 1;
            heardBytes += body.size() + 6;
            relayed += reports.contains(id) ? 1 : 0;
            if (id == msg::ID_SyncTransforms_S2C)
            {
                msg::SyncTransforms_S2C transforms;
                transforms.ParseFromArray(body.data(), static_cast<int>(body.size()));
                for (const msg::NetTransform& transform : transforms.transforms())
                    fed += players.contains(transform.uniqueid()) ? 0 : 1;
            }
            else if (id == msg::ID_SyncServerTime_S2C)
            {
                const std::scoped_lock hold(lock);
                if (!asked.empty())
                {
                    answers.push_back(
                        std::chrono::duration<double, std::milli>(Clock::now() - asked.front()).count());
                    asked.pop_front();
                }
            }
            return true;
        });
    });

    std::vector<std::jthread> threads;
    /// The threads that end as soon as the flood stops.
    std::vector<std::jthread> storms;
    std::atomic<std::size_t> sent = 0;
    std::atomic<int> dropped = 0;
    // The flooders of a sequence kind that stand where they flood from.
    std::atomic<std::size_t> ready = 0;
    threads.reserve(static_cast<std::size_t>(clients) * 2);
    for (int index = 0; index < (kind == "reconnects" ? clients : 0); ++index)
    {
        // Joins, spends a burst and leaves, again and again; a join that the server turns away is tried
        // again.
        threads.emplace_back([&] {
            while (!stop)
            {
                try
                {
                    const Joined again = Join(server.Port());
                    const Bytes burst = ReconnectBurst(again);
                    again.stream->Write(burst);
                    sent += 161;
                    again.stream->Close();
                }
                catch (const std::exception&)
                {
                    ++dropped;
                    std::this_thread::sleep_for(10ms);
                }
            }
        });
    }
    for (const Joined& flooder : flooders)
    {
        threads.emplace_back([flooder] {
            ReadFrames(*flooder.stream, *flooder.pending,
                       [&flooder](std::uint16_t id, std::string_view body) {
                           FollowBuildings(*flooder.buildings, flooder.player, id, body);
                           return true;
                       });
        });
        if (SequenceKinds().contains(kind))
        {
            threads.emplace_back([&, flooder] {
                const Engine::Vector3 place = PlaceFor(kind, flooder);
                try
                {
                    WalkTo(flooder, place);
                    ++ready;
                    // Every 10 ms the frames that are due by then, in one write.
                    const Clock::time_point from = Clock::now();
                    long long index = 0;
                    while (!stop)
                    {
                        const double elapsed = std::chrono::duration<double>(Clock::now() - from).count();
                        const auto due = static_cast<long long>(elapsed * rate);
                        Bytes batch;
                        for (; index < due; ++index)
                        {
                            const Bytes frame =
                                SequenceFrame(kind, flooder, place, steady.player, static_cast<int>(index));
                            batch.insert(batch.end(), frame.begin(), frame.end());
                            sent += frame.empty() ? 0 : 1;
                        }
                        if (!batch.empty())
                            flooder.stream->Write(batch);
                        std::this_thread::sleep_for(10ms);
                    }
                }
                catch (const Engine::TcpError&)
                {
                    ++ready;
                    ++dropped;
                }
            });
            continue;
        }
        if (kind == "hostile")
        {
            threads.emplace_back([&, flooder] {
                Clock::time_point next = Clock::now();
                try
                {
                    for (int twentieth = 0; !stop; ++twentieth)
                    {
                        flooder.stream->Write(HostileTwentieth(flooder, unheld, twentieth));
                        sent += twentieth % 4 == 0 ? 3 : 2;
                        next += 50ms;
                        std::this_thread::sleep_until(next);
                    }
                }
                catch (const Engine::TcpError&)
                {
                    ++dropped;
                }
            });
            continue;
        }
        if (kind == "connections")
        {
            // New connections that never join, some every 10 ms, each held until the server closes it to make
            // room for the next.
            threads.emplace_back([&] {
                const int batch = std::max(rate / 100, 1);
                std::deque<Engine::TcpStream> held;
                Clock::time_point next = Clock::now();
                while (!stop)
                {
                    for (int connection = 0; connection < batch; ++connection)
                    {
                        try
                        {
                            held.emplace_back(Engine::TcpOptions{.receiveTimeout = 1s})
                                .Connect("127.0.0.1", server.Port());
                            sent += 1;
                        }
                        catch (const Engine::TcpError&)
                        {
                            held.pop_back();
                        }
                        if (held.size() > 2)
                            held.pop_front();
                    }
                    next += 10ms;
                    std::this_thread::sleep_until(next);
                }
            });
            continue;
        }
        if (kind == "join-leave")
        {
            // Joins that are gone by the time the server serves them, up to RATE a second.
            storms.emplace_back([&] {
                const int batch = std::max(rate / 100, 1);
                Clock::time_point next = Clock::now();
                while (!stop)
                {
                    for (int connection = 0; connection < batch; ++connection)
                        sent += JoinAndReset(server.Port()) ? 1 : 0;
                    // A server that is slower than the rate is flooded as fast as it goes, with no debt.
                    next = std::max(next + 10ms, Clock::now());
                    std::this_thread::sleep_until(next);
                }
            });
            continue;
        }
        if (kind == "honest")
        {
            threads.emplace_back([&, flooder] {
                std::array<Bytes, 10> tenths;
                for (int tenth = 0; tenth < 10; ++tenth)
                    tenths[static_cast<std::size_t>(tenth)] = HonestTenth(flooder, tenth);
                Clock::time_point next = Clock::now();
                try
                {
                    for (std::size_t tenth = 0; !stop; tenth = (tenth + 1) % tenths.size())
                    {
                        flooder.stream->Write(tenths[tenth]);
                        sent += 9;
                        next += 100ms;
                        std::this_thread::sleep_until(next);
                    }
                }
                catch (const Engine::TcpError&)
                {
                    ++dropped;
                }
            });
            continue;
        }
        threads.emplace_back([&, flooder] {
            // Ten frames every 10 ms, in one write; `big` takes turns between two bursts.
            const int batch = std::max(rate / 100, 1);
            std::array<Bytes, 2> bursts;
            for (int turn = 0; turn < (kind == "big" ? 2 : 1); ++turn)
                for (int frame = 0; frame < batch; ++frame)
                {
                    const Bytes one = FloodFrame(kind, flooder, frame + turn * batch);
                    bursts[static_cast<std::size_t>(turn)].insert(
                        bursts[static_cast<std::size_t>(turn)].end(), one.begin(), one.end());
                }
            Clock::time_point next = Clock::now();
            try
            {
                for (std::size_t turn = 0; !stop; turn = kind == "big" ? 1 - turn : 0)
                {
                    flooder.stream->Write(bursts[turn]);
                    sent += static_cast<std::size_t>(batch);
                    next += 10ms;
                    std::this_thread::sleep_until(next);
                }
            }
            catch (const Engine::TcpError&)
            {
                ++dropped;
            }
        });
    }

    fmt::print(
        "{} clients flood {} {} a second each for {} s; the server holds {:.1f} MiB idle; load {:.1f}\n",
        clients, kind, rate, seconds, idleMiB, LoadAverage());
    fmt::print("{:>5} {:>9} {:>6} {:>11} {:>11} {:>11} {:>10} {:>11} {:>8} {:>9} {:>9} {:>10}\n", "s",
               "RSS MiB", "fds", "median ms", "p95 ms", "worst ms", "fed/s", "sent/s", "log MiB", "heard/s",
               "KiB/s", "relayed/s");
    // The flood is timed once every flooder stands where it floods from.
    if (SequenceKinds().contains(kind))
    {
        const Clock::time_point walking = Clock::now();
        while (ready < flooders.size() && Clock::now() < walking + 60s)
            std::this_thread::sleep_for(10ms);
        fmt::print("the flooders stood where they flood from after {:.1f} s\n",
                   std::chrono::duration<double>(Clock::now() - walking).count());
    }
    const double processorBefore = server.ProcessorSeconds();
    const double rssBefore = server.ResidentMiB();
    const std::uintmax_t logBefore = server.LogBytes();
    const std::size_t sentBefore = sent;
    const Clock::time_point start = Clock::now();
    Clock::time_point nextMove = start;
    Clock::time_point nextAsk = start;
    Clock::time_point nextLine = start + 5s;
    std::size_t lastFed = 0;
    std::size_t lastSent = 0;
    std::size_t lastHeard = 0;
    std::size_t lastHeardBytes = 0;
    std::size_t lastRelayed = 0;
    const std::size_t heardBefore = heard;
    const std::size_t relayedBefore = relayed;
    const std::size_t heardBytesBefore = heardBytes;
    double worstRss = 0.0;
    double worstAnswer = 0.0;
    // Every answer of the run, for its median and 95th percentile.
    std::vector<double> everyAnswer;
    float x = 0.0f;
    try
    {
        while (Clock::now() < start + std::chrono::seconds(seconds))
        {
            const Clock::time_point now = Clock::now();
            if (now >= nextMove)
            {
                x = x > 3.0f ? 0.0f : x + 0.4f;
                steady.stream->Write(TransformOf(steady.player, x));
                nextMove += 100ms;
            }
            if (now >= nextAsk)
            {
                const std::scoped_lock hold(lock);
                asked.push_back(now);
                steady.stream->Write(FrameOf(msg::ID_SyncServerTime_C2S, msg::SyncServerTime_C2S{}));
                nextAsk += 500ms;
            }
            if (now >= nextLine)
            {
                std::vector<double> window;
                {
                    const std::scoped_lock hold(lock);
                    window.swap(answers);
                    // A request that is still waiting counts with how long it has waited so far.
                    if (!asked.empty())
                        window.push_back(
                            std::chrono::duration<double, std::milli>(now - asked.front()).count());
                }
                std::ranges::sort(window);
                const double median = Quantile(window, 0.5);
                const double p95 = Quantile(window, 0.95);
                const double worst = window.empty() ? 0.0 : window.back();
                everyAnswer.insert(everyAnswer.end(), window.begin(), window.end());
                const double rss = server.ResidentMiB();
                worstRss = std::max(worstRss, rss);
                worstAnswer = std::max(worstAnswer, worst);
                const std::size_t fedNow = fed;
                const std::size_t sentNow = sent;
                const std::size_t heardNow = heard;
                const std::size_t heardBytesNow = heardBytes;
                const std::size_t relayedNow = relayed;
                fmt::print(
                    "{:>5.0f} {:>9.1f} {:>6} {:>11.2f} {:>11.2f} {:>11.2f} {:>10.1f} {:>11.0f} {:>8.2f} "
                    "{:>9.0f} {:>9.1f} {:>10.0f}\n",
                    std::chrono::duration<double>(now - start).count(), rss, server.Descriptors(), median,
                    p95, worst, static_cast<double>(fedNow - lastFed) / 5.0,
                    static_cast<double>(sentNow - lastSent) / 5.0,
                    static_cast<double>(server.LogBytes()) / (1024.0 * 1024.0),
                    static_cast<double>(heardNow - lastHeard) / 5.0,
                    static_cast<double>(heardBytesNow - lastHeardBytes) / (5.0 * 1024.0),
                    static_cast<double>(relayedNow - lastRelayed) / 5.0);
                lastRelayed = relayedNow;
                lastHeard = heardNow;
                lastHeardBytes = heardBytesNow;
                std::fflush(stdout);
                lastFed = fedNow;
                lastSent = sentNow;
                nextLine += 5s;
            }
            std::this_thread::sleep_for(5ms);
        }
    }
    catch (const Engine::TcpError& error)
    {
        fmt::print("the steady client lost its connection: {}\n", error.what());
    }
    const double processorShare = (server.ProcessorSeconds() - processorBefore) /
                                  std::chrono::duration<double>(Clock::now() - start).count();
    const double rssAfter = server.ResidentMiB();
    const std::uintmax_t logAfter = server.LogBytes();
    const double sentShare =
        static_cast<double>(sent - sentBefore) / std::chrono::duration<double>(Clock::now() - start).count();
    stop = true;
    storms.clear();
    std::ranges::sort(everyAnswer);
    fmt::print("answers over the run: median {:.2f} ms, p95 {:.2f} ms, of {}\n", Quantile(everyAnswer, 0.5),
               Quantile(everyAnswer, 0.95), everyAnswer.size());
    const double ran = std::chrono::duration<double>(Clock::now() - start).count();
    fmt::print(
        "the steady client heard {:.0f} frames a second, {:.1f} KiB/s, {:.0f} of them relayed reports\n",
        static_cast<double>(heard - heardBefore) / ran,
        static_cast<double>(heardBytes - heardBytesBefore) / (1024.0 * ran),
        static_cast<double>(relayed - relayedBefore) / ran);
    fmt::print(
        "worst RSS {:.1f} MiB, worst answer {:.2f} ms, {} flooders dropped, log {:.2f} MiB; load {:.1f}\n",
        worstRss, worstAnswer, dropped.load(), static_cast<double>(server.LogBytes()) / (1024.0 * 1024.0),
        LoadAverage());
    if (kind == "hostile")
    {
        const std::scoped_lock hold(lock, steady.buildings->lock);
        const auto shown = [](std::int32_t health) {
            return health == std::numeric_limits<std::int32_t>::max() ? std::string("unchanged")
                                                                      : std::to_string(health);
        };
        fmt::print(
            "the steady client heard {} buildings fall; {} stand; the lowest turret health it heard: {}, "
            "of unit {}: {}\n",
            felled.load(), steady.buildings->teams.size(), shown(lowestTurret), unheld, shown(lowestUnheld));
    }

    // What the server is like once the flood is over: whether it answers at once, and ends when told.
    const std::size_t answered = [&] {
        const std::scoped_lock hold(lock);
        // Its answer follows those of the requests that still wait.
        const std::size_t ahead = answers.size() + asked.size();
        asked.push_back(Clock::now());
        steady.stream->Write(FrameOf(msg::ID_SyncServerTime_C2S, msg::SyncServerTime_C2S{}));
        return ahead + 1;
    }();
    const Clock::time_point after = Clock::now();
    while (Clock::now() < after + 30s)
    {
        {
            const std::scoped_lock hold(lock);
            if (answers.size() >= answered)
                break;
        }
        std::this_thread::sleep_for(1ms);
    }
    const auto since = [](Clock::time_point from) {
        return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
    };
    const double steadyAfter = since(after);
    std::string steadyLine = fmt::format("no answer within {:.0f} ms", steadyAfter);
    {
        const std::scoped_lock hold(lock);
        if (answers.size() >= answered)
            steadyLine = fmt::format("answered in {:.2f} ms", answers.back());
    }
    const Clock::time_point joining = Clock::now();
    std::string joinLine;
    try
    {
        const Joined late = Join(server.Port(), 30s);
        joinLine = fmt::format("joined in {:.2f} ms", since(joining));
        late.stream->Close();
    }
    catch (const std::exception& error)
    {
        joinLine = fmt::format("did not join in {:.0f} ms: {}", since(joining), error.what());
    }
    fmt::print("after the flood: the steady client {}, a new client {}; RSS {:.1f} MiB, {} descriptors\n",
               steadyLine, joinLine, server.ResidentMiB(), server.Descriptors());
    for (const Joined& flooder : flooders)
        flooder.stream->Close();
    steady.stream->Close();
    threads.clear();
    steadyReader = {};
    if (const std::optional<double> stopped = server.Stop())
        fmt::print("SIGTERM ended the server in {:.3f} s\n", *stopped);
    else
        fmt::print("SIGTERM did not end the server in 30 s; it was killed\n");
    if (kind == "hostile")
    {
        // What the server's log says it took and refused of them: the count of lines of each kind, the first
        // line of each refusal and the last of the ore it took.
        std::ifstream log(folder / "server.log");
        std::map<std::string, std::pair<std::size_t, std::string>> lines;
        for (std::string line; std::getline(log, line);)
        {
            for (const char* what : {"refused a health report", "refused a hit", "refused an ore delivery",
                                     "took a hit", " ore for team "})
            {
                if (line.find(what) == std::string::npos)
                    continue;
                auto& [count, sample] = lines[what];
                ++count;
                if (sample.empty() || std::string_view(what) == " ore for team ")
                    sample = line;
            }
        }
        for (const auto& [what, seen] : lines)
            fmt::print("server log, {} lines with \"{}\", as: {}\n", seen.first, what, seen.second);
    }
    // One row of what the flood cost the server, and what its log says that it refused from the flood on:
    // each reason once, with its numbers left out, and how many of its lines the log wrote in full.
    fmt::print(
        "row: {} | {} flooders at {} a second, {:.0f} a second in all | {} s | CPU {:.1f} % of a core | "
        "RSS {:.1f} -> {:.1f} MiB | log +{} bytes | load {:.1f}\n",
        kind, flooders.size(), rate, sentShare, seconds, 100.0 * processorShare, rssBefore, rssAfter,
        logAfter - logBefore, LoadAverage());
    {
        std::ifstream log(folder / "server.log");
        log.seekg(static_cast<std::streamoff>(logBefore));
        std::map<std::string, std::pair<std::size_t, std::string>> reasons;
        for (std::string line; std::getline(log, line);)
        {
            const std::size_t refused = line.find(" refused ");
            if (refused == std::string::npos)
                continue;
            std::string reason = line.substr(refused + 1);
            std::ranges::replace_if(
                reason, [](char c) { return c >= '0' && c <= '9'; }, '#');
            // Runs of digits as one mark.
            reason.erase(
                std::ranges::unique(reason, [](char a, char b) { return a == '#' && b == '#'; }).begin(),
                reason.end());
            auto& [count, sample] = reasons[reason.substr(0, 160)];
            if (count++ == 0)
                sample = line;
        }
        for (const auto& [reason, seen] : reasons)
            fmt::print("  {:>4} x {}\n         as: {}\n", seen.first, reason, seen.second);
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return 0;
}

} // namespace

int main(int argumentCount, char** arguments)
{
    try
    {
        return Run(argumentCount, arguments);
    }
    catch (const std::exception& error)
    {
        fmt::print(stderr, "orvane-server-flood: {}\n", error.what());
        return 1;
    }
}
