#include "engine/base/Files.h"
#include "engine/ecs/Query.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/ui/TextLabel.h"
#include "game/buildings/EntityBuildingGridAttacher.h"
#include "game/core/access/EntityCommonSystem.h"
#include "game/grid/GridManager.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/grid/GridComponents.h"
#include "game/ground/tool/ToolMoveTag.h"
#include "game/tool/ToolComponents.h"
#include "kernel/core/text/LanguageUtils.h"
#include "kernel/media/camera/CameraManager.h"
#include "kernel/world/ecs/EntityWorldManager.h"
#include "tests/app/ScriptedAppTest.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <optional>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

/// The map editor of the tool build, driven by pointer and key input as a user drives it.
class ToolEditorTest : public ScriptedAppTest
{
protected:
    ToolEditorTest()
    {
        m_Program = "orvane-tool";
        m_FirstScene = "Scenes/Tool";
    }

    /// The grid is made and the map of the start is shown: the panel says so.
    static bool EditorReady()
    {
        const Ref<SceneObject> status = Find("Status");
        const Ref<TextLabel> label = status ? status->GetComponent<TextLabel>() : nullptr;
        return EntityWorldManager::Initialized() && GridManager::Grid().width > 0 && Find("ToolEditor") &&
               label &&
               label->Text() == fmt::format(fmt::runtime(LanguageUtils::GetContent("ToolLoaded")), 1);
    }

    /// Where a point of a cell is on the screen, in pixels from the bottom left.
    static Vector2 OnScreen(const Vector2Int& cell, const Vector3& offset = Vector3(0.0f))
    {
        const Vector3 point =
            CameraManager::MainCamera()->WorldToScreenPoint(GridManager::GridToWorldCenter(cell) + offset);
        return {point.x, point.y};
    }

    /// The pointer's own events, one call a frame; the script waits for the frame to show them.
    static void Press(const Vector2& point)
    {
        Input::SendPointerMove(point);
        Input::SendButton(PointerButton::Primary, true);
    }
    static void MoveTo(const Vector2& point) { Input::SendPointerMove(point); }
    static void Release() { Input::SendButton(PointerButton::Primary, false); }

    static Vector2Int Pixel(const Vector2& point)
    {
        return {static_cast<int>(point.x), static_cast<int>(point.y)};
    }

    static std::optional<Color> MarkerColor()
    {
        const Ref<SceneObject> marker = Find("Footprint");
        const Ref<EntityBuildingGridAttacher> attacher =
            marker ? marker->GetComponent<EntityBuildingGridAttacher>() : nullptr;
        if (!attacher || !attacher->m_Renderer)
            return std::nullopt;
        return attacher->m_Renderer->OwnMaterial()->GetColor(PropertyID("_Color"));
    }

    /// The cells of the placed editor buildings, by unique id; previews are left out.
    static std::map<std::uint32_t, Vector2Int> Placed()
    {
        std::map<std::uint32_t, Vector2Int> placed;
        if (!EntityWorldManager::Initialized())
            return placed;
        Query<const ToolBuildingComponent, const LocalToWorld, Without<ToolMoveTag>>(
            EntityWorldManager::GetEntityManager())
            .ForEach([&](const ToolBuildingComponent& building, const LocalToWorld& world) {
                placed[building.uniqueID] = GridManager::WorldToGridPosition(world.Position());
            });
        return placed;
    }

    /// Where each placed object of the editor stands, by kind; objects that are held are left out.
    static std::map<std::string, Vector2Int> Objects()
    {
        std::map<std::string, Vector2Int> objects;
        if (!EntityWorldManager::Initialized())
            return objects;
        EntityManager& entities = EntityWorldManager::GetEntityManager();
        const auto cell = [](const LocalToWorld& world) {
            return GridManager::WorldToGridPosition(world.Position());
        };
        Query<const ToolBuildingComponent, const LocalToWorld, Without<ToolMoveTag, RemoveTag>>(entities)
            .ForEach([&](const ToolBuildingComponent& object, const LocalToWorld& world) {
                objects["building " + std::to_string(object.configID)] = cell(world);
            });
        Query<const ToolSceneBlockComponent, const LocalToWorld, Without<ToolMoveTag, RemoveTag>>(entities)
            .ForEach([&](const ToolSceneBlockComponent& object, const LocalToWorld& world) {
                objects["block " + std::to_string(object.blockID)] = cell(world);
            });
        Query<const ToolMineComponent, const LocalToWorld, Without<ToolMoveTag, RemoveTag>>(entities).ForEach(
            [&](const ToolMineComponent& object, const LocalToWorld& world) {
                objects["mine " + std::to_string(object.mineID)] = cell(world);
            });
        return objects;
    }

