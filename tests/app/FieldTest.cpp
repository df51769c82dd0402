#include "engine/base/Files.h"
#include "engine/base/Text.h"
#include "engine/ecs/Query.h"
#include "engine/ecs/Transforms.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/scene/FrameTime.h"
#include "engine/scene/MainLoop.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/TextLabel.h"
#include "game/bullets/BulletIdentifyManager.h"
#include "game/bullets/BulletPoolComponents.h"
#include "game/combat/HealthManager.h"
#include "game/core/elements/PlayerSelfDatabase.h"
#include "game/core/elements/StateControl.h"
#include "game/data/MapObjectTables.h"
#include "game/draw/bars/HealthBarSystems.h"
#include "game/draw/systems/DrawHealthBarSystem.h"
#include "game/draw/systems/DrawTinySystems.h"
#include "game/field/FlagComponents.h"
#include "game/ground/BulletTag.h"
#include "game/ground/CameraComponents.h"
#include "game/ground/DieTag.h"
#include "game/ground/DrawComponents.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/InfluenceComponents.h"
#include "game/ground/buildings/BuildingComponents.h"
#include "game/ground/combat/HealthComponents.h"
#include "game/ground/combat/HitComponents.h"
#include "game/ground/field/MineComponents.h"
#include "game/ground/grid/GridComponents.h"
#include "game/ground/sync/TransformComponents.h"
#include "game/root/access/EntityCommonManager.h"
#include "kernel/core/config/ClientConfig.h"
#include "kernel/core/config/SystemSwitch.h"
#include "kernel/core/render/ShaderUtils.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/media/camera/CameraManager.h"
#include "kernel/media/draw/MaterialManager.h"
#include "kernel/media/effects/EffectPoolManager.h"
#include "kernel/net/NetBytesReceiveManager.h"
#include "kernel/net/NetConnectorManager.h"
#include "kernel/net/NetDataWrapper.h"
#include "kernel/net/NetworkConnectors.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "kernel/ui/UIManager.h"
#include "kernel/world/ecs/EntityWorldManager.h"
#include "kernel/world/ecs/GroupRuns.h"
#include "sample/module/FieldArt.h"
#include "sample/module/FieldContent.h"
#include "sample/module/FieldLayout.h"
#include "sample/module/FieldLooks.h"
#include "sample/module/SampleField.h"
#include "sample/server/FieldFeed.h"
#include "sample/server/LoopbackTcpServer.h"
#include "sample/server/MatchContent.h"
#include "tests/app/FieldAppTest.h"
#include "tests/app/FieldUnits.h"
#include "tests/app/ScriptedAppTest.h"
#include "tests/support/RenderTest.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/UiTest.h"

#include <gmock/gmock.h>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using namespace Engine;

/// The play field of the sample app.
class FieldTest : public FieldAppTest
{
protected:
    static Entity Player()
    {
        return EntityWorldManager::GetEntityManager().SingletonEntity<CameraFollowComponent>();
    }

    static int Animation()
    {
        return EntityWorldManager::GetEntityManager().Get<DrawAnimComponent>(Player()).animIndex;
    }

    /// The buildings that stand on the grid with a footprint of `footprint`: the server's turrets, not the
    /// mine's factory that the module lays out itself.
    static std::vector<Entity> PlacedOn(GridOccupation footprint)
    {
        EntityManager& entities = EntityWorldManager::GetEntityManager();
        const QueryDescription placed{
            .all = {ComponentType::Of<GridOccupationComponent>(), ComponentType::Of<BuildingComponent>()}};
        std::vector<Entity> found;
        for (const Entity entity : EntityQuery(entities, placed).ToEntities())
        {
            if (entities.Get<GridOccupationComponent>(entity).occupation == footprint)
                found.push_back(entity);
        }
        return found;
    }

    /// The cells of the grid that an entity occupies.
    static std::vector<Vector2Int> CellsHeldBy(Entity occupier)
    {
        EntityManager& entities = EntityWorldManager::GetEntityManager();
        const QueryDescription cells{.all = {ComponentType::Of<GridCellComponent>()}};
        std::vector<Vector2Int> held;
        for (const Entity entity : EntityQuery(entities, cells).ToEntities())
        {
            const GridCellComponent& cell = entities.Get<GridCellComponent>(entity);
            if (cell.state == static_cast<std::uint8_t>(GridCellState::Occupied) && cell.occupy == occupier)
                held.push_back(cell.gridPosition);
        }
        return held;
    }

    /// Who occupies a cell of the grid; null for a free cell or one that is not there.
    static Entity OccupierOf(Vector2Int cell) { return OccupierOf(cell.x, cell.y); }
    static Entity OccupierOf(int column, int row)
    {
        EntityManager& entities = EntityWorldManager::GetEntityManager();
        const QueryDescription cells{.all = {ComponentType::Of<GridCellComponent>()}};
        for (const Entity entity : EntityQuery(entities, cells).ToEntities())
        {
            const GridCellComponent& cell = entities.Get<GridCellComponent>(entity);
            if (cell.gridPosition == Vector2Int(column, row))
                return cell.state == static_cast<std::uint8_t>(GridCellState::Occupied) ? cell.occupy
                                                                                        : Entity();
        }
        return {};
    }

    static Vector3 PlayerPosition()
    {
        return EntityWorldManager::GetEntityManager().Get<LocalToWorld>(Player()).Position();
    }

    /// Where a point beside the player is on the screen, in pixels from the bottom left.
    static Vector2Int OnScreen(const Vector3& offset)
    {
        const Vector3 point = CameraManager::MainCamera()->WorldToScreenPoint(PlayerPosition() + offset);
        return {static_cast<int>(point.x), static_cast<int>(point.y)};
    }

    static bool Shown(std::string_view path)
    {
        const Ref<SceneObject> object = Find(path);
        return object && object->IsActiveInHierarchy();
    }

    static std::string TextOf(std::string_view path)
    {
        const Ref<SceneObject> object = Find(path);
        const Ref<TextLabel> label = object ? object->GetComponent<TextLabel>() : nullptr;
        return label ? label->Text() : "";
    }

    static Color PixelOf(const Picture& picture, const Vector2Int& point)
    {
        return Texture(picture).Pixel(point.x, point.y);
    }
};

bool Near(const Color& actual, const Color& expected)
{
    return std::abs(actual.r - expected.r) < 0.08f && std::abs(actual.g - expected.g) < 0.08f &&
           std::abs(actual.b - expected.b) < 0.08f;
}

TEST_F(FieldTest, EnterOpensTheFieldTheJoystickMovesThePlayerAndASnapshotShortensItsBar)
{
    Vector3 start;
    Vector3 moved;
    Picture before;
    // The bar stands 1.25 above the player's feet on the screen: along the camera's up.
    const auto barPoint = [](float across) {
        return Vector3(across, 0.0f, 0.0f) + 1.25f * CameraManager::MainCamera()->GetTransform().Up();
    };
    Vector2Int right;
    Vector2Int left;
    int walking = -1;
    int resting = -1;

    ThenWaitFor([] { return Find("EnterView/Enter") != nullptr; });
    Then([] {
        Input::SendPointerMove(User::CenterOf(Find("EnterView/Enter")));
        Input::SendButton(PointerButton::Primary, true);
        return true;
    });
    Then([] {
        Input::SendButton(PointerButton::Primary, false);
        return true;
    });
    ThenWaitFor([] { return FieldIsOpen() && Find("FieldJoystick/Background") != nullptr; }, 30);
    Then([&] {
        EXPECT_EQ(Find("EnterView"), nullptr) << "the view closes";
        start = PlayerPosition();
        const Vector2 centre = User::CenterOf(Find("FieldJoystick/Background"));
        Input::SendPointerMove(centre);
        Input::SendButton(PointerButton::Primary, true);
        return true;
    });
    Then([] {
        Input::SendPointerMove(User::CenterOf(Find("FieldJoystick/Background")) + Vector2(90.0f, 0.0f));
        return true;
    });
    // Held until the player has walked a good way, however long the frames take.
    ThenWaitFor([&] { return PlayerPosition().x - start.x > 2.0f; }, 0);
    Then([&] {
        walking = Animation();
        Input::SendButton(PointerButton::Primary, false);
        return true;
    });
    // The player stops, and the camera catches up with it: the bar stands still on the screen for a while.
    auto still = std::make_shared<int>(0);
    auto last = std::make_shared<std::optional<Vector2Int>>();
    ThenWaitFor(
        [&, still, last] {
            const Vector2Int now = OnScreen(barPoint(0.3f));
            *still = *last == now ? *still + 1 : 0;
            *last = now;
            return *still >= 10 && Animation() == 0;
        },
        0);
    Then([&] {
        moved = PlayerPosition();
        return true;
    });
    ThenFrames(2);
    Then([&] {
        EXPECT_EQ(PlayerPosition(), moved) << "a released stick moves nothing";
        resting = Animation();
        before = Screen::Capture();
        KeepScreenshot("FieldBeforeSnapshot");
        right = OnScreen(barPoint(0.3f));
        left = OnScreen(barPoint(-0.35f));
        msg::SyncHealths_S2C snapshot;
        msg::NetMsgHealth* health = snapshot.add_healths();
        health->set_uniqueid(1);
        health->set_current(50);
        health->set_limit(200);
        NetBytesReceiveManager::AddNetBytes(1, NetDataWrapper::Encode(msg::ID_SyncHealths_S2C, snapshot));
        return true;
    });
    ThenWaitFor([] {
        return EntityWorldManager::GetEntityManager().Get<DrawHealthBarComponent>(Player()).progress == 0.25f;
    });
    Then([&] {
        EXPECT_EQ(OnScreen(barPoint(0.3f)), right) << "the camera rests";
        KeepScreenshot("FieldAfterSnapshot");
        return true;
    });

    EXPECT_EQ(Run({}), 0);
    ASSERT_TRUE(Finished()) << "the player walked, the camera came to rest and the snapshot reached the bar";
    EXPECT_GT(moved.x - start.x, 2.0f) << "the stick held to the right walks the player";
    EXPECT_NEAR(moved.y, start.y, 0.01f) << "over the ground";
    EXPECT_NEAR(moved.z, start.z, 0.01f);
    EXPECT_EQ(walking, 1) << "the player hops while it walks";
    EXPECT_EQ(resting, 0) << "and breathes while it stands";

    const Picture after = LastScreenshot();
    const Color fill = Color(0x5A / 255.0f, 0xE0 / 255.0f, 0x5A / 255.0f);
    EXPECT_PRED2(Near, PixelOf(before, left), fill);
    EXPECT_PRED2(Near, PixelOf(before, right), fill);
    EXPECT_PRED2(Near, PixelOf(after, left), fill);
    EXPECT_FALSE(Near(PixelOf(after, right), fill)) << "the bar is a quarter full";
    EXPECT_LT(PixelOf(after, right).g, 0.3f);

    const std::string log = Log();
    EXPECT_THAT(log, testing::HasSubstr("SampleField opens with 200 units"));
    EXPECT_THAT(log, testing::Not(testing::HasSubstr("[Error]")));
    EXPECT_THAT(log, testing::Not(testing::HasSubstr("[Except]")));
}

