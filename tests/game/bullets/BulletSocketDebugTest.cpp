/*
 * Checks the debug boxes that mark bullet sockets: one box for each socket, placed and turned by
 * its owner's transform, and none before the system is added. Owner creates the entities, Frame
 * runs the systems, and the lines last drawn are read back from Graphics. The checks rely on each
 * box being twelve consecutive lines.
 */
#include "engine/ecs/Transforms.h"
#include "engine/math/Rotation.h"
#include "engine/render/Graphics.h"
#include "game/bullets/BulletSocketDebugSystem.h"
#include "game/core/lifecycle/ReleaseManager.h"
#include "game/ground/GameGroups.h"
#include "game/ground/bullets/BulletComponents.h"
#include "tests/game/ecs/GameWorldTest.h"
#include "tests/support/Near.h"

namespace Orvane::Tests
{

using namespace Engine;
namespace
{

class BulletSocketDebugTest : public GameWorldTest
{
protected:
    static Entity Owner(const Vector3& position, const Quaternion& rotation,
                        std::initializer_list<BulletSocketBufElement> sockets)
    {
        // The pose is written straight into LocalToWorld, with no LocalTransform beside it.
        const Entity entity = Entities().Create(LocalToWorld{TRS(position, rotation, Vector3(1.0f))});
        ReleaseManager::Born(Entities(), entity);
        Entities().Add<BulletSocketBufElement>(entity);
        Buffer<BulletSocketBufElement>& buffer = Entities().Get<Buffer<BulletSocketBufElement>>(entity);
        for (const BulletSocketBufElement& socket : sockets)
            buffer.push_back(socket);
        return entity;
    }

    /// The middle of each box drawn, by twelve edges in order.
    static std::vector<Vector3> BoxCentres()
    {
        // Each of a box's eight corners ends three of its edges, so the 24 end points count every
        // corner equally and their mean is the centre. A remainder of fewer than twelve lines is
        // left out.
        const auto lines = Graphics::LastDebugLines();
        std::vector<Vector3> centres;
        for (std::size_t first = 0; first + 12 <= lines.size(); first += 12)
        {
            Vector3 sum(0.0f);
            for (std::size_t index = first; index < first + 12; ++index)
                sum += lines[index].from + lines[index].to;
            centres.push_back(sum / 24.0f);
        }
        return centres;
    }
};

TEST_F(BulletSocketDebugTest, EverySocketIsABoxAtItsPoseAndOnlyWhileTheSystemIsAdded)
{
    World& world = CoreWorld();
    const Quaternion quarter = FromEuler(0.0f, 90.0f, 0.0f);
    Owner({1.0f, 2.0f, 3.0f}, quarter,
          {{.offsetPos = Vector3(0.0f)}, {.offsetPos = {0.0f, 0.0f, 1.0f}, .relativeRot = quarter}});
    Owner({50.0f, 0.0f, 0.0f}, quarter, {});
    // It has a socket like any other owner, so only the enabled RemoveTag can keep its box away.
    const Entity removed = Owner({-50.0f, 0.0f, 0.0f}, quarter, {{.offsetPos = Vector3(0.0f)}});
    Entities().SetEnabled<RemoveTag>(removed, true);

    // Frames without the system come first, to show that the boxes seen later are its work.
    Frame();
    Frame();
    EXPECT_TRUE(Graphics::LastDebugLines().empty()) << "not added yet";

    world.GetOrCreateSystem<DebugLogicGroup>().Add<BulletSocketDebugSystem>();
    Frame();
    Frame();
    const std::vector<Vector3> centres = BoxCentres();
    // Two boxes of twelve edges. The check is fatal because the indexing below needs both.
    ASSERT_EQ(Graphics::LastDebugLines().size(), 24u) << "two sockets; none for the empty or removed owner";
    EXPECT_THAT(centres[0], Near(Vector3(1.0f, 2.0f, 3.0f)));
    // The quarter turn about y carries the offset (0, 0, 1) to (1, 0, 0), which added to (1, 2, 3)
    // gives (2, 2, 3).
    EXPECT_THAT(centres[1], Near(Vector3(2.0f, 2.0f, 3.0f))) << "the offset turns with the owner";

    // The first box is turned like the owner: its long edges, of 2, lie along the owner's x, world -z.
    int longEdges = 0;
    for (std::size_t index = 0; index < 12; ++index)
    {
        const DebugLine& line = Graphics::LastDebugLines()[index];
        EXPECT_EQ(line.color, Color(1.0f, 0.0f, 1.0f, 1.0f));
        const Vector3 edge = line.to - line.from;
        // An edge of length 2 that also spans 2 in z is parallel to z. A box has four parallel
        // edges in each direction, hence the count of 4.
        if (std::abs(length(edge) - 2.0f) < 1e-4f && std::abs(std::abs(edge.z) - 2.0f) < 1e-4f)
            ++longEdges;
    }
    EXPECT_EQ(longEdges, 4);
}

} // namespace
} // namespace Orvane::Tests