    static bool Holding()
    {
        return EntityWorldManager::Initialized() &&
               !Query<const ToolMoveTag>(EntityWorldManager::GetEntityManager()).IsEmpty();
    }

    /// Whether the grid's cell is taken by an occupier.
    static bool Taken(const Vector2Int& cell)
    {
        bool taken = false;
        Query<const GridCellComponent>(EntityWorldManager::GetEntityManager())
            .ForEach([&](const GridCellComponent& data) {
                if (data.gridPosition == cell)
                    taken = !data.IsBlank();
            });
        return taken;
    }

    /// Presses on `from` (by default the cell in the middle of the view, where new objects appear), carries
    /// the pointer to `to` over ten frames and lets go.
    void ThenCarry(const std::optional<Vector2Int>& from, const Vector2Int& to)
    {
        const auto start = [from] {
            return OnScreen(from.value_or(GridManager::WorldToGridPosition(CameraManager::FloorCenter())));
        };
        Then([start] {
            Press(start());
            return true;
        });
        ThenFrames(3);
        auto step = std::make_shared<int>(0);
        Then([start, to, step] {
            const float share = static_cast<float>(++*step) / 10.0f;
            MoveTo(start() + share * (OnScreen(to) - start()));
            return *step == 10;
        });
        ThenFrames(5);
        Then([] {
            Release();
            return true;
        });
        ThenFrames(5);
    }

    /// A new object of the mode whose button is `mode`, from the panel, carried to `cell` and put down.
    void ThenMake(const std::string& mode, const Vector2Int& cell)
    {
        ThenClick(mode);
        ThenFrames(2);
        ThenClick("New");
        ThenWaitFor(Holding);
        ThenCarry(std::nullopt, cell);
    }

    /// A click on the placed object at `cell` picks it up.
    void ThenPick(const Vector2Int& cell)
    {
        Then([cell] {
            Press(OnScreen(cell));
            return true;
        });
        Then([] {
            Release();
            return true;
        });
        ThenWaitFor(Holding);
    }

    void ThenKey(Key key)
    {
        Then([key] {
            Input::SendKey(key, true);
            return true;
        });
        Then([key] {
            Input::SendKey(key, false);
            return true;
        });
    }

    /// A new building from Space, held with the primary button where it appears and carried to `cell`.
    void ThenPrepareAndCarry(const Vector2Int& cell)
    {
        ThenKey(Key::Space);
        ThenWaitFor([] { return MarkerColor().has_value(); });
        Then([] {
            Press(OnScreen(GridManager::WorldToGridPosition(CameraManager::FloorCenter())));
            return true;
        });
        ThenFrames(3);
        auto step = std::make_shared<int>(0);
        Then([cell, step] {
            const Vector2 from = OnScreen(GridManager::WorldToGridPosition(CameraManager::FloorCenter()));
            const float share = static_cast<float>(++*step) / 10.0f;
            MoveTo(from + share * (OnScreen(cell) - from));
            return *step == 10;
        });
        ThenFrames(5);
    }

    static Color PixelOf(const Picture& picture, const Vector2Int& point)
    {
        return Texture(picture).Pixel(point.x, point.y);
    }

    std::string SavedMap() const { return m_Folder.Read("home/Cache/Json/BM1.json"); }
};

bool Near(const Color& actual, const Color& expected)
{
    return std::abs(actual.r - expected.r) < 0.08f && std::abs(actual.g - expected.g) < 0.08f &&
           std::abs(actual.b - expected.b) < 0.08f;
}

const Color mc_Red(1.0f, 0.0f, 0.0f);
const Color mc_Green(0.0f, 1.0f, 0.0f);

