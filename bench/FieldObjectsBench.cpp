/*
 * Times 100 frames of map objects twice, once as entities driven by the main loop's systems and
 * once as a hand-written loop over plain arrays. Both sides start from the same Layout and take
 * the same Requests, and both build their result before the timer starts and read it after the
 * timer stops. Each object is addressed by a unique id equal to its index plus one, counted
 * separately for each kind, so one removal id takes a flag, a monster, an item and a minecart
 * together. Every iteration builds a new set of objects and a new FlagEvents counter, while the
 * world or content outside the loop is kept. The last iteration's Outcome becomes the counters,
 * and a run in which the expected removals, occupations or mining did not happen is reported as an
 * error.
 */
#include "bench/BenchWorlds.h"
#include "engine/ecs/Transforms.h"
#include "engine/math/Vector.h"
#include "engine/scene/MainLoop.h"
#include "game/core/elements/StateControl.h"
#include "game/core/lifecycle/BaseManager.h"
#include "game/core/lifecycle/EntityRemoveSystem.h"
#include "game/field/FlagComponents.h"
#include "game/field/FlagManager.h"
#include "game/field/GadaboutManager.h"
#include "game/field/GadaboutStateSystem.h"
#include "game/field/ItemManager.h"
#include "game/field/ItemTag.h"
#include "game/field/MineFindSystem.h"
#include "game/field/MineManager.h"
#include "game/field/MinecartSystem.h"
#include "game/field/MinimapSystems.h"
#include "game/ground/AnimComponents.h"
#include "game/ground/DieTag.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/InfluenceComponents.h"
#include "game/ground/PlayerComponents.h"
#include "game/ground/StaticComponents.h"
#include "game/ground/combat/FlickerComponents.h"
#include "game/ground/field/GadaboutComponents.h"
#include "game/ground/field/MineComponents.h"
#include "game/ground/grid/GridComponents.h"
#include "game/ground/grid/PathComponents.h"
#include "game/ground/movement/MoveComponents.h"
#include "game/ground/movement/SpeedComponent.h"
#include "game/ground/targets/QuadrantCells.h"
#include "game/ground/targets/TargetComponent.h"
#include "kernel/data/tables/MinimapSOConfig.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/events/Events.h"
#include "kernel/world/MinimapManager.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <random>
#include <unordered_map>

namespace Orvane::Bench
{

using namespace Engine;

namespace
{

// Objects of each kind. It must stay above the number of removals and flag changes in a run, 200
// and 300 here, or the ids in Requests would run past the end or repeat.
constexpr int mc_PerKind = 500;
constexpr int mc_Players = 100;
constexpr int mc_Factories = 50;
constexpr int mc_Frames = 100;
constexpr float mc_Step = 0.1f;
/// A player walks from one end of its line to the other in the 100 frames.
constexpr float mc_WalkTime = mc_Step * mc_Frames;
constexpr float mc_FlagRadius = 2.0f;
constexpr std::int32_t mc_IconRow = 3;
// More than one cart's limit, 15 against 10, so that a full cart can leave ore behind for another
// one.
constexpr std::int32_t mc_Ore = 15;
constexpr float mc_CartSpeed = 4.0f;
// The carts' arrival tests use this radius, while their driving stops at half of it. A cart
// therefore always passes the arrival test before it stands still.
constexpr float mc_MiningRadius = 2.0f;
constexpr std::int32_t mc_OreCapacity = 10;
constexpr std::int32_t mc_MiningRate = 5;
// Lies outside the players' ids, 1 to 100, so no walking player is skipped as the owner of the
// flag it enters.
constexpr std::uint32_t mc_FlagOwner = 1000;
constexpr std::uint8_t mc_CartTeam = 1;
// The gap between 5 and 8 keeps a monster from flipping between states at one border: with the
// player at distance 6, a wandering monster goes on wandering and a chasing one goes on chasing.
const GadaboutManager::Parameter mc_Distances{.ignoreDist = 8.0f, .chaseDist = 5.0f, .attackDist = 1.0f};
/// Where a monster's walk ends: far enough that a wander does not end by itself.
const Vector3 mc_Home{50.0f, 0.0f, 0.0f};

/// Requests of one frame, the same on both sides: flags closed or opened, items hit, and objects of every
/// kind removed by unique id.
struct Requests
{
    static constexpr int mc_StateChanges = 3;
    static constexpr int mc_Flickers = 5;
    static constexpr int mc_Removals = 2;

