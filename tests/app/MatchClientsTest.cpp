#include "engine/base/Files.h"
#include "engine/ecs/Query.h"
#include "engine/ecs/Transforms.h"
#include "engine/input/Input.h"
#include "engine/net/Tcp.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/TextLabel.h"
#include "game/bullets/BulletPoolComponents.h"
#include "game/core/elements/PlayerSelfDatabase.h"
#include "game/ground/BulletTag.h"
#include "game/ground/CameraComponents.h"
#include "game/ground/DrawComponents.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/InfluenceComponents.h"
#include "game/ground/combat/HealthComponents.h"
#include "game/ground/combat/HitComponents.h"
#include "kernel/core/text/LanguageUtils.h"
#include "kernel/media/camera/CameraManager.h"
#include "kernel/net/NetConnectorManager.h"
#include "kernel/net/NetworkConnectors.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "kernel/world/ecs/EntityWorldManager.h"
#include "sample/module/ConnectionStatus.h"
#include "sample/module/FieldArt.h"
#include "sample/module/FieldContent.h"
#include "sample/module/FieldLayout.h"
#include "sample/server/MatchContent.h"
#include "tests/app/FieldUnits.h"
#include "tests/app/ScriptedAppTest.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/UiTest.h"

#include <gmock/gmock.h>

#include <fmt/format.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

namespace fs = std::filesystem;

/// Set for the second client, which this test program runs in a process of its own: the server's socket
/// port, and the file where it writes what it saw.
constexpr char mc_SecondPort[] = "ORVANE_SECOND_CLIENT_PORT";
constexpr char mc_SecondReport[] = "ORVANE_SECOND_CLIENT_REPORT";
/// Set for a second client that stays for a restart of the server rather than for a fight.
constexpr char mc_SecondStays[] = "ORVANE_SECOND_CLIENT_STAYS";
/// Where each client's last frame is copied to, when it is set, to be looked at.
constexpr char mc_Shots[] = "ORVANE_CLIENT_SHOTS";
constexpr char mc_Units[] = "2";
/// Pixels from the joystick's middle that the stick is held at.
constexpr float mc_Stick = 90.0f;
/// Where the first player stops to fire: well inside its weapon's reach.
constexpr float mc_FiringDistance = 3.0f;
/// A little longer than a player stands in a flag's ring to take it.
constexpr double mc_FlagCount = 4.0;
/// How many of the first player's bullets in flight the second client writes down.
constexpr int mc_BulletSightings = 20;

std::int64_t NowMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

/// Two clients of one sample server, each the real app in a process of its own, driven by injected input.
class MatchClientsTest : public ScriptedAppTest
{
protected:
    /// The game port that a sample server wrote into its ports file, or 0.
    int SocketPortIn(const std::string& name) const
    {
        std::istringstream lines(m_Folder.Read(name));
        int socketPort = 0;
        for (std::string key; lines >> key;)
        {
            if (key == "socket")
                lines >> socketPort;
        }
        return socketPort;
    }

    static bool FieldIsOpen()
    {
        return EntityWorldManager::Initialized() &&
               EntityWorldManager::GetEntityManager().SingletonEntity<CameraFollowComponent>() != Entity{} &&
               Find("FieldJoystick/Background") != nullptr;
    }

    static Vector3 PositionOf(std::uint32_t uniqueID)
    {
        return EntityWorldManager::GetEntityManager().Get<LocalTransform>(UnitOf(uniqueID)).position;
    }

    /// Plays the unit that the server named, steered by the joystick and followed by the camera.
    static bool Plays(std::uint32_t uniqueID)
    {
        return PlayerSelfDatabase::UserID() == uniqueID &&
               EntityWorldManager::GetEntityManager().SingletonEntity<CameraFollowComponent>() ==
                   UnitOf(uniqueID);
    }

    /// Connects the field's connector to the server once start-up has made it; local mode connects nothing
    /// by itself.
    void ThenConnect(int port)
    {
        ThenWaitFor(
            [] {
                int uniqueID = 0;
                NetConnectType type{};
                return FieldIsOpen() &&
                       NetConnectorManager::FindElement(msg::ID_SyncTransforms_C2S, uniqueID, type);
            },
            0);
        Then([port] {
            NetConnectorManager::Connect(NetworkConnectors::SOCKET_ID,
                                         {std::string("127.0.0.1"), port, false, false});
            return true;
        });
    }