TEST_F(ToolEditorTest, BuildingsDraggedOntoFreeCellsArePlacedSavedAndLoadedAtTheNextStart)
{
    const Vector2Int first(22, 20);
    const Vector2Int second(20, 18);
    std::optional<Color> carried;
    std::optional<Color> overTaken;
    std::optional<Color> overFree;
    std::map<std::uint32_t, Vector2Int> afterFirst;
    Picture takenPicture;
    Picture freePicture;
    Vector2Int firstRing;
    Vector2Int secondRing;

    ThenWaitFor(EditorReady);
    // The second kind of building, the one-cell wall.
    ThenClick("KindOn");
    ThenFrames(2);
    ThenPrepareAndCarry(first);
    Then([&] {
        carried = MarkerColor();
        Release();
        return true;
    });
    ThenFrames(5);
    Then([&] {
        afterFirst = Placed();
        return true;
    });
    ThenKey(Key::Enter);
    // A second building held over the first one's cell, and then over a free cell.
    ThenPrepareAndCarry(first);
    Then([&] {
        overTaken = MarkerColor();
        // The marker's edge, beside the building that stands on the cell.
        firstRing = Pixel(OnScreen(first, Vector3(0.42f, 0.0f, 0.0f)));
        secondRing = Pixel(OnScreen(second, Vector3(0.42f, 0.0f, 0.0f)));
        takenPicture = Screen::Capture();
        const auto step = 0.5f * (OnScreen(second) - OnScreen(first));
        MoveTo(OnScreen(first) + step);
        return true;
    });
    Then([&] {
        MoveTo(OnScreen(second));
        return true;
    });
    ThenFrames(5);
    Then([&] {
        overFree = MarkerColor();
        freePicture = Screen::Capture();
        Release();
        return true;
    });
    ThenFrames(5);
    ThenKey(Key::Enter);
    ThenFrames(5);
    ASSERT_EQ(Run({"--size", "960x540"}), 0);

    ASSERT_THAT(afterFirst, testing::SizeIs(1));
    EXPECT_EQ(afterFirst.begin()->second, first);
    ASSERT_TRUE(carried && overTaken && overFree) << "the held building has its marker";
    const Color none(0.0f, 0.0f, 0.0f);
    EXPECT_PRED2(Near, carried.value_or(none), mc_Green) << "over a free cell";
    EXPECT_PRED2(Near, overTaken.value_or(none), mc_Red) << "over the placed building";
    EXPECT_PRED2(Near, overFree.value_or(none), mc_Green);
    EXPECT_PRED2(Near, PixelOf(takenPicture, firstRing), mc_Red);
    EXPECT_PRED2(Near, PixelOf(freePicture, secondRing), mc_Green);
    EXPECT_FALSE(Near(PixelOf(freePicture, firstRing), mc_Red)) << "the marker went with the building";

    const nlohmann::json saved = nlohmann::json::parse(SavedMap());
    ASSERT_TRUE(saved.is_array());
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0]["gridPos"], "(22, 20)");
    EXPECT_EQ(saved[1]["gridPos"], "(20, 18)");

    // The next start loads the saved map, and the buildings stand on their cells again.
    NewScript();
    std::map<std::uint32_t, Vector2Int> loaded;
    Picture loadedPicture;
    Vector2Int firstCentre;
    Vector2Int secondCentre;
    Vector2Int freeCentre;
    // The buildings are drawn once their art has loaded beside the frames, which a busy machine delays: the
    // picture is taken once the frames show both cells apart from a free one.
    const auto drawn = [first, second] {
        const Picture picture = Screen::Capture();
        const Color background = PixelOf(picture, Pixel(OnScreen({18, 22})));
        return !Near(PixelOf(picture, Pixel(OnScreen(first))), background) &&
               !Near(PixelOf(picture, Pixel(OnScreen(second))), background);
    };
    ThenWaitFor([drawn] { return Placed().size() == 2 && drawn(); }, 5, "both buildings are drawn");
    Then([&] {
        loaded = Placed();
        firstCentre = Pixel(OnScreen(first));
        secondCentre = Pixel(OnScreen(second));
        freeCentre = Pixel(OnScreen({18, 22}));
        loadedPicture = Screen::Capture();
        return true;
    });
    ASSERT_EQ(Run({"--size", "960x540"}), 0);

    EXPECT_THAT(loaded, testing::UnorderedElementsAre(testing::Pair(testing::_, first),
                                                      testing::Pair(testing::_, second)));
    const Color background = PixelOf(loadedPicture, freeCentre);
    EXPECT_FALSE(Near(PixelOf(loadedPicture, firstCentre), background)) << "a building is drawn there";
    EXPECT_FALSE(Near(PixelOf(loadedPicture, secondCentre), background));
}

