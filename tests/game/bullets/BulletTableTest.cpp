/*
 * Checks the way from table rows to entities: how a row's class is chosen, which movement
 * components a row gives a bullet, and how a unit row fills or replaces an entity's list of units.
 * Apart from the first test, which uses the config objects directly, each test writes its JSON
 * with Install, then creates the world and reads the components that result. Install has to come
 * before CoreWorld so that the rows are there to load. Where a row is faulty or too long, the
 * captured console shows that it was reported.
 */
#include "game/bullets/BulletManager.h"
#include "game/bullets/BulletUnitSystems.h"
#include "game/data/AttributeSOConfig.h"
#include "game/data/BulletSOConfig.h"
#include "game/ground/movement/MoveComponents.h"
#include "kernel/data/DataSOManager.h"
#include "tests/game/ecs/GameWorldTest.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/Near.h"

#include <nlohmann/json.hpp>

namespace Orvane::Tests
{

using namespace Engine;
namespace
{

class BulletTableTest : public GameWorldTest
{
protected:
    /// Installs the bullet table of the rows given as (kind, members) pairs, and the unit table `units`.
    void Install(std::initializer_list<std::pair<const Type*, std::string_view>> bullets,
                 std::string_view units = "[]") const
    {
        std::string text = "[";
        // While the text is still the lone "[" its size is 1, so the first row gets no comma
        // before it and each later one does.
        for (const auto& [type, members] : bullets)
            text += fmt::format(R"({}{{"$type": "{}", {}}})", text.size() > 1 ? ", " : "", type->fullName,
                                members);
        text += "]";
        TestTables()
            .Table<AttributeSOConfig>("[]")
            .Table<BulletSOConfig>(text)
            .Table<BulletUnitSOConfig>(units)
            .Install(m_Content.Path());
    }
};

TEST_F(BulletTableTest, TheSourceRowsMovementChoosesItsClassAndEditorsAddDefaults)
{
    // Created before the parsing starts, so that it can count the messages of each step.
    const ConsoleCapture console;
    const BulletSOConfig config;
    // The values 0, 9 and 255 all give BulletNoneData: a byte without a movement class of its own
    // is still a valid row, unlike the values further down that fit no byte.
    const struct
    {
        int options;
        const Type* type;
    } cases[] = {{2, &TypeOf<BulletBounceData>()},  {1, &TypeOf<BulletLinearData>()},
                 {8, &TypeOf<BulletGravityData>()}, {0, &TypeOf<BulletNoneData>()},
                 {9, &TypeOf<BulletNoneData>()},    {255, &TypeOf<BulletNoneData>()}};
    for (const auto& [options, type] : cases)
        EXPECT_EQ(config.ParseSubtype(nlohmann::ordered_json{{"bulletOptions", options}}), type) << options;
    EXPECT_EQ(console.Count("Bullet config parse subtype exception: "), 0);
    // A row without the key has no class at all, and that is reported once.
    EXPECT_EQ(config.ParseSubtype(nlohmann::ordered_json{{"id", 1}}), nullptr);
    EXPECT_EQ(console.Count("Bullet config parse subtype exception: "), 1);
    // A number that no byte holds names no kind, rather than one that its conversion would make up.
    for (const double options : {256.0, -1.0, 2.5, 1e300})
        EXPECT_EQ(config.ParseSubtype(nlohmann::ordered_json{{"bulletOptions", options}}), nullptr)
            << options;
    // One message from the row without the key and one from each of the four numbers.
    EXPECT_EQ(console.Count("Bullet config parse subtype exception: "), 5);
    EXPECT_EQ(BulletSOConfig::GetBulletClasses().size(), 9u);

    BulletSOConfig editor;
    // No class has been chosen yet, so there is nothing to create and the list stays empty.
    editor.AddData();
    EXPECT_TRUE(editor.datas.empty());
    editor.bulletType = &TypeOf<BulletOrbitData>();
    editor.AddData();
    ASSERT_EQ(editor.datas.size(), 1u);
    // A new entry takes the name of its class as its asset name.
    EXPECT_EQ(editor.datas[0]->assetName, "BulletOrbitData");

    WeaponSOData weapon;
    weapon.AddUnit();
    ASSERT_EQ(weapon.units.size(), 1u);
    EXPECT_TRUE(weapon.units[0].moment);
    EXPECT_EQ(weapon.units[0].unitID, -1);
    EXPECT_EQ(weapon.units[0].soundID, -1);
    EXPECT_EQ(weapon.units[0].total, 1.0f);
    EXPECT_EQ(weapon.units[0].delay + weapon.units[0].duration + weapon.units[0].predictOffset, 0.0f);
    BulletUnitSOData unit;
    // The new unit takes over this animation id, while its rotation mode and angle are defaults.
    unit.unitAnimID = 4;
    unit.AddUnit();
    EXPECT_EQ(unit.units.at(0).animID, 4);
    EXPECT_EQ(unit.units.at(0).rotMode, BulletRotMode::FixedScatter);
    EXPECT_EQ(unit.units.at(0).angle, 10.0f);
}

TEST_F(BulletTableTest, LoadedRowsSetNewBulletsMovingByTheirKind)
{
    Install({{&TypeOf<BulletBounceData>(),
              R"("id": 1, "bulletOptions": "Bounce", "percentWH": {"x": 0.5, "y": 0.25})"},
             {&TypeOf<BulletLinearData>(), R"("id": 2, "bulletOptions": "Linear")"},
             {&TypeOf<BulletSinusoidalData>(), R"("id": 3, "bulletOptions": "Sinusoidal", "moveSpeed": 2)"},
             {&TypeOf<BulletOrbitData>(), R"("id": 4, "bulletOptions": "Orbit", "orbitRadius": 3)"},
             {&TypeOf<BulletGuidedData>(), R"("id": 5, "bulletOptions": "Guided")"}});
    CoreWorld();
    const BulletSOConfig* const table = DataSOManager::Get<BulletSOConfig>();
    ASSERT_NE(table, nullptr);
    // Gives a new entity the components of one row, as a shot along `direction` from (1, 2, 3). A
    // missing row fails the test here but does not stop it, so the bullet is returned without
    // movement components.
    const auto shoot = [&](int id, AxisPair axis, const Vector3& direction) {
        const Entity bullet = Entities().Create(LocalTransform{});
        const BulletSOData* const row = table->Get(id);
        EXPECT_NE(row, nullptr) << id;
        if (row)
            row->AddComponents(Entities(), bullet,
                               {axis, bullet, direction, Vector3(1.0f, 2.0f, 3.0f), Quaternion()});
        return bullet;
    };

    const Entity bounce = shoot(1, AxisPair::XZ, Vector3(1.0f, 0.0f, 0.0f));
    // Row 1 names no speed, so 5.5 is the default. The bounce velocity is the unit direction times
    // that speed.
    EXPECT_FLOAT_EQ(table->Get(1)->moveSpeed, 5.5f);
    EXPECT_EQ(Entities().Get<MoveBounceComponent>(bounce).velocity, Vector3(5.5f, 0.0f, 0.0f));
    EXPECT_EQ(Entities().Get<MoveBounceComponent>(bounce).percentWH, Vector2(0.5f, 0.25f));
    EXPECT_TRUE(Entities().Has<MoveBounceTag>(bounce));

    // In the XY plane z is dropped before normalising: (3, 4) has length 5, which gives (0.6,
    // 0.8).
    const Entity flat = shoot(2, AxisPair::XY, Vector3(3.0f, 4.0f, 7.0f));
    EXPECT_THAT(Entities().Get<Move2DDirectionComponent>(flat).direction, Near(Vector2(0.6f, 0.8f)));
    // The same row and direction with another axis pair give the component with three coordinates,
    // and here z counts.
    const Entity spatial = shoot(2, AxisPair::XZ, Vector3(3.0f, 4.0f, 7.0f));
    EXPECT_THAT(Entities().Get<MoveDirectionComponent>(spatial).direction,
                Near(NormalizeSafe(Vector3(3.0f, 4.0f, 7.0f))));

    // This direction has no x or y, and the velocity of two coordinates is expected to be zero in
    // spite of the row's speed of 2.
    const Entity wave = shoot(3, AxisPair::XZ, Vector3(0.0f, 0.0f, 5.0f));
    EXPECT_EQ(Entities().Get<MoveSinusoidalComponent>(wave).velocity, Vector2(0.0f));
    // Here the direction lies in the plane: (0, 5) is normalised to (0, 1) and multiplied by the
    // speed of 2.
    const Entity sideways = shoot(3, AxisPair::XY, Vector3(0.0f, 5.0f, 0.0f));
    EXPECT_THAT(Entities().Get<MoveSinusoidalComponent>(sideways).velocity, Near(Vector2(0.0f, 2.0f)));
    EXPECT_EQ(Entities().Get<MoveSinusoidalComponent>(sideways).initialPos, Vector3(1.0f, 2.0f, 3.0f));

    // The guided row must not fall back to straight or orbiting movement.
    const Entity guided = shoot(5, AxisPair::XZ, Vector3(1.0f, 0.0f, 0.0f));
    EXPECT_FALSE(Entities().Has<MoveDirectionComponent>(guided));
    EXPECT_FALSE(Entities().Has<MoveOrbitComponent>(guided));
    const Entity orbit = shoot(4, AxisPair::XZ, Vector3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(Entities().Get<MoveOrbitComponent>(orbit).radius, 3.0f);
}

TEST_F(BulletTableTest, AnAdjustmentRebuildsTheUnitsFromTheRowAndStartsOver)
{
    // Builds a unit with 70 cells, more than a cell list can hold. The bullet ids count from 1, so
    // the cell at index i has the id i + 1.
    std::string many = R"({"unitID": 8, "bullets": [)";
    for (int cell = 0; cell < 70; ++cell)
        many += fmt::format(R"({}{{"bulletID": {}, "bulletCount": 1, "muzzleIndex": 0}})", cell ? ", " : "",
                            cell + 1);
    many += "]}";
    Install({}, fmt::format(R"([
        {{"id": 5, "endAnimID": 2, "endAnimTime": 0.5, "unitSpeed": 2, "turnSpeed": 3, "units": [
            {{"unitID": 0, "bullets": [{{"bulletID": 1, "bulletCount": 1, "muzzleIndex": 0}}]}},
            {{"unitID": 3, "delay": 0.25, "loop": true, "bullets": [
                {{"bulletID": 0, "bulletCount": 4, "muzzleIndex": 0}},
                {{"bulletID": 7, "bulletCount": 2, "muzzleIndex": 1}}]}},
            {}]}},
        {{"id": 6, "unitSpeed": 4}}])",
                            many));
    CoreWorld();
    SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
    const ConsoleCapture console;

