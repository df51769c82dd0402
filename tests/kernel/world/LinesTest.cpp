/*
 * Loads route lines from JSON and checks what comes back: their points, headings and lengths, and
 * the messages logged on the way. The fixture installs good and damaged content, and the tests ask
 * for it through managers that cache a line group after its first load. Since that state is
 * reached through static calls and outlives a test, the destructor resets it. Whether a file was
 * really read again is seen by counting log messages, so the console is as much an input to the
 * checks as the returned values. Later tests cover the preloading of a scene's lines, screen lines
 * projected through a camera, and the registry of objects by location id.
 */
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "kernel/assets/AssetLoaders.h"
#include "kernel/assets/ResourceFactory.h"
#include "kernel/core/io/FileUtils.h"
#include "kernel/media/camera/CameraManager.h"
#include "kernel/ui/progress/ProgressManager.h"
#include "kernel/world/LineAtlas.h"
#include "kernel/world/LineManager.h"
#include "kernel/world/ScreenLineManager.h"
#include "tests/kernel/media/MediaTest.h"
#include "tests/support/ProcessReset.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using testing::ElementsAre;

// The points lie 10 apart along x and the stored length is 10, so a distance walked on this line
// reads directly as an x coordinate.
constexpr const char* mc_Line7 =
    R"({"lines": [{"totalLength": 10, "points": [{"x": 0, "y": 0, "z": 0}, {"x": 10, "y": 0, "z": 0}]}]})";

/// Route lines by address, as built-in resources, and in the cache folder.
class LinesTest : public MediaTest
{
protected:
    LinesTest()
    {
        // Several entries are damaged on purpose. Line8 keeps its list under a key other than
        // `lines`, leaves out coordinates, carries an extra `w` and has a middle entry with no
        // points; Line9 and ScreenLine3 end too early to parse; Line10 has a single point. Marker
        // and Other claim the same id 4, and None carries id 0.
        Install(TestContent()
                    .Add("Line/Line7.json", mc_Line7)
                    .Add("Line/Line8.json", R"({"any": [
                        {"totalLength": 2, "points": [{"x": 1}, {"y": 2, "w": 9}]},
                        {"totalLength": 3},
                        {"totalLength": 4, "points": [{"z": 1}, {"z": 5}]}]})")
                    .Add("Line/Line9.json", R"({"lines": [{"totalLength": 1, "points": [)")
                    .Add("Line/Line10.json", R"({"lines": [{"totalLength": 0, "points": [{"x": 5}]}]})")
                    .AddResource("Line3.json",
                                 R"({"lines": [{"totalLength": 7, "points": [{"x": 1}, {"x": 8}]}]})")
                    .AddResource("ScreenLine1.json", R"({"points": [{"x": 160, "y": 120, "z": 10}]})")
                    .AddResource("ScreenLine2.json", R"({"points": [{"x": 0, "y": 0, "z": 10}, {"x": 320}]})")
                    .AddResource("ScreenLine3.json", "[1, 2")
                    .Add("Places/Marker.prefab",
                         R"({"name": "Marker", "components": [{"$type": "LocationRegister", "iD": 4}]})")
                    .Add("Places/Other.prefab",
                         R"({"name": "Other", "components": [{"$type": "LocationRegister", "iD": 4}]})")
                    .Add("Places/None.prefab",
                         R"({"name": "None", "components": [{"$type": "LocationRegister", "iD": 0}]})"));
        LogManager::LevelShowAll();
        // Each pair maps a lower-case file name to the resource name without its extension. Line3
        // and the screen lines are requested by file name, so a resource added above needs its
        // pair here as well.
        FileUtils::SaveText(
            SystemConfig::CacheFolder() + "ResourceInfo.xml",
            "<root><k>line3.json</k><v>Line3</v><k>screenline1.json</k><v>ScreenLine1</v>"
            "<k>screenline2.json</k><v>ScreenLine2</v><k>screenline3.json</k><v>ScreenLine3</v>"
            "</root>");
        SystemSwitch::ReleaseOff();
        const Ref<SceneObject> resources = SceneObject::Create("Resources");
        resources->AddComponent<ResourceFactory>();
        resources->AddComponent<ResourcesLoader>();
    }

    ~LinesTest() override
    {
        // The managers outlive the fixture object, so groups, atlas rows and registered ids would
        // leak into the next test. Registering scene -1 replaces the scene 3 that the preloading
        // test leaves behind.
        ProcessReset::Lines();
        ProcessReset::Fresh<LineAtlasNetManager>();
        ProcessReset::Fresh<LineAtlasManager>();
        LocationManager::Exit();
        LineCacheManager::RegisterScene(-1);
    }

    /// The line and its length as `LineAddressManager` loads it, or an empty list.
    static std::pair<float, std::vector<Vector3>> AddressPoints(std::string_view name, int index)
    {
        // The length starts at 0 so that the 1 expected by the failure cases can only have been
        // written by the load itself. A failed load leaves `points` null, which becomes an empty
        // list here.
        float length = 0.0f;
        LinePoints points;
        LineRotates rotates;
        LineAddressManager::LoadLinePoints(name, index, length, points, rotates);
        return {length, points ? *points : std::vector<Vector3>()};
    }

    // A request answered from the cache leaves this number as it was. Clearing the console also
    // clears the count, so compare only values taken since the last clear.
    int Loads(std::string_view fileName) const
    {
        return m_Console.Count("LineAddressManager load line finish: " + std::string(fileName));
    }
};

