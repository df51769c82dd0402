/*
 * Checks skills from their table rows to their effect on an entity. A test writes rows as JSON,
 * installs them, builds a world, and fills an entity with skill ids; filling turns each known id
 * into a slot and adds that kind's components. Behaviour is then started by enabling a tag, and
 * frames are run to watch the speed, the position and the tags. The order matters: rows must be
 * installed before filling looks them up, and changes made through the managers' queued calls show
 * up after a frame.
 */
#include "engine/ecs/Transforms.h"
#include "engine/ecs/World.h"
#include "game/core/elements/PlayerSelfDatabase.h"
#include "game/core/lifecycle/StaticManageSystem.h"
#include "game/data/SkillSOConfig.h"
#include "game/ground/GameGroups.h"
#include "game/ground/movement/MoveComponents.h"
#include "game/movement/SkillManager.h"
#include "game/movement/SkillSystems.h"
#include "game/movement/SpeedManager.h"
#include "game/movement/StatusManagers.h"
#include "game/movement/StatusSystems.h"
#include "tests/game/ecs/GameWorldTest.h"
#include "tests/support/ConsoleCapture.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

class SkillTest : public GameWorldTest
{
protected:
    /// The tables are loaded once a process, as in the app, so each test that installs rows runs alone.
    ///
    /// Installs a skill table of the rows given as (kind, members) pairs.
    void InstallSkills(std::initializer_list<std::pair<const Type*, std::string_view>> rows) const
    {
        // Each row becomes an object whose $type names the class to create. The members are pasted
        // in as they are, so they must be valid JSON without the outer braces, and not empty,
        // since a comma already precedes them.
        std::string text = "[";
        // The text is longer than one character once a row has been added, which is how the first
        // row goes without a separator.
        for (const auto& [type, members] : rows)
            text += fmt::format(R"({}{{"$type": "{}", {}}})", text.size() > 1 ? ", " : "", type->fullName,
                                members);
        text += "]";
        TestTables().Table<AttributeSOConfig>("[]").Table<SkillSOConfig>(text).Install(m_Content.Path());
    }

    // Adds the refresh, rush and strike systems on top of the battle set, then runs one frame
    // without elapsed time, so a test starts in a world that has already been through a frame.
    static void SkillWorld()
    {
        World& world = CoreWorld();
        SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
        world.AddSystem<SkillRefreshSystem, CommonLogicGroup>();
        world.AddSystem<RushSystem, PreTransformGroup>();
        world.AddSystem<StrikeSystem, CommonLogicGroup>();
        Frame(0.0);
    }

    // Records the skills in a command buffer and plays it back before returning, so the components
    // can be read without running a frame.
    static void Fill(Entity entity, const Vector3& position, std::vector<int> skills)
    {
        const CommandBuffer commands;
        SkillManager::FillSkills(commands, entity, position, DataSOManager::Get<SkillSOConfig>(), skills);
        commands.Playback(Entities());
    }

    static const Buffer<SkillBufElement>& Slots(Entity entity)
    {
        return Entities().Get<Buffer<SkillBufElement>>(entity);
    }
};

TEST_F(SkillTest, TheSourceRowsKindChoosesItsClass)
{
    // Created before the config so that it captures the messages parsing writes.
    const ConsoleCapture console;
    const SkillSOConfig config;
    EXPECT_EQ(config.ParseSubtype(nlohmann::ordered_json{{"skillOptions", 9}}), &TypeOf<SkillStrikeData>());
    EXPECT_EQ(config.ParseSubtype(nlohmann::ordered_json{{"skillOptions", 12}}), &TypeOf<SkillStrafeData>());
    // Zero and the first number past the last kind are treated alike: no class, and the same
    // message for both.
    EXPECT_EQ(config.ParseSubtype(nlohmann::ordered_json{{"skillOptions", 0}}), nullptr);
    EXPECT_EQ(config.ParseSubtype(nlohmann::ordered_json{{"skillOptions", 13}}), nullptr);
    EXPECT_EQ(console.Count("Skill config subtype is none( skillOptions == 0 )!"), 2);
    // A row without skillOptions raises an exception inside the parser, which is reported and
    // turned into a null result.
    EXPECT_EQ(config.ParseSubtype(nlohmann::ordered_json{{"id", 1}}), nullptr);
    EXPECT_EQ(console.Count("Skill config parse subtype exception: "), 1);

    SkillSOConfig editor;
    // Adding a row needs a chosen kind; without one the call leaves the list empty.
    editor.AddData();
    EXPECT_TRUE(editor.datas.empty()) << "no kind chosen";
    editor.skillType = &TypeOf<SkillLaserData>();
    editor.AddData();
    ASSERT_EQ(editor.datas.size(), 1u);
    EXPECT_NE(dynamic_cast<const SkillLaserData*>(editor.datas[0].get()), nullptr);
    EXPECT_EQ(editor.datas[0]->assetName, "SkillLaserData");
    const std::vector<const Type*> kinds = SkillSOConfig::GetSkillClasses();
    EXPECT_EQ(kinds.size(), 12u);
}