TEST_F(FieldTest, FieldAndUnitsOptionsSkipTheViewAndSetTheCount)
{
    ThenWaitFor([] { return FieldIsOpen(); });
    Then([] {
        EXPECT_EQ(Find("EnterView"), nullptr);
        EXPECT_EQ(EntityWorldManager::GetEntityManager().CountWith(ComponentType::Of<HealthComponent>()),
                  30u);
        return true;
    });
    EXPECT_EQ(Run({"--field", "--units", "30"}), 0);
    EXPECT_THAT(Log(), testing::HasSubstr("SampleField opens with 30 units"));
}

/// The field's feed behind a loopback socket: what the app sends is cut into frames for the feed, and what
/// the feed sends goes back over the socket, all on the app's thread, once a frame.
class FeedOnSocket
{
public:
    /// A feed on `port`, or on a free one.
    explicit FeedOnSocket(int units, int port = 0)
        : m_Server({}, port),
          m_Feed({.units = units, .log = [this](std::string_view line) { m_Lines.emplace_back(line); }})
    {
    }

    /// What the feed logged, a line each.
    const std::vector<std::string>& Lines() const { return m_Lines; }

    int Port() const { return m_Server.Port(); }
    const Sample::FieldFeed& Feed() const { return m_Feed; }

    /// Another client of the feed, beside the app, which speaks to it directly and hears what the feed sends
    /// it through `hears`, or nothing: it joins now, and its player's id is returned.
    std::uint32_t JoinOther(
        int client, Sample::SocketService::Send hears = [](const Sample::SocketService::Frame&) {})
    {
        m_Feed.Connected(client, std::move(hears));
        Tell(client, msg::ID_SyncServerTime_C2S, msg::SyncServerTime_C2S{});
        return m_Feed.PlayerOf(client);
    }

    template <class Message>
    void Tell(int client, msg::MsgKernelID netID, const Message& message)
    {
        const NetBytes frame = NetDataWrapper::Encode(static_cast<std::uint16_t>(netID), message);
        ASSERT_TRUE(frame);
        m_Feed.Received(client, *frame);
    }

    /// Where another client's player or minecart is, as that client reports it.
    void Report(int client, std::uint32_t uniqueID, const Vector3& position)
    {
        msg::SyncTransforms_C2S report;
        PutTransform(*report.add_transforms(), uniqueID, position);
        Tell(client, msg::ID_SyncTransforms_C2S, report);
    }

    void Leave(int client) { m_Feed.Disconnected(client); }

    /// A message straight to the app, past the feed, as a server that passed on whatever it got would send
    /// it.
    template <class Message>
    void SendToApp(msg::MsgKernelID netID, const Message& message)
    {
        const NetBytes frame = NetDataWrapper::Encode(static_cast<std::uint16_t>(netID), message);
        ASSERT_TRUE(frame);
        m_Server.Send(*frame, m_Connection);
    }

    void Pump()
    {
        // The app's newest connection is the one that the feed serves, as a server serves a client that
        // comes back.
        if (const int newest = m_Server.ConnectionCount() - 1; newest > m_Connection)
        {
            if (m_Connection >= 0)
                m_Feed.Disconnected(0);
            m_Connection = newest;
            m_Read = 0;
            m_Granted = false;
            m_Feed.Connected(0, [this](const Sample::SocketService::Frame& frame) { SendToTheApp(frame); });
        }
        // The feed's clock runs whether or not the app has joined, as a server's does: the other clients'
        // moves are judged by it.
        if (m_Connection >= 0)
            Forward();
        m_Feed.Tick(std::chrono::duration<double>(std::chrono::steady_clock::now() - m_Start).count());
    }

    void Stop() { m_Server.Close(m_Connection); }

    /// What the feed sends the app after its grant waits until `Release`, as the frames behind the grant wait
    /// for a slow client whose drain of a frame took up the time that it gives them.
    void HoldAfterTheGrant() { m_Holding = true; }
    /// Where the first of the held frames that names `uniqueID` puts it.
    std::optional<Vector3> HeldPlaceOf(std::uint32_t uniqueID) const
    {
        for (const Sample::SocketService::Frame& frame : m_Held)
        {
            std::uint16_t netID = 0;
            const std::optional<msg::SyncTransforms_S2C> message =
                NetDataWrapper::Decode<msg::SyncTransforms_S2C>(frame, netID);
            if (!message || netID != msg::ID_SyncTransforms_S2C)
                continue;
            for (const msg::NetTransform& transform : message->transforms())
            {
                if (transform.uniqueid() == uniqueID)
                    return Vector3(transform.position().x(), transform.position().y(),
                                   transform.position().z());
            }
        }
        return std::nullopt;
    }

    /// Where the app reported the unit to this feed, in the order of its reports.
    std::vector<Vector3> ReportsOf(std::uint32_t uniqueID) const
    {
        const auto found = m_Reports.find(uniqueID);
        return found != m_Reports.end() ? found->second : std::vector<Vector3>{};
    }

    /// The last message of its kind that the feed sent the app.
    template <class Message>
    std::optional<Message> LastSent(msg::MsgKernelID netID) const
    {
        for (auto frame = m_Sent.rbegin(); frame != m_Sent.rend(); ++frame)
        {
            std::uint16_t sentID = 0;
            std::optional<Message> message = NetDataWrapper::Decode<Message>(*frame, sentID);
            if (message && sentID == netID)
                return message;
        }
        return std::nullopt;
    }

    void Release()
    {
        m_Holding = false;
        for (const Sample::SocketService::Frame& frame : std::exchange(m_Held, {}))
            m_Server.Send(frame, m_Connection);
    }

private:
    void SendToTheApp(const Sample::SocketService::Frame& frame)
    {
        std::uint16_t sentID = 0;
        if (NetDataWrapper::DecodeNetID(frame, sentID, false) && sentID != msg::ID_SyncTransforms_S2C &&
            sentID != msg::ID_SyncHealths_S2C)
            m_Sent.push_back(frame);
        if (m_Holding && m_Granted)
            return m_Held.push_back(frame);
        m_Server.Send(frame, m_Connection);
        std::uint16_t netID = 0;
        m_Granted = m_Granted || (NetDataWrapper::DecodeNetID(frame, netID, false) &&
                                  netID == msg::ID_GetBulletIDRange_S2C);
    }

    /// Hands the feed every whole frame that the app has sent since the last call.
    void Forward()
    {
        const Sample::LoopbackTcpServer::Bytes received = m_Server.Received(m_Connection);
        while (received.size() - m_Read >= 4)
        {
            std::int32_t length = 0;
            std::memcpy(&length, received.data() + m_Read, 4);
            if (length < 0 || received.size() - m_Read - 4 < static_cast<std::size_t>(length))
                break;
            const std::span<const std::uint8_t> frame(received.data() + m_Read,
                                                      static_cast<std::size_t>(length) + 4);
            std::uint16_t netID = 0;
            if (const auto moves = NetDataWrapper::Decode<msg::SyncTransforms_C2S>(frame, netID);
                moves && netID == msg::ID_SyncTransforms_C2S)
                for (const msg::NetTransform& move : moves->transforms())
                    m_Reports[move.uniqueid()].emplace_back(move.position().x(), move.position().y(),
                                                            move.position().z());
            m_Feed.Received(0, frame);
            m_Read += frame.size();
        }
    }

    std::vector<std::string> m_Lines;
    Sample::LoopbackTcpServer m_Server;
    Sample::FieldFeed m_Feed;
    int m_Connection = -1;
    bool m_Holding = false;
    bool m_Granted = false;
    std::vector<Sample::SocketService::Frame> m_Held;
    /// What the feed sent the app, but for the frequent transforms and health snapshots.
    std::vector<Sample::SocketService::Frame> m_Sent;
    std::size_t m_Read = 0;
    /// Where the app reported each unit, by unique id, in the order of its reports.
    std::map<std::uint32_t, std::vector<Vector3>> m_Reports;
    std::chrono::steady_clock::time_point m_Start = std::chrono::steady_clock::now();
};

/// A feed that the script can end and start again on the same port, as a game server that restarts under the
/// app; what the script asks of the feed goes to the one that runs now.
class RestartingFeed
{
public:
    RestartingFeed() : m_Feed(std::make_unique<FeedOnSocket>(Sample::FieldLayout::mc_DefaultUnits)) {}

    FeedOnSocket* operator->() const { return m_Feed.get(); }
    int Port() const { return m_Port; }

    /// A new feed on the port, which has never seen the app, and the app's connect to it, at once: `before`
    /// runs on the new feed first.
    void Restart(const std::function<void(FeedOnSocket&)>& before = {})
    {
        m_Feed.reset();
        m_Feed = std::make_unique<FeedOnSocket>(Sample::FieldLayout::mc_DefaultUnits, m_Port);
        if (before)
            before(*m_Feed);
        NetConnectorManager::Connect(NetworkConnectors::SOCKET_ID,
                                     {std::string("127.0.0.1"), m_Port, false, false});
    }

private:
    std::unique_ptr<FeedOnSocket> m_Feed;
    int m_Port = m_Feed->Port();
};

/// A step of a script in which another client's player walks to `place` and `offset` beside it, both as they
/// are when the step is reached, as that client reports it: from where the server has it, each frame as far
/// as a player runs in the time since its last report, until it is there. The server believes a joining
/// player only from where its unit stood, and then no faster than that.
std::function<bool()> WalkTo(FeedOnSocket& server, int client, const std::uint32_t& player,
                             const Vector3& place, const Vector3& offset = Vector3(0.0f))
{
    struct Walk
    {
        std::optional<Vector3> at;
        Vector3 to{0.0f};
        std::chrono::steady_clock::time_point reported;
    };
    auto walk = std::make_shared<Walk>();
    return [&server, client, &player, &place, offset, walk] {
        const auto now = std::chrono::steady_clock::now();
        if (!walk->at)
        {
            walk->to = place + offset;
            walk->at = server.Feed().PositionOf(player);
            if (!walk->at)
            {
                ADD_FAILURE() << "the server has no unit " << player;
                return true;
            }
        }
        else
        {
            const float reach =
                SampleField::mc_PlayerSpeed * std::chrono::duration<float>(now - walk->reported).count();
            const Vector3 left = walk->to - *walk->at;
            walk->at = glm::length(left) <= reach ? walk->to : *walk->at + left * (reach / glm::length(left));
        }
        walk->reported = now;
        server.Report(client, player, *walk->at);
        return *walk->at == walk->to;
    };
}