    // Takes the flags in blocks of three: frame 1 gives ids 4, 5 and 6, and frame 100 gives 301,
    // 302 and 303. Each flag is named at most once in a run, and always before its own removal,
    // since frame f removes only ids up to 2f + 2.
    static std::uint32_t StateFlag(int frame, int k)
    {
        return (frame * mc_StateChanges + k) % mc_PerKind + 1;
    }
    // Odd frames close flags with state 1 and even frames send state 0, which such a flag already
    // has. As no flag is named twice, a closed flag stays closed.
    static std::uint8_t State(int frame) { return static_cast<std::uint8_t>(frame % 2); }
    // Spreads the hits over the whole range, so frame 1 gives ids 38, 139, 240, 341 and 442. An id
    // can name an item that is already gone: frame 14 with k = 0 gives 518 % 500 + 1 = 19, which
    // frame 9 removed. Receivers have to accept such an id.
    static std::uint32_t Flicker(int frame, int k) { return (frame * 37 + k * 101) % mc_PerKind + 1; }
    // Frame 1 removes ids 3 and 4, and frame 100 removes 201 and 202. There is no modulo here, so
    // the 200 ids of a run are all different, and Outcome::Report counts on exactly that many
    // removals.
    static std::uint32_t Removal(int frame, int k)
    {
        return static_cast<std::uint32_t>(frame * mc_Removals + k + 1);
    }
};

/// Where everything stands, the same in both benchmarks. Players walk straight lines across the field; flags
/// and monsters stand beside their lines, so that the walks occupy flags and draw monsters into a chase;
/// mines, items and factories lie anywhere, and each minecart starts at its factory.
struct Layout
{
    // Draws everything from one generator with a fixed seed, so the draws depend on each other's
    // order: an added or moved draw shifts every position that is drawn after it.
    Layout()
    {
        std::mt19937 random(29);
        // Keeps a margin of 20 to the edges of the field for players, items, mines and factories.
        std::uniform_real_distribution<float> field(20.0f, static_cast<float>(BenchContent::mc_Side) - 20.0f);
        // Leaves out the first and last tenth of a line, so the walker comes towards the object
        // and then goes past it.
        std::uniform_real_distribution<float> along(0.1f, 0.9f);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        const auto point = [&] { return Vector3(field(random), 0.0f, field(random)); };
        for (int player = 0; player < mc_Players; ++player)
        {
            starts.push_back(point());
            ends.push_back(point());
        }
        // Gives a point beside a player's line: a random part of the way along it, then `offset`
        // to one side. The starts and ends must already be filled.
        const auto beside = [&](int player, float offset) {
            const Vector3 start = starts[static_cast<std::size_t>(player)];
            const Vector3 line = ends[static_cast<std::size_t>(player)] - start;
            // Turns the line by a right angle in the ground plane: (x, 0, z) becomes (-z, 0, x),
            // whose dot product with the line is zero. After normalizing, `offset` is a true
            // distance from the line.
            const Vector3 across = NormalizeSafe(Vector3(-line.z, 0.0f, line.x));
            return start + line * along(random) + across * offset;
        };
        for (int index = 0; index < mc_PerKind; ++index)
        {
            // The offset reaches 2.5 while the occupation radius is 2, so some flags are missed by
            // their own walker: one at 1.5 can be entered, one at 2.3 cannot. The modulo gives
            // each player five flags.
            flags.push_back(beside(index % mc_Players, 2.5f * unit(random)));
            // Three units lies inside the chase distance of 5 and outside the attack distance of
            // 1, so the passing player can start a chase without coming into attack range.
            gadabouts.push_back(beside(index % mc_Players, unit(random) < 0.0f ? -3.0f : 3.0f));
            items.push_back(point());
            mines.push_back(point());
        }
        for (int factory = 0; factory < mc_Factories; ++factory)
            factories.push_back(point());
        // Ten carts share each factory. Both sides later pick the factory with the same modulo, so
        // a cart's owner is the factory that it was placed beside here.
        for (int cart = 0; cart < mc_PerKind; ++cart)
            carts.push_back(factories[static_cast<std::size_t>(cart % mc_Factories)] +
                            Vector3(unit(random), 0.0f, unit(random)));
    }

    // Position on the line after `frame` frames: frame 0 gives the start, frame 50 the middle and
    // frame 100 the end. The minimum holds the player at the end in later frames.
    Vector3 Player(int player, int frame) const
    {
        const float t = std::min(static_cast<float>(frame) * mc_Step / mc_WalkTime, 1.0f);
        const Vector3 start = starts[static_cast<std::size_t>(player)];
        return start + (ends[static_cast<std::size_t>(player)] - start) * t;
    }

    std::vector<Vector3> starts;
    std::vector<Vector3> ends;
    std::vector<Vector3> flags;
    std::vector<Vector3> gadabouts;
    std::vector<Vector3> items;
    std::vector<Vector3> mines;
    std::vector<Vector3> factories;
    std::vector<Vector3> carts;
};

/// The content of the field: the minimap's icon.
Tools::FileSet Content()
{
    // The row's id must equal mc_IconRow, since the icons of both sides are asked for by that
    // number, and its asset key must name the file added below.
    Tools::FileSet content;
    BenchContent::Table<MinimapSOConfig>(content,
                                         R"([{"id": 3, "factor": 2, "assetKey": "Icons/Dot.prefab"}])");
    content["Icons/Dot.prefab"] = R"({"name": "Dot"})";
    return content;
}

/// The field's world with its icons' table loaded.
class ObjectsField
{
public:
    // The members are built before this body runs, so the content is in place when the table is
    // asked for. Loading it here keeps that work out of the measured frames.
    ObjectsField() { DataSOManager::Get<MinimapSOConfig>(); }

private:
    GridWorld m_World{Content()};
};

/// The same content without a world, for the hand-written side.
class ObjectsContent
{
public:
    ObjectsContent() { DataSOManager::Get<MinimapSOConfig>(); }

private:
    BenchContent m_Content{Content()};
};

/// Runs `step` on each record that has not been removed, in order.
template <class Records, class Step>
void ForEachLive(Records& records, Step step)
{
    // Removed records stay in their arrays and are only skipped. This keeps every index valid that
    // the id maps, the locks and the carts hold.
    for (auto& record : records)
    {
        if (!record.removed)
            step(record);
    }
}

const Layout& TheLayout()
{
    // Built once, on the first call, which happens while the timer is paused. It lives until the
    // program ends, so both sides can keep a reference to it.
    static const Layout layout;
    return layout;
}

/// Counts the occupation events that reach the event bus.
class FlagEvents
{
public:
    // The listeners hold `this`, so the object must stay where it is, which is why copying is
    // deleted. It has to exist before the first frame that raises an event.
    FlagEvents()
    {
        EventDispatcher::Initialize();
        EventDispatcher::AddEventListener(
            Events::FlagEvent::ShowOccupy,
            Action<std::uint32_t, std::uint32_t>([this](std::uint32_t, std::uint32_t) { ++m_Shown; }));
        EventDispatcher::AddEventListener(
            Events::FlagEvent::HideOccupy,
            Action<std::uint32_t, std::uint32_t>([this](std::uint32_t, std::uint32_t) { ++m_Hidden; }));
    }

    ~FlagEvents() { EventDispatcher::Exit(); }

    FlagEvents(const FlagEvents&) = delete;
    FlagEvents& operator=(const FlagEvents&) = delete;

    int Shown() const { return m_Shown; }
    int Hidden() const { return m_Hidden; }

private:
    int m_Shown = 0;
    int m_Hidden = 0;
};

/// What is left after the frames, so that both benchmarks of the pair can be seen to do the same work.
struct Outcome
{
    int flags = 0;
    int gadabouts = 0;
    int chasing = 0;
    int items = 0;
    int flickering = 0;
    int carts = 0;
    int mines = 0;
    std::int64_t ore = 0;
    int shown = 0;
    int hidden = 0;