    /// From the frame in which `from` holds on, connects the field's connector again whenever it has been
    /// down for a while, as the field does by itself outside local mode.
    void KeepConnected(int port, const std::shared_ptr<bool>& from)
    {
        auto down = std::make_shared<int>(0);
        EveryFrame([port, from, down] {
            if (!*from || NetConnectorManager::IsConnected(NetworkConnectors::SOCKET_ID))
            {
                *down = 0;
                return;
            }
            if (++*down % mc_ReconnectFrames == 0)
                NetConnectorManager::Connect(NetworkConnectors::SOCKET_ID,
                                             {std::string("127.0.0.1"), port, false, false});
        });
    }

    static constexpr int mc_ReconnectFrames = 30;

    /// Holds the stick towards a point of the field, as the screen shows it.
    static void StickTowards(const Vector3& from, const Vector3& to)
    {
        const Ref<Camera> camera = CameraManager::MainCamera();
        const Vector3 screen = camera->WorldToScreenPoint(to) - camera->WorldToScreenPoint(from);
        const Vector2 direction =
            glm::length(Vector2(screen)) > 0.0f ? glm::normalize(Vector2(screen)) : Vector2(0.0f);
        Input::SendPointerMove(User::CenterOf(Find("FieldJoystick/Background")) + mc_Stick * direction);
    }

    static void Press(std::string_view path)
    {
        Input::SendPointerMove(User::CenterOf(Find(path)));
        Input::SendButton(PointerButton::Primary, true);
    }

    static void Release() { Input::SendButton(PointerButton::Primary, false); }

    void KeepLastFrame(const std::string& name) const
    {
        if (const char* folder = std::getenv(mc_Shots))
            fs::copy_file(m_Folder.Path("last.png"), fs::path(folder) / name,
                          fs::copy_options::overwrite_existing);
    }
};

void Append(const std::string& file, const std::string& line)
{
    std::ofstream(file, std::ios::app) << line << "\n" << std::flush;
}

std::string ReadAll(const std::string& file)
{
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

/// The health of a unit on this client's field, -1 for one that it lacks.
std::int64_t HealthOf(std::uint32_t uniqueID)
{
    const Entity unit = UnitOf(uniqueID);
    EntityManager& entities = EntityWorldManager::GetEntityManager();
    return unit != Entity{} && entities.Has<HealthComponent>(unit)
               ? entities.Get<HealthComponent>(unit).current
               : -1;
}

/// How often `what` stands in a text.
std::size_t CountOf(const std::string& text, std::string_view what)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

/// The values of the report's lines that begin with `key`.
std::vector<std::int64_t> ValuesOf(const std::string& report, std::string_view key)
{
    std::vector<std::int64_t> values;
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);)
    {
        if (line.starts_with(key) && line.size() > key.size() && line[key.size()] == ' ')
            values.push_back(std::stoll(line.substr(key.size() + 1)));
    }
    return values;
}

/// The first that comes at `from` or after, or -1.
std::int64_t FirstFrom(const std::vector<std::int64_t>& times, std::int64_t from)
{
    for (const std::int64_t time : times)
    {
        if (time >= from)
            return time;
    }
    return -1;
}

/// The place that a server's log says it gave the unit at, when a client joined.
std::optional<Vector3> PlaceGiven(const std::string& log, std::uint32_t uniqueID)
{
    static const std::regex given(
        R"(gave client \d+ the player (\d+) of team \d+ at \(([-\d.]+), ([-\d.]+), ([-\d.]+)\))");
    std::optional<Vector3> place;
    for (auto match = std::sregex_iterator(log.begin(), log.end(), given); match != std::sregex_iterator();
         ++match)
    {
        if (std::stoul((*match)[1].str()) == uniqueID)
            place = Vector3(std::stof((*match)[2].str()), std::stof((*match)[3].str()),
                            std::stof((*match)[4].str()));
    }
    return place;
}

/// The team that holds each flag on this client's field, by the flags' order.
std::vector<std::int64_t> FlagTeams()
{
    std::vector<std::int64_t> teams;
    for (std::uint32_t index = 0; index < Sample::FieldLayout::mc_Flags.size(); ++index)
    {
        const Entity flag = UnitOf(Sample::FieldContent::mc_FirstFlagID + index);
        const auto* team =
            flag != Entity{} ? EntityWorldManager::GetEntityManager().Find<InfluenceTag>(flag) : nullptr;
        teams.push_back(team ? team->team : -1);
    }
    return teams;
}

/// Whether this client's player stands where the server, in its log, said it put it.
bool StandsWhereGiven(const std::string& serverLog)
{
    const std::uint32_t own = PlayerSelfDatabase::UserID();
    const std::optional<Vector3> given = PlaceGiven(serverLog, own);
    return own != 0 && given && UnitOf(own) != Entity{} &&
           glm::length(EntityWorldManager::GetEntityManager().Get<LocalTransform>(UnitOf(own)).position -
                       *given) < 0.01f;
}