TEST_F(SkillTest, FillingEquipsEachKnownSkillInOrder)
{
    InstallSkills(
        {{&TypeOf<SkillHealData>(), R"("id": 1, "skillOptions": "Heal", "putDist": 3, "animID": 6)"},
         {&TypeOf<SkillOnrushData>(), R"("id": 2, "skillOptions": "Onrush", "putDist": 8)"},
         {&TypeOf<SkillStrafeData>(),
          R"("id": 3, "skillOptions": "Strafe", "effectList": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10])"}});
    SkillWorld();
    const Entity entity = Entities().Create(LocalTransform{});
    // Id 99 has no row and is skipped, leaving three slots in the order asked for, not in table
    // order.
    Fill(entity, Vector3(0.0f), {2, 99, 1, 3});

    const Buffer<SkillBufElement>& slots = Slots(entity);
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_EQ(slots[0].skillID, 2);
    EXPECT_EQ(slots[0].process, SkillProcess::DetectionDist);
    EXPECT_EQ(slots[0].options, SkillOptions::Onrush);
    EXPECT_FLOAT_EQ(slots[0].putDist, 8.0f);
    EXPECT_EQ(slots[1].skillID, 1);
    // The heal row also has a putDist, yet it starts with the cooldown check, while the onrush
    // starts with the distance check.
    EXPECT_EQ(slots[1].process, SkillProcess::DetectionCD);
    EXPECT_FLOAT_EQ(slots[1].generalCD, 3.0f) << "the row's default";
    EXPECT_EQ(Entities().Get<SkillHealComponent>(entity).animID, 6);
    EXPECT_FLOAT_EQ(Entities().Get<SkillOnrushComponent>(entity).duration, 2.0f) << "the recovery";
    const SkillStrafeComponent& strafe = Entities().Get<SkillStrafeComponent>(entity);
    // The component has room for seven effects, so the last three of the ten in the row are
    // dropped.
    EXPECT_EQ(strafe.strafeEffects.count, 7);
    EXPECT_EQ(strafe.strafeEffects.ids[6], 7);
    // The tag is present but switched off: filling alone does not set the entity wandering.
    EXPECT_FALSE(Entities().IsEnabled<MoveRandomPointTag>(entity));
    EXPECT_FLOAT_EQ(Entities().Get<MoveRandomPointComponent>(entity).interval, 0.8f);
    // -1 means that no skill is present.
    EXPECT_EQ(Entities().Get<SkillPresentComponent>(entity).skillID, -1);
    EXPECT_FLOAT_EQ(Entities().Get<SkillCommonComponent>(entity).putDistRate, 1.0f);

    const Entity none = Entities().Create();
    Fill(none, Vector3(0.0f), {});
    EXPECT_TRUE(Entities().Has<SkillPresentComponent>(none)) << "born all the same";
    EXPECT_TRUE(Slots(none).empty());
    const Entity tableless = Entities().Create();
    const CommandBuffer commands;
    const std::vector<int> skills{1, 2};
    // A null table is accepted: the skill components are still added, but neither id yields a
    // slot.
    SkillManager::FillSkills(commands, tableless, Vector3(0.0f), nullptr, skills);
    commands.Playback(Entities());
    EXPECT_TRUE(Slots(tableless).empty()) << "no table, no rows";
}