    // Writes the counters and then checks them. With 500 objects of a kind and 200 removals,
    // exactly 300 must be left of the flags, monsters, items and carts. Mines are not compared,
    // because they disappear when they are mined out and not on request.
    void Report(benchmark::State& state) const
    {
        state.counters["flags"] = flags;
        state.counters["gadabouts"] = gadabouts;
        state.counters["chasing"] = chasing;
        state.counters["items"] = items;
        state.counters["flickering"] = flickering;
        state.counters["carts"] = carts;
        state.counters["mines"] = mines;
        state.counters["oreLeft"] = static_cast<double>(ore);
        state.counters["shown"] = shown;
        state.counters["hidden"] = hidden;
        const int removed = mc_Frames * Requests::mc_Removals;
        // The second test catches a run that was fast because nothing happened: no user entered or
        // left a flag, or the mines still hold their full 15 * 500 = 7500 ore.
        if (flags != mc_PerKind - removed || gadabouts != mc_PerKind - removed ||
            items != mc_PerKind - removed || carts != mc_PerKind - removed)
            state.SkipWithError("The removal requests did not remove their objects.");
        else if (shown == 0 || hidden == 0 || ore == static_cast<std::int64_t>(mc_Ore) * mc_PerKind)
            state.SkipWithError("Nobody occupied a flag, or no ore was mined.");
    }
};

/// The map objects in the world of the field, composed as the summoning of map objects composes them, but
/// for what only other features act on: the players are moved by hand, each monster stands and has one player
/// as its standing target, and the minecarts drive straight to their mines and factories without paths.
class ObjectsWorld
{
public:
    // The order follows the references between objects: players come before the monsters that
    // target them, and factories before the carts that they own. A world must already exist, since
    // m_Entities is fetched from it before this body runs.
    explicit ObjectsWorld(const Layout& layout) : m_Layout(layout)
    {
        m_Entities.Singleton<StaticParamComponent>()->axis = AxisPair::XZ;
        for (int player = 0; player < mc_Players; ++player)
            m_Players.push_back(Player(static_cast<std::uint32_t>(player + 1), layout.starts[player]));
        for (int index = 0; index < mc_PerKind; ++index)
        {
            const auto uniqueID = static_cast<std::uint32_t>(index + 1);
            Flag(uniqueID, layout.flags[index]);
            Gadabout(uniqueID, layout.gadabouts[index], m_Players[index % mc_Players]);
            Item(uniqueID, layout.items[index]);
            Mine(uniqueID, layout.mines[index]);
        }
        std::vector<Entity> factories;
        factories.reserve(layout.factories.size());
        for (const Vector3& position : layout.factories)
            factories.push_back(Factory(position));
        for (int index = 0; index < mc_PerKind; ++index)
            Minecart(static_cast<std::uint32_t>(index + 1), layout.carts[index],
                     factories[index % mc_Factories]);
        // The icons are made, and the state machines enter their first states.
        MainLoop::Step(mc_Step);
    }

    // Moves the players and files the requests first, then steps the main loop once, so the
    // systems of this frame already find both. It can be const because the entities are changed
    // through a reference.
    void Frame(int frame) const
    {
        for (int player = 0; player < mc_Players; ++player)
            m_Entities.Get<LocalTransform>(m_Players[player]).position = m_Layout.Player(player, frame);
        for (int k = 0; k < Requests::mc_StateChanges; ++k)
            FlagManager::ChangeFlag(Requests::StateFlag(frame, k), Requests::State(frame));
        for (int k = 0; k < Requests::mc_Flickers; ++k)
            ItemManager::FlickerItem(Requests::Flicker(frame, k));
        for (int k = 0; k < Requests::mc_Removals; ++k)
        {
            const std::uint32_t uniqueID = Requests::Removal(frame, k);
            FlagManager::RemoveFlag(uniqueID);
            GadaboutManager::RemoveGadabout(uniqueID);
            ItemManager::RemoveItem(uniqueID);
            MineManager::RemoveMinecart(uniqueID);
        }
        MainLoop::Step(mc_Step);
    }

    /// Destroys what it made, icons and all.
    ~ObjectsWorld()
    {
        // The three types together cover everything that the constructor made: flags, monsters,
        // items, mines and carts have a unique id, players have a player id, and factories have
        // neither and are found by their MineStopTag.
        EntityRemoveManager::Release(QueryDescription{.any = {ComponentType::Of<UniqueIDComponent>(),
                                                              ComponentType::Of<PlayerIDComponent>(),
                                                              ComponentType::Of<MineStopTag>()}});
        MainLoop::Step(mc_Step);
        ItemManager::Clear();
        MinimapManager::Clear();
    }

    ObjectsWorld(const ObjectsWorld&) = delete;
    ObjectsWorld& operator=(const ObjectsWorld&) = delete;

    // Counts what is left, leaving out entities that already carry RemoveTag. It must run before
    // the destructor, which releases everything.
    Outcome Result(const FlagEvents& events) const
    {
        Outcome outcome{.shown = events.Shown(), .hidden = events.Hidden()};
        Query<const FlagComponent, Without<RemoveTag>>(m_Entities).ForEach([&](const FlagComponent&) {
            ++outcome.flags;
        });
        Query<const GadaboutStateComponent, const StateControlComponent, Without<RemoveTag>>(m_Entities)
            .ForEach([&](const GadaboutStateComponent&, const StateControlComponent& control) {
                ++outcome.gadabouts;
                outcome.chasing += control.currentState == static_cast<std::int32_t>(GadaboutStateID::Chase);
            });
        // Present also lets items through whose tag is disabled, as it is from the start, so that
        // all items are counted. IsEnabled then picks out those that are flickering.
        Query<const ItemTag, Present<FlickerHitTag>, Without<RemoveTag>>(m_Entities)
            .ForEach([&](Entity item) {
                ++outcome.items;
                outcome.flickering += m_Entities.IsEnabled<FlickerHitTag>(item);
            });
        Query<const MinecartComponent, Without<RemoveTag>>(m_Entities).ForEach([&](const MinecartComponent&) {
            ++outcome.carts;
        });
        Query<const MineComponent, Without<RemoveTag>>(m_Entities).ForEach([&](const MineComponent& mine) {
            ++outcome.mines;
            outcome.ore += mine.oreRemain;
        });
        return outcome;
    }

private:
    // The common first step of every kind. The callers add their own components to the entity that
    // it returns.
    Entity Placed(const Vector3& position) const
    {
        const Entity entity = m_Entities.Create();
        BaseManager::Born(m_Entities, entity);
        BaseManager::BornTransform(m_Entities, entity, position, Quaternion(1.0f, 0.0f, 0.0f, 0.0f), 1.0f);
        return entity;
    }

    Entity Player(std::uint32_t userID, const Vector3& position) const
    {
        const Entity entity = Placed(position);
        m_Entities.Add(entity, PlayerIDComponent{userID});
        m_Entities.Add<DieTag>(entity);
        m_Entities.SetEnabled<DieTag>(entity, false);
        return entity;
    }

