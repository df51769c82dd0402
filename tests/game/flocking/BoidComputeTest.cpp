/*
 * Checks BoidSystem's element, which keeps a school of fish in compute buffers and runs the kernel
 * over them. Most tests install a ComputeRecorder as the current compute device: it keeps buffers,
 * uploads and dispatches for inspection, so the parameters can be checked without running the
 * kernel. An element is set up with Initialize, advanced with Tick and gives its buffers back with
 * Exit. The last two tests run the real kernel and read the fish back, and they are skipped where
 * the device cannot compute.
 */
#include "engine/base/Files.h"
#include "engine/render/Window.h"
#include "game/flocking/BoidSystem.h"
#include "tests/support/KernelTest.h"

#include <memory>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using Element = BoidSystem::BoidElement;

std::string BoidKernelSource()
{
    // SHADER_FOLDER has to expand to a string literal, as it is joined with the file name at
    // compile time. Both fixtures load their kernel from this text.
    return Files::Read(SHADER_FOLDER "/Boids.compute");
}

/// The arrays that a school's fish are built from: fish k at (k, 0, 0), facing +z.
struct Cells
{
    // The rotations keep their default value, which is what makes the fish face +z. Tests change
    // or shorten single arrays afterwards to get moved or mismatched input.
    explicit Cells(int count, float move = 2.0f, float turn = 4.0f)
        : cellData(count, CellComponent{.animFactor = 0.5f, .animOffset = 0.25f, .scale = 1.5f}),
          speedData(count, SpeedComponent::Birth(move, turn)), rotations(count)
    {
        for (int k = 0; k < count; ++k)
            positions.emplace_back(static_cast<float>(k), 0.0f, 0.0f);
    }

    std::vector<CellComponent> cellData;
    std::vector<SpeedComponent> speedData;
    std::vector<Vector3> positions;
    std::vector<Quaternion> rotations;
};

// With a follow speed of 1 the anchor covers a share of its way equal to the tick's delta time,
// which keeps the expected targets easy to work out.
BoidComponent School(float neighbourDistance = 2.0f)
{
    BoidComponent school;
    school.neighbourDistance = neighbourDistance;
    school.obstacleForce = 1.0f;
    school.followSpeed = 1.0f;
    school.cohesionScale = Vector3(1.0f);
    return school;
}

class BoidComputeTest : public KernelTest
{
protected:
    // The members are ready before this body runs. The destructor clears the current device again
    // so that later tests do not reach this recorder.
    BoidComputeTest() { Compute::SetCurrent(m_Compute); }
    ~BoidComputeTest() override { Compute::SetCurrent(nullptr); }

    void Initialize(Element& element, const Cells& cells, const BoidComponent& school = School(),
                    Ref<Material> material = {})
    {
        // The count comes from the positions, so shortening one of the other arrays makes it
        // disagree with the count.
        element.Initialize(school, m_Shader, material, static_cast<int>(cells.positions.size()),
                           cells.cellData, cells.speedData, cells.positions, cells.rotations);
    }

    static bool Tick(Element& element, const Cells& cells, float deltaTime = 0.1f,
                     const Vector3& target = Vector3(0.0f))
    {
        return element.Tick(deltaTime, static_cast<int>(cells.positions.size()), target, cells.cellData,
                            cells.speedData, cells.positions, cells.rotations);
    }

    // A dispatch must have been recorded before this is called, as back() on an empty list is
    // undefined.
    const ComputeRecorder::DispatchRecord& LastDispatch() const { return m_Compute->Dispatches().back(); }

    // Buffers are numbered in order of creation and stay listed after their release, so an index
    // keeps naming the same buffer throughout a test. An index that does not exist throws.
    ComputeRecorder::Buffer& Buffer(std::size_t index) const { return *m_Compute->Buffers().at(index); }

    std::shared_ptr<ComputeRecorder> m_Compute = std::make_shared<ComputeRecorder>();
    // Initialized from m_Compute, so it has to be declared after it.
    Ref<ComputeShader> m_Shader = m_Compute->LoadShader("Boids", BoidKernelSource());
};