TEST_F(FieldTest, OnlineTheFieldHoldsTheUnitsThatTheServerNamesAndNoneOfItsOwnCount)
{
    // The client's own count is the default; the server plays with four.
    constexpr int serverUnits = 4;
    FeedOnSocket server(serverUnits);
    EveryFrame([&] { server.Pump(); });
    ThenWaitFor([] { return Find("EnterView/Enter") != nullptr; });
    // The field is opened online, by a client whose game server is the feed, as the update server's list
    // names it: from here on this run is not a local one, and the field connects once it opens.
    ThenClick("EnterView/Enter", [&server] {
        SystemSwitch::SetLocalModeOfThisRun(false);
        static_assert(SampleField::mc_ServerKey == 1, "the list's first server is the game server");
        ClientConfig::InitServerInfo({"127.0.0.1"}, {std::to_string(server.Port())});
    });
    ThenWaitFor([] { return FieldIsOpen() && UnitOf(Sample::FieldLayout::mc_PlayerID) == Player(); }, 0);
    // A few of the server's transform sends, each of which names every unit that it walks.
    ThenWaitUpTo(3.0, [] { return false; });
    std::vector<std::uint32_t> units;
    Then([&] {
        EntityManager& entities = EntityWorldManager::GetEntityManager();
        const QueryDescription bodies{
            .all = {ComponentType::Of<UniqueIDComponent>(), ComponentType::Of<HealthComponent>()},
            .none = {ComponentType::Of<BuildingComponent>()}};
        for (const Entity unit : EntityQuery(entities, bodies).ToEntities())
        {
            const std::uint32_t uniqueID = entities.Get<UniqueIDComponent>(unit).identify;
            if (uniqueID <= static_cast<std::uint32_t>(Sample::FieldLayout::mc_MostUnits))
                units.push_back(uniqueID);
        }
        std::ranges::sort(units);
        return true;
    });

    EXPECT_EQ(Run({}, 1500), 0);
    EXPECT_EQ(units, (std::vector<std::uint32_t>{1, 2, 3, 4})) << "the server's four units, and no others";
    EXPECT_THAT(Log(), testing::HasSubstr("SampleField opens with the units that the server names"));
}

TEST_F(FieldTest, APlayerThatTheServerPlacesOnlyAfterItsGrantStandsThereOnEveryScreenFromItsFirstFrame)
{
    using Sample::FieldLayout;
    FeedOnSocket server(FieldLayout::mc_DefaultUnits);
    // Another client holds the first unit and sees where the app's player stands, from the feed's relays of
    // the app's reports once the app has joined.
    std::vector<Vector3> seen;
    constexpr std::uint32_t unit = FieldLayout::mc_PlayerID + 1;
    const std::uint32_t other = server.JoinOther(1, [&](const Sample::SocketService::Frame& frame) {
        std::uint16_t netID = 0;
        const std::optional<msg::SyncTransforms_S2C> heard =
            server.Feed().PlayerOf(0) == 0 ? std::nullopt
                                           : NetDataWrapper::Decode<msg::SyncTransforms_S2C>(frame, netID);
        if (!heard || netID != msg::ID_SyncTransforms_S2C)
            return;
        for (const msg::NetTransform& transform : heard->transforms())
        {
            if (transform.uniqueid() == unit)
                seen.emplace_back(transform.position().x(), transform.position().y(),
                                  transform.position().z());
        }
    });
    ASSERT_EQ(other, FieldLayout::mc_PlayerID);
    server.HoldAfterTheGrant();
    EveryFrame([&] { server.Pump(); });
    // The app joins once the feed has walked its unit well away from where the unit starts.
    ThenWaitFor(
        [&] {
            return glm::distance(server.Feed().PositionOf(unit).value(), FieldLayout::StartOf(unit)) > 3.0f;
        },
        0);
    ThenWaitFor([] { return Find("EnterView/Enter") != nullptr; });
    ThenClick("EnterView/Enter", [&server] {
        SystemSwitch::SetLocalModeOfThisRun(false);
        ClientConfig::InitServerInfo({"127.0.0.1"}, {std::to_string(server.Port())});
        // The user that an earlier run in this process played is no user of this server.
        PlayerSelfDatabase::SyncUserID(0);
    });
    // The grant is taken, and the player's reports would have gone out several times over.
    ThenWaitFor(
        [&server] {
            return server.Feed().PlayerOf(0) != 0 &&
                   PlayerSelfDatabase::UserID() == server.Feed().PlayerOf(0);
        },
        0);
    ThenSeconds(5.0 * SampleField::mc_TransformInterval);
    Vector3 place{0.0f};
    Then([&] {
        EXPECT_EQ(server.Feed().PlayerOf(0), unit);
        place = server.HeldPlaceOf(unit).value();
        if (const Entity shown = FieldIsOpen() ? Player() : Entity{}; shown != Entity{})
            ADD_FAILURE() << fmt::format(
                "the player is shown at {} before the server placed it at {}",
                EntityWorldManager::GetEntityManager().Get<LocalTransform>(shown).position, place);
        server.Release();
        return true;
    });
    ThenWaitFor([] { return FieldIsOpen() && Player() != Entity{}; }, 0);
    Then([&] {
        EXPECT_EQ(Player(), UnitOf(unit));
        EXPECT_LT(
            glm::distance(EntityWorldManager::GetEntityManager().Get<LocalTransform>(UnitOf(unit)).position,
                          place),
            0.01f)
            << "from its first frame";
        return true;
    });
    ThenWaitFor([&] { return !seen.empty(); }, 0);

    EXPECT_EQ(Run({}, 1500), 0);
    EXPECT_TRUE(Finished());
    ASSERT_FALSE(seen.empty());
    EXPECT_LT(glm::distance(seen.front(), place), 0.01f) << fmt::format(
        "the other client first saw the player at {}, and the server put it at {}", seen.front(), place);
    for (const std::string& line : server.Lines())
        EXPECT_THAT(line, testing::Not(testing::HasSubstr("refused"))) << line;
}

TEST_F(FieldTest, OnlineTheFeedMovesTheOthersHearsThePlayerAndItsLossLeavesTheAppRunning)
{
    using Sample::FieldLayout;
    FeedOnSocket server(FieldLayout::mc_DefaultUnits);
    bool stopped = false;
    EveryFrame([&] {
        if (!stopped)
            server.Pump();
    });
    ThenConnect(server.Port());
    ThenWaitFor([] { return FieldIsOpen() && Find("FieldJoystick/Background") != nullptr; }, 0);
    // The server's turrets take four cells each of the field's grid, and stand on the first of them.
    ThenWaitFor(
        [] { return PlacedOn(GridOccupation::Four).size() == Sample::MatchContent::mc_Buildings.size(); }, 0);
    // The game time within which what the feed does shows on the field: a few of its snapshots.
    constexpr double patience = 5.0;
    // Claims are made in an occupation pass after the creation, and a unit's in the pass after its step into
    // a free cell: how many frames that takes depends on when the server's messages arrive. On a slow frame a
    // walking unit may have stepped on by the time its claim is made, so it is the claim that is waited for.
    // The server walks the player's unit until the app joins, so the later the join, the likelier it puts the
    // player where another unit stood first: the player's claim then waits until that unit steps on.
    ThenWaitUpTo(patience, [] {
        EntityManager& entities = EntityWorldManager::GetEntityManager();
        return std::ranges::all_of(
                   PlacedOn(GridOccupation::Four),
                   [&](Entity turret) {
                       return OccupierOf(entities.Get<GridOccupationComponent>(turret).gridPosition) ==
                              turret;
                   }) &&
               !CellsHeldBy(UnitOf(2)).empty() &&
               OccupierOf(FieldLayout::CellOf(PlayerPosition().x), FieldLayout::CellOf(PlayerPosition().z)) ==
                   Player();
    });
    Then([] {
        EntityManager& entities = EntityWorldManager::GetEntityManager();
        const GridComponent* const grid = entities.Singleton<GridComponent>();
        EXPECT_TRUE(grid && grid->width == FieldLayout::mc_GridCells &&
                    grid->height == FieldLayout::mc_GridCells);
        for (const Entity turret : PlacedOn(GridOccupation::Four))
        {
            const GridOccupationComponent& occupation = entities.Get<GridOccupationComponent>(turret);
            const Vector3 position = entities.Get<LocalToWorld>(turret).Position();
            const Vector3 centre =
                FieldLayout::CellCentre(occupation.gridPosition.x, occupation.gridPosition.y);
            EXPECT_EQ(Vector2(position.x, position.z), Vector2(centre.x, centre.z));
            EXPECT_EQ(occupation.occupiedCells.Length(), 4);
            EXPECT_EQ(OccupierOf(occupation.gridPosition), turret) << "a unit that walks over it takes none";
        }
        // A unit holds one cell, the free cell it last stepped into, near where it is; the player holds the
        // one where the server put it.
        const Entity unit = UnitOf(2);
        const std::vector<Vector2Int> held = CellsHeldBy(unit);
        EXPECT_EQ(held.size(), 1u);
        const Vector2Int standing = entities.Get<GridOccupationComponent>(unit).gridPosition;
        for (const Vector2Int& cell : held)
            EXPECT_LE(std::abs(cell.x - standing.x) + std::abs(cell.y - standing.y), 4)
                << "it holds (" << cell.x << ", " << cell.y << ") and stands on (" << standing.x << ", "
                << standing.y << ")";
        EXPECT_EQ(
            OccupierOf(FieldLayout::CellOf(PlayerPosition().x), FieldLayout::CellOf(PlayerPosition().z)),
            Player());
        return true;
    });
    // The feed walks the units that no client holds, and its snapshots, one a second, wear some of them down.
    const auto walked = [] {
        const Vector3 start = FieldLayout::StartOf(2);
        const Vector3 now = EntityWorldManager::GetEntityManager().Get<LocalTransform>(UnitOf(2)).position;
        return std::abs(now.x - start.x) + std::abs(now.z - start.z) > 0.1f;
    };
    const auto worn = [] {
        int count = 0;
        for (std::uint32_t uniqueID = 2; uniqueID <= FieldLayout::mc_DefaultUnits; ++uniqueID)
            count += EntityWorldManager::GetEntityManager()
                         .Get<DrawHealthBarComponent>(UnitOf(uniqueID))
                         .progress < 1.0f;
        return count;
    };
    ThenWaitUpTo(patience, [&] { return walked() && worn() > 0; });
    Then([&] {
        EXPECT_TRUE(walked()) << "the feed walks unit 2";
        EXPECT_NEAR(EntityWorldManager::GetEntityManager().Get<LocalTransform>(UnitOf(2)).position.y, 0.0f,
                    0.01f)
            << "on the ground";
        EXPECT_GT(worn(), 0) << "the feed's snapshots shorten bars";
        Input::SendPointerMove(User::CenterOf(Find("FieldJoystick/Background")));
        Input::SendButton(PointerButton::Primary, true);
        return true;
    });
    Then([] {
        Input::SendPointerMove(User::CenterOf(Find("FieldJoystick/Background")) + Vector2(0.0f, 90.0f));
        return true;
    });
    ThenSeconds(1.0);
    Then([] {
        Input::SendButton(PointerButton::Primary, false);
        return true;
    });
    // The player's next report after it stopped tells the feed where it stands.
    const auto heard = [&server] {
        const std::optional<Vector3> reported = server.Feed().PositionOf(FieldLayout::mc_PlayerID);
        return reported && std::abs(reported->z - PlayerPosition().z) < 0.01f;
    };
    ThenWaitUpTo(patience, heard);
    Then([&] {
        const std::optional<Vector3> reported = server.Feed().PositionOf(FieldLayout::mc_PlayerID);
        EXPECT_GT(reported.value_or(Vector3(0.0f)).z, 1.5f)
            << "the stick held up for a second walks up the field";
        EXPECT_NEAR(reported.value_or(Vector3(0.0f)).y, 0.0f, 0.01f) << "over the ground";
        EXPECT_NEAR(reported.value_or(Vector3(0.0f)).z, PlayerPosition().z, 0.01f)
            << "the feed heard where the player stopped";
        EXPECT_GT(server.Feed().ReportedTransforms(), 5u);
        stopped = true;
        server.Stop();
        return true;
    });
    // The loss is shown until the server answers a connection again: a connection alone is not enough.
    ThenWaitFor([] { return Shown("ConnectionStatus/Banner"); }, 0);
    Then([&] {
        EXPECT_EQ(TextOf("ConnectionStatus/Banner/Text"), "与游戏服务器的连接已断开，正在重连……");
        NetConnectorManager::Connect(NetworkConnectors::SOCKET_ID,
                                     {std::string("127.0.0.1"), server.Port(), false, false});
        return true;
    });
    ThenWaitFor([] { return NetConnectorManager::IsConnected(NetworkConnectors::SOCKET_ID); }, 0);
    ThenFrames(30);
    Then([&] {
        EXPECT_TRUE(Shown("ConnectionStatus/Banner")) << "the server has not answered";
        stopped = false;
        return true;
    });
    ThenWaitFor([] { return !Shown("ConnectionStatus/Banner"); }, 0);
    // Through the loss the app went on: the stick still moves the player.
    ThenFrames(30);
    Then([] {
        Input::SendPointerMove(User::CenterOf(Find("FieldJoystick/Background")));
        Input::SendButton(PointerButton::Primary, true);
        return true;
    });
    Vector3 before;
    Then([&] {
        before = PlayerPosition();
        Input::SendPointerMove(User::CenterOf(Find("FieldJoystick/Background")) + Vector2(-90.0f, 0.0f));
        return true;
    });
    ThenSeconds(0.5);
    Then([&] {
        Input::SendButton(PointerButton::Primary, false);
        EXPECT_LT(PlayerPosition().x, before.x - 0.5f);
        return true;
    });

    testing::internal::CaptureStderr();
    EXPECT_EQ(Run({"--field"}), 0);
    const std::string terminal = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Finished());
    EXPECT_THAT(Log(), testing::HasSubstr("SampleField reports the player's moves to the server"));
    EXPECT_THAT(Log(), testing::HasSubstr("ConnectionStatus: the connection to the game server is back"));
    // The terminal hears of the loss and of the return once each, and of nothing that the log keeps.
    const auto linesWith = [&terminal](std::string_view text) {
        std::istringstream lines(terminal);
        int count = 0;
        for (std::string line; std::getline(lines, line);)
            count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    };
    // In the interface's language, Chinese here, and each said once.
    EXPECT_EQ(linesWith("与游戏服务器的连接已断开，正在重连……"), 1) << terminal;
    EXPECT_EQ(linesWith("与游戏服务器的连接已恢复"), 1) << terminal;
    EXPECT_EQ(linesWith("connection"), 0) << terminal;
    EXPECT_EQ(linesWith("Offline( "), 0) << terminal;
    std::istringstream log(Log());
    for (std::string line; std::getline(log, line);)
    {
        // The player's field keeps sending while the server goes away: that send is the provoked failure.
        const bool provoked = line.find("Send buffer exception: Broken pipe") != std::string::npos ||
                              line.find("Send buffer exception: Connection reset") != std::string::npos;
        if ((line.find("[Error]") != std::string::npos || line.find("[Except]") != std::string::npos) &&
            !provoked)
            ADD_FAILURE() << line;
    }
}