/// The second client: it plays the unit that the server gives it and walks a little; it writes down when it
/// saw the first player move, the heights of the first player's bullets in flight that it drew (in
/// thousandths), and every moment that its player lost health, until the first client says stop.
TEST_F(MatchClientsTest, SecondClient)
{
    const char* port = std::getenv(mc_SecondPort);
    const char* reportFile = std::getenv(mc_SecondReport);
    if (!port || !reportFile || std::getenv(mc_SecondStays))
        GTEST_SKIP() << "the first client's test runs this one";
    const std::string report = reportFile;

    // It joins the server once the first client holds the first player.
    ThenWaitFor([&] { return fs::exists(report + ".go"); }, 0);
    ThenConnect(std::atoi(port));
    ThenWaitFor([] { return Plays(2); }, 10);
    auto other = std::make_shared<Vector3>(0.0f);
    auto health = std::make_shared<std::int32_t>(-1);
    Then([&, other, health] {
        EntityManager& entities = EntityWorldManager::GetEntityManager();
        EXPECT_EQ(entities.Get<DrawComponent>(UnitOf(2)).drawID, FieldArt::mc_PlayerUnit);
        EXPECT_EQ(entities.Get<DrawComponent>(UnitOf(1)).drawID, FieldArt::mc_BlueUnit)
            << "the unit played before the server's word goes back to its team's looks";
        *other = PositionOf(1);
        *health = entities.Get<HealthComponent>(UnitOf(2)).current;
        Append(report, "ready");
        return true;
    });
    // It walks once the first client has noted where it stands.
    ThenWaitFor([&] { return fs::exists(report + ".seen"); }, 0);
    auto stood = std::make_shared<Vector3>(0.0f);
    Then([stood] {
        *stood = PositionOf(2);
        Press("FieldJoystick/Background");
        return true;
    });
    Then([] {
        Input::SendPointerMove(User::CenterOf(Find("FieldJoystick/Background")) + Vector2(0.0f, mc_Stick));
        return true;
    });
    // Until it has walked a stretch: how far a span of game time takes it depends on how long the frames
    // are, which a busy machine makes long.
    ThenWaitUpTo(30.0, [stood] { return glm::length(PositionOf(2) - *stood) > 1.0f; });
    Then([&, stood] {
        Release();
        EXPECT_GT(glm::length(PositionOf(2) - *stood), 1.0f) << "the second player walked";
        Append(report, "walked");
        return true;
    });
    // What the first player does is seen here.
    auto moved = std::make_shared<bool>(false);
    auto sightings = std::make_shared<int>(0);
    EveryFrame([&, other, moved, health, sightings] {
        if (*health < 0 || UnitOf(1) == Entity{} || !Plays(2))
            return;
        if (!*moved && glm::length(PositionOf(1) - *other) > 1.0f)
        {
            *moved = true;
            Append(report, "moved");
        }
        EntityManager& entities = EntityWorldManager::GetEntityManager();
        const QueryDescription bullets{
            .all = {ComponentType::Of<BulletTag>(), ComponentType::Of<BulletParamComponent>()}};
        for (const Entity bullet : EntityQuery(entities, bullets).ToEntities())
        {
            if (*sightings < mc_BulletSightings &&
                entities.Get<BulletParamComponent>(bullet).damageData.ownerID == 1)
            {
                ++*sightings;
                const float height = entities.Get<LocalToWorld>(bullet).Position().y;
                Append(report, fmt::format("bullet {}", std::lround(height * 1000.0f)));
            }
        }
        const std::int32_t now = entities.Get<HealthComponent>(UnitOf(2)).current;
        if (now < *health)
            Append(report, fmt::format("lost {}", NowMilliseconds()));
        *health = now;
    });
    ThenWaitFor([&] { return fs::exists(report + ".stop"); }, 0);

    EXPECT_EQ(Run({"--field", "--units", mc_Units}, 6000), 0);
    EXPECT_TRUE(Finished());
    KeepLastFrame("second.png");
}