TEST_F(ToolEditorTest, ASaveKeepsANewObjectThatWasNeverDraggedOrNamesItWhenItsCellsAreTaken)
{
    std::string freeSaid;
    std::string takenSaid;
    std::map<std::uint32_t, Vector2Int> afterFree;
    bool heldAfterTaken = false;
    const auto status = [] {
        const Ref<SceneObject> label = Find("Status");
        return label && label->GetComponent<TextLabel>() ? label->GetComponent<TextLabel>()->Text()
                                                         : std::string();
    };

    // A new turret appears in the middle of the view, and the map is saved as it stands; then `seen` runs.
    const auto saveANewOne = [&](std::function<void()> seen) {
        ThenKey(Key::Space);
        ThenWaitFor(Holding);
        ThenKey(Key::Enter);
        ThenFrames(3);
        Then([seen = std::move(seen)] {
            seen();
            return true;
        });
    };
    ThenWaitFor(EditorReady);
    saveANewOne([&] {
        freeSaid = status();
        afterFree = Placed();
    });
    // The second one appears on the first one's cell.
    saveANewOne([&] {
        takenSaid = status();
        heldAfterTaken = Holding();
    });
    ASSERT_EQ(Run({"--size", "960x540"}), 0);

    const Vector2Int middle = afterFree.empty() ? Vector2Int(-1) : afterFree.begin()->second;
    EXPECT_EQ(afterFree.size(), 1u) << "put down where it stood";
    EXPECT_EQ(freeSaid, "已保存地图 1");
    EXPECT_EQ(takenSaid, "已保存地图 1，未含手上的炮塔：它下面的格子已被占用");
    EXPECT_TRUE(heldAfterTaken) << "the one left out is still held";
    const nlohmann::json saved = nlohmann::json::parse(SavedMap());
    ASSERT_EQ(saved.size(), 1u) << SavedMap();
    EXPECT_EQ(saved[0]["gridPos"], fmt::format("({}, {})", middle.x, middle.y));

    // The next start shows what was saved.
    NewScript();
    std::map<std::uint32_t, Vector2Int> loaded;
    ThenWaitFor([] { return Placed().size() == 1; });
    Then([&] {
        loaded = Placed();
        return true;
    });
    ASSERT_EQ(Run({"--size", "960x540"}), 0);
    EXPECT_THAT(loaded, testing::ElementsAre(testing::Pair(testing::_, middle)));
}

TEST_F(ToolEditorTest, PlacedObjectsOfEveryKindArePickedWithAClickMovedDeletedAndTheRestIsLoadedAgain)
{
    const Vector2Int building(18, 18);
    const Vector2Int block(21, 18);
    const Vector2Int mine(23, 21);
    const Vector2Int buildingTo(17, 22);
    const Vector2Int blockTo(22, 23);
    const Vector2Int mineTo(19, 20);
    std::map<std::string, Vector2Int> placed;
    std::map<std::string, Vector2Int> moved;
    std::map<std::string, Vector2Int> afterDelete;
    std::map<std::pair<int, int>, bool> taken;
    const auto note = [&taken](std::initializer_list<Vector2Int> cells) {
        for (const Vector2Int& cell : cells)
            taken[{cell.x, cell.y}] = Taken(cell);
    };

    ThenWaitFor(EditorReady);
    ThenClick("KindOn");
    ThenMake("Building", building);
    ThenMake("Block", block);
    ThenMake("Mine", mine);
    Then([&] {
        placed = Objects();
        return true;
    });
    // Each is picked with a click and carried elsewhere; its old cell is given back.
    for (const auto& [from, to] :
         {std::pair(building, buildingTo), std::pair(block, blockTo), std::pair(mine, mineTo)})
    {
        ThenPick(from);
        ThenCarry(from, to);
    }
    Then([&] {
        moved = Objects();
        note({building, block, mine, buildingTo, blockTo, mineTo});
        return true;
    });
    // The building and the block are deleted; the mine stays.
    ThenPick(buildingTo);
    ThenClick("Delete");
    ThenFrames(3);
    ThenPick(blockTo);
    ThenKey(Key::Delete);
    ThenFrames(5);
    Then([&] {
        afterDelete = Objects();
        return true;
    });
    ThenClick("Save");
    ThenFrames(3);
    ASSERT_EQ(Run({"--size", "960x540"}), 0);

    EXPECT_THAT(placed, testing::UnorderedElementsAre(testing::Pair("building 102", building),
                                                      testing::Pair("block 301", block),
                                                      testing::Pair("mine 601", mine)));
    EXPECT_THAT(moved, testing::UnorderedElementsAre(testing::Pair("building 102", buildingTo),
                                                     testing::Pair("block 301", blockTo),
                                                     testing::Pair("mine 601", mineTo)));
    for (const Vector2Int& cell : {building, block, mine})
        EXPECT_FALSE(taken[std::pair(cell.x, cell.y)])
            << "a cell that was left is free: " << cell.x << ", " << cell.y;
    for (const Vector2Int& cell : {buildingTo, blockTo, mineTo})
        EXPECT_TRUE(taken[std::pair(cell.x, cell.y)])
            << "a cell that was taken is occupied: " << cell.x << ", " << cell.y;
    EXPECT_THAT(afterDelete, testing::ElementsAre(testing::Pair("mine 601", mineTo)));

    const auto cells = [this](std::string_view prefix) {
        return nlohmann::json::parse(m_Folder.Read(fmt::format("home/Cache/Json/{}1.json", prefix)));
    };
    EXPECT_THAT(cells("BM"), testing::IsEmpty());
    EXPECT_THAT(cells("SM"), testing::IsEmpty());
    const nlohmann::json mines = cells("MO");
    ASSERT_EQ(mines.size(), 1u);
    EXPECT_EQ(mines[0]["mineID"], 601);
    EXPECT_EQ(mines[0]["gridPos"], "(19, 20)");

    // The next start shows only the mine, on its cell, and the cell is taken again.
    NewScript();
    std::map<std::string, Vector2Int> loaded;
    bool mineCellTaken = false;
    ThenWaitFor([] { return !Objects().empty(); }, 20);
    Then([&] {
        loaded = Objects();
        mineCellTaken = Taken(mineTo);
        return true;
    });
    ASSERT_EQ(Run({"--size", "960x540"}), 0);
    EXPECT_THAT(loaded, testing::ElementsAre(testing::Pair("mine 601", mineTo)));
    EXPECT_TRUE(mineCellTaken);
}

} // namespace