TEST_F(FieldTest, NumbersThatAreNoNumbersFromAnotherClientOrFromTheServerNeverReachTheField)
{
    using Sample::FieldLayout;
    FeedOnSocket server(FieldLayout::mc_DefaultUnits);
    // Whether any unit of the field ever stood, turned or grew by what is no number.
    std::string spoiled;
    EveryFrame([&] {
        server.Pump();
        if (!EntityWorldManager::Initialized() || !spoiled.empty())
            return;
        EntityManager& entities = EntityWorldManager::GetEntityManager();
        const QueryDescription units{
            .all = {ComponentType::Of<UniqueIDComponent>(), ComponentType::Of<LocalTransform>()}};
        for (const Entity unit : EntityQuery(entities, units).ToEntities())
        {
            const LocalTransform& transform = entities.Get<LocalTransform>(unit);
            const Quaternion& turn = transform.rotation;
            const bool finite = std::ranges::all_of(std::array{transform.position.x, transform.position.y,
                                                               transform.position.z, turn.x, turn.y, turn.z,
                                                               turn.w, transform.scale},
                                                    [](float value) { return std::isfinite(value); });
            if (!finite)
                spoiled = fmt::format("unit {}", entities.Get<UniqueIDComponent>(unit).identify);
        }
    });
    ThenConnect(server.Port());
    ThenWaitFor([] { return FieldIsOpen(); }, 0);
    constexpr int other = 1;
    std::uint32_t otherPlayer = 0;
    Then([&] {
        otherPlayer = server.JoinOther(other);
        return true;
    });
    ThenWaitFor([&] { return otherPlayer != 0 && UnitOf(otherPlayer) != Entity{}; }, 0);
    // Where the other player steps once the server has refused all else: a little aside.
    Vector3 marker(0.0f);
    Then([&] {
        const Vector3 at = server.Feed().PositionOf(otherPlayer).value_or(Vector3(0.0f));
        marker = at + Vector3(0.5f, 0.0f, 0.0f);
        const auto report = [&](const Quaternion& rotation, float scale, const Vector3& where) {
            msg::SyncTransforms_C2S move;
            msg::NetTransform* transform = move.add_transforms();
            transform->set_uniqueid(otherPlayer);
            transform->mutable_position()->set_x(where.x);
            transform->mutable_position()->set_y(where.y);
            transform->mutable_position()->set_z(where.z);
            transform->mutable_rotation()->set_x(rotation.x);
            transform->mutable_rotation()->set_y(rotation.y);
            transform->mutable_rotation()->set_z(rotation.z);
            transform->mutable_rotation()->set_w(rotation.w);
            transform->set_scale(scale);
            return move;
        };
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const float infinity = std::numeric_limits<float>::infinity();
        const Quaternion upright(1.0f, 0.0f, 0.0f, 0.0f);
        // The other client's player, turned and scaled by what is no number, through the server...
        for (const auto& [rotation, scale] : {std::pair{Quaternion(1.0f, nan, 0.0f, 0.0f), 1.0f},
                                              std::pair{Quaternion(infinity, 0.0f, 0.0f, 0.0f), 1.0f},
                                              std::pair{Quaternion(-infinity, nan, nan, nan), 1.0f},
                                              std::pair{upright, nan}, std::pair{upright, infinity}})
            server.Tell(other, msg::ID_SyncTransforms_C2S, report(rotation, scale, marker));
        // ...and the same as a server that passed them on would send them, with a shot at no number.
        msg::SyncTransforms_S2C relayed;
        for (const msg::NetTransform& transform :
             {report(Quaternion(1.0f, nan, 0.0f, 0.0f), 1.0f, marker).transforms(0),
              report(upright, infinity, marker).transforms(0),
              report(Quaternion(infinity, 0.0f, 0.0f, 0.0f), nan, marker).transforms(0)})
        {
            relayed.clear_transforms();
            *relayed.add_transforms() = transform;
            server.SendToApp(msg::ID_SyncTransforms_S2C, relayed);
        }
        msg::SyncWeaponUnit_S2C shot;
        shot.set_userid(otherPlayer);
        shot.set_unitid(1);
        shot.set_uniqueid(otherPlayer);
        shot.set_posx(nan);
        server.SendToApp(msg::ID_SyncWeaponUnit_S2C, shot);
        // Then a sound step, which the app takes.
        server.Tell(other, msg::ID_SyncTransforms_C2S, report(upright, 1.0f, marker));
        return true;
    });
    const auto steppedAsMarked = [&] {
        const Vector3 position =
            EntityWorldManager::GetEntityManager().Get<LocalTransform>(UnitOf(otherPlayer)).position;
        return glm::length(position - marker) < 0.01f;
    };
    ThenWaitUpTo(5.0, steppedAsMarked);
    Then([&] {
        EXPECT_TRUE(steppedAsMarked()) << "the sound step after them is taken";
        return true;
    });

    EXPECT_EQ(Run({"--field"}), 0);
    EXPECT_EQ(spoiled, "") << "no unit took a number that is no number";
    // Lines that count refusals, once their second is over, are not refusals of their own.
    const auto refusedByServer = std::ranges::count_if(server.Lines(), [](const std::string& line) {
        return line.find("FieldFeed refused 1 of 1 transforms from client 1: its transforms[0].") !=
                   std::string::npos &&
               line.find("is no number") != std::string::npos && line.find("like it") == std::string::npos;
    });
    EXPECT_EQ(refusedByServer, 1) << "the five refusals of one instant are one line";
    EXPECT_THAT(Log(),
                testing::HasSubstr(
                    "FieldReceiver refused 1 of 1 transforms of a SyncTransforms_S2C from the server: its "
                    "transforms[0].rotation.x = nan is no number"));
}

/// The unit ids that the feed took the user's hits on, in order.
std::vector<std::uint32_t> HitTargets(const std::vector<std::string>& lines)
{
    const std::regex hit(R"(FieldFeed took a hit of \d+ on (\d+) from user 1; .*)");
    std::vector<std::uint32_t> targets;
    std::smatch match;
    for (const std::string& line : lines)
        if (std::regex_match(line, match, hit))
            targets.push_back(static_cast<std::uint32_t>(std::stoul(match[1].str())));
    return targets;
}

/// Whether the notice of the player's fall has loaded onto the field's panel, shown or not.
bool FallNoticeLoaded()
{
    const Ref<Transform> panel = UIManager::GetPanel(1);
    return panel && panel->Find("FallNotice");
}

/// How many of the default pool's copies of an effect are out.
int Lent(int effectID)
{
    std::shared_ptr<EffectPool::Template> effect;
    const Ref<EffectPool> pool = EffectPoolManager::DefaultPool();
    return pool && pool->FindTemplate(effectID, effect) && effect ? effect->OccupiedCount() : 0;
}