    void Flag(std::uint32_t uniqueID, const Vector3& position) const
    {
        const Entity entity = Placed(position);
        m_Entities.Add(entity, UniqueIDComponent{uniqueID});
        FlagManager::Born(m_Entities, entity, {.ownerID = mc_FlagOwner, .radius = mc_FlagRadius});
    }

    // Both ends of the path request are the distant home point, so a new monster has no walk that
    // is already finished. The target is the player whose line it stands beside.
    void Gadabout(std::uint32_t uniqueID, const Vector3& position, Entity target) const
    {
        const Entity entity = Placed(position);
        m_Entities.Add(entity, UniqueIDComponent{uniqueID});
        m_Entities.Add(entity, MovableComponent{});
        m_Entities.Add(entity,
                       PathRequestComponent{.startPos = position + mc_Home, .endPos = position + mc_Home});
        m_Entities.Add(entity, PathMoveComponent{});
        m_Entities.Add(entity, TargetComponent{.primary = target});
        m_Entities.Add<AnimBufElement>(entity);
        m_Entities.Add<DieTag>(entity);
        m_Entities.SetEnabled<DieTag>(entity, false);
        GadaboutManager::Born(m_Entities, entity, mc_Distances);
        // StatesManager::Born writes into a command buffer and not into the entity manager, so the
        // buffer is played back here, before the first step needs the state.
        const CommandBuffer commands;
        StatesManager::Born(commands, entity, static_cast<std::int32_t>(GadaboutStateID::Idle));
        commands.Playback(m_Entities);
    }

    void Item(std::uint32_t uniqueID, const Vector3& position) const
    {
        const Entity entity = Placed(position);
        m_Entities.Add(entity, UniqueIDComponent{uniqueID});
        m_Entities.Add<ItemTag>(entity);
        m_Entities.Add<DieTag>(entity);
        m_Entities.SetEnabled<DieTag>(entity, false);
        m_Entities.Add<FlickerHitTag>(entity);
        m_Entities.SetEnabled<FlickerHitTag>(entity, false);
        EntityMinimapManager::Born(m_Entities, entity, mc_IconRow);
    }

    void Mine(std::uint32_t uniqueID, const Vector3& position) const
    {
        const Entity entity = Placed(position);
        m_Entities.Add(entity, UniqueIDComponent{uniqueID});
        MineManager::BornMine(m_Entities, entity, {.oreLimit = mc_Ore, .oreRemain = mc_Ore});
    }

    Entity Factory(const Vector3& position) const
    {
        const Entity entity = Placed(position);
        m_Entities.Add<MineStopTag>(entity);
        m_Entities.SetEnabled<MineStopTag>(entity, false);
        return entity;
    }

    void Minecart(std::uint32_t uniqueID, const Vector3& position, Entity factory) const
    {
        const Entity entity = Placed(position);
        m_Entities.Add(entity, UniqueIDComponent{uniqueID});
        m_Entities.Add(entity, InfluenceTag{mc_CartTeam});
        m_Entities.Add(entity, MovableComponent{});
        m_Entities.Add(entity, SpeedComponent{.currentMove = mc_CartSpeed, .baseMove = mc_CartSpeed});
        m_Entities.Add(entity, TargetComponent{});
        // Half the mining radius, 1 here, so driving stops well inside the radius of 2 that the
        // arrival tests use. With a reach above the radius, a cart could halt before it had
        // arrived.
        const float reach = mc_MiningRadius * 0.5f;
        m_Entities.Add(entity, MoveTargetComponent{.reachedDistanceSq = reach * reach});
        m_Entities.Add<MoveTargetTag>(entity);
        m_Entities.SetEnabled<MoveTargetTag>(entity, false);
        m_Entities.Add<AnimBufElement>(entity);
        m_Entities.Add(entity, PathRequestComponent{});
        m_Entities.Add(entity, PathMoveComponent{});
        m_Entities.Add<DieTag>(entity);
        m_Entities.SetEnabled<DieTag>(entity, false);
        // Starts with a change still pending, so the first frame runs the entry into state 0 and
        // does not treat the cart as already being in it.
        m_Entities.Add(entity, StateControlComponent{StateProcess::Change, -1, -1, 0});
        MineManager::BornMinecart(m_Entities, entity,
                                  {.level = 1,
                                   .limitCapacity = mc_OreCapacity,
                                   .miningRate = mc_MiningRate,
                                   .miningRadius = mc_MiningRadius,
                                   .owner = factory});
    }

    // Held by reference, so the layout must outlive this object.
    const Layout& m_Layout;
    EntityManager& m_Entities = EntityWorldManager::GetEntityManager();
    std::vector<Entity> m_Players;
};

/// The same frames written by hand over plain arrays on one thread: the occupation of each flag compared
/// with the frame before and its events raised a frame later, the state machines of the monsters and of the
/// minecarts with their distance tests, mine finding over the same cells, mining, the straight drive, the
/// item flicker and the icons, and the removals by unique id, with the same requests.
class ObjectsArrays
{
public:
    // Fills the arrays with the values that the entity side is given, but with the distances
    // already squared: 8, 5 and 1 become 64, 25 and 1, and the mining radius of 2 becomes 4. All
    // later distance tests compare squares and need no root.
    explicit ObjectsArrays(const Layout& layout) : m_Layout(layout)
    {
        for (int index = 0; index < mc_PerKind; ++index)
        {
            m_Flags.push_back({.position = layout.flags[index]});
            const float ignore = mc_Distances.ignoreDist;
            const float chase = mc_Distances.chaseDist;
            const float attack = mc_Distances.attackDist;
            const Vector3 home = layout.gadabouts[index] + mc_Home;
            m_Gadabouts.push_back({.position = layout.gadabouts[index],
                                   .distances = {ignore * ignore, chase * chase, attack * attack},
                                   .control = {StateProcess::Change, -1, -1, Id(GadaboutStateID::Idle)},
                                   .request = {.startPos = home, .endPos = home},
                                   .player = index % mc_Players});
            m_Items.push_back({.position = layout.items[index],
                               .icon = MinimapManager::AddIcon(mc_IconRow, layout.items[index])});
            m_Mines.push_back({.position = layout.mines[index],
                               .data = {.oreLimit = mc_Ore, .oreRemain = mc_Ore},
                               .uniqueID = static_cast<std::uint32_t>(index + 1)});
            const float radius = mc_MiningRadius;
            m_Carts.push_back({.position = layout.carts[index],
                               .data = {.level = 1,
                                        .limitCapacity = mc_OreCapacity,
                                        .miningRate = mc_MiningRate,
                                        .miningRadiusSq = radius * radius},
                               .control = {StateProcess::Change, -1, -1, 0},
                               .factory = index % mc_Factories});
            // Index and id differ by one. Removals, flag changes and item hits go through these
            // maps and not by subtraction, so the lookup by id is part of the measured work.
            const auto uniqueID = static_cast<std::uint32_t>(index + 1);
            m_FlagIDs.emplace(uniqueID, index);
            m_GadaboutIDs.emplace(uniqueID, index);
            m_ItemIDs.emplace(uniqueID, index);
            m_CartIDs.emplace(uniqueID, index);
        }
        for (int player = 0; player < mc_Players; ++player)
            m_Players.push_back(layout.starts[player]);
        m_Grid =
            GridComponent{.width = BenchContent::mc_Side, .height = BenchContent::mc_Side, .cellSize = 1.0f};
        // Matches the step at the end of ObjectsWorld's constructor: the state machines enter
        // their first states before timing begins. Frame 0 files no requests and leaves the
        // players at their starts.
        Frame(0);
    }