TEST_F(MatchClientsTest, TwoClientsOfOneServerEachPlayTheirOwnSeeTheOtherMoveAndFireAndFeelItsHit)
{
    if (std::getenv(mc_SecondPort))
        GTEST_SKIP() << "this is the second client's process";
    fs::create_directories(m_Folder.Path("served"));
    const std::string ports = m_Folder.Path("ports.txt");
    ChildProcess server({ORVANE_SERVER, m_Folder.Path("served"), "--ports-file", ports, "--units", mc_Units},
                        m_Folder.Path("server.txt"));
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(ports) || !server.Running(); }));
    ASSERT_TRUE(server.Running()) << m_Folder.Read("server.txt");
    const int socketPort = SocketPortIn("ports.txt");
    ASSERT_GT(socketPort, 0);

    // Both start at once, so that neither stands waiting on the field for long while the other starts.
    const std::string report = m_Folder.Path("second.txt");
    setenv(mc_SecondPort, std::to_string(socketPort).c_str(), 1);
    setenv(mc_SecondReport, report.c_str(), 1);
    ChildProcess second({"/proc/self/exe", "--gtest_filter=MatchClientsTest.SecondClient"},
                        m_Folder.Path("second-output.txt"));
    unsetenv(mc_SecondPort);
    unsetenv(mc_SecondReport);
    ThenConnect(socketPort);
    ThenWaitFor([] { return Plays(1); }, 10);
    Then([&] {
        Append(report + ".go", "go");
        return true;
    });
    auto start = std::make_shared<Vector3>(0.0f);
    ThenWaitFor([&] { return ReadAll(report).find("ready") != std::string::npos; }, 0);
    // The second player walks once this client has noted where it stands.
    Then([&, start] {
        *start = PositionOf(2);
        Append(report + ".seen", "seen");
        return true;
    });
    ThenWaitFor([&] { return ReadAll(report).find("walked") != std::string::npos; }, 0);
    // The walk reaches this client through the server, however far behind a busy machine leaves it.
    ThenWaitUpTo(60.0, [start] { return glm::length(PositionOf(2) - *start) > 0.5f; });
    Then([&, start] {
        EXPECT_GT(glm::length(PositionOf(2) - *start), 0.5f) << "the second player's walk is seen here";
        Press("FieldJoystick/Background");
        return true;
    });
    // Walk up to the second player, then hold the fire control until it has felt a hit.
    Then([] {
        if (UnitOf(1) == Entity{} || UnitOf(2) == Entity{})
        {
            ADD_FAILURE() << "a player fell before the two met";
            return true;
        }
        StickTowards(PositionOf(1), PositionOf(2));
        if (glm::length(PositionOf(2) - PositionOf(1)) > mc_FiringDistance)
            return false;
        Release();
        return true;
    });
    Then([] {
        Press("FieldJoystick/Fire");
        return true;
    });
    // In the frame after a bullet of this player struck the second, its hit is reported to the server.
    auto struck = std::make_shared<std::int64_t>(-1);
    EveryFrame([struck] {
        if (*struck >= 0 || !EntityWorldManager::Initialized() || UnitOf(2) == Entity{})
            return;
        const auto* hits = EntityWorldManager::GetEntityManager().Find<HitBufElement>(UnitOf(2));
        for (std::size_t index = 0; hits && index < hits->size(); ++index)
        {
            if ((*hits)[index].data.ownerID == 1 && (*hits)[index].data.uniqueID != 0)
                *struck = NowMilliseconds();
        }
    });
    // Until the second player has lost health after the strike; a minute more ends a run in which that never
    // comes, since the second client's frames wait for a busy machine as much as this one's.
    ThenWaitFor(
        [&, struck] {
            if (*struck < 0)
                return false;
            const std::string seen = ReadAll(report);
            return (FirstFrom(ValuesOf(seen, "lost"), *struck) >= 0 && !ValuesOf(seen, "bullet").empty()) ||
                   NowMilliseconds() > *struck + 60'000;
        },
        0);
    Then([&] {
        Release();
        Append(report + ".stop", "stop");
        return true;
    });

    EXPECT_EQ(Run({"--field", "--units", mc_Units}, 6000), 0);
    EXPECT_TRUE(Finished());
    KeepLastFrame("first.png");
    EXPECT_TRUE(second.Join()) << m_Folder.Read("second-output.txt");
    EXPECT_TRUE(server.Stop()) << m_Folder.Read("server.txt");

    const std::string seen = ReadAll(report);
    EXPECT_THAT(seen, testing::HasSubstr("moved")) << "the first player's walk is seen there";
    ASSERT_GE(*struck, 0) << "no bullet of this player struck the second";
    const std::int64_t felt = FirstFrom(ValuesOf(seen, "lost"), *struck);
    ASSERT_GE(felt, 0) << "the hit never took the second player's health" << seen
                       << m_Folder.Read("second-output.txt");
    const std::vector<std::int64_t> heights = ValuesOf(seen, "bullet");
    EXPECT_FALSE(heights.empty()) << "the first player's bullets are drawn there"
                                  << m_Folder.Read("second-output.txt");
    for (const std::int64_t height : heights)
        EXPECT_NEAR(static_cast<float>(height) / 1000.0f, Sample::FieldLayout::mc_BodyHeight, 0.01f)
            << "the first player's bullets fly there at the height of the bodies";
    EXPECT_THAT(m_Folder.Read("server.txt"), testing::HasSubstr("gave client 2 the player 2 of team 2"));
}