// Turned and projected points carry rounding errors, so they are compared by distance; points
// copied straight from JSON are compared exactly elsewhere.
bool Near(const Vector3& a, const Vector3& b)
{
    return Distance(a, b) < 1e-4f;
}

// The turned forward axis is compared instead of the quaternion, because q and -q are the same
// rotation and a roll about that axis does not change the heading.
bool LooksAlongX(const Quaternion& rotation)
{
    return Near(rotation * Vector3(0.0f, 0.0f, 1.0f), Vector3(1.0f, 0.0f, 0.0f));
}

TEST_F(LinesTest, RouteLineLoadsOnceAndIsSampledAlongItsStoredLength)
{
    int count = 0;
    // Callers pass the short name "7"; the manager puts "Line" in front of it, as the file name
    // and the messages show.
    EXPECT_TRUE(LineAddressManager::LoadLineCount("7", count));
    EXPECT_EQ(count, 1);
    float length = 0.0f;
    LinePoints points;
    LineRotates rotates;
    ASSERT_TRUE(LineAddressManager::LoadLinePoints("7", 0, length, points, rotates));
    EXPECT_EQ(length, 10.0f);
    EXPECT_THAT(*points, ElementsAre(Vector3(0.0f), Vector3(10.0f, 0.0f, 0.0f)));
    ASSERT_EQ(rotates->size(), 2u);
    EXPECT_TRUE(LooksAlongX((*rotates)[0]) && LooksAlongX((*rotates)[1]));

    // The distance is speed times time, wrapped at the stored length: 3 x 4 = 12 on a line of 10
    // gives x = 2, while 2 x 2.5 = 5 needs no wrap. The index stays 0 in each case because the
    // line has just one segment, starting at point 0.
    const struct
    {
        float speed;
        float time;
        int index;
        Vector3 position;
    } cases[] = {
        {3.0f, 4.0f, 0, {2.0f, 0.0f, 0.0f}}, {2.0f, 2.5f, 0, {5.0f, 0.0f, 0.0f}}, {3.0f, 0.0f, 0, {}}};
    for (const auto& [speed, time, index, position] : cases)
    {
        int found = -1;
        Vector3 at;
        Quaternion rotation;
        ASSERT_TRUE(
            LineUtils::FindLinePoints("7", 0, speed, time, false, found, at, rotation, points, rotates))
            << speed << " x " << time;
        EXPECT_EQ(found, index);
        EXPECT_TRUE(Near(at, position)) << speed << " x " << time;
        EXPECT_TRUE(LooksAlongX(rotation));
    }
    EXPECT_EQ(Loads("Line7.json"), 1) << "the group stays cached";

    // The two existence checks together cost one load: the first finds the group gone and reads
    // the file, the second is answered from the group just stored, although its index is out of
    // range.
    LineAddressManager::RemoveLine("7");
    EXPECT_TRUE(LineAddressManager::ExistLine("7", 0));
    EXPECT_FALSE(LineAddressManager::ExistLine("7", 1));
    EXPECT_EQ(Loads("Line7.json"), 2) << "loaded again after its removal";
    EXPECT_TRUE(m_Console.Errors().empty());
    // `GetLineGroup` takes the full name "Line7", unlike the calls above that take "7".
    EXPECT_FALSE(LineManager::GetLineGroup("Line7")) << "the other manager keeps a table of its own";
}