    // The icons are kept by MinimapManager and not by the item records, so destroying the arrays
    // alone would leave them behind for the next iteration.
    ~ObjectsArrays() { MinimapManager::Clear(); }

    ObjectsArrays(const ObjectsArrays&) = delete;
    ObjectsArrays& operator=(const ObjectsArrays&) = delete;

    // One frame in a fixed order. State changes are carried out before the states are updated, so
    // a change that an update asks for waits for a later frame. Removals come after the updates
    // and the icons, so a removed object still takes part in its last frame.
    void Frame(int frame)
    {
        for (int player = 0; player < mc_Players; ++player)
            m_Players[player] = m_Layout.Player(player, frame);
        // Must run before Occupy, which fills the same list again. This order is what delays each
        // event by one frame.
        RaiseFlagEvents();
        // Runs before the flag changes, so a flag that is closed in this frame still counts its
        // users now and reports them as gone in the next.
        Occupy();
        for (int k = 0; frame > 0 && k < Requests::mc_StateChanges; ++k)
            ChangeFlag(Requests::StateFlag(frame, k), Requests::State(frame));
        for (int k = 0; frame > 0 && k < Requests::mc_Flickers; ++k)
            Flicker(Requests::Flicker(frame, k));
        FindMines();
        ForEachLive(m_Gadabouts, [this](Gadabout& gadabout) { ChangeGadabout(gadabout); });
        ForEachLive(m_Gadabouts, [this](Gadabout& gadabout) { UpdateGadabout(gadabout); });
        StepCarts();
        SyncIcons();
        for (int k = 0; frame > 0 && k < Requests::mc_Removals; ++k)
            Remove(Requests::Removal(frame, k));
        // Locks take effect at the end of the frame, as the field's commands do.
        for (const auto& [mine, locked] : m_Locks)
            m_Mines[mine].locked = locked;
        m_Locks.clear();
        // A mine disappears at the end of the frame in which its ore runs out, so carts that are
        // updated later in the same frame can still look at it and find it empty.
        for (MineRecord& mine : m_Mines)
            mine.removed = mine.removed || mine.data.oreRemain < 1;
        for (Gadabout& gadabout : m_Gadabouts)
            gadabout.control.CommandFinish();
        for (Cart& cart : m_Carts)
            cart.control.CommandFinish();
        // Both sides step the main loop once per frame, so its own cost is part of both
        // measurements.
        MainLoop::Step(mc_Step);
    }

    Outcome Result(const FlagEvents& events) const
    {
        Outcome outcome{.shown = events.Shown(), .hidden = events.Hidden()};
        // Counts the records whose `removed` is false, using the member as the projection.
        outcome.flags = static_cast<int>(std::ranges::count(m_Flags, false, &FlagRecord::removed));
        for (const Gadabout& gadabout : m_Gadabouts)
        {
            outcome.gadabouts += !gadabout.removed;
            outcome.chasing +=
                !gadabout.removed && gadabout.control.currentState == Id(GadaboutStateID::Chase);
        }
        for (const ItemRecord& item : m_Items)
        {
            outcome.items += !item.removed;
            outcome.flickering += !item.removed && item.flicker;
        }
        outcome.carts = static_cast<int>(std::ranges::count(m_Carts, false, &Cart::removed));
        for (const MineRecord& mine : m_Mines)
        {
            outcome.mines += !mine.removed;
            outcome.ore += mine.removed ? 0 : mine.data.oreRemain;
        }
        return outcome;
    }

private:
    // One entry or exit, kept from the frame that noticed it until the next frame raises it.
    struct Occupant
    {
        std::uint32_t flag = 0;
        std::uint32_t user = 0;
        bool entered = false;
    };

    // Both lists hold user ids in rising order, which the comparison in Occupy relies on. Only
    // state 0 lets users count as inside.
    struct FlagRecord
    {
        Vector3 position{0.0f};
        std::uint8_t state = 0;
        bool removed = false;
        std::vector<std::uint32_t> inside;
        std::vector<std::uint32_t> before;
    };

    struct Gadabout
    {
        Vector3 position{0.0f};
        GadaboutStateComponent distances;
        StateControlComponent control;
        bool movable = false;
        PathRequestComponent request;
        PathMoveComponent move;
        int player = 0;
        bool chasing = false;
        bool removed = false;
        bool wandering = false;
        bool finding = false;
        bool shooting = false;
        std::vector<std::uint8_t> animations;
    };

    struct ItemRecord
    {
        Vector3 position{0.0f};
        std::uint32_t icon = 0;
        bool flicker = false;
        bool removed = false;
    };

    struct MineRecord
    {
        Vector3 position{0.0f};
        MineComponent data;
        std::uint32_t uniqueID = 0;
        bool locked = false;
        bool removed = false;
    };

    struct Cart
    {
        Vector3 position{0.0f};
        MinecartComponent data;
        StateControlComponent control;
        int factory = 0;
        int mine = -1;     ///< The mine that it drives to or mines; -1 for none.
        bool home = false; ///< It drives to its factory.
        bool movable = false;
        bool finding = false;
        bool driving = false;
        bool removed = false;
        std::vector<std::uint8_t> animations;
    };

    static constexpr std::int32_t Id(GadaboutStateID state) { return static_cast<std::int32_t>(state); }