/// The second client of a restart: it plays the unit that the server gives it and walks a little. Asked to,
/// it waits until it stands where the new server put it, and writes down the unit it plays, where it stands,
/// where it sees the other player and who holds each flag; then it waits for the first client to say stop.
TEST_F(MatchClientsTest, StayingClient)
{
    const char* port = std::getenv(mc_SecondPort);
    const char* reportFile = std::getenv(mc_SecondReport);
    if (!port || !reportFile || !std::getenv(mc_SecondStays))
        GTEST_SKIP() << "the first client's restart test runs this one";
    const std::string report = reportFile;

    ThenWaitFor([&] { return fs::exists(report + ".go"); }, 0);
    ThenConnect(std::atoi(port));
    ThenWaitFor([] { return Plays(2); }, 10);
    auto connected = std::make_shared<bool>(false);
    KeepConnected(std::atoi(port), connected);
    Then([connected] {
        *connected = true;
        Press("FieldJoystick/Background");
        Input::SendPointerMove(User::CenterOf(Find("FieldJoystick/Background")) + Vector2(0.0f, -mc_Stick));
        return true;
    });
    ThenFrames(40);
    Then([&] {
        Release();
        Append(report, "ready");
        return true;
    });
    // The first client names the new server's log once that server runs.
    auto serverLog = std::make_shared<std::string>();
    ThenWaitFor([&] { return fs::exists(report + ".check"); }, 0);
    Then([&, serverLog] {
        *serverLog = ReadAll(report + ".check");
        while (!serverLog->empty() && serverLog->back() == '\n')
            serverLog->pop_back();
        return true;
    });
    ThenWaitUpTo(60.0, [serverLog] { return StandsWhereGiven(ReadAll(*serverLog)); });
    // From then on, in every frame, until the first client says stop.
    ThenWaitFor(
        [&] {
            const std::uint32_t own = PlayerSelfDatabase::UserID();
            const std::uint32_t other = own == 1 ? 2 : 1;
            const Vector3 at = UnitOf(own) != Entity{} ? PositionOf(own) : Vector3(1000.0f);
            const Vector3 seen = UnitOf(other) != Entity{} ? PositionOf(other) : Vector3(1000.0f);
            std::string view = fmt::format("player {}\natx {}\natz {}\nseenx {}\nseenz {}\n", own,
                                           std::lround(at.x * 1000.0f), std::lround(at.z * 1000.0f),
                                           std::lround(seen.x * 1000.0f), std::lround(seen.z * 1000.0f));
            view += fmt::format("health {}\nseenhealth {}\n", HealthOf(own), HealthOf(other));
            for (const std::int64_t team : FlagTeams())
                view += fmt::format("flag {}\n", team);
            view += "written 1\n";
            std::ofstream(report + ".view.part") << view;
            fs::rename(report + ".view.part", report + ".view");
            return fs::exists(report + ".stop");
        },
        0);

    EXPECT_EQ(Run({"--field", "--units", mc_Units}, 60000), 0);
    EXPECT_TRUE(Finished());
    KeepLastFrame("second-after-restart.png");
}