TEST_F(BoidComputeTest, FirstFrameUploadsTheFishAndPassesTheParameters)
{
    const Ref<Material> material = Asset::Create<Material>(Shader::Find(Shader::mc_Unlit));
    Element element;
    const Cells cells(256);
    Initialize(element, cells, School(), material);
    element.AddCollider(Vector3(1.0f, 2.0f, 3.0f), Vector3(4.0f, 0.0f, 0.0f));
    ASSERT_TRUE(Tick(element, cells, 0.1f, Vector3(5.0f, 0.0f, 0.0f)));

    ASSERT_EQ(m_Compute->Buffers().size(), 2U);
    const ComputeRecorder::Buffer& fish = Buffer(0);
    EXPECT_EQ(fish.Count(), 256);
    EXPECT_EQ(fish.Stride(), 44);
    // One upload of the whole school, 256 records of 44 bytes, and no further partial ones.
    EXPECT_THAT(fish.Uploads(), testing::ElementsAre(256U * 44U));
    const std::vector<FishData> records = fish.ContentAs<FishData>();
    EXPECT_EQ(records[7].position, Vector3(7.0f, 0.0f, 0.0f));
    EXPECT_EQ(records[7].moveSpeed, 2.0f);
    EXPECT_EQ(records[7].turnSpeed, 4.0f);
    EXPECT_EQ(records[7].animSpeed, 1.0f);
    EXPECT_EQ(records[7].animOffset, 0.25f);
    EXPECT_EQ(records[7].scale, 1.5f);

    const ComputeRecorder::Buffer& collisions = Buffer(1);
    EXPECT_EQ(collisions.Stride(), 28);
    const std::vector<CollisionArea> areas = collisions.ContentAs<CollisionArea>();
    ASSERT_EQ(areas.size(), 1U);
    EXPECT_EQ(areas[0].position, Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(areas[0].type, BoidSystem::mc_CollisionType);

    ASSERT_EQ(m_Compute->Dispatches().size(), 1U);
    const auto& [shader, kernel, groups, inputs] = LastDispatch();
    EXPECT_EQ(kernel, "BoidMain");
    // 256 fish already need a second group.
    EXPECT_THAT(groups, testing::ElementsAre(2, 1, 1));
    EXPECT_EQ(inputs.GetInt("fishCount"), 256);
    // The school asks for 2, but the distance starts out tiny and is eased up over later frames.
    EXPECT_EQ(inputs.GetFloat("neighbourDistance"), 0.00001f);
    EXPECT_EQ(inputs.GetInt("collisionCount"), 1);
    EXPECT_EQ(inputs.GetFloat("deltaTime"), 0.1f);
    EXPECT_EQ(inputs.GetFloat("collisionForce"), 1.0f);
    // The kernel is given the eased anchor and not the raw target: from 0 towards 5 at follow
    // speed 1 for 0.1 seconds makes 0.5. The material's offsetPosition below gets the full 5.
    EXPECT_EQ(inputs.GetVector("target"), Vector4(0.5f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(inputs.GetVector("cohesionScale"), Vector4(1.0f, 1.0f, 1.0f, 0.0f));
    EXPECT_EQ(inputs.GetBuffer("fishBuffer"), m_Compute->Buffers()[0]);
    EXPECT_EQ(inputs.GetBuffer("collisionBuffer"), m_Compute->Buffers()[1]);
    EXPECT_EQ(material->GetBuffer("fishBuffer"), m_Compute->Buffers()[0]);
    EXPECT_EQ(material->GetVector("offsetPosition"), Vector4(5.0f, 0.0f, 0.0f, 0.0f));

    // The colliders are consumed: the refresh half a second later falls back to no areas.
    StepFrames(29);
    Tick(element, cells);
    EXPECT_EQ(LastDispatch().inputs.GetInt("collisionCount"), 1);
    StepFrames(2);
    Tick(element, cells);
    EXPECT_EQ(LastDispatch().inputs.GetInt("collisionCount"), 0);
    EXPECT_EQ(Buffer(1).Releases(), 1);
    // With no areas left the buffer still has one element, so there is something to bind, and the
    // count of 0 says that no area is in it.
    EXPECT_EQ(Buffer(2).ContentAs<CollisionArea>().size(), 1U);
    EXPECT_EQ(LastDispatch().inputs.GetBuffer("collisionBuffer"), m_Compute->Buffers()[2]);
}

TEST_F(BoidComputeTest, DispatchesOneGroupMoreThanTheFullGroups)
{
    // The group count is count / 256 + 1 in whole numbers. 255 gives 1, while exact multiples get
    // one group extra: 256 gives 2 and 512 gives 3.
    for (const auto& [count, groups] : {std::pair{1, 1}, {255, 1}, {256, 2}, {257, 2}, {512, 3}})
    {
        Element element;
        const Cells cells(count);
        Initialize(element, cells);
        ASSERT_TRUE(Tick(element, cells));
        EXPECT_EQ(LastDispatch().groups[0], groups) << count << " fish";
        element.Exit();
    }
}

TEST_F(BoidComputeTest, ACountChangeRebuildsTheFishFromTheArraysAndReleasesEachBufferOnce)
{
    Element element;
    Initialize(element, Cells(10));
    Tick(element, Cells(10));
    // The new count forces the rebuild, and the changed height shows that all fish, the first ten
    // included, are taken from the new arrays and not from the old buffer.
    Cells grown(12);
    for (Vector3& position : grown.positions)
        position.y = 3.0f;
    ASSERT_TRUE(Tick(element, grown));

    // Before the rebuild the kernel is run once over nothing.
    const auto& dispatches = m_Compute->Dispatches();
    // One dispatch for the first Tick, one over zero fish before the rebuild, and one for the
    // twelve fish.
    ASSERT_EQ(dispatches.size(), 3U);
    EXPECT_EQ(dispatches[1].inputs.GetInt("fishCount"), 0);
    EXPECT_THAT(dispatches[1].groups, testing::ElementsAre(1, 1, 1));

    // A fish buffer and a collision buffer from before the rebuild, and the same pair after it.
    ASSERT_EQ(m_Compute->Buffers().size(), 4U);
    EXPECT_EQ(Buffer(0).Releases(), 1);
    EXPECT_EQ(Buffer(1).Releases(), 1);
    const std::vector<FishData> records = Buffer(2).ContentAs<FishData>();
    ASSERT_EQ(records.size(), 12U);
    EXPECT_EQ(records[11].position, Vector3(11.0f, 3.0f, 0.0f));
    EXPECT_EQ(records[0].position, Vector3(0.0f, 3.0f, 0.0f));
    EXPECT_EQ(LastDispatch().inputs.GetInt("fishCount"), 12);
    EXPECT_EQ(element.CurrentCellCount(), 12);

    element.Exit();
    // A second Exit has to do nothing, otherwise the release counts below would reach 2.
    element.Exit();
    for (const auto& buffer : m_Compute->Buffers())
        EXPECT_EQ(buffer->Releases(), 1);
}

TEST_F(BoidComputeTest, ASecondSetUpKeepsThePositionsAndReplacesTheBuffer)
{
    Element element;
    Initialize(element, Cells(3));
    Cells moved(3);
    for (Vector3& position : moved.positions)
        position.z = 9.0f;
    Initialize(element, moved);

    ASSERT_EQ(m_Compute->Buffers().size(), 2U);
    EXPECT_EQ(Buffer(0).Releases(), 1);
    // The fish is still at z = 0, so the moved arrays were not used: with an unchanged count,
    // setting up again carries the earlier positions into the new buffer.
    EXPECT_EQ(Buffer(1).ContentAs<FishData>()[2].position, Vector3(2.0f, 0.0f, 0.0f));
}

TEST_F(BoidComputeTest, BadCountsAndShortArraysChangeNothing)
{
    Element element;
    Initialize(element, Cells(4));
    Tick(element, Cells(4));
    const std::size_t buffers = m_Compute->Buffers().size();
    const std::size_t dispatches = m_Compute->Dispatches().size();

    EXPECT_FALSE(Tick(element, Cells(0)));
    EXPECT_EQ(m_Console.Count("BoidSystem cell count is zero!"), 1);

    // Six positions but five rotations. As 6 also differs from the current 4, a rebuild would
    // follow if the lengths were not checked first; no buffer may be released on the way.
    Cells shortened(6);
    shortened.rotations.resize(5);
    EXPECT_FALSE(Tick(element, shortened));
    element.AddColliders(std::vector<Vector3>(2), std::vector<Vector3>(1));
    // One error each for the zero count, the short array and the collider lists of different
    // length.
    EXPECT_EQ(m_Console.Errors().size(), 3U);

    EXPECT_EQ(m_Compute->Buffers().size(), buffers);
    EXPECT_EQ(m_Compute->Dispatches().size(), dispatches);
    EXPECT_EQ(element.CurrentCellCount(), 4);
    for (const auto& buffer : m_Compute->Buffers())
        EXPECT_EQ(buffer->Releases(), 0);
    // The element still works with its old count after the refused calls.
    ASSERT_TRUE(Tick(element, Cells(4)));
    EXPECT_EQ(LastDispatch().inputs.GetInt("fishCount"), 4);

    Element unset;
    Cells lacking(3);
    lacking.speedData.resize(2);
    // A refused set-up leaves the element uninitialized, so even a Tick with complete arrays
    // returns false.
    Initialize(unset, lacking);
    EXPECT_FALSE(unset.Initialized());
    EXPECT_FALSE(Tick(unset, Cells(3)));

    Element empty;
    Initialize(empty, Cells(0));
    EXPECT_EQ(m_Console.Count("BoidSystem cell count is zero!"), 2);
    EXPECT_FALSE(Tick(empty, Cells(2)));
    EXPECT_EQ(m_Compute->Buffers().size(), buffers);
}

TEST_F(BoidComputeTest, WithoutAShaderTheAnchorStillEasesAndNothingIsDispatched)
{
    m_Shader = {};
    BoidComponent school = School();
    school.initialPosition = Vector3(2.0f, 0.0f, 0.0f);
    school.followSpeed = 0.5f;
    Element element;
    const Cells cells(3);
    Initialize(element, cells, school);
    EXPECT_FALSE(Tick(element, cells, 0.5f, Vector3(10.0f, 0.0f, 0.0f)));
    // From 2 towards 10 at follow speed 0.5 for 0.5 seconds: 2 + 8 * 0.25 = 4. Tick returns false,
    // yet the anchor has moved.
    EXPECT_EQ(element.BoidAnchor(), Vector3(4.0f, 0.0f, 0.0f));
    EXPECT_TRUE(m_Compute->Dispatches().empty());
    element.Exit();
    // The fish buffer is made at set-up even without a shader, so Exit has one to release.
    EXPECT_EQ(Buffer(0).Releases(), 1);
}

TEST_F(BoidComputeTest, TheNeighbourDistanceEasesFromTheFrameTime)
{
    Element element;
    const Cells cells(2);
    Initialize(element, cells, School(2.0f));
    // The frame lasts 0.02 seconds while Tick is given 0.1, so the result shows which of the two
    // the easing uses.
    StepFrames(1, 0.02);
    Tick(element, cells);
    EXPECT_EQ(LastDispatch().inputs.GetFloat("neighbourDistance"), 0.00001f);
    // About 0.00401. The dispatch above still carried the starting value, so an eased distance
    // reaches the kernel only with the next Tick.
    EXPECT_NEAR(element.RealDistance(), 0.00001 + 1.99999 * 0.002, 1e-7);
    EXPECT_NEAR(element.DistanceSmoothRate(), 9.82, 1e-4);
}

TEST_F(BoidComputeTest, APlaneSchoolBuildsItsFishOnThePlane)
{
    BoidComponent school = School();
    school.moveAxis = BoidMovementAxis::XY;
    Cells cells(8);
    // Off the XY plane on purpose; the set-up has to flatten the fish to z = 0 before the upload.
    for (Vector3& position : cells.positions)
        position.z = 5.0f;
    Element element;
    Initialize(element, cells, school);
    for (const FishData& fish : Buffer(0).ContentAs<FishData>())
        EXPECT_EQ(fish.position.z, 0.0f);
    Tick(element, cells);
    EXPECT_EQ(LastDispatch().inputs.GetInt("movementMode"), 1);
}

/// The kernel itself, on the software renderer.
class BoidKernelTest : public KernelTest
{
protected:
    Window m_Window{"Boids", 64, 64};
};

TEST_F(BoidKernelTest, FishTurnToTheTargetAndOutOfTheAreas)
{
    if (!Gpu::CanCompute())
        GTEST_SKIP() << "the graphics device does not run compute shaders";
    const Ref<ComputeShader> shader = Compute::Current().LoadShader("Boids", BoidKernelSource());
    ASSERT_TRUE(shader);

    BoidComponent school = School(0.0f);
    school.initialPosition = Vector3(100.0f, 0.0f, 0.0f);
    // The anchor cannot move and starts at the target, so the kernel steers towards exactly (100,
    // 0, 0).
    school.followSpeed = 0.0f;
    Cells cells(2, 2.0f, 4.0f);
    cells.positions = {Vector3(0.0f), Vector3(100.0f, 0.0f, 100.0f)};
    Element element;
    element.Initialize(school, shader, {}, 2, cells.cellData, cells.speedData, cells.positions,
                       cells.rotations);
    // Only the first fish is inside it, and it is pushed towards +z.
    element.AddCollider(Vector3(0.0f, 0.0f, -1.0f), Vector3(2.0f, 0.0f, 0.0f));
    ASSERT_TRUE(element.Tick(0.5f, 2, school.initialPosition, cells.cellData, cells.speedData,
                             cells.positions, cells.rotations));

    const std::vector<FishData> fish = element.GetData();
    ASSERT_EQ(fish.size(), 2U);
    constexpr float Diagonal = 0.70710678f;
    // A move speed of 2 for 0.5 seconds is one unit. The target pulls the first fish to +x and the
    // area pushes it to +z with equal weight, so the unit splits into 0.7071 on both axes and the
    // heading is 45 degrees.
    EXPECT_NEAR(fish[0].position.x, Diagonal, 1e-4);
    EXPECT_NEAR(fish[0].position.y, 0.0f, 1e-4);
    EXPECT_NEAR(fish[0].position.z, Diagonal, 1e-4);
    EXPECT_NEAR(fish[0].velocity.x, 0.0f, 1e-2);
    EXPECT_NEAR(fish[0].velocity.y, 45.0f, 1e-2);
    EXPECT_NEAR(fish[1].position.x, 100.0f, 1e-4);
    // This fish lies outside the area and has the target straight towards -z: one unit takes it
    // from 100 to 99, with a heading of 180 degrees.
    EXPECT_NEAR(fish[1].position.z, 99.0f, 1e-4);
    EXPECT_NEAR(fish[1].velocity.y, 180.0f, 1e-2);
    EXPECT_EQ(fish[1].moveSpeed, 2.0f);
    EXPECT_EQ(fish[1].scale, 1.5f);
    element.Exit();
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(m_Console.Errors().empty()) << m_Console.Errors().front();
}

TEST_F(BoidKernelTest, FishFromTheCountOnAreLeftAlone)
{
    if (!Gpu::CanCompute())
        GTEST_SKIP() << "the graphics device does not run compute shaders";
    const Ref<ComputeShader> shader = Compute::Current().LoadShader("Boids", BoidKernelSource());
    ASSERT_TRUE(shader);
    const int kernel = shader->FindKernel(BoidSystem::mc_KernelName);
    ASSERT_EQ(kernel, 0);

    std::vector<FishData> fish(3, FishData{.moveSpeed = 1.0f, .turnSpeed = 1.0f});
    const std::shared_ptr<ComputeBuffer> fishBuffer = Compute::Current().CreateBuffer(3, FishData::Size());
    fishBuffer->SetData(std::span<const FishData>(fish));
    // The kernel declares this buffer as well, so one is bound although the test adds no areas.
    const std::shared_ptr<ComputeBuffer> areas = Compute::Current().CreateBuffer(1, CollisionArea::Size());
    shader->SetBuffer(kernel, BoidSystem::ms_FishBuffer, fishBuffer);
    shader->SetBuffer(kernel, BoidSystem::ms_CollisionBuffer, areas);
    // Three fish are in the buffer but only two are announced. The single group reaches past the
    // second, so the kernel itself has to leave the third alone.
    shader->SetInt(BoidSystem::ms_FishCount, 2);
    shader->SetFloat(BoidSystem::ms_DeltaTime, 1.0f);
    shader->Dispatch(kernel, 1, 1, 1);

    // Overwrites the uploaded records with what the device holds. The counted fish moved 1 * 1 = 1
    // along +z; the third has to be where it started.
    fishBuffer->GetData(std::span<FishData>(fish));
    EXPECT_NEAR(fish[0].position.z, 1.0f, 1e-5);
    EXPECT_NEAR(fish[1].position.z, 1.0f, 1e-5);
    EXPECT_EQ(fish[2].position, Vector3(0.0f));
    EXPECT_TRUE(m_Console.Errors().empty());
}

} // namespace
} // namespace Orvane::Tests