    static float DistanceSq(const Vector3& first, const Vector3& second)
    {
        const Vector3 d = first - second;
        return d.x * d.x + d.y * d.y + d.z * d.z;
    }

    void RaiseFlagEvents()
    {
        for (const Occupant& event : m_FlagEvents)
        {
            if (event.entered)
                EventDispatcher::TriggerEvent(Events::FlagEvent::ShowOccupy, event.flag, event.user);
            else
                EventDispatcher::TriggerEvent(Events::FlagEvent::HideOccupy, event.flag, event.user);
        }
        m_FlagEvents.clear();
    }

    // Finds who stands inside each flag and compares the list with the one from the frame before.
    // A closed flag gets an empty list, so everyone who was inside is reported as gone. A removed
    // flag is skipped and adds no more events.
    void Occupy()
    {
        const float bound = mc_FlagRadius * mc_FlagRadius;
        for (std::size_t index = 0; index < m_Flags.size(); ++index)
        {
            FlagRecord& flag = m_Flags[index];
            if (flag.removed)
                continue;
            // The swap turns the last list into the old one and reuses the memory of the list
            // before that, so steady frames need no new allocations.
            std::swap(flag.before, flag.inside);
            flag.inside.clear();
            for (int player = 0; flag.state == 0 && player < mc_Players; ++player)
            {
                const auto user = static_cast<std::uint32_t>(player + 1);
                if (user != mc_FlagOwner && DistanceSq(m_Players[player], flag.position) <= bound)
                    flag.inside.push_back(user);
            }
            const auto uniqueID = static_cast<std::uint32_t>(index + 1);
            std::size_t now = 0;
            std::size_t then = 0;
            // Merges two sorted lists. With before = {3, 7} and inside = {7, 9}, 3 is smaller than
            // 7 and gives an exit, 7 is in both and gives nothing, and 9 is left over and gives an
            // entry. The tests for an exhausted list come first, so neither list is read past its
            // end.
            while (now < flag.inside.size() || then < flag.before.size())
            {
                if (then == flag.before.size() ||
                    (now < flag.inside.size() && flag.inside[now] < flag.before[then]))
                    m_FlagEvents.push_back({uniqueID, flag.inside[now++], true});
                else if (now == flag.inside.size() || flag.before[then] < flag.inside[now])
                    m_FlagEvents.push_back({uniqueID, flag.before[then++], false});
                else
                {
                    ++now;
                    ++then;
                }
            }
        }
    }

    void ChangeFlag(std::uint32_t uniqueID, std::uint8_t state)
    {
        if (const auto found = m_FlagIDs.find(uniqueID);
            found != m_FlagIDs.end() && !m_Flags[found->second].removed)
            m_Flags[found->second].state = state;
    }

    void Flicker(std::uint32_t uniqueID)
    {
        if (const auto found = m_ItemIDs.find(uniqueID);
            found != m_ItemIDs.end() && !m_Items[found->second].removed)
            m_Items[found->second].flicker = true;
    }

    // Carries out a pending change: it marks the change as finished, undoes what the old state had
    // switched on, then sets up the new one. Leaving must come before entering, or it would clear
    // flags that the new state has just set.
    void ChangeGadabout(Gadabout& gadabout)
    {
        StateControlComponent& control = gadabout.control;
        if (control.process != StateProcess::Change && control.process != StateProcess::Revert)
            return;
        const auto from = static_cast<GadaboutStateID>(control.currentState);
        const auto to = static_cast<GadaboutStateID>(control.nextState);
        control.InformFinish(true);
        if (from == GadaboutStateID::Chase)
            gadabout.shooting = gadabout.chasing = false;
        else if (from == GadaboutStateID::Wander)
            gadabout.wandering = gadabout.finding = false;
        switch (to)
        {
        // Idle asks for Wander while it is being entered, and this has to follow InformFinish
        // above. For this reason UpdateGadabout has no case for Idle.
        case GadaboutStateID::Idle:
            gadabout.movable = false;
            // Before any chase, startPos is the distant home point. A chase replaces it with the
            // monster's own position, so from then on the next walk ends where the monster stands
            // and the wander finishes at distance 0.
            gadabout.request.endPos = gadabout.request.startPos;
            gadabout.animations.push_back(0);
            control.InformChange(Id(GadaboutStateID::Wander));
            break;
        case GadaboutStateID::Wander:
            gadabout.movable = true;
            gadabout.animations.push_back(1);
            gadabout.wandering = gadabout.finding = true;
            break;
        case GadaboutStateID::Chase:
            gadabout.movable = true;
            gadabout.request.startPos = gadabout.position;
            gadabout.request.endPos = m_Players[gadabout.player];
            gadabout.move.currentIndex = 0;
            gadabout.animations.push_back(1);
            gadabout.shooting = gadabout.chasing = true;
            break;
        default:
            break;
        }
    }

    // Decides the next state from the distance to the monster's player. It only asks for a change,
    // and ChangeGadabout carries it out in a later frame.
    void UpdateGadabout(Gadabout& gadabout)
    {
        StateControlComponent& control = gadabout.control;
        if (!control.IsValidTick())
            return;
        const Vector3 at = m_Players[gadabout.player];
        const float distanceSq = DistanceSq(at, gadabout.position);
        switch (static_cast<GadaboutStateID>(control.currentState))
        {
        case GadaboutStateID::Chase:
            // Within the attack distance the monster stops but stays in Chase, and it may move
            // again as soon as the player is 1 or more away.
            gadabout.movable = distanceSq >= gadabout.distances.attackDistSq;
            if (distanceSq >= gadabout.distances.ignoreDistSq)
                control.InformChange(Id(GadaboutStateID::Idle));
            else if (!GadaboutStateSystem::SameCell(at, gadabout.request.endPos, m_Grid))
            {
                gadabout.request = {.startPos = gadabout.position, .endPos = at};
                gadabout.move.currentIndex = 0;
                gadabout.chasing = true;
            }
            break;
        case GadaboutStateID::Wander:
            if (distanceSq < gadabout.distances.chaseDistSq)
                control.InformChange(Id(GadaboutStateID::Chase));
            else if (DistanceSq(gadabout.request.endPos, gadabout.position) <=
                     gadabout.move.reachedDistanceSq)
                control.InformChange(Id(GadaboutStateID::Idle));
            break;
        default:
            break;
        }
    }

    /// The free mines by cell, as mine finding files them.
    struct FreeMine
    {
        std::int32_t key = 0;
        int mine = 0;
    };