TEST_F(FieldTest, HoldingTheFireControlShootsAnOpponentWhoseHealthTheServerTakes)
{
    using Sample::FieldLayout;
    FeedOnSocket server(FieldLayout::mc_DefaultUnits);
    int figures = 0;
    int flashes = 0;
    int flashing = 0;
    EveryFrame([&] {
        server.Pump();
        figures = std::max(figures, Lent(FieldLooks::mc_FigureEffect));
        flashes = std::max(flashes, Lent(FieldLooks::mc_HitFlash));
        if (EntityWorldManager::Initialized())
            flashing =
                std::max(flashing, static_cast<int>(EntityQuery(EntityWorldManager::GetEntityManager(),
                                                                {.all = {ComponentType::Of<HittedTag>()}})
                                                        .ToEntities()
                                                        .size()));
    });
    ThenConnect(server.Port());
    ThenWaitFor([] { return FieldIsOpen() && Find("FieldJoystick/Fire") != nullptr; }, 60);
    Then([] {
        Input::SendPointerMove(User::CenterOf(Find("FieldJoystick/Fire")));
        Input::SendButton(PointerButton::Primary, true);
        return true;
    });
    // Held until the server has taken a few of the user's hits on units.
    ThenWaitFor([&] { return HitTargets(server.Lines()).size() >= 3; }, 0);
    Then([] {
        Input::SendButton(PointerButton::Primary, false);
        return true;
    });
    // A snapshot or two later the server's health of the last one struck is the health seen here. The server
    // goes on wearing the units down, so the two are compared at the same moment.
    std::uint32_t target = 0;
    std::int32_t seen = 0;
    std::optional<std::int32_t> kept;
    float bar = 1.0f;
    ThenWaitFor(
        [&] {
            target = HitTargets(server.Lines()).back();
            const Entity unit = UnitOf(target);
            if (unit == Entity{})
                return false;
            EntityManager& entities = EntityWorldManager::GetEntityManager();
            seen = entities.Get<HealthComponent>(unit).current;
            bar = entities.Get<DrawHealthBarComponent>(unit).progress;
            kept = server.Feed().HealthOf(target);
            return kept == seen;
        },
        0);
    EXPECT_EQ(Run({"--field"}, 3000), 0);

    ASSERT_NE(target, 0u);
    EXPECT_EQ(FieldLayout::TeamOf(target), 2) << "the weapon strikes opponents only";
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(seen, kept.value_or(-1)) << "the snapshots keep the damage taken here";
    EXPECT_LE(seen, FieldLayout::mc_HealthLimit - 20) << "a player bullet takes 20";
    EXPECT_LT(bar, 1.0f);
    EXPECT_GT(figures, 0) << "a damage figure rose";
    EXPECT_GT(flashes, 0) << "a hit flash was lent";
    EXPECT_GT(flashing, 0) << "the struck unit flashed";
    std::istringstream log(Log());
    for (std::string line; std::getline(log, line);)
        if (line.find("[Error]") != std::string::npos || line.find("[Except]") != std::string::npos)
            ADD_FAILURE() << line;
}

TEST_F(FieldTest, ThePlayersBulletsAreSeenInFlightAtBodyHeightAndNeverStrikeThePlayer)
{
    using Sample::FieldLayout;
    // The bright middle of a player's bullet streak, near its front where the bullet itself is.
    const Color core(1.0f, 1.0f, 0.7f);
    // Units stand upright to the camera, drawn at the depth of their feet, and cover what passes behind them.
    const float clear = 1.0f;
    // Their health bars, above their heads, cover what passes behind them: a bullet counts where its point on
    // the screen is clear, by this much up and down and by `clear` to either side, of every bar that stands
    // nearer the camera than it does.
    const float clearOfBar = 10.0f;
    // Enough sightings to include bullets in the first frames of their flight, while the camera rests.
    const int sightings = 40;
    int inFlight = 0;
    int seen = 0;
    // In local mode nothing else fires: every hit on the player would be one of its own.
    int selfHits = 0;
    std::vector<float> heights;
    // Each sighting is the run moving on: a slow machine sights them slowly, but it sights them.
    WatchProgress([&] { return static_cast<std::size_t>(inFlight); });
    EveryFrame([&] {
        if (!FieldIsOpen())
            return;
        if (const Buffer<HitBufElement>* const hits =
                EntityWorldManager::GetEntityManager().Find<HitBufElement>(Player()))
            selfHits += static_cast<int>(hits->size());
    });
    ThenWaitFor([] { return FieldIsOpen() && Find("FieldJoystick/Fire") != nullptr; }, 30);
    Then([] {
        Input::SendPointerMove(User::CenterOf(Find("FieldJoystick/Fire")));
        Input::SendButton(PointerButton::Primary, true);
        return true;
    });
    // At the start of a frame the last one drawn shows the bullets where they are now. A bullet clear of the
    // units and well inside the view shows the streak's middle within a few pixels of its position, from the
    // frame in which it is fired on, although the camera rests.
    Then([&] {
        EntityManager& entities = EntityWorldManager::GetEntityManager();
        const std::vector<Entity> units =
            EntityQuery(entities, {.all = {ComponentType::Of<HealthComponent>()}}).ToEntities();
        const Ref<Camera> camera = CameraManager::MainCamera();
        const auto clearOfUnits = [&](const Vector3& position, const Vector3& point) {
            return std::ranges::none_of(units, [&](Entity unit) {
                const Vector3 feet = entities.Get<LocalToWorld>(unit).Position();
                Vector3 offset = feet - position;
                offset.y = 0.0f;
                if (Length(offset) < clear)
                    return true;
                const DrawHealthBarComponent* const bar = entities.Find<DrawHealthBarComponent>(unit);
                if (bar == nullptr)
                    return false;
                const Vector3 middle = camera->WorldToScreenPoint(feet + bar->offset);
                const Vector3 side =
                    camera->WorldToScreenPoint(feet + bar->offset + Vector3(clear, 0.0f, 0.0f));
                return middle.z < point.z && std::abs(point.x - middle.x) < std::abs(side.x - middle.x) &&
                       std::abs(point.y - middle.y) < clearOfBar;
            });
        };
        const Picture frame = Screen::Capture();
        const Texture pixels(frame);
        const QueryDescription bullets{
            .all = {ComponentType::Of<BulletTag>(), ComponentType::Of<BulletParamComponent>()}};
        for (const Entity bullet : EntityQuery(entities, bullets).ToEntities())
        {
            const BulletParamComponent& param = entities.Get<BulletParamComponent>(bullet);
            const Vector3 position = entities.Get<LocalToWorld>(bullet).Position();
            const Vector3 point = camera->WorldToScreenPoint(position);
            if (param.damageData.ownerID != FieldLayout::mc_PlayerID || !clearOfUnits(position, point) ||
                point.x < 20.0f || point.y < 20.0f || point.x > frame.width - 20.0f ||
                point.y > frame.height - 20.0f)
                continue;
            ++inFlight;
            heights.push_back(position.y);
            bool found = false;
            for (int y = -4; y <= 4 && !found; ++y)
            {
                for (int x = -4; x <= 4 && !found; ++x)
                    found = Near(pixels.Pixel(static_cast<int>(point.x) + x, static_cast<int>(point.y) + y),
                                 core);
            }
            seen += found ? 1 : 0;
        }
        if (inFlight < sightings)
            return false;
        KeepScreenshot("player-bullets");
        return true;
    });
    Then([] {
        Input::SendButton(PointerButton::Primary, false);
        return true;
    });
    // The run ends once the sightings are in. Under the sanitizers, on a machine loaded by the other cases,
    // 900 frames have not always been enough for them.
    EXPECT_EQ(Run({"--field"}, 1800), 0);

    ASSERT_GE(inFlight, sightings) << "the weapon fires while the control is held";
    EXPECT_EQ(seen, inFlight) << "every bullet in flight is drawn where it is";
    for (const float height : heights)
        EXPECT_NEAR(height, FieldLayout::mc_BodyHeight, 0.01f) << "bullets fly at the height of the bodies";
    EXPECT_EQ(selfHits, 0) << "the player's own bullets leave it out";
}

TEST_F(FieldTest, StandingInAFlagRingTakesTheFlagOnceTheServerConfirmsItAndTheTeamsTakeItInTurn)
{
    using Sample::FieldContent;
    using Sample::FieldLayout;
    FeedOnSocket server(FieldLayout::mc_DefaultUnits);
    EveryFrame([&] { server.Pump(); });
    ThenConnect(server.Port());
    // The other team's flag, the third that the module lays out.
    const std::uint32_t flagID = FieldContent::mc_FirstFlagID + 2;
    const auto teamOf = [](Entity entity) {
        return EntityWorldManager::GetEntityManager().Get<InfluenceTag>(entity).team;
    };
    ThenWaitFor(
        [&] {
            return FieldIsOpen() && UnitOf(flagID) != Entity{} &&
                   UnitOf(FieldLayout::mc_PlayerID) == Player();
        },
        5);
    std::uint8_t before = 0;
    Vector3 flagAt{0.0f};
    Then([&] {
        before = teamOf(UnitOf(flagID));
        flagAt = EntityWorldManager::GetEntityManager().Get<LocalToWorld>(UnitOf(flagID)).Position();
        return true;
    });
    // The server believes a leap only once a player could have run it: a step a second later tells it where
    // the player stands.
    std::chrono::steady_clock::time_point leapt;
    const auto leapTo = [&](const Vector3& offset) {
        const auto place = [&](const Vector3& position) {
            EntityManager& entities = EntityWorldManager::GetEntityManager();
            LocalTransform transform = entities.Get<LocalTransform>(Player());
            transform.position = position;
            entities.Set(Player(), transform);
        };
        Then([&, place, offset] {
            leapt = std::chrono::steady_clock::now();
            place(flagAt + offset);
            return true;
        });
        ThenWaitFor([&] { return std::chrono::steady_clock::now() - leapt >= std::chrono::seconds(1); }, 0);
        Then([&, place, offset] {
            place(flagAt + offset + Vector3(0.05f, 0.0f, 0.0f));
            return true;
        });
    };
    const Vector3 inTheRing{0.0f};
    // Towards the middle of the field, clear of the wall beside the flag.
    const Vector3 outOfTheRing(0.0f, 0.0f, Sample::MatchContent::mc_FlagReach + 2.0f);
    leapTo(inTheRing);
    std::optional<std::uint8_t> serverSays;
    ThenWaitFor(
        [&] {
            serverSays = server.Feed().FlagTeamOf(flagID);
            return teamOf(UnitOf(flagID)) == 1;
        },
        0);
    // Once the player has left the ring, a player of team 2, on a client of its own, takes it back: the flag
    // turns to team 2 here too.
    leapTo(outOfTheRing);
    constexpr int other = 1;
    std::vector<std::uint8_t> turns;
    std::uint32_t taker = 0;
    std::chrono::steady_clock::time_point landed;
    Then([&] {
        turns.push_back(teamOf(UnitOf(flagID)));
        taker = server.JoinOther(other);
        return true;
    });
    // It runs into the ring from where its unit stood.
    Then(WalkTo(server, other, taker, flagAt));
    Then([&] {
        landed = std::chrono::steady_clock::now();
        return true;
    });
    // It takes the flag once it has stood there for the count, as the server holds it to.
    ThenWaitFor(
        [&] {
            return std::chrono::steady_clock::now() - landed >=
                   std::chrono::duration<double>(Sample::MatchContent::mc_OccupySeconds + 0.2);
        },
        0);
    Then([&] {
        msg::OccupyFlag_C2S take;
        take.set_flaguniqueid(flagID);
        take.set_userid(taker);
        take.set_influence(FieldLayout::TeamOf(taker));
        server.Tell(other, msg::ID_OccupyFlag_C2S, take);
        return true;
    });
    ThenWaitFor([&] { return teamOf(UnitOf(flagID)) == 2; }, 0);
    // The player, back in the ring, takes it again once the player of team 2 has left.
    Then([&] {
        turns.push_back(teamOf(UnitOf(flagID)));
        return true;
    });
    leapTo(inTheRing);
    Then(WalkTo(server, other, taker, flagAt, outOfTheRing));
    ThenWaitFor([&] { return teamOf(UnitOf(flagID)) == 1; }, 0);
    std::uint8_t state = 0xFF;
    Then([&] {
        turns.push_back(teamOf(UnitOf(flagID)));
        state = EntityWorldManager::GetEntityManager().Get<FlagComponent>(UnitOf(flagID)).state;
        return true;
    });

    EXPECT_EQ(Run({"--field"}, 3600), 0);
    EXPECT_EQ(before, 2);
    EXPECT_EQ(serverSays, 1) << "the server gave it to the team before the client took it";
    EXPECT_EQ(turns, (std::vector<std::uint8_t>{1, 2, 1})) << "the teams take it in turn";
    EXPECT_EQ(server.Feed().FlagTeamOf(flagID), 1);
    EXPECT_EQ(state, 0) << "a taken flag stays open";
    EXPECT_THAT(server.Lines(), testing::Contains(fmt::format(
                                    "FieldFeed gave the flag {} to team 1: user 1 took it", flagID)));
    EXPECT_THAT(server.Lines(), testing::Contains(fmt::format(
                                    "FieldFeed gave the flag {} to team 2: user 2 took it", flagID)));
    const std::string log = Log();
    EXPECT_THAT(log, testing::HasSubstr(
                         fmt::format("FieldFlags asks the server for the flag {} for team 1", flagID)));
    EXPECT_THAT(log, testing::HasSubstr(fmt::format("FieldFlags: the flag {} is taken by team 2", flagID)));
    EXPECT_THAT(log, testing::Not(testing::HasSubstr("[Error]")));
}