TEST_F(MatchClientsTest, AfterTheServerRestartsOnItsPortsBothClientsFallInWithItsPlacesAndFlags)
{
    if (std::getenv(mc_SecondPort))
        GTEST_SKIP() << "this is the second client's process";
    fs::create_directories(m_Folder.Path("served"));
    const auto start = [&](const std::string& name, int socketPort) {
        std::vector<std::string> arguments = {ORVANE_SERVER,  m_Folder.Path("served"),
                                              "--ports-file", m_Folder.Path(name + "-ports.txt"),
                                              "--units",      mc_Units};
        if (socketPort > 0)
            arguments.insert(arguments.end(), {"--socket-port", std::to_string(socketPort)});
        auto server = std::make_unique<ChildProcess>(arguments, m_Folder.Path(name + ".txt"));
        EXPECT_TRUE(
            WaitUntil([&] { return fs::exists(m_Folder.Path(name + "-ports.txt")) || !server->Running(); }));
        EXPECT_TRUE(server->Running()) << m_Folder.Read(name + ".txt");
        return server;
    };
    auto server = start("server", 0);
    ASSERT_TRUE(server->Running());
    const int socketPort = SocketPortIn("server-ports.txt");
    ASSERT_GT(socketPort, 0);

    const std::string report = m_Folder.Path("second.txt");
    setenv(mc_SecondPort, std::to_string(socketPort).c_str(), 1);
    setenv(mc_SecondReport, report.c_str(), 1);
    setenv(mc_SecondStays, "1", 1);
    ChildProcess second({"/proc/self/exe", "--gtest_filter=MatchClientsTest.StayingClient"},
                        m_Folder.Path("second-output.txt"));
    unsetenv(mc_SecondPort);
    unsetenv(mc_SecondReport);
    unsetenv(mc_SecondStays);
    ThenConnect(socketPort);
    ThenWaitFor([] { return Plays(1); }, 10);
    Then([&] {
        Append(report + ".go", "go");
        return true;
    });
    ThenWaitUpTo(60.0, [&] { return ReadAll(report).find("ready") != std::string::npos; });

    // This player walks into the ring of the flag in the middle and takes it.
    constexpr std::size_t middle = 1;
    const Vector3 ring = Sample::FieldLayout::mc_Flags[middle].Position();
    Then([] {
        Press("FieldJoystick/Background");
        return true;
    });
    // The stick is let go in the frame that finds the player near the middle, so that the frame does not
    // carry it on; a long frame before that one may have taken it a little past, never out of the ring.
    ThenWaitUpTo(30.0, [ring] {
        StickTowards(PositionOf(1), ring);
        const bool near = glm::length(PositionOf(1) - ring) <= 0.5f;
        if (near)
            Release();
        return near;
    });
    Then([ring] {
        Release();
        EXPECT_LT(glm::length(PositionOf(1) - ring), Sample::MatchContent::mc_FlagRadius)
            << "the player walked into the ring";
        return true;
    });
    ThenWaitUpTo(30.0, [] { return FlagTeams()[middle] == 1; });
    Then([&] {
        EXPECT_EQ(FlagTeams()[middle], 1) << "the first server gave the player the flag";
        return true;
    });

    // The server dies under both, and a new one starts on the same port; the player stands in the ring.
    std::unique_ptr<ChildProcess> restarted;
    auto restarting = std::make_shared<bool>(false);
    KeepConnected(socketPort, restarting);
    Then([&, restarting] {
        *restarting = true;
        EXPECT_LT(glm::length(PositionOf(1) - ring), Sample::MatchContent::mc_FlagRadius);
        server->Signal(SIGKILL);
        EXPECT_EQ(server->Code(), -1);
        restarted = start("restarted", socketPort);
        return true;
    });
    // Both clients are back, each told where the new server holds its player; this one stands there.
    const std::string newLog = m_Folder.Path("restarted.txt");
    const auto bothJoined = [&] {
        const std::string log = ReadAll(newLog);
        return PlaceGiven(log, 1) && PlaceGiven(log, 2);
    };
    ThenWaitUpTo(60.0, [&] { return bothJoined() && StandsWhereGiven(ReadAll(newLog)); });
    Then([&] {
        EXPECT_TRUE(bothJoined()) << ReadAll(newLog);
        EXPECT_TRUE(StandsWhereGiven(ReadAll(newLog))) << ReadAll(newLog);
        Append(report + ".check", newLog);
        return true;
    });
    // What each sees of the other falls in with where the other stands, which is where the server holds it.
    struct Teams
    {
        std::uint8_t now = 0;
        std::string blue;
        std::string red;
    } teams;
    const auto view = [&] { return ReadAll(report + ".view"); };
    const auto apart = [](const std::string& seen, std::string_view x, std::string_view z,
                          const Vector3& to) {
        const std::vector<std::int64_t> xs = ValuesOf(seen, x);
        const std::vector<std::int64_t> zs = ValuesOf(seen, z);
        if (xs.size() != 1 || zs.size() != 1)
            return 1000.0f;
        return glm::length(
            Vector3(static_cast<float>(xs[0]) / 1000.0f, 0.0f, static_cast<float>(zs[0]) / 1000.0f) -
            Vector3(to.x, 0.0f, to.z));
    };
    const auto agreed = [&] {
        const std::string seen = view();
        const std::vector<std::int64_t> other = ValuesOf(seen, "player");
        if (other.size() != 1 || UnitOf(static_cast<std::uint32_t>(other[0])) == Entity{})
            return false;
        return apart(seen, "seenx", "seenz", PositionOf(PlayerSelfDatabase::UserID())) < 0.05f &&
               apart(seen, "atx", "atz", PositionOf(static_cast<std::uint32_t>(other[0]))) < 0.05f;
    };
    ThenWaitUpTo(30.0, agreed);
    // This player is hurt, as a hit would hurt it: the other client sees what this one reports of its health,
    // through the new server.
    Then([] {
        const Entity player = UnitOf(PlayerSelfDatabase::UserID());
        EntityManager& entities = EntityWorldManager::GetEntityManager();
        HealthComponent health = entities.Get<HealthComponent>(player);
        health.current -= 70;
        entities.Set(player, health);
        return true;
    });
    const auto seenHealth = [&] {
        const std::vector<std::int64_t> seen = ValuesOf(view(), "seenhealth");
        return seen.size() == 1 && seen[0] == HealthOf(PlayerSelfDatabase::UserID());
    };
    ThenWaitUpTo(30.0, seenHealth);
    // Long enough for a count in a flag's ring that either client kept from before to end in a take.
    ThenSeconds(mc_FlagCount);
    Then([&] {
        const std::string seen = view();
        const std::vector<std::int64_t> own = ValuesOf(seen, "player");
        const std::vector<std::int64_t> theirFlags = ValuesOf(seen, "flag");
        if (own.size() != 1 || theirFlags.size() != Sample::FieldLayout::mc_Flags.size())
        {
            ADD_FAILURE() << "the second client wrote no view: " << seen
                          << m_Folder.Read("second-output.txt");
            Append(report + ".stop", "stop");
            return true;
        }
        const auto other = static_cast<std::uint32_t>(own[0]);
        const std::uint32_t self = PlayerSelfDatabase::UserID();
        EXPECT_NE(self, other);
        teams = {Sample::FieldLayout::TeamOf(self),
                 LanguageUtils::GetContent(Sample::FieldContent::mc_BlueTeamText),
                 LanguageUtils::GetContent(Sample::FieldContent::mc_RedTeamText)};
        EXPECT_LT(apart(seen, "seenx", "seenz", PositionOf(self)), 0.05f)
            << "the other client sees this player where it stands";
        EXPECT_LT(apart(seen, "atx", "atz", UnitOf(other) != Entity{} ? PositionOf(other) : Vector3(1000.0f)),
                  0.05f)
            << "this client sees the other player where it stands";
        EXPECT_LT(HealthOf(self), Sample::FieldLayout::mc_HealthLimit);
        EXPECT_EQ(ValuesOf(seen, "seenhealth"), std::vector<std::int64_t>{HealthOf(self)})
            << "the other client sees this player's health as this one has it";
        EXPECT_EQ(ValuesOf(seen, "health"), std::vector<std::int64_t>{HealthOf(other)})
            << "this client sees the other player's health as that one has it";
        // The new server gave no flag to anyone: each stands with the team that the field lays out.
        const std::string log = ReadAll(newLog);
        std::vector<std::int64_t> held;
        held.reserve(std::size(Sample::FieldLayout::mc_Flags));
        for (const Sample::FieldLayout::Flag& flag : Sample::FieldLayout::mc_Flags)
            held.push_back(flag.team);
        if (log.find("FieldFeed gave the flag") == std::string::npos)
        {
            EXPECT_EQ(FlagTeams(), held) << "on this client";
            EXPECT_EQ(theirFlags, held) << "on the other";
        }
        else
            EXPECT_EQ(FlagTeams(), theirFlags) << log;
        EXPECT_THAT(log, testing::Not(testing::HasSubstr("faster than a player runs")));
        EXPECT_THAT(log, testing::Not(testing::HasSubstr("the take of flag")));
        Append(report + ".stop", "stop");
        return true;
    });

    testing::internal::CaptureStderr();
    EXPECT_EQ(Run({"--field", "--units", mc_Units}, 60000), 0);
    const std::string terminal = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Finished());
    KeepLastFrame("first-after-restart.png");
    // This client played for team 1 before; it is told once in the interface's language when it plays for
    // team 2 now, and not at all when it plays for team 1 still.
    ASSERT_FALSE(teams.blue.empty());
    ASSERT_FALSE(teams.red.empty());
    EXPECT_EQ(CountOf(terminal, teams.red), teams.now == 2 ? 1u : 0u) << terminal;
    EXPECT_EQ(CountOf(terminal, teams.blue), 0u) << terminal;
    EXPECT_TRUE(second.Join()) << m_Folder.Read("second-output.txt");
    ASSERT_TRUE(restarted);
    EXPECT_TRUE(restarted->Stop()) << m_Folder.Read("restarted.txt");
}