TEST_F(ToolEditorTest, ADragOnTheOpenFieldMovesTheViewToEveryCornerAndTheWheelZooms)
{
    // A press on the open field that goes on for this many steps of this many pixels.
    constexpr int steps = 12;
    const Vector2 stride(40.0f, 25.0f);
    const Vector2Int corners[] = {{0, 0}, {39, 39}};
    std::vector<bool> seen;
    std::size_t objects = 1;
    Vector2 start;
    float before = 0.0f;
    float after = 0.0f;
    const auto onView = [](const Vector2Int& cell) {
        const Vector2 point = OnScreen(cell);
        return point.x > 0.0f && point.y > 0.0f && point.x < Screen::Size().x &&
               point.y < Screen::Size().y * 0.7f;
    };
    ThenWaitFor(EditorReady);
    Then([&] {
        EXPECT_FALSE(onView(corners[0]) || onView(corners[1])) << "the view starts in the middle of the grid";
        return true;
    });
    for (const Vector2Int& corner : corners)
    {
        // Dragging the field the way the corner lies brings the corner towards the pointer, again and again.
        const Vector2 towards = corner.x == 0 ? stride : -stride;
        for (int drag = 0; drag < 14; ++drag)
        {
            Then([&, towards] {
                start = Screen::Size() / 2.0f - 3.0f * towards;
                Press(start);
                return true;
            });
            ThenFrames(2);
            auto step = std::make_shared<int>(0);
            Then([&, towards, step] {
                MoveTo(start + static_cast<float>(++*step) * (6.0f / steps) * towards);
                return *step == steps;
            });
            ThenFrames(2);
            Then([] {
                Release();
                return true;
            });
            ThenFrames(2);
        }
        Then([&, corner] {
            seen.push_back(onView(corner));
            return true;
        });
    }
    // The wheel: a notch away and the view takes in more of the grid.
    Then([&] {
        before = glm::length(CameraManager::MainCamera()->GetTransform().Position() -
                             CameraManager::FloorCenter());
        Input::SendPointerMove(Screen::Size() / 2.0f);
        Input::SendScroll(Vector2(0.0f, -2.0f));
        return true;
    });
    ThenFrames(3);
    Then([&] {
        after = glm::length(CameraManager::MainCamera()->GetTransform().Position() -
                            CameraManager::FloorCenter());
        objects = Objects().size() + (Holding() ? 1 : 0);
        return true;
    });
    ASSERT_EQ(Run({"--size", "540x960"}), 0);

    EXPECT_THAT(seen, testing::ElementsAre(true, true)) << "each corner of the grid can be brought into view";
    EXPECT_GT(after, before * 1.2f);
    EXPECT_EQ(objects, 0u) << "dragging the field makes and picks nothing";
}

} // namespace Orvane::Tests