TEST_F(SkillTest, AStrikeHeadsForThePlayerAndAddsToTheSpeed)
{
    InstallSkills({{&TypeOf<SkillStrikeData>(), R"("id": 4, "skillOptions": "Strike", "speedRate": 0.5)"}});
    SkillWorld();
    StaticParamUtils::AdjustAxis(AxisPair::XZ);
    const Entity player =
        Entities().Create(LocalToWorld{LocalTransform{.position = {3.0f, 0.0f, 4.0f}}.ToMatrix()});
    PlayerSelfDatabase::SyncEntity(player);
    const Entity striker = Entities().Create(LocalTransform{});
    SpeedManager::Born(Entities(), striker, {2.0f, 0.0f});
    // The heading is worked out here, from the origin to (3, 0, 4): divided by the length 5 it is
    // (0.6, 0, 0.8).
    Fill(striker, Vector3(0.0f), {4});
    // The registered player is shared static state, so it is cleared once the heading has been
    // taken.
    PlayerSelfDatabase::ResetEntity();

    const Vector3 heading = Entities().Get<MoveCommonComponent>(striker).direction;
    EXPECT_NEAR(heading.x, 0.6f, 1e-6f);
    EXPECT_EQ(heading.y, 0.0f);
    EXPECT_NEAR(heading.z, 0.8f, 1e-6f);
    ASSERT_EQ(Slots(striker).size(), 1u);
    EXPECT_EQ(Slots(striker)[0].process, SkillProcess::DetectionCD);
    EXPECT_FALSE(Entities().IsEnabled<StrikeTag>(striker));

    // Filling leaves the strike switched off; enabling the tag starts it.
    Entities().SetEnabled<StrikeTag>(striker, true);
    Frame(0.25);
    Frame(0.25);
    // 2 * (1 + 0.5) = 3: over two frames the rate has been added once, not once per frame.
    EXPECT_FLOAT_EQ(Entities().Get<SpeedComponent>(striker).currentMove, 3.0f);

    // Removal is queued, so a frame has to run before the components are gone. It also takes away
    // the common heading and notes the skill id in the removal buffer.
    DataSOManager::Get<SkillSOConfig>()->Get(4)->RemoveComponents(striker);
    Frame(0.0);
    EXPECT_FALSE(Entities().Has<MoveCommonComponent>(striker));
    EXPECT_FALSE(Entities().Has<SkillStrikeComponent>(striker));
    const Buffer<SkillRemoveBufElement>& removed = Entities().Get<Buffer<SkillRemoveBufElement>>(striker);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].skillID, 4);
}

TEST_F(SkillTest, RushPreparesWaitsMovesAndEnds)
{
    InstallSkills({{&TypeOf<SkillRushData>(), R"("id": 5, "skillOptions": "Rush", "speedRate": 0)"}});
    SkillWorld();
    const Entity entity = Entities().Create(LocalTransform{}, RemoveTag{}, DieTag{});
    // Both tags stay on the entity but disabled, so it counts as neither dying nor being removed.
    Entities().SetEnabled<RemoveTag>(entity, false);
    Entities().SetEnabled<DieTag>(entity, false);
    // This tag holds back ordinary movement, as MoveTest shows, so the distance covered below
    // comes from the rush.
    Entities().Add<IgnoreMoveTag>(entity);
    SpeedManager::Born(Entities(), entity, {4.0f, 0.0f});
    Fill(entity, Vector3(0.0f), {5});
    ASSERT_EQ(Slots(entity).size(), 1u);
    EXPECT_EQ(Slots(entity)[0].process, SkillProcess::DetectionCD);
    EXPECT_FALSE(Entities().IsEnabled<RushTag>(entity));
    EXPECT_FALSE(Entities().IsEnabled<RushingTag>(entity));

    // Set and not Add, because filling has already put the rush components on the entity.
    Entities().Set(entity, RushEventComponent{0.5f, 2.0f});
    Entities().Set(entity, RushDirectionComponent{{1.0f, 0.0f, 0.0f}});
    Entities().SetEnabled<RushTag>(entity, true);
    // Positions after each half second: two frames of preparing and waiting, three moving 4 * 0.5
    // = 2 each, and one that ends the rush without moving.
    const float xs[] = {0.0f, 0.0f, 2.0f, 4.0f, 6.0f, 6.0f};
    for (const float x : xs)
    {
        // Checked before each frame, so the tag must still be on going into the sixth, which then
        // turns it off.
        EXPECT_TRUE(Entities().IsEnabled<RushTag>(entity));
        Frame(0.5);
        EXPECT_FLOAT_EQ(Entities().Get<LocalTransform>(entity).position.x, x);
    }
    EXPECT_FALSE(Entities().IsEnabled<RushTag>(entity));
    EXPECT_FALSE(Entities().IsEnabled<RushingTag>(entity));
    EXPECT_FLOAT_EQ(Entities().Get<SpeedComponent>(entity).currentMove, 4.0f) << "no speed request at rate 0";
}