TEST_F(LinesTest, BadLinesAndRequestsFailWithTheirMessages)
{
    const auto group = LineAddressManager::GetLineGroup("Line8");
    ASSERT_TRUE(group);
    // Entry 1 has no points and fails. Were entry 2 then appended, it would sit at index 1 and
    // answer requests meant for another line, so the group refuses it and stays at one entry.
    EXPECT_EQ(group->Count(), 1) << "the line after the unreadable one is refused, so that none moves";
    EXPECT_EQ(m_Console.Count("LineAddressManager fill line Line8 data( 1 ) exception: "), 1);
    EXPECT_EQ(m_Console.Count("LineGroup( Line8 ) repeat to add line data: 2"), 1);
    // A missing coordinate reads as 0 and the unknown `w` is ignored, so {"x": 1} and {"y": 2,
    // "w": 9} give (1, 0, 0) and (0, 2, 0).
    EXPECT_THAT(AddressPoints("8", 0).second,
                ElementsAre(Vector3(1.0f, 0.0f, 0.0f), Vector3(0.0f, 2.0f, 0.0f)));

    // The text shows which layer refused. An empty name or a negative index is reported with the
    // name as it was passed; an index past the end is reported by the group; an unreadable file
    // and an absent one end in the same message, with the prefixed name.
    const struct
    {
        std::string_view name;
        int index;
        const char* message;
    } failures[] = {
        {"", 0, "LineAddressManager load line points failed:  index=0"},
        {"7", -1, "LineAddressManager load line points failed: 7 index=-1"},
        {"7", 1, "LineGroup( Line7 ) load line points failed: index=1"},
        {"9", 0, "LineAddressManager load line points failed: Line9 index=0"},
        {"404", 0, "LineAddressManager load line points failed: Line404 index=0"},
    };
    for (const auto& [name, index, message] : failures)
    {
        // Without this, messages of earlier rows would add to the count of the current one.
        m_Console.Clear();
        EXPECT_EQ(AddressPoints(name, index), std::pair(1.0f, std::vector<Vector3>())) << message;
        EXPECT_EQ(m_Console.Count(message), 1) << message;
    }
    // The last clear came before the "404" row, so the parse message logged for "9" is already
    // gone and the next request starts from zero.
    EXPECT_EQ(m_Console.Count("LineAddressManager parse line file( Line9 ) exception: "), 0);
    int count = -1;
    EXPECT_FALSE(LineAddressManager::LoadLineCount("9", count));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(m_Console.Count("LineAddressManager parse line file( Line9 ) exception: "), 1)
        << "nothing was stored, so the text is read again";

    // The index is preset to 5 to show that a failed search overwrites it with -1 and does not
    // leave the old value for the caller.
    int index = 5;
    Vector3 position(1.0f);
    LinePoints points;
    EXPECT_FALSE(LineUtils::FindLinePoints("10", 0, 1.0f, 1.0f, false, index, position, points))
        << "one point is too few to walk";
    EXPECT_EQ(index, -1);
    EXPECT_FALSE(points);
    EXPECT_EQ(m_Console.Count("TrajectoryUtils fill rotates parameter is invalid!"), 1);
}