    // Gives each searching cart the nearest free mine in its own cell or the cells around it. The
    // free mines are sorted by cell key, so each cell is one binary search. Finding does not lock
    // a mine, so several carts may set out for the same one.
    void FindMines()
    {
        m_Free.clear();
        for (std::size_t index = 0; index < m_Mines.size(); ++index)
        {
            const MineRecord& mine = m_Mines[index];
            if (!mine.removed && !mine.locked)
                m_Free.push_back({QuadrantCells::Key(mine.position, AxisPair::XZ), static_cast<int>(index)});
        }
        if (m_Free.empty())
            return;
        // The stable sort keeps mines of one cell in index order. Together with the strict
        // comparison below, the lower index wins when two mines of a cell are equally far away.
        std::ranges::stable_sort(m_Free, {}, &FreeMine::key);
        // Every sum of -1, 0 or 1 with -1000, 0 or 1000, with the cart's own cell first. A mine
        // outside these nine cells is not found, however free it is.
        constexpr std::array<std::int32_t, 9> offsets{0, -1, 1, 999, 1000, 1001, -1001, -1000, -999};
        for (Cart& cart : m_Carts)
        {
            if (cart.removed || !cart.finding)
                continue;
            const std::int32_t cell = QuadrantCells::Key(cart.position, AxisPair::XZ);
            float best = std::numeric_limits<float>::max();
            int found = -1;
            for (const std::int32_t offset : offsets)
            {
                // Added as unsigned numbers, so a key at the edge of the range wraps around, where
                // signed addition would be undefined.
                const auto key = static_cast<std::int32_t>(static_cast<std::uint32_t>(cell) +
                                                           static_cast<std::uint32_t>(offset));
                const auto [first, last] = std::ranges::equal_range(m_Free, key, {}, &FreeMine::key);
                for (auto it = first; it != last; ++it)
                {
                    const float distanceSq = DistanceSq(m_Mines[it->mine].position, cart.position);
                    if (distanceSq < best)
                    {
                        best = distanceSq;
                        found = it->mine;
                    }
                }
            }
            cart.mine = found;
            cart.home = false;
            // A cart that found nothing goes on searching in the next frame.
            cart.finding = found < 0;
        }
    }

    /// Where the cart is headed, or null.
    const Vector3* Destination(const Cart& cart) const
    {
        // The way home comes first, so a cart that drives back is not affected when its mine
        // disappears. Otherwise a missing or removed mine gives null, which the callers treat as
        // having lost the target.
        if (cart.home)
            return &m_Layout.factories[cart.factory];
        return cart.mine >= 0 && !m_Mines[cart.mine].removed ? &m_Mines[cart.mine].position : nullptr;
    }

    // Works as ChangeGadabout does: finish the change, leave the old state, enter the new one.
    // Leaving Moving or GoBack stops the drive, and entering GoBack starts it again, so the order
    // matters here too.
    void ChangeCart(Cart& cart)
    {
        StateControlComponent& control = cart.control;
        if (control.process != StateProcess::Change && control.process != StateProcess::Revert)
            return;
        const auto from = static_cast<MinecartState>(control.currentState);
        const auto to = static_cast<MinecartState>(control.nextState);
        control.InformFinish(true);
        if (from == MinecartState::Idle)
            cart.finding = false;
        else if (from == MinecartState::Moving || from == MinecartState::GoBack)
            cart.driving = false;
        switch (to)
        {
        case MinecartState::Idle:
            cart.movable = false;
            // Forgets the old mine and the way home, so the next search starts from nothing.
            // FindMines has already run in this frame, so the cart gets a mine in the next one at
            // the earliest.
            cart.mine = -1;
            cart.home = false;
            cart.finding = true;
            cart.animations.push_back(0);
            break;
        case MinecartState::Moving:
            cart.movable = true;
            cart.driving = true;
            cart.animations.push_back(1);
            break;
        case MinecartState::Mining:
            cart.movable = false;
            // Drops the fraction left from earlier mining, so each stay at a mine starts counting
            // from zero.
            cart.data.miningAccumulator = 0.0f;
            cart.animations.push_back(3);
            break;
        case MinecartState::GoBack:
            cart.movable = true;
            cart.home = true;
            cart.driving = true;
            cart.animations.push_back(1);
            break;
        case MinecartState::Unload:
            cart.movable = false;
            cart.animations.push_back(0);
            break;
        }
    }

    // Takes a cart round its cycle: Idle, Moving, Mining, GoBack, Unload and back to Idle. It
    // returns to Idle early when its mine is locked by another cart, removed or empty.
    void UpdateCart(Cart& cart)
    {
        StateControlComponent& control = cart.control;
        if (!control.IsValidTick())
            return;
        const Vector3* const destination = Destination(cart);
        // Only Idle and Moving look at this. A cart in Mining sees the lock that it set itself and
        // must not be stopped by it.
        const bool locked = !cart.home && cart.mine >= 0 && m_Mines[cart.mine].locked;
        switch (static_cast<MinecartState>(control.currentState))
        {
        case MinecartState::Idle:
            if (destination && !locked)
                control.InformChange(static_cast<std::int32_t>(MinecartState::Moving));
            break;
        case MinecartState::Moving:
            if (!destination || locked)
                control.InformChange(static_cast<std::int32_t>(MinecartState::Idle));
            else if (DistanceSq(*destination, cart.position) <= cart.data.miningRadiusSq)
            {
                // The lock is applied at the end of the frame, so two carts that reach a mine in
                // the same frame both find it free and both begin to mine.
                m_Locks.emplace_back(cart.mine, true);
                control.InformChange(static_cast<std::int32_t>(MinecartState::Mining));
            }
            break;
        case MinecartState::Mining:
        {
            // The pointer is null when the mine has been removed, which sends the cart back to
            // Idle below.
            MineRecord* const mine = destination ? &m_Mines[cart.mine] : nullptr;
            if (!mine || mine->data.oreRemain <= 0)
            {
                control.InformChange(static_cast<std::int32_t>(MinecartState::Idle));
                break;
            }
            MinecartSystem::Mine(cart.data, mine->data, mc_Step);
            // A full cart unlocks the mine for others before it drives home. This test comes
            // first, so a cart that fills up with the last of the ore still goes to unload.
            if (cart.data.currentCapacity >= cart.data.limitCapacity)
            {
                m_Locks.emplace_back(cart.mine, false);
                control.InformChange(static_cast<std::int32_t>(MinecartState::GoBack));
            }
            else if (mine->data.oreRemain <= 0)
                control.InformChange(static_cast<std::int32_t>(MinecartState::Idle));
            break;
        }
        case MinecartState::GoBack:
            // The pointer cannot be null here: entering GoBack sets `home`, and it stays set until
            // the cart is idle again.
            if (DistanceSq(*destination, cart.position) <= cart.data.miningRadiusSq)
                control.InformChange(static_cast<std::int32_t>(MinecartState::Unload));
            break;
        case MinecartState::Unload:
            cart.data.currentCapacity = 0;
            control.InformChange(static_cast<std::int32_t>(MinecartState::Idle));
            break;
        }
    }