TEST_F(FieldTest, AMinecartThatAnotherClientRunsIsSeenWhereItIsFollowedAndRunHereOnceThatClientLeaves)
{
    using Sample::FieldFeed;
    using Sample::FieldLayout;
    FeedOnSocket server(FieldLayout::mc_DefaultUnits);
    EveryFrame([&] { server.Pump(); });
    // Before the app joins, another client of team 1 runs that team's minecart and has moved it and its
    // player; a client of team 2 joins too. The app then plays the third player, of team 1. Frames are made
    // once the app runs, whose log they write to.
    constexpr int runner = 1;
    std::uint32_t runnerPlayer = 0;
    std::uint32_t minecart = 0;
    const Vector3 playerAt(-5.0f, 0.0f, 6.0f);
    const Vector3 minecartAt(-4.0f, 0.0f, -13.0f);
    Then([&] {
        runnerPlayer = server.JoinOther(runner);
        server.JoinOther(2);
        minecart = server.Feed().OwnedOf(FieldFeed::Kind::Minecart).front();
        return true;
    });
    // Its player runs to where it stands from where its unit stood.
    Then(WalkTo(server, runner, runnerPlayer, playerAt));
    Then([&] {
        server.Report(runner, minecart, minecartAt);
        return true;
    });
    ThenConnect(server.Port());

    const auto positionOf = [](Entity entity) {
        return EntityWorldManager::GetEntityManager().Get<LocalTransform>(entity).position;
    };
    const auto follows = [](Entity entity) {
        return EntityWorldManager::GetEntityManager().Has<TransformAgentTag>(entity);
    };
    const auto runs = [](Entity entity) {
        return EntityWorldManager::GetEntityManager().Has<TransformCheckComponent>(entity);
    };
    ThenWaitFor([&] { return FieldIsOpen() && UnitOf(minecart) != Entity{} && UnitOf(3) == Player(); }, 0);
    float madeAway = -1.0f;
    bool followedAtFirst = false;
    Then([&] {
        madeAway = glm::length(positionOf(UnitOf(minecart)) - minecartAt);
        followedAtFirst = follows(UnitOf(minecart)) && !runs(UnitOf(minecart));
        return true;
    });
    // The other client's player is heading for where it was last reported, though it has not moved since.
    ThenWaitFor(
        [&] {
            const auto* sync =
                EntityWorldManager::GetEntityManager().Find<TransformSyncComponent>(UnitOf(runnerPlayer));
            return sync && sync->position == playerAt;
        },
        0);
    // What its runner reports of the minecart is followed here.
    const Vector3 minecartTo(-2.0f, 0.0f, -12.0f);
    Then([&] {
        server.Report(runner, minecart, minecartTo);
        return true;
    });
    ThenWaitFor([&] { return glm::length(positionOf(UnitOf(minecart)) - minecartTo) < 0.1f; }, 0);
    bool followedBeforeItsRunnerLeft = false;
    Then([&] {
        followedBeforeItsRunnerLeft = follows(UnitOf(minecart)) && !runs(UnitOf(minecart));
        server.Leave(runner);
        return true;
    });
    // Then this client runs it: it heads for the mine, and the server hears its moves.
    ThenWaitFor([&] { return !follows(UnitOf(minecart)) && runs(UnitOf(minecart)); }, 0);
    ThenWaitFor(
        [&] {
            return glm::length(server.Feed().PositionOf(minecart).value_or(minecartTo) - minecartTo) > 1.0f;
        },
        0);

    EXPECT_EQ(Run({"--field"}, 2400), 0);
    EXPECT_TRUE(Finished());
    EXPECT_GE(madeAway, 0.0f);
    EXPECT_LT(madeAway, 0.5f) << "the minecart is made where its runner left it";
    EXPECT_TRUE(followedAtFirst) << "another client runs it";
    EXPECT_TRUE(followedBeforeItsRunnerLeft);
    EXPECT_EQ(server.Feed().RunnerOf(minecart), 3u);
    EXPECT_THAT(server.Lines(),
                testing::Contains(fmt::format("FieldFeed gave the minecart {} to user 3", minecart)));
    const std::string log = Log();
    EXPECT_THAT(log, testing::HasSubstr(fmt::format("FieldMinecarts runs the minecart {}", minecart)));
    EXPECT_THAT(log, testing::Not(testing::HasSubstr("[Error]")));
}

/// A point between the mine and the minecarts' factory, farther from the mine than a minecart mines.
constexpr Vector3 mc_HalfwayHome(-6.0f, 0.0f, -6.0f);

TEST_F(FieldTest, AMinecartLoadedUnderAServerThatRestartsIsHandedBackEmptyAndItsNextLoadIsTaken)
{
    using Sample::FieldFeed;
    RestartingFeed server;
    EveryFrame([&] { server->Pump(); });
    ThenConnect(server.Port());
    // This client, the first of team 1, runs that team's minecart.
    std::uint32_t minecart = 0;
    const auto cart = [&] {
        EntityManager& entities = EntityWorldManager::GetEntityManager();
        const Entity entity = UnitOf(minecart);
        return entity != Entity{} && entities.Has<TransformCheckComponent>(entity) ? entity : Entity{};
    };
    ThenWaitFor(
        [&] {
            minecart = server->Feed().OwnedOf(FieldFeed::Kind::Minecart).front();
            return FieldIsOpen() && server->Feed().RunnerOf(minecart) == PlayerSelfDatabase::UserID() &&
                   cart() != Entity{};
        },
        0);
    // The server dies under it; meanwhile the minecart fills up and heads for the factory, from halfway
    // there. The app connects to a new server on the same port in the frame after the connection is down,
    // before its check has found the loss: that server has never seen the minecart at the mine, and what it
    // sends after its grant waits, as the frames behind a grant wait for a slow client.
    Then([&] {
        EntityManager& entities = EntityWorldManager::GetEntityManager();
        MinecartComponent load = entities.Get<MinecartComponent>(cart());
        load.currentCapacity = load.limitCapacity;
        entities.Set(cart(), load);
        LocalTransform transform = entities.Get<LocalTransform>(cart());
        transform.position = mc_HalfwayHome;
        entities.Set(cart(), transform);
        StateControlComponent state = entities.Get<StateControlComponent>(cart());
        state.InformChange(static_cast<std::int32_t>(MinecartState::GoBack));
        entities.Set(cart(), state);
        // A full minecart frees the mine as it leaves it.
        if (const Entity mine = UnitOf(Sample::FieldContent::mc_MineUniqueID); mine != Entity{})
            entities.SetEnabled<MineLockTag>(mine, false);
        server->Stop();
        return true;
    });
    ThenWaitFor([] { return !NetConnectorManager::IsConnected(NetworkConnectors::SOCKET_ID); }, 0);
    Then([&] {
        server.Restart([](FeedOnSocket& feed) { feed.HoldAfterTheGrant(); });
        return true;
    });
    // The new server takes the client in and hands it the minecart, which the client has not heard yet: for
    // three of the minecart's report intervals of a second, it reports nothing of what it ran for the server
    // before.
    std::optional<Vector3> place;
    float speed = 0.0f;
    ThenWaitFor([&] { return server->Feed().RunnerOf(minecart) != 0; }, 0);
    Then([&] {
        place = server->Feed().PositionOf(minecart);
        if (const MinecartSOConfig* const table = DataSOManager::Get<MinecartSOConfig>())
            if (const MinecartSOData* const level = table->Get(Sample::FieldContent::mc_Minecart))
                speed = level->moveSpeed;
        return true;
    });
    ThenSeconds(3.0);
    std::size_t early = 0;
    Then([&] {
        early = server->ReportsOf(minecart).size();
        server->Release();
        return true;
    });
    // Handed it, this client starts it empty where the server holds it, as that server does: the load that it
    // brings next is one that the server saw it mine, and it takes it.
    const auto delivered = [&] {
        return std::ranges::any_of(server->Lines(), [](const std::string& line) {
            return line.find("ore for team 1") != std::string::npos ||
                   line.find("an ore delivery") != std::string::npos;
        });
    };
    ThenWaitUpTo(90.0, delivered);

    EXPECT_EQ(Run({"--field"}, 6000), 0);
    EXPECT_TRUE(Finished());
    EXPECT_EQ(early, 0u) << "reports of the minecart before the client heard who runs it";
    const std::vector<Vector3> reports = server->ReportsOf(minecart);
    ASSERT_TRUE(place);
    ASSERT_FALSE(reports.empty());
    // Within a second's drive of where the server put it, and the slack of its check.
    EXPECT_GT(speed, 0.0f);
    EXPECT_LE(glm::length(reports.front() - *place), speed + Sample::MatchContent::mc_CartSlack);
    const std::vector<std::string>& lines = server->Lines();
    EXPECT_THAT(lines, testing::Contains(testing::HasSubstr("FieldFeed took 50 ore for team 1, 50 in all")));
    EXPECT_THAT(lines, testing::Not(testing::Contains(testing::HasSubstr("refused"))));
}

/// More ids than a server gives out in a run of a test: what falls is made again under a new id, and each
/// batch of items takes ids of its own.
constexpr std::uint32_t mc_IdsOfARun = 1000;