TEST_F(LinesTest, AreaOffsetMovesCopiesOfALineByItsFirstPoint)
{
    float length = 0.0f;
    LinePoints points;
    LineRotates rotates;
    // With no `LineAreaOffset` alive, any position is answered with the origin, and the line comes
    // back where it was stored.
    ASSERT_TRUE(LineAddressManager::LoadLineAreaOffsetPoints("7", 0, length, points, rotates));
    EXPECT_THAT(*points, ElementsAre(Vector3(0.0f), Vector3(10.0f, 0.0f, 0.0f))) << "no instance: unmoved";
    EXPECT_EQ(LineAreaOffset::OffsetPosition(Vector3(3.0f)), Vector3(0.0f));

    const Ref<SceneObject> cameraObject = SceneObject::Create("Camera");
    cameraObject->AddComponent<Camera>();
    cameraObject->GetTransform().SetPosition({0.0f, 5.0f, 0.0f});
    // Pitch 30 and roll 10 are there to be dropped: the rig may take over the yaw of 90 alone, or
    // the line would tilt with the camera.
    cameraObject->GetTransform().SetEulerAngles({30.0f, 90.0f, 10.0f});
    const Ref<SceneObject> rig = SceneObject::Create("Rig");
    const Ref<LineAreaOffset> offset = rig->AddComponent<LineAreaOffset>();
    offset->subtractionOffset = {0.0f, 0.0f, 1.0f};
    offset->additionOffset = {0.0f, 1.0f, 0.0f};
    CameraManager::SetMainCamera(cameraObject->GetComponent<Camera>());
    // The rig takes its pose from the main camera while a frame runs. Leave the frame out and the
    // offset below would be worked out from the pose the rig was created with.
    Frame();
    EXPECT_TRUE(Near(rig->GetTransform().Position(), {0.0f, 5.0f, 0.0f})) << "follows the camera";
    EXPECT_TRUE(Near(rig->GetTransform().EulerAngles(), {0.0f, 90.0f, 0.0f})) << "by its yaw only";

    // (0, 0, 0) - (0, 0, 1) turned a quarter about y is (-1, 0, 0); at the rig and lifted: (-1, 6, 0).
    ASSERT_TRUE(LineAddressManager::LoadLineAreaOffsetPoints("7", 0, length, points, rotates));
    ASSERT_EQ(points->size(), 2u);
    EXPECT_TRUE(Near((*points)[0], {-1.0f, 6.0f, 0.0f}));
    // Just the first point goes through the rig; the resulting shift is added to the whole line.
    // It is (-1, 6, 0) here, so (10, 0, 0) becomes (9, 6, 0), and the rig's quarter turn does not
    // turn the line.
    EXPECT_TRUE(Near((*points)[1], {9.0f, 6.0f, 0.0f})) << "the line keeps its shape and heading";
    EXPECT_TRUE(LooksAlongX((*rotates)[1]));
    // The cached group is shared by later callers, so a shift written into it would add up with
    // each request.
    EXPECT_THAT(AddressPoints("7", 0).second, ElementsAre(Vector3(0.0f), Vector3(10.0f, 0.0f, 0.0f)))
        << "the group's own line is untouched";

    ASSERT_TRUE(LineAddressManager::LoadLineAreaOffsetPoints("7", 0, length, points));
    EXPECT_TRUE(Near((*points)[0], {-1.0f, 6.0f, 0.0f}));
    // The overload without rotations reports failures under a message of its own, which names the
    // points-only call.
    EXPECT_FALSE(LineAddressManager::LoadLineAreaOffsetPoints("7", 3, length, points));
    EXPECT_EQ(m_Console.Count("LineAddressManager load line area offset only points failed: 7 index=3"), 1);

    DestroyNow(rig);
    EXPECT_EQ(LineAreaOffset::OffsetPosition(Vector3(3.0f)), Vector3(0.0f))
        << "a destroyed instance is absent";
}