    // The id 1 occurs in neither row, and the list with this single unit shows whether an owner's
    // units were left alone.
    BulletUnit old{.unitID = 1};
    // Creates an owner that carries row 6, stands in the middle of an attack and asks for the row
    // `adjust`. Reset is set explicitly because the four owners differ in it.
    const auto owner = [&](int adjust, bool reset) {
        const Entity entity = Entities().Create(
            BulletUnitComponent{.step = BulletUnitStep::Attack, .currentIndex = 1, .time = 0.5f},
            BulletUnitControlComponent{.current = 6, .adjust = adjust}, BulletUnitTag{}, BulletUnitResetTag{},
            BulletUnitAdjustTag{});
        Entities().SetEnabled<BulletUnitResetTag>(entity, reset);
        Entities().Add<BulletUnitBufElement>(entity);
        Entities().Append(entity, BulletUnitBufElement{old});
        return entity;
    };
    const Entity both = owner(5, true);
    const Entity same = owner(6, false);
    const Entity missing = owner(9, false);
    const Entity empty = owner(6, false);
    // Makes this owner carry row 5, so that its request for row 6 is a real change and not the
    // case of `same`.
    Entities().Get<BulletUnitControlComponent>(empty).current = 5;
    Frame(0.25);

    const Buffer<BulletUnitBufElement>& units = Entities().Get<Buffer<BulletUnitBufElement>>(both);
    // The row lists three units, but the one with the id 0 is left out.
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[0].unit.unitID, 3);
    EXPECT_TRUE(units[0].unit.loop);
    // Cells are filtered in the same way: the one with the bullet id 0 is gone and the second has
    // moved to index 0.
    EXPECT_EQ(units[0].unit.bullets.Length(), 1);
    EXPECT_EQ(units[0].unit.bullets[0], (BulletCell{7, 2, 1}));
    EXPECT_EQ(units[1].unit.bullets.Length(), BulletCellList::Capacity);
    // The cut keeps the first cells in their order, so the last one kept has an id equal to the
    // capacity.
    EXPECT_EQ(units[1].unit.bullets[BulletCellList::Capacity - 1].bulletID, BulletCellList::Capacity);
    EXPECT_EQ(console.Count("has more than 63 cells"), 1);
    const BulletUnitComponent& state = Entities().Get<BulletUnitComponent>(both);
    EXPECT_EQ(state.step, BulletUnitStep::Idle);
    EXPECT_EQ(state.currentIndex, 0);
    EXPECT_EQ(state.unitSpeed, 2.0f);
    EXPECT_EQ(state.endAnimID, 2);
    EXPECT_EQ(Entities().Get<BulletUnitControlComponent>(both).current, 5);
    // This owner asked for a reset as well, and its tag goes off. `missing` also starts over but
    // had no reset pending, and its tag stays on.
    EXPECT_FALSE(Entities().IsEnabled<BulletUnitTag>(both));