    // Moves the cart straight towards its destination by 4.0 * 0.1 = 0.4 units a frame.
    void Drive(Cart& cart) const
    {
        const Vector3* const destination = Destination(cart);
        if (!cart.driving || !cart.movable || !destination)
            return;
        const Vector3 offset = *destination - cart.position;
        const float distanceSq = LengthSquared(offset);
        const float reach = mc_MiningRadius * 0.5f;
        // Also guards the division below, since the distance is more than 1 from here on. With
        // steps of 0.4 the cart still ends at least 0.6 away, so it cannot overshoot.
        if (distanceSq <= reach * reach)
            return;
        cart.position += offset / std::sqrt(distanceSq) * mc_CartSpeed * mc_Step;
    }

    // All carts change state before any is updated, and all are updated before any moves. The
    // arrival tests therefore see the positions from the end of the last frame.
    void StepCarts()
    {
        ForEachLive(m_Carts, [this](Cart& cart) { ChangeCart(cart); });
        ForEachLive(m_Carts, [this](Cart& cart) { UpdateCart(cart); });
        for (Cart& cart : m_Carts)
        {
            if (!cart.removed)
                Drive(cart);
            cart.animations.clear();
        }
        // The monsters' lists are emptied here as well, which works because Frame updates the
        // monsters before the carts. Clearing keeps the memory, so the lists do not grow from
        // frame to frame.
        for (Gadabout& gadabout : m_Gadabouts)
            gadabout.animations.clear();
    }

    // Items stand still, but their icons are still synchronized in every frame, so that the cost
    // of this pass is measured.
    void SyncIcons() const
    {
        ForEachLive(m_Items, [](const ItemRecord& item) {
            MinimapManager::Synchronization(item.icon, item.position);
        });
    }

    // Marks one object of each kind and leaves the records and the map entries in place. The item
    // is tested first so that its icon is given back only once, while setting the other marks
    // again changes nothing.
    void Remove(std::uint32_t uniqueID)
    {
        if (const auto flag = m_FlagIDs.find(uniqueID); flag != m_FlagIDs.end())
            m_Flags[flag->second].removed = true;
        if (const auto gadabout = m_GadaboutIDs.find(uniqueID); gadabout != m_GadaboutIDs.end())
            m_Gadabouts[gadabout->second].removed = true;
        if (const auto item = m_ItemIDs.find(uniqueID);
            item != m_ItemIDs.end() && !m_Items[item->second].removed)
        {
            m_Items[item->second].removed = true;
            MinimapManager::RemoveIcon(m_Items[item->second].icon);
        }
        if (const auto cart = m_CartIDs.find(uniqueID); cart != m_CartIDs.end())
            m_Carts[cart->second].removed = true;
    }

    const Layout& m_Layout;
    GridComponent m_Grid;
    std::vector<Vector3> m_Players;
    std::vector<FlagRecord> m_Flags;
    // Filled by Occupy in one frame and emptied by RaiseFlagEvents in the next, so it must survive
    // between frames.
    std::vector<Occupant> m_FlagEvents;
    std::vector<Gadabout> m_Gadabouts;
    std::vector<ItemRecord> m_Items;
    std::vector<MineRecord> m_Mines;
    // Rebuilt in every search and kept as a member only to reuse its memory.
    std::vector<FreeMine> m_Free;
    // Mine index and new lock state, in the order requested. If one mine appears twice in a frame,
    // the later entry wins.
    std::vector<std::pair<int, bool>> m_Locks;
    std::vector<Cart> m_Carts;
    std::unordered_map<std::uint32_t, std::size_t> m_FlagIDs;
    std::unordered_map<std::uint32_t, std::size_t> m_GadaboutIDs;
    std::unordered_map<std::uint32_t, std::size_t> m_ItemIDs;
    std::unordered_map<std::uint32_t, std::size_t> m_CartIDs;
};

// Times only the 100 frames of each iteration. Building the objects, reading the result and
// destroying them happen while the timer is paused, and the world outside the loop is made once.
void Objects(benchmark::State& state)
{
    const OneThread oneThread;
    const ObjectsField world;
    Outcome outcome;
    for ([[maybe_unused]] auto _ : state)
    {
        state.PauseTiming();
        // Declared outside the inner block, so the event bus is still there when the objects are
        // destroyed. Events raised during that teardown do not count, since the result has already
        // been taken.
        const FlagEvents events;
        {
            const ObjectsWorld objects(TheLayout());
            state.ResumeTiming();
            for (int frame = 1; frame <= mc_Frames; ++frame)
                objects.Frame(frame);
            state.PauseTiming();
            outcome = objects.Result(events);
        }
        // The timer must be running again when the body ends, because the next iteration begins by
        // pausing it. Removing the listeners at the end of the body therefore falls into the
        // measured time, in both benchmarks alike.
        state.ResumeTiming();
    }
    outcome.Report(state);
}

// Keeps the same loop, pauses and checks as Objects, so the two times differ only by how the
// frames are done. Change the two functions together, or the comparison no longer holds.
void ObjectsBaseline(benchmark::State& state)
{
    const OneThread oneThread;
    const ObjectsContent content;
    Outcome outcome;
    for ([[maybe_unused]] auto _ : state)
    {
        state.PauseTiming();
        const FlagEvents events;
        {
            ObjectsArrays objects(TheLayout());
            state.ResumeTiming();
            for (int frame = 1; frame <= mc_Frames; ++frame)
                objects.Frame(frame);
            state.PauseTiming();
            outcome = objects.Result(events);
        }
        state.ResumeTiming();
    }
    outcome.Report(state);
}

// One iteration is a whole run, so the reported time is for 100 frames and not for one.
BENCHMARK(Objects)->Name("Field/Objects")->Unit(benchmark::kMillisecond);
BENCHMARK(ObjectsBaseline)->Name("Field/Objects/Baseline")->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Orvane::Bench