TEST_F(MatchClientsTest, AClientOnAFullFieldSaysSoOnceWaitsQuietlyThroughItsReconnectsAndJoinsWhenAUnitIsFree)
{
    if (std::getenv(mc_SecondPort))
        GTEST_SKIP() << "this is the second client's process";
    fs::create_directories(m_Folder.Path("served"));
    const std::string ports = m_Folder.Path("ports.txt");
    ChildProcess server({ORVANE_SERVER, m_Folder.Path("served"), "--ports-file", ports, "--units", "1"},
                        m_Folder.Path("server.txt"));
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(ports) || !server.Running(); }));
    ASSERT_TRUE(server.Running()) << m_Folder.Read("server.txt");
    const int socketPort = SocketPortIn("ports.txt");
    ASSERT_GT(socketPort, 0);

    // Another client holds the one unit.
    TcpStream holder;
    holder.Connect("127.0.0.1", socketPort);
    const NetBytes timeRequest = NetDataWrapper::Encode(
        static_cast<std::uint16_t>(msg::ID_SyncServerTime_C2S), msg::SyncServerTime_C2S{});
    ASSERT_TRUE(timeRequest);
    holder.Write(*timeRequest);
    ASSERT_TRUE(
        WaitUntil([&] { return m_Folder.Read("server.txt").find("gave client 1") != std::string::npos; }));

    const std::string full = "refused a player from client ";
    auto connected = std::make_shared<bool>(false);
    ThenConnect(socketPort);
    KeepConnected(socketPort, connected);
    auto texts = std::make_shared<std::array<std::string, 4>>();
    Then([connected, texts] {
        *connected = true;
        *texts = {LanguageUtils::GetContent(ConnectionStatus::mc_FullText),
                  LanguageUtils::GetContent(ConnectionStatus::mc_LostText),
                  LanguageUtils::GetContent(ConnectionStatus::mc_BackText),
                  LanguageUtils::GetContent(ConnectionStatus::mc_JoinedText)};
        return true;
    });
    const auto banner = [] {
        const Ref<SceneObject> text = Find("ConnectionStatus/Banner/Text");
        const Ref<TextLabel> label =
            text && text->IsActiveInHierarchy() ? text->GetComponent<TextLabel>() : nullptr;
        return label ? label->Text() : std::string();
    };
    const auto waits = [banner] {
        return banner() == LanguageUtils::GetContent(ConnectionStatus::mc_FullText);
    };
    ThenWaitUpTo(30.0, waits);
    Then([&] {
        EXPECT_TRUE(waits()) << "the banner says that the field is full: " << banner();
        return true;
    });
    // The server ends the connection of a client that has not joined, and the client comes back to wait.
    ThenWaitUpTo(60.0, [&] {
        const std::string log = m_Folder.Read("server.txt");
        return log.find("SocketPort closed client 2") != std::string::npos && CountOf(log, full) >= 2;
    });
    Then([&] {
        EXPECT_GE(CountOf(m_Folder.Read("server.txt"), full), 2u) << m_Folder.Read("server.txt");
        EXPECT_TRUE(waits()) << "it still waits, and says so: " << banner();
        EXPECT_EQ(CountOf(m_Folder.Read("server.txt"), "gave client "), 1u) << "the holder alone plays";
        holder.Close();
        return true;
    });
    // It gets the unit that the other left, and the banner goes.
    const auto joined = [&] { return CountOf(m_Folder.Read("server.txt"), "gave client ") == 2; };
    ThenWaitUpTo(30.0, [&] { return joined() && banner().empty(); });
    Then([&] {
        EXPECT_TRUE(joined()) << m_Folder.Read("server.txt");
        EXPECT_TRUE(Plays(1));
        EXPECT_EQ(banner(), "");
        return true;
    });

    testing::internal::CaptureStderr();
    EXPECT_EQ(Run({"--field", "--units", "1"}, 60000), 0);
    const std::string terminal = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Finished());
    KeepLastFrame("full-joined.png");
    EXPECT_TRUE(server.Stop()) << m_Folder.Read("server.txt");
    // Once each, in the interface's language: that it waits for a place, and that it joined once it plays;
    // it never showed a loss, so nothing is back.
    const auto& [fullText, lostText, backText, joinedText] = *texts;
    ASSERT_FALSE(fullText.empty());
    ASSERT_FALSE(joinedText.empty());
    EXPECT_EQ(CountOf(terminal, fullText), 1u) << terminal;
    EXPECT_EQ(CountOf(terminal, lostText), 0u) << terminal;
    EXPECT_EQ(CountOf(terminal, backText), 0u) << terminal;
    EXPECT_EQ(CountOf(terminal, joinedText), 1u) << terminal;
}

} // namespace
} // namespace Orvane::Tests