TEST_F(FieldTest, WhatTheServerOwnsIsWhatTheServerThatTheClientRejoinsHoldsAndNoneOfTheOneBefore)
{
    using Sample::FieldFeed;
    RestartingFeed server;
    EveryFrame([&] { server->Pump(); });
    ThenConnect(server.Port());
    // The first monster, turret, trap and minecart that the server made, as the client holds them.
    const auto firsts = [&] {
        return std::array{server->Feed().OwnedOf(FieldFeed::Kind::Gadabout).front(),
                          server->Feed().OwnedOf(FieldFeed::Kind::Building).front(),
                          server->Feed().OwnedOf(FieldFeed::Kind::Trap).front(),
                          server->Feed().OwnedOf(FieldFeed::Kind::Minecart).front()};
    };
    ThenWaitFor(
        [&] {
            return FieldIsOpen() &&
                   std::ranges::all_of(firsts(), [](std::uint32_t id) { return UnitOf(id) != Entity{}; });
        },
        0);
    // The server that runs now makes each of them again under a new id, as it does once one falls: ids past
    // the last that it gave out, which no server that starts anew reaches in this run. Its batches of items
    // take ids of the same count, one batch as it starts and one each 20 s, so the ids leave room for them.
    std::array<std::uint32_t, 4> stale{};
    Then([&] {
        std::uint32_t next = 0;
        for (const FieldFeed::Kind kind : {FieldFeed::Kind::Building, FieldFeed::Kind::Trap,
                                           FieldFeed::Kind::Gadabout, FieldFeed::Kind::Minecart})
            for (const std::uint32_t id : server->Feed().OwnedOf(kind))
                next = std::max(next, id + 1);
        if (const auto items = server->LastSent<msg::CreateItems_S2C>(msg::ID_CreateItems_S2C))
            for (const msg::NetMsgItem& item : items->items())
                next = std::max(next, item.uniqueid() + 1);
        next += mc_IdsOfARun;
        auto gadabouts = server->LastSent<msg::CreateGadabouts_S2C>(msg::ID_CreateGadabouts_S2C);
        auto buildings = server->LastSent<msg::CreateBuildings_S2C>(msg::ID_CreateBuildings_S2C);
        auto traps = server->LastSent<msg::CreateTraps_S2C>(msg::ID_CreateTraps_S2C);
        auto minecarts = server->LastSent<msg::CreateMinecarts_S2C>(msg::ID_CreateMinecarts_S2C);
        if (!gadabouts || !buildings || !traps || !minecarts)
        {
            ADD_FAILURE() << "the server sent its match";
            return true;
        }
        msg::CreateGadabouts_S2C gadabout;
        *gadabout.add_gadabouts() = gadabouts->gadabouts(0);
        gadabout.mutable_gadabouts(0)->set_uniqueid(stale[0] = next++);
        msg::CreateBuildings_S2C building;
        *building.add_buildings() = buildings->buildings(0);
        building.mutable_buildings(0)->set_uniqueid(stale[1] = next++);
        msg::CreateTraps_S2C trap;
        *trap.add_traps() = traps->traps(0);
        trap.mutable_traps(0)->set_uniqueid(stale[2] = next++);
        // One that the server drives, which no client runs.
        msg::CreateMinecarts_S2C minecart;
        *minecart.add_minecarts() = minecarts->minecarts(0);
        minecart.mutable_minecarts(0)->set_uniqueid(stale[3] = next++);
        minecart.mutable_minecarts(0)->set_ownerid(0);
        server->SendToApp(msg::ID_CreateGadabouts_S2C, gadabout);
        server->SendToApp(msg::ID_CreateBuildings_S2C, building);
        server->SendToApp(msg::ID_CreateTraps_S2C, trap);
        server->SendToApp(msg::ID_CreateMinecarts_S2C, minecart);
        return true;
    });
    ThenWaitFor(
        [&] { return std::ranges::all_of(stale, [](std::uint32_t id) { return UnitOf(id) != Entity{}; }); },
        0);
    // It dies under the client, which tells the loss, and one that starts anew on the same port takes it in
    // again, as the client's next try to reconnect finds it.
    Then([&] {
        server->Stop();
        return true;
    });
    ThenWaitFor([] { return Shown("ConnectionStatus/Banner"); }, 0);
    Then([&] {
        server.Restart();
        return true;
    });
    // Once the new server's match stands here, the player deals the monster of the old one a bullet's
    // damage, if it is still there, and the client reports it to the new server.
    ThenWaitFor(
        [&] {
            return server->Feed().PlayerOf(0) != 0 &&
                   std::ranges::all_of(firsts(), [](std::uint32_t id) { return UnitOf(id) != Entity{}; });
        },
        0);
    ThenFrames(3);
    std::array<bool, 4> kept{};
    Then([&] {
        for (std::size_t index = 0; index < stale.size(); ++index)
            kept[index] = UnitOf(stale[index]) != Entity{};
        if (const Entity monster = UnitOf(stale[0]); monster != Entity{})
            EntityCommonManager::AddBufferElement(
                monster, HealthEventBufElement{.adjustValue = 20,
                                               .classifyID = 0,
                                               .uniqueID = BulletIdentifyManager::GenerateBulletID(),
                                               .userID = PlayerSelfDatabase::UserID(),
                                               .origin = Player()});
        return true;
    });
    ThenWaitUpTo(3.0, [&] {
        return std::ranges::any_of(server->Lines(), [](const std::string& line) {
            return line.find("refused") != std::string::npos;
        });
    });

    EXPECT_EQ(Run({"--field"}, 6000), 0);
    EXPECT_EQ(kept, (std::array{false, false, false, false}))
        << "monster, turret, trap and minecart of the server before";
    EXPECT_THAT(server->Lines(), testing::Not(testing::Contains(testing::HasSubstr("refused"))));
}

/// The flag ring's row of the sample's material table.
constexpr int mc_FlagRingMaterial = 16;

TEST_F(FieldTest, WithoutAServerTheFlagIsTakenAtOnceAndItsRingShowsTheCapture)
{
    using Sample::FieldContent;
    const std::uint32_t flagID = FieldContent::mc_FirstFlagID + 2;
    const auto teamOf = [](Entity entity) {
        return EntityWorldManager::GetEntityManager().Get<InfluenceTag>(entity).team;
    };
    // The flag's ring as the last frame drew it: the share of the capture, and the ring's own colour.
    std::vector<float> shares;
    std::uint32_t ringColor = 0;
    EveryFrame([&] {
        Ref<Material> ring;
        if (!FieldIsOpen() || UnitOf(flagID) == Entity{} || !MaterialManager::Get(mc_FlagRingMaterial, ring))
            return;
        const Vector3 flag =
            EntityWorldManager::GetEntityManager().Get<LocalToWorld>(UnitOf(flagID)).Position();
        for (const DrawCall& draw : Graphics::LastDraws())
        {
            const std::span<const Vector4> datas = draw.properties.GetVectorArray(ShaderUtils::DrawDatas);
            for (std::size_t index = 0; draw.material == ring && index < datas.size(); ++index)
            {
                const Vector4& middle = draw.matrices[index][3];
                if (std::abs(middle.x - flag.x) > 0.01f || std::abs(middle.z - flag.z) > 0.01f)
                    continue;
                shares.push_back(datas[index].y);
                ringColor = std::bit_cast<std::uint32_t>(datas[index].w);
            }
        }
    });
    ThenWaitFor([&] { return FieldIsOpen() && UnitOf(flagID) != Entity{}; });
    Then([&] {
        EntityManager& entities = EntityWorldManager::GetEntityManager();
        LocalTransform transform = entities.Get<LocalTransform>(Player());
        transform.position = entities.Get<LocalToWorld>(UnitOf(flagID)).Position();
        entities.Set(Player(), transform);
        return true;
    });
    ThenWaitFor([&] { return teamOf(UnitOf(flagID)) == 1; }, 0);
    ThenFrames(3);

    EXPECT_EQ(Run({"--field"}, 1500), 0);
    EXPECT_TRUE(Finished()) << "the flag was taken";
    ASSERT_FALSE(shares.empty()) << "the flag's ring is drawn";
    EXPECT_TRUE(std::ranges::any_of(shares, [](float share) { return share > 0.3f && share < 0.9f; }))
        << "the ring shows the capture on its way";
    EXPECT_EQ(shares.back(), 0.0f) << "a flag of the player's team is not being taken";
    EXPECT_EQ(ringColor, FieldArt::mc_BlueBar) << "the ring takes the colour of the team that holds the flag";
    const std::string log = Log();
    EXPECT_THAT(log, testing::HasSubstr(fmt::format("FieldFlags: the flag {} is taken by team 1", flagID)));
    EXPECT_THAT(log, testing::Not(testing::HasSubstr("FieldFlags asks the server")));
}

TEST_F(FieldTest, EachFlagsClothShowsTheTeamThatHoldsItAndTheMiddleOneNoneUntilItIsTaken)
{
    using Sample::FieldContent;
    const auto clothOf = [](std::uint32_t index) {
        EntityManager& entities = EntityWorldManager::GetEntityManager();
        const Entity flag = UnitOf(FieldContent::mc_FirstFlagID + index);
        return DrawInfluenceSystem::DrawID(entities.Get<DrawInfluenceComponent>(flag),
                                           entities.Get<InfluenceTag>(flag));
    };
    const std::uint32_t middle = 1;
    std::vector<std::int32_t> atStart;
    std::int32_t taken = 0;
    ThenWaitFor([&] {
        for (std::uint32_t index = 0; index < FieldContent::mc_Flags; ++index)
            if (!FieldIsOpen() || UnitOf(FieldContent::mc_FirstFlagID + index) == Entity{})
                return false;
        return true;
    });
    ThenFrames(2);
    Then([&] {
        for (std::uint32_t index = 0; index < FieldContent::mc_Flags; ++index)
            atStart.push_back(clothOf(index));
        EntityManager& entities = EntityWorldManager::GetEntityManager();
        LocalTransform transform = entities.Get<LocalTransform>(Player());
        transform.position =
            entities.Get<LocalToWorld>(UnitOf(FieldContent::mc_FirstFlagID + middle)).Position();
        entities.Set(Player(), transform);
        return true;
    });
    ThenWaitFor(
        [&] {
            return EntityWorldManager::GetEntityManager()
                       .Get<InfluenceTag>(UnitOf(FieldContent::mc_FirstFlagID + middle))
                       .team == 1;
        },
        0);
    ThenFrames(2);
    Then([&] {
        taken = clothOf(middle);
        return true;
    });

    EXPECT_EQ(Run({"--field"}, 1500), 0);
    EXPECT_EQ(atStart,
              (std::vector<std::int32_t>{FieldContent::mc_FlagBlueDraw, FieldContent::mc_FlagNeutralDraw,
                                         FieldContent::mc_FlagRedDraw}))
        << "the blue team's flag, the one that no team holds, and the red team's";
    EXPECT_EQ(taken, FieldContent::mc_FlagBlueDraw)
        << "the middle flag flies the blue team's cloth once it is theirs";
}

