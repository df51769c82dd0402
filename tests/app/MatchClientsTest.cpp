#include "engine/base/Files.h"
#include "engine/ecs/Query.h"
#include "engine/ecs/Transforms.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/bullets/BulletPoolComponents.h"
#include "game/core/elements/PlayerSelfDatabase.h"
#include "game/ground/BulletTag.h"
#include "game/ground/CameraComponents.h"
#include "game/ground/DrawComponents.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/combat/HealthComponents.h"
#include "game/ground/combat/HitComponents.h"
#include "kernel/media/camera/CameraManager.h"
#include "kernel/net/NetConnectorManager.h"
#include "kernel/net/NetworkConnectors.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "kernel/world/ecs/EntityWorldManager.h"
#include "sample/module/FieldArt.h"
#include "sample/module/FieldLayout.h"
#include "tests/app/FieldUnits.h"
#include "tests/app/ScriptedAppTest.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/UiTest.h"

#include <gmock/gmock.h>

#include <fmt/format.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
/// Where each client's last frame is copied to, when it is set, to be looked at.
constexpr char mc_Shots[] = "ORVANE_CLIENT_SHOTS";
constexpr char mc_Units[] = "2";
/// Pixels from the joystick's middle that the stick is held at.
constexpr float mc_Stick = 90.0f;
/// Where the first player stops to fire: well inside its weapon's reach.
constexpr float mc_FiringDistance = 3.0f;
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

/// The values of the report's lines that begin with `key`.
std::vector<std::int64_t> ValuesOf(const std::string& report, std::string_view key)
{
    std::vector<std::int64_t> values;
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);)
    {
        if (line.starts_with(key) && line.size() > key.size())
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

/// The second client: it plays the unit that the server gives it and walks a little; it writes down when it
/// saw the first player move, the heights of the first player's bullets in flight that it drew (in
/// thousandths), and every moment that its player lost health, until the first client says stop.
TEST_F(MatchClientsTest, SecondClient)
{
    const char* port = std::getenv(mc_SecondPort);
    const char* reportFile = std::getenv(mc_SecondReport);
    if (!port || !reportFile)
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
        Press("FieldJoystick/Background");
        return true;
    });
    Then([] {
        Input::SendPointerMove(User::CenterOf(Find("FieldJoystick/Background")) + Vector2(0.0f, mc_Stick));
        return true;
    });
    ThenFrames(40);
    Then([&] {
        Release();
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
    std::istringstream lines(m_Folder.Read("ports.txt"));
    int socketPort = 0;
    for (std::string key; lines >> key;)
    {
        if (key == "socket")
            lines >> socketPort;
    }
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
    Then([&, start] {
        *start = PositionOf(2);
        return true;
    });
    ThenWaitFor([&] { return ReadAll(report).find("walked") != std::string::npos; }, 0);
    // The walk reaches this client through the server, however far behind a busy machine leaves it.
    ThenWaitUpTo(60.0, [start] { return glm::length(PositionOf(2) - *start) > 1.0f; });
    Then([&, start] {
        EXPECT_GT(glm::length(PositionOf(2) - *start), 1.0f) << "the second player's walk is seen here";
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

} // namespace
} // namespace Orvane::Tests