TEST_F(LinesTest, CacheCopyComesBeforeTheBuiltInResource)
{
    int count = 0;
    EXPECT_TRUE(LineManager::LoadLineCount("3", count));
    EXPECT_EQ(m_Console.Count("LineManager load resource line file( Line3.json ) finish."), 1);
    // The address manager does not look among the built-in resources, so the same short name is
    // unknown to it.
    EXPECT_FALSE(LineAddressManager::ExistLineGroup("3"));

    // The cache copy is stored without a file extension. It holds two lines where the built-in
    // resource holds one, so the count tells which source was used.
    const std::string cached = SystemConfig::CacheFolder() + "Line/Line3";
    FileUtils::SaveText(cached,
                        R"({"lines": [{"totalLength": 1, "points": []}, {"totalLength": 2, "points": []}]})");
    // The group from the first load is still held in memory; without the removal the new file
    // would not be read and the count would stay 1.
    LineManager::RemoveLine("3");
    EXPECT_TRUE(LineManager::LoadLineCount("3", count));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(m_Console.Count("LineManager load cache line file( " + cached + " ) finish."), 1);

    // The built-in Line3 is still there and readable, yet a cache copy that cannot be parsed is
    // not replaced by it: the request fails.
    FileUtils::SaveText(cached, "not json");
    LineManager::RemoveLine("3");
    EXPECT_FALSE(LineManager::ExistLineGroup("3")) << "the cache copy is final";
    EXPECT_EQ(m_Console.Count("LineManager parse line file( Line3 ) exception: "), 1);
}

TEST_F(LinesTest, EditableLinesGrowToTheirIndexAndRecomputeTheirLength)
{
    // The segments measure 5, from the 3-4-5 triangle, and 2, so the computed length is 7.
    const std::vector<Vector3> points{Vector3(0.0f), {3.0f, 4.0f, 0.0f}, {3.0f, 4.0f, 2.0f}};
    LineData data(points);
    ASSERT_EQ(data.lines.size(), 1u);
    EXPECT_EQ(data.lines[0].totalLength, 7.0f);
    // Writing to index 2 of a one-line list fills the gap at index 1 with a placeholder that has
    // length 1 and no points. Index -1 changes nothing.
    data.SetPoints(points, 2);
    data.SetPoints(points, -1);
    ASSERT_EQ(data.lines.size(), 3u);
    EXPECT_EQ(data.lines[1].totalLength, 1.0f);
    EXPECT_TRUE(data.lines[1].points.empty());
    data.lines[2].SetPoints({});
    EXPECT_EQ(data.lines[2].points.size(), 3u) << "an empty list changes nothing";

    data.ResetPoints({});
    EXPECT_EQ(data.lines.size(), 3u);
    // The new list has as many lines as entries are passed, here two, and not as many as the
    // highest key would need. Key 1 fits, index 0 has no entry and stays empty, and key 5 is
    // logged and dropped.
    data.ResetPoints({{1, {Vector3(0.0f), Vector3(2.0f, 0.0f, 0.0f)}}, {5, points}});
    ASSERT_EQ(data.lines.size(), 2u);
    EXPECT_TRUE(data.lines[0].points.empty());
    EXPECT_EQ(data.lines[1].totalLength, 2.0f);
    EXPECT_EQ(m_Console.Count("LineData reset points index is out of range: 5"), 1);

    EXPECT_EQ(LineAdapter::GetLinePrefabName("4", true), "Prefabs/Line/Line4");
    EXPECT_EQ(LineAdapter::GetLineJsonName("4"), "Data/Line/Line4.json");
    // The fixture installs nothing under that JSON path, so the load reports false.
    EXPECT_FALSE(LineAdapter::LoadLineJsonData("4", data));
}

