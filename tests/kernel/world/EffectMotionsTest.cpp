/*
 * Checks that effect motions run between `OnBorrow` and `OnRevert`, the two calls that mark an
 * effect as lent. Time is stepped in quarter seconds, and the transform is compared before, during
 * and after the loan. A rotation keeps its last angle, while a scale returns to its resting value.
 */
#include "kernel/world/EffectMotions.h"
#include "engine/math/Rotation.h"
#include "tests/support/SceneTest.h"

namespace Orvane::Tests
{

using namespace Engine;
namespace
{

using EffectMotionsTest = SceneTest;

MATCHER_P(NearVector, expected, "")
{
    // The tolerance applies to the length of the whole difference, and a NaN in any component
    // fails the comparison.
    return Length(arg - expected) <= 1e-4f;
}

TEST_F(EffectMotionsTest, ARotationRunsOnlyWhileTheEffectIsLent)
{
    const Ref<SceneObject> effect = SceneObject::Create("Spin");
    const Ref<ConstantRotate> spin = effect->AddComponent<ConstantRotate>();
    spin->m_RotSpeed = {0.0f, 90.0f, 0.0f};
    ASSERT_TRUE(spin);
    StepFrames(4, 0.25);
    EXPECT_THAT(effect->GetTransform().Forward(), NearVector(Vector3(0, 0, 1))) << "idle before the borrow";
    spin->OnBorrow();
    StepFrames(4, 0.25);
    EXPECT_THAT(effect->GetTransform().Forward(), NearVector(Vector3(1, 0, 0)))
        << "a quarter turn in a second";
    spin->OnRevert();
    StepFrames(4, 0.25);
    EXPECT_THAT(effect->GetTransform().Forward(), NearVector(Vector3(1, 0, 0))) << "the angle stays";
}

TEST_F(EffectMotionsTest, AScaleFollowsItsCurveAndComesBackToRest)
{
    const Ref<SceneObject> effect = SceneObject::Create("Grow");
    // The object is inactive while the component is added, so the curve is already in place when
    // it is enabled. The scale then takes the curve's starting value of 0.5 before any borrow.
    effect->SetActive(false);
    const Ref<CurveScale> grow = effect->AddComponent<CurveScale>();
    grow->m_Curve = Curve::Linear(0.0f, 0.5f, 1.0f, 1.0f);
    effect->SetActive(true);
    EXPECT_EQ(effect->GetTransform().LocalScale(), Vector3(0.5f));
    grow->OnBorrow();
    StepFrames(2, 0.25);
    // Half a second along a line from 0.5 to 1.0 gives 0.75.
    EXPECT_THAT(effect->GetTransform().LocalScale(), NearVector(Vector3(0.75f)));
    grow->OnRevert();
    EXPECT_EQ(effect->GetTransform().LocalScale(), Vector3(0.5f));
    EXPECT_EQ(grow->Time(), 0.0f);

    const Ref<SceneObject> plain = SceneObject::Create("Plain");
    plain->GetTransform().SetLocalScale(Vector3(2.0f));
    const Ref<CurveScale> still = plain->AddComponent<CurveScale>();
    still->OnBorrow();
    StepFrames(2, 0.25);
    // A scale changed during the loan is discarded: the component goes back to 2, the scale
    // present when it was added.
    plain->GetTransform().SetLocalScale(Vector3(3.0f));
    still->OnRevert();
    EXPECT_EQ(plain->GetTransform().LocalScale(), Vector3(2.0f))
        << "without keys: the scale it was made with";
}

} // namespace
} // namespace Orvane::Tests