TEST_F(SkillTest, ARushAsksForItsSpeedChangeForItsDuration)
{
    SkillWorld();
    const Entity entity = Entities().Create(LocalTransform{});
    SpeedManager::Born(Entities(), entity, {2.0f, 0.0f});
    const CommandBuffer commands;
    RushManager::Born(commands, entity);
    commands.Playback(Entities());
    // Added by hand with its rate, so this test needs no skill table.
    Entities().Add(entity, SkillRushComponent{.accelRate = 1.0f});
    Entities().Set(entity, RushEventComponent{0.0f, 1.0f});
    Entities().Set(entity, RushDirectionComponent{{0.0f, 2.0f, 0.0f}});
    Entities().SetEnabled<RushTag>(entity, true);
    const Entity bare = Entities().Create(LocalTransform{});
    // SimpleBorn leaves out the speed request buffers, so this entity has nowhere to put its
    // request and keeps speed 2.
    SpeedManager::SimpleBorn(Entities(), bare, {2.0f, 0.0f});
    const CommandBuffer bareCommands;
    RushManager::Born(bareCommands, bare);
    bareCommands.Playback(Entities());
    Entities().Add(bare, SkillRushComponent{.accelRate = 1.0f});
    Entities().Set(bare, RushEventComponent{0.0f, 1.0f});
    Entities().Set(bare, RushDirectionComponent{{1.0f, 0.0f, 0.0f}});
    Entities().SetEnabled<RushTag>(bare, true);
    // The first frame starts the rush and the second one moves. The bare entity covers 2 * 0.5 =
    // 1; the other has doubled its speed and has a heading of length 2, so it covers 4 * 2 * 0.5 =
    // 4.
    Frame(0.5);
    Frame(0.5);
    EXPECT_FLOAT_EQ(Entities().Get<SpeedComponent>(entity).currentMove, 4.0f);
    EXPECT_FLOAT_EQ(Entities().Get<LocalTransform>(bare).position.x, 1.0f)
        << "rushes without its speed request";
    EXPECT_FLOAT_EQ(Entities().Get<LocalTransform>(entity).position.y, 4.0f)
        << "a long direction goes faster";
    RushManager::Reset(entity);
    Frame(0.5);
    EXPECT_FALSE(Entities().IsEnabled<RushingTag>(entity));
}