TEST_F(LinesTest, SceneLinesArePreloadedAsOneStepOfTheLoadingProgress)
{
    LineAtlasNetManager& atlas = LineAtlasNetManager::Instance();
    // The name is listed twice on purpose: the atlas keeps both rows, with ids 1 and 2, and leaves
    // it to the loader to read the file once.
    atlas.AddLine(3, "7");
    atlas.AddLine(3, "7");
    // A negative scene id and an empty line name are both refused, and the message gives the scene
    // id in either case.
    atlas.AddLine(-1, "7");
    atlas.AddLine(4, "");
    EXPECT_EQ(m_Console.Count("LineAtlasNetManager add line is invalid: -1"), 1);
    EXPECT_EQ(m_Console.Count("LineAtlasNetManager add line is invalid: 4"), 1);
    const SharedSceneLineAtlas scene = atlas.GetData(3);
    ASSERT_TRUE(scene);
    EXPECT_THAT(scene->GetLines(), ElementsAre("7", "7"));
    LineAtlas first;
    LineAtlas second;
    EXPECT_TRUE(scene->GetAtlas(1, first) && scene->GetAtlas(2, second));
    EXPECT_EQ(second.lineName, "7");

    const Ref<SceneObject> runner = SceneObject::Create("Runner");
    const Ref<ProgressController> progress = ProgressController::Instance();
    int finished = 0;
    progress->RegisterFinish([&](int) { ++finished; });
    // Initializing preloads the lines of the registered scene, so the scene has to be set first.
    LineCacheManager::RegisterScene(3);
    LineCacheManager::Initialize(runner->AddComponent<LocationRegister>());
    EXPECT_EQ(progress->StepCount(), 1);
    Frame(4);
    EXPECT_EQ(Loads("Line7.json"), 1) << "one load for the name listed twice";
    // The cache is synchronised for each of the two rows, but only the first needs the file.
    EXPECT_EQ(m_Console.Count("LineAddressManager sync cache( Line7 ) succeeded."), 2);
    EXPECT_EQ(finished, 1) << "the line step is done";

    int index = -1;
    Vector3 position;
    LinePoints points;
    EXPECT_TRUE(LineUtils::FindLinePoints("7", 0, 3.0f, 4.0f, false, index, position, points));
    EXPECT_TRUE(Near(position, {2.0f, 0.0f, 0.0f}));
    EXPECT_EQ(Loads("Line7.json"), 1) << "no further load";

    // Clearing one scene empties its record without replacing it, so `scene` still sees rows added
    // afterwards. The next row gets id 3, because ids 1 and 2 are not handed out again.
    atlas.ClearLines(3);
    EXPECT_FALSE(atlas.ExistLines(3));
    atlas.AddLine(3, "12");
    EXPECT_TRUE(scene->GetAtlas(3, first)) << "the same scene record, the id sequence goes on";

    atlas.ClearLines();
    // Clearing the progress drops its steps but not the finish callback, which is why the counter
    // can still reach 2 below.
    progress->Clear();
    LineCacheManager::Initialize(runner->GetComponent<LocationRegister>());
    EXPECT_EQ(finished, 1);
    Frame(2);
    EXPECT_EQ(finished, 2) << "with nothing to load the step is done at the next tick";
    EXPECT_EQ(Loads("Line7.json"), 1);
}

TEST_F(LinesTest, AtlasTableKeepsRowsApartFromScenes)
{
    // The table has to be in place before the atlas instance is first asked for, since filling
    // reads it. The row with id 1 for scene 6 repeats a key, and the row with id 4 has no scene.
    TestContent()
        .Add("Json/LineAtlas.json", R"([{"id": 1, "sceneID": 3, "lineName": "7"},
                                         {"id": 3, "sceneID": 5, "lineName": "8"},
                                         {"id": 2, "sceneID": 3, "lineName": "9"},
                                         {"id": 1, "sceneID": 6, "lineName": "10"},
                                         {"id": 4, "lineName": "11"}])")
        .Install(m_Content.Path());
    LineAtlasManager& atlas = LineAtlasManager::Instance();
    // Filling runs on over later frames; a lookup made before it ends could miss rows.
    ASSERT_TRUE(FrameUntil([&] { return !atlas.IsFilling(); }));
    SharedSceneLineAtlas scene;
    ASSERT_TRUE(atlas.GetData(3, scene));
    EXPECT_THAT(scene->GetLines(), ElementsAre("7", "9"));
    // Row ids and scene ids are separate key spaces: the row with id 3 belongs to scene 5,
    // although scene 3 already exists.
    ASSERT_TRUE(atlas.GetData(5, scene)) << "a row id that equals an earlier scene id is kept";
    EXPECT_THAT(scene->GetLines(), ElementsAre("8"));
    EXPECT_FALSE(atlas.ExistData(6)) << "a repeated row id is refused";
    EXPECT_EQ(m_Console.Count("JsonTable[ LineAtlas ] already had key[ 1 ]..."), 1);
    EXPECT_EQ(m_Console.Count("JsonDataLoader add the data( 4 ) exception: "), 1);
    EXPECT_EQ(m_Console.Count("LineAtlasManager add the atlas( 2 ) finish"), 1);
}