    // The row it carries already: only the request is cleared.
    EXPECT_EQ(Entities().Get<BulletUnitComponent>(same).step, BulletUnitStep::Attack);
    EXPECT_EQ(Entities().Get<Buffer<BulletUnitBufElement>>(same).size(), 1u);
    // A row the table lacks keeps the units but counts as carried, and starts over.
    EXPECT_EQ(Entities().Get<Buffer<BulletUnitBufElement>>(missing).size(), 1u);
    EXPECT_EQ(Entities().Get<BulletUnitControlComponent>(missing).current, 9);
    EXPECT_EQ(Entities().Get<BulletUnitComponent>(missing).step, BulletUnitStep::Idle);
    EXPECT_TRUE(Entities().IsEnabled<BulletUnitTag>(missing));
    // A row without units empties the list and takes the row's speeds.
    EXPECT_TRUE(Entities().Get<Buffer<BulletUnitBufElement>>(empty).empty());
    EXPECT_EQ(Entities().Get<BulletUnitComponent>(empty).unitSpeed, 4.0f);
    // Every request is used up, whether or not it changed anything, so the next frame does not
    // repeat it.
    for (const Entity entity : {both, same, missing, empty})
    {
        EXPECT_FALSE(Entities().IsEnabled<BulletUnitAdjustTag>(entity));
        EXPECT_FALSE(Entities().IsEnabled<BulletUnitResetTag>(entity));
    }
}

TEST_F(BulletTableTest, AFillThatLandsAfterTheLoadSkipsAnEntityThatIsGone)
{
    Install({}, R"([{"id": 4, "units": [{"unitID": 1}]}])");
    CoreWorld();
    const Entity gone = Entities().Create(LocalTransform{});
    const Entity kept = Entities().Create(LocalTransform{});
    // The entities have only a LocalTransform, so the fill is told to add the unit components
    // itself.
    for (const Entity entity : {gone, kept})
        BulletManager::FillUnit(Entities(), entity, {.addComponent = true, .unitConfigID = 4});
    // Destroyed after its fill was asked for but before a frame has run, so the fill finds its
    // target gone.
    Entities().Destroy(gone);
    // Frames run until the load has reached `kept`, because the number of frames it takes is not
    // fixed.
    PumpUntil([&] { return Entities().Has<BulletUnitComponent>(kept); }, [] { Frame(); });
    EXPECT_FALSE(Entities().Exists(gone));
    EXPECT_EQ(Entities().Get<Buffer<BulletUnitBufElement>>(kept).size(), 1u);
}

} // namespace
} // namespace Orvane::Tests