TEST_F(SkillTest, RefreshPutsEverySlotBackAtTheStart)
{
    SkillWorld();
    const Entity entity = Entities().Create();
    SkillManager::Born(Entities(), entity);
    // A slot caught in mid-use: the refresh must clear its process and time but keep the cooldown
    // and distance that came from its row.
    Entities().Get<Buffer<SkillBufElement>>(entity).push_back(
        {.skillID = 1, .process = SkillProcess::Recovery, .time = 0.4f, .generalCD = 2.0f, .putDist = 6.0f});
    Entities().Get<Buffer<SkillRemoveBufElement>>(entity).push_back({1});
    Entities().Get<SkillPutOptions>(entity).On(SkillOptions::Strike);
    Entities().Get<SkillPutOptions>(entity).Off(SkillOptions::Rush);
    EXPECT_TRUE(Entities().Get<SkillPutOptions>(entity).Contains(SkillOptions::Strike));
    Entities().Get<SkillPresentComponent>(entity).skillID = 1;
    Entities().Get<AttackBehaviorComponent>(entity).once = false;
    const Entity partial = Entities().Create();
    SkillManager::Born(Entities(), partial);
    // The refresh needs all the components it resets, so this entity is passed over and keeps its
    // request tag.
    Entities().Remove<AttackBehaviorComponent>(partial);

    // Reset works in two stages: the removal buffer is emptied during the call, and the slots,
    // options and present skill are put back by the next frame.
    SkillManager::Reset(entity);
    SkillManager::Reset(partial);
    EXPECT_TRUE(Entities().Get<Buffer<SkillRemoveBufElement>>(entity).empty()) << "emptied at once";
    Frame(0.0);
    const SkillBufElement& slot = Entities().Get<Buffer<SkillBufElement>>(entity)[0];
    EXPECT_EQ(slot.process, SkillProcess::DetectionCD);
    EXPECT_EQ(slot.time, 0.0f);
    EXPECT_EQ(slot.generalCD, 2.0f);
    EXPECT_EQ(slot.putDist, 6.0f);
    EXPECT_TRUE(Entities().Get<SkillPutOptions>(entity).Contains(SkillOptions::None));
    EXPECT_EQ(Entities().Get<SkillPresentComponent>(entity).skillID, -1);
    EXPECT_TRUE(Entities().Get<AttackBehaviorComponent>(entity).once);
    EXPECT_FALSE(Entities().Has<SkillRefreshTag>(entity));
    EXPECT_TRUE(Entities().Has<SkillRefreshTag>(partial)) << "not refreshed without the attack behaviour";
}

TEST_F(SkillTest, LinearEffectsHeadInThePlaneOrInSpace)
{
    SkillWorld();
    const SkillLinearData linear;
    const Entity flat = Entities().Create();
    // In the XY plane z is dropped before normalising: (3, 4) has length 5 and becomes (0.6, 0.8).
    // A 2D direction is stored instead of a 3D one.
    linear.AddEffectComponents(Entities(), flat, {.axis = AxisPair::XY, .direction = {3.0f, 4.0f, 5.0f}});
    EXPECT_TRUE(
        Engine::NearlyEqual(Entities().Get<Move2DDirectionComponent>(flat).direction, Vector2(0.6f, 0.8f)));
    EXPECT_FALSE(Entities().Has<MoveDirectionComponent>(flat));
    const Entity deep = Entities().Create();
    linear.AddEffectComponents(Entities(), deep, {.axis = AxisPair::XZ, .direction = {0.0f, 0.0f, 2.0f}});
    EXPECT_EQ(Entities().Get<MoveDirectionComponent>(deep).direction, Vector3(0.0f, 0.0f, 1.0f));
    const Entity healed = Entities().Create();
    SkillHealData().AddEffectComponents(Entities(), healed, {.direction = {1.0f, 0.0f, 0.0f}});
    EXPECT_FALSE(Entities().Has<Move2DDirectionComponent>(healed)) << "other kinds set nothing moving";
}

TEST_F(SkillTest, SilenceIsBornOffAndResetsOff)
{
    SkillWorld();
    const Entity entity = Entities().Create();
    SilenceManager::Born(Entities(), entity);
    EXPECT_FALSE(Entities().IsEnabled<SilenceTag>(entity));
    EXPECT_FALSE(Entities().IsEnabled<IgnoreSilenceTag>(entity));
    EXPECT_EQ(Entities().Get<SilenceComponent>(entity).duration, 0.0f);
    EXPECT_EQ(Entities().Get<SilenceEventComponent>(entity).duration, 0.0f);
    const Entity bare = Entities().Create();
    // Reset also works on an entity that was never born with silence: after the frame it has the
    // tag, switched off.
    SilenceManager::Reset(bare);
    Frame(0.0);
    EXPECT_TRUE(Entities().Has<SilenceTag>(bare));
    EXPECT_FALSE(Entities().IsEnabled<SilenceTag>(bare));
}

} // namespace
} // namespace Orvane::Tests
