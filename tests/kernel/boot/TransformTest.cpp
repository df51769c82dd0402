/*
 * Covers components that place an object from values in its template and one that turns a node
 * after a moving target. The templates are written as JSON and instantiated, and the results are
 * read from the transforms. The movement reaches its component through the event dispatcher, which
 * the fixture therefore initializes first.
 */
#include "engine/scene/SceneObject.h"
#include "kernel/boot/transform/InitTransforms.h"
#include "kernel/events/EventDispatcher.h"
#include "tests/support/KernelTest.h"
#include "tests/support/Near.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

class TransformTest : public KernelTest
{
protected:
    TransformTest() { EventDispatcher::Initialize(); }
};

TEST_F(TransformTest, ValuesApplyOnceWhenCreatedOrWhenStartedAndThePositionFirst)
{
    // Without "awake" the values wait for the first frame, so the position is still zero straight
    // after Instantiate.
    const Ref<SceneObject> late = Instantiate(Template(R"({"components": [{"$type": "InitTransform",
        "location": [1, 2, 3], "eulerAngles": [0, 90, 0], "scale": [2, 2, 2]}]})"));
    EXPECT_THAT(late->GetTransform().Position(), Near(Vector3(0.0f)));
    StepFrames();
    EXPECT_THAT(late->GetTransform().Position(), Near(Vector3(1.0f, 2.0f, 3.0f)));
    EXPECT_THAT(late->GetTransform().EulerAngles(), Near(Vector3(0.0f, 90.0f, 0.0f)));
    EXPECT_THAT(late->GetTransform().LocalScale(), Near(Vector3(2.0f)));

    // With "awake" the values are in place when Instantiate returns; no frame is stepped here.
    const Ref<SceneObject> early = Instantiate(Template(R"({"components": [{"$type": "InitPositionScale",
        "awake": true, "location": [4, 5, 6], "scale": [3, 3, 3]}]})"));
    EXPECT_THAT(early->GetTransform().Position(), Near(Vector3(4.0f, 5.0f, 6.0f)));
    EXPECT_THAT(early->GetTransform().LocalScale(), Near(Vector3(3.0f)));
}

TEST_F(TransformTest, NodeTiltsTowardTheTargetsMotion)
{
    const Ref<SceneObject> model = Instantiate(Template(R"({"components": [{"$type": "ModelLookAtTarget",
        "modelParent": "#parent", "modelNode": "#node"}],
        "children": [{"name": "Parent", "id": "parent"}, {"name": "Node", "id": "node"}]})"));
    const Ref<Transform> node = model->GetTransform().Find("Node");
    // The tilt follows from the step between two places: (0, -1, 0) to (1, -1, 0) goes along +x
    // and gives 90, the way back -90, and the step up 180. The last row repeats its place, and the
    // tilt stays.
    const struct
    {
        Vector3 to;
        float tilt;
    } moves[] = {{{0, -1, 0}, 0.0f},
                 {{1, -1, 0}, 90.0f},
                 {{0, -1, 0}, -90.0f},
                 {{0, 0, 0}, 180.0f},
                 {{0, 0, 0}, 180.0f}};
    for (const auto& [to, tilt] : moves)
    {
        EventDispatcher::TriggerEvent(ModelLookAtTarget::mc_MovementEvent, to);
        // DeltaAngle brings both sides into one range, so an angle read as 270 matches -90.
        EXPECT_NEAR(DeltaAngle(0.0f, node->LocalEulerAngles().z), DeltaAngle(0.0f, tilt), 1e-3f) << tilt;
    }
}

} // namespace
} // namespace Orvane::Tests