TEST_F(FieldTest, APlayerAtZeroHealthFallsAndStandsUpWholeAtItsStartAsAUnitThatTheServerFelledDoes)
{
    using Sample::FieldLayout;
    // What falls and stands up does not depend on how many stand around it: a small field keeps the frames
    // short in every build.
    constexpr int units = 30;
    FeedOnSocket server(units);
    // An opponent near the player, felled on the server by the damage reports that the client's blaster
    // makes.
    std::uint32_t felled = 0;
    // The wait is in game time, which runs slower than the clock when frames are long, and the player's fall
    // and rise are seen in the frames in which they happen, whatever else the script waits for.
    Entity player;
    double fellAt = -1.0;
    double stoodAt = -1.0;
    int dueFrame = -1;
    int stoodFrame = -1;
    int bursts = 0;
    int deathAnimation = -1;
    bool weaponHeld = false;
    const auto fallen = [](Entity unit) {
        EntityManager& entities = EntityWorldManager::GetEntityManager();
        return entities.Exists(unit) && entities.IsEnabled<DieTag>(unit);
    };
    EveryFrame([&] {
        server.Pump();
        bursts = std::max(bursts, Lent(FieldLooks::mc_DeathBurst));
        if (!player || stoodAt >= 0.0)
            return;
        const double now = FrameTime::NowPrecise();
        if (fellAt < 0.0)
        {
            if (fallen(player))
                fellAt = now;
            return;
        }
        if (dueFrame < 0 && now - fellAt >= FieldLayout::mc_ReviveSeconds)
            dueFrame = FrameTime::Count();
        if (!fallen(player))
        {
            stoodAt = now;
            stoodFrame = FrameTime::Count();
        }
    });
    ThenConnect(server.Port());
    ThenWaitFor([&] {
        // The notice of the fall loads with the field; on a slow machine it may take longer than the fall
        // lasts.
        return FieldIsOpen() && server.Feed().PlayerOf(0) == FieldLayout::mc_PlayerID &&
               BulletIdentifyManager::GetMaxID() != 0 && FallNoticeLoaded();
    });
    Entity unit;
    Then([&] {
        EntityManager& entities = EntityWorldManager::GetEntityManager();
        player = Player();
        // The unit of the other team nearest to where the server holds the player, well within its reach.
        const Vector3 held = *server.Feed().PositionOf(FieldLayout::mc_PlayerID);
        float nearest = std::numeric_limits<float>::infinity();
        for (std::uint32_t other = 2; other <= static_cast<std::uint32_t>(units); other += 2)
        {
            const float apart = glm::length(*server.Feed().PositionOf(other) - held);
            if (apart < nearest)
            {
                nearest = apart;
                felled = other;
            }
        }
        EXPECT_LT(nearest, 16.8f) << "an opponent stands within the blaster's reach";
        unit = UnitOf(felled);
        // Away from its start, so that the revival can be seen to bring it back.
        LocalTransform transform = entities.Get<LocalTransform>(player);
        transform.position = Vector3(-4.0f, 0.0f, 3.0f);
        entities.Set(player, transform);
        HealthManager::AdjustHealth(player, HealthAdjustType::Damage, FieldLayout::mc_HealthLimit);
        // A bullet's damage a report, each of a bullet id that the server granted.
        constexpr std::int32_t bullet = 20;
        for (std::int32_t dealt = 0; dealt < FieldLayout::mc_HealthLimit; dealt += bullet)
        {
            msg::SyncAdjustHealth_C2S report;
            report.mutable_data()->set_adjusttype(static_cast<std::int32_t>(HealthAdjustType::Damage));
            report.mutable_data()->set_adjustvalue(bullet);
            report.mutable_data()->set_srcclassifyid(Sample::FieldContent::mc_PlayerBulletUnit);
            report.mutable_data()->set_srcuniqueid(BulletIdentifyManager::GenerateBulletID());
            report.mutable_data()->set_destuniqueid(felled);
            NetworkConnectors::Send(msg::ID_SyncAdjustHealth_C2S, report);
        }
        return true;
    });
    ThenWaitFor([&] { return fallen(player); }, 0);
    // The player's health is its client's, and the server hears of the fall.
    ThenWaitFor([&] { return server.Feed().HealthOf(FieldLayout::mc_PlayerID) == 0; }, 0);
    // The death animation is under way, the burst was lent and the weapon is put away.
    ThenWaitFor([&] { return Animation() == FieldArt::mc_DeathAnimation && bursts > 0; }, 0);
    Then([&] {
        deathAnimation = Animation();
        const Ref<SceneObject> weapon = SceneObject::Find("PlayerWeapon");
        weaponHeld = weapon && weapon->IsActiveSelf();
        return true;
    });
    // The field says how long the player lies.
    ThenWaitFor([] { return Shown("FallNotice/Banner"); }, 0);
    Then([] {
        EXPECT_THAT(TextOf("FallNotice/Banner/Text"), testing::MatchesRegex("你倒下了，[1-5] 秒后复活"));
        KeepScreenshot("player-fallen");
        return true;
    });
    ThenWaitFor([&] { return fallen(unit); }, 0);
    ThenWaitFor([&] { return !fallen(player); }, 0);
    Then([&] {
        EntityManager& entities = EntityWorldManager::GetEntityManager();
        EXPECT_EQ(Player(), player) << "the same unit stands up and is still followed";
        EXPECT_EQ(entities.Get<HealthComponent>(player).current, FieldLayout::mc_HealthLimit);
        const Vector3 at = entities.Get<LocalTransform>(player).position;
        EXPECT_NEAR(glm::length(at - FieldLayout::StartOf(FieldLayout::mc_PlayerID)), 0.0f, 0.5f)
            << "it stands up at its start";
        return true;
    });
    // Its bar fills and its weapon is back.
    ThenWaitFor(
        [&] {
            const Ref<SceneObject> weapon = SceneObject::Find("PlayerWeapon");
            return EntityWorldManager::GetEntityManager().Get<DrawHealthBarComponent>(player).progress ==
                       1.0f &&
                   weapon && weapon->IsActiveSelf();
        },
        0);
    Then([&] {
        EXPECT_FALSE(Shown("FallNotice/Banner"));
        KeepScreenshot("player-revived");
        // It can be hurt again.
        HealthManager::AdjustHealth(player, HealthAdjustType::Damage, 30);
        return true;
    });
    ThenWaitFor(
        [&] {
            return EntityWorldManager::GetEntityManager().Get<HealthComponent>(player).current ==
                   FieldLayout::mc_HealthLimit - 30;
        },
        0);
    // The server heard it stand up and take the hurt.
    ThenWaitFor(
        [&] { return server.Feed().HealthOf(FieldLayout::mc_PlayerID) == FieldLayout::mc_HealthLimit - 30; },
        0);
    Then([&] {
        EXPECT_FALSE(fallen(player));
        return true;
    });
    // The server's revival of the unit it felled reaches the client as its full health.
    ThenWaitFor(
        [&] {
            return !fallen(unit) && server.Feed().HealthOf(felled) == FieldLayout::mc_HealthLimit &&
                   EntityWorldManager::GetEntityManager().Get<HealthComponent>(unit).current ==
                       FieldLayout::mc_HealthLimit;
        },
        0);
    Then([&] {
        EntityManager& entities = EntityWorldManager::GetEntityManager();
        EXPECT_EQ(UnitOf(felled), unit) << "the fallen unit stayed on the field";
        EXPECT_EQ(entities.Get<HealthComponent>(unit).current, FieldLayout::mc_HealthLimit);
        EXPECT_TRUE(entities.Has<LocalTransform>(unit));
        return true;
    });
    EXPECT_EQ(Run({"--field", "--units", std::to_string(units)}, 3000), 0);
    EXPECT_TRUE(Finished());

    EXPECT_GT(bursts, 0) << "a death burst was lent";
    EXPECT_EQ(deathAnimation, FieldArt::mc_DeathAnimation);
    EXPECT_FALSE(weaponHeld) << "a fallen player does not fire";
    ASSERT_GE(fellAt, 0.0);
    ASSERT_GE(stoodAt, 0.0);
    EXPECT_GT(stoodAt - fellAt, FieldLayout::mc_ReviveSeconds - 0.5) << "it lies for the revival wait";
    // It stands up at most three frames after the wait has passed, however long the frames are: the countdown
    // looks before it counts a frame's time, the facade switches it back at the start of the next frame's
    // simulation, and the frame after that sees it standing.
    EXPECT_LE(dueFrame < 0 ? 0 : stoodFrame - dueFrame, 3) << "it lies " << stoodAt - fellAt << " s";
    std::istringstream log(Log());
    for (std::string line; std::getline(log, line);)
        if (line.find("[Error]") != std::string::npos || line.find("[Except]") != std::string::npos)
            ADD_FAILURE() << line;
}

constexpr std::string_view debugView =
    "a debug view, which a module adds only while a developer looks at the field";

/// The systems that the libraries declare as made by the game-logic module and that the sample's module does
/// not make, each with the reason why it is left to another module.
const std::map<std::string, std::string_view> leftToOtherModules = {
    {"Orvane.IdentifyRegisterSystem",
     "nothing that the sample makes carries `IdentifyRegisterTag`, the mark that it answers"},
    {"Orvane.TagEmendationSystem",
     "no template or scene of the sample holds `TagEmendationAuthoring`, so no entity has timed tag changes"},
    {"Orvane.EntityUniqueIDRemoveSystem", "the sample never asks for a removal by unique id, the mailbox "
                                          "that it drains; the tool build removes by entity"},
    {"Orvane.IdentifyDebugSystem", debugView},
    {"Orvane.StateDebugSystem", debugView},
    {"Orvane.NeutralityDebugSystem", debugView},
    {"Orvane.SkillDebugSystem", debugView},
    {"Orvane.SteerDebugSystem", debugView},
    {"Orvane.InspectionDebugSystem", debugView},
    {"Orvane.BulletSocketDebugSystem", debugView},
    {"Orvane.PathDebugSystem", debugView},
    {"Orvane.CameraDebugSystem", debugView},
    {"Orvane.MouseSpringSystem",
     "the sample's field never lets the pointer drag a physics body, which is all that it does"},
    {"Orvane.TransformManageSystem", "nothing in the sample looks an entity's position up through it"},
    {"Orvane.BoidGroupSystem",
     "the sample's fish come from its own `FieldSchoolSystem`, not from a school group that this expands"},
    {"Orvane.BoidAssistSystem",
     "it follows the cells that a school group made, and the sample has no school group"},
    {"Orvane.OtherCellSystem", "no cell of the sample's school is marked as another cell"},
    {"Orvane.MapObstacleSystem", "it does nothing"},
    {"Orvane.ProduceSystem", "it does nothing"},
    {"Orvane.MaterialInitializeSystem", "it does no work of its own"},
    {"Orvane.LayerAutoYZSystem", "the sample's world ignores layers, and then it sets nothing"},
    {"Orvane.DrawSequenceFrameSystem", "the sample's field has no sprite sheets"},
    {"Orvane.DrawSkeletalSystem", "the sample draws no baked skeletal entity"},
};

// A declaration says only that some module makes the system; the sample is the one module here, so what it
// makes once the field is open is held against the declarations, and what it leaves is listed by name.
TEST_F(FieldTest, EachSystemDeclaredAsTheModulesIsMadeByTheSampleOnceTheFieldIsOpenOrIsListedAsLeftToAnother)
{
    std::set<std::string> made;
    ThenWaitFor([] { return FieldIsOpen(); });
    Then([&made] {
        for (const System* system : EntityWorldManager::GetWorld().Systems())
            made.insert(system->Name());
        return true;
    });
    ASSERT_EQ(Run({"--field", "--units", "4"}), 0);
    ASSERT_FALSE(made.empty()) << "the field did not open";

    std::vector<std::string> faults;
    std::set<std::string> declared;
    for (const ModuleSystem& system : GroupRuns::ModuleMade())
    {
        declared.insert(system.name);
        const bool isMade = made.contains(system.name);
        const auto left = leftToOtherModules.find(system.name);
        const bool isLeft = left != leftToOtherModules.end();
        if (isMade && isLeft)
            faults.push_back(system.name + " is made by the sample but listed as left to another module: " +
                             std::string(left->second));
        else if (!isMade && !isLeft)
            faults.push_back(system.name +
                             " is declared, but the sample does not make it and it is not listed "
                             "as left to another module");
    }
    for (const auto& [name, reason] : leftToOtherModules)
    {
        if (!declared.contains(name))
            faults.push_back(name +
                             " is listed as left to another module but is not declared as the module's");
    }
    EXPECT_THAT(faults, testing::IsEmpty());
}

} // namespace

} // namespace Orvane::Tests