TEST_F(LinesTest, ScreenLinesBecomeWorldPointsThroughTheCamera)
{
    const Ref<SceneObject> cameraObject = SceneObject::Create("Camera");
    const Ref<Camera> camera = cameraObject->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 5.0f;

    std::vector<Vector3> world;
    // One rotation is put in beforehand, so that the empty list expected below proves the call
    // cleared it.
    std::vector<Quaternion> rotates{Quaternion()};
    // The 2 is added to the world z after projection. A single point has no direction, so its
    // rotations cannot be filled; that is logged, yet the load still succeeds.
    ASSERT_TRUE(ScreenLineManager::LoadLineWorldPoints(camera, "1", 2.0f, world, rotates));
    ASSERT_EQ(world.size(), 1u);
    const Vector3 expected = camera->ScreenToWorldPoint({160.0f, 120.0f, 10.0f}) + Vector3(0.0f, 0.0f, 2.0f);
    EXPECT_TRUE(Near(world[0], expected));
    EXPECT_TRUE(rotates.empty());
    EXPECT_EQ(m_Console.Count("TrajectoryUtils fill rotates parameter is invalid!"), 1);

    ASSERT_TRUE(ScreenLineManager::LoadLineWorldPoints(camera, "2", 0.0f, world, rotates));
    EXPECT_EQ(rotates.size(), 2u);
    // The second point gives just x, so its y and depth are 0 while the first point has depth 10.
    // The expected difference therefore uses two depths.
    EXPECT_TRUE(Near(world[1] - world[0], camera->ScreenToWorldPoint({320.0f, 0.0f, 0.0f}) -
                                              camera->ScreenToWorldPoint({0.0f, 0.0f, 10.0f})));
    EXPECT_EQ(m_Console.Count("ScreenLineManager load resource line file( ScreenLine2.json ) finish."), 1);

    m_Console.Clear();
    EXPECT_FALSE(ScreenLineManager::LoadLineWorldPoints(nullptr, "2", 0.0f, world, rotates));
    // Both lists held two entries from the load before, so a failure must empty them and not leave
    // stale points.
    EXPECT_TRUE(world.empty() && rotates.empty());
    EXPECT_EQ(m_Console.Errors().size(), 2u);
    EXPECT_FALSE(ScreenLineManager::ExistLine("3"));
    EXPECT_EQ(m_Console.Count("ScreenLineManager fill line ScreenLine3 data exception: "), 1);
    ScreenLineManager::ScreenPoints points;
    EXPECT_FALSE(ScreenLineManager::LoadLineScreenPoints("", points));
    EXPECT_EQ(m_Console.Count("ScreenLineManager load line screen points failed: "), 1);
}

TEST_F(LinesTest, LocationKeepsTheFirstObjectOfAnId)
{
    // The order matters: Marker is created first and owns id 4, so Other is the one refused.
    const Ref<SceneObject> marker = AddressManager::InstantiateSync("Places/Marker.prefab");
    const Ref<SceneObject> other = AddressManager::InstantiateSync("Places/Other.prefab");
    const Ref<SceneObject> none = AddressManager::InstantiateSync("Places/None.prefab");
    ASSERT_TRUE(marker && other && none);
    EXPECT_EQ(LocationManager::LocationGameObject(4), marker);
    EXPECT_EQ(m_Console.Count("LocationManager repeat to register gameobject: id=4 src=Marker(Clone) "
                              "dest=Other(Clone)"),
              1);
    // The None prefab exists with id 0, yet nothing can be found under that id.
    EXPECT_FALSE(LocationManager::LocationGameObject(0));
    EXPECT_EQ(m_Console.Count("LocationManager location a nonexistent gameobject: 0"), 1);

    // Destroying the refused object must not release an id that it never owned; destroying Marker,
    // the owner, does release it.
    DestroyNow(other);
    EXPECT_EQ(LocationManager::LocationGameObject(4), marker) << "the refused copy leaves the id alone";
    DestroyNow(marker);
    EXPECT_FALSE(LocationManager::LocationGameObject(4));
}

} // namespace
} // namespace Orvane::Tests
