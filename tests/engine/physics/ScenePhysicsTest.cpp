/*
 * Checks physics at the level of scene objects, where colliders are components. One test changes
 * colliders between queries and expects the answers to follow at once, without a step. The other
 * moves a player through a trigger zone and into a wall, and compares what recording listeners on
 * both sides heard. Touches are reported by stepping frames, so that test steps after each move.
 */
#include "engine/physics/ScenePhysics.h"

#include "tests/support/Near.h"
#include "tests/support/SceneTest.h"

namespace Orvane::Engine
{
namespace
{

using testing::ElementsAre;
using Tests::Near;

// Writes down each callback as a short text, so that a test can compare kind, partner and order at
// once.
class Recorder final : public Component, public ContactListener
{
public:
    std::vector<std::string> heard;
    bool destroysIntruders = false;

private:
    void OnTriggerEnter(Collider& other) override
    {
        heard.push_back("enter " + other.Name());
        // Destroys the other object while its touch is still being reported, which the delivery of
        // events has to survive.
        if (destroysIntruders)
            DestroyNow(Ref<SceneObject>(&other.Owner()));
    }
    void OnTriggerExit(Collider& other) override { heard.push_back("exit " + other.Name()); }
    void OnCollisionEnter(const Collision& touch) override
    {
        heard.push_back(fmt::format("hit {:.0f}", touch.normal.x));
    }
    void OnCollisionExit(const Collision& touch) override
    {
        heard.push_back("left " + touch.collider->Name());
    }

    ORVANE_TYPE(Recorder, Component)
};

class ScenePhysicsTest : public Tests::SceneTest
{
protected:
    template <class T>
    static Ref<T> Make(std::string name, const Vector3& position, int layer = 0)
    {
        const Ref<SceneObject> object = SceneObject::Create(std::move(name));
        object->GetTransform().SetPosition(position);
        object->SetLayer(layer);
        return object->AddComponent<T>();
    }

    static void Step() { StepFrames(1, 0.02); }
};

TEST_F(ScenePhysicsTest, QueriesSeeTheCollidersAsTheyAreNow)
{
    const Ray ray({}, Axis::Forward);
    // This sphere surrounds the origin of the ray. The raycasts below do not report it, but the
    // overlap test does.
    Make<SphereCollider>("Around", {});
    const auto box = Make<BoxCollider>("Box", {0, 0, 5}, 31);
    const auto capsule = Make<CapsuleCollider>("Capsule", {0, 0.5f, 9}, 3);

    const SceneHit hit = ScenePhysics::Raycast(ray, std::numeric_limits<float>::infinity()).value();
    EXPECT_EQ(hit.collider.Get(), box.Get());
    EXPECT_THAT(hit.point, Near(Vector3(0, 0, 4.5f)));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_FALSE(ScenePhysics::Raycast(ray, 4.4f));
    EXPECT_NEAR(ScenePhysics::Raycast(ray, 20, 1 << 3).value().distance, 8.5f, 1e-4f);
    // The capsule's surface is at 8.5, and a sphere of radius 1 stops with its centre 1 earlier,
    // at 7.5.
    EXPECT_NEAR(ScenePhysics::SphereCast(ray, 1, 20, 1 << 3).value().distance, 7.5f, 1e-4f);
    // Finds the surrounding sphere and the box, whose face is at 4.5. The capsule is too far away.
    EXPECT_EQ(ScenePhysics::OverlapSphere({}, 4.6f).size(), 2u);

    // The scale applies to the centre as well as the size: the box moves to 5 - 2 * 1 = 3 and its
    // half depth grows to 1, so its face is at 2 despite the negative sign.
    box->GetTransform().SetLocalScale({1, 1, -2});
    box->center.z = 1;
    EXPECT_NEAR(ScenePhysics::Raycast(ray, 20).value().distance, 2.0f, 1e-4f);
    box->Owner().SetActive(false);
    EXPECT_EQ(ScenePhysics::Raycast(ray, 20).value().collider.Get(), capsule.Get());
    DestroyNow(capsule);
    EXPECT_FALSE(ScenePhysics::Raycast(ray, 20));
}

TEST_F(ScenePhysicsTest, ListenersHearEachTouchBeginAndEndOnce)
{
    const auto zone = Make<BoxCollider>("Zone", {});
    const auto wall = Make<BoxCollider>("Wall", {5, 0, 0});
    const auto player = Make<SphereCollider>("Player", {-5, 0, 0});
    zone->isTrigger = true;
    const auto ofZone = zone->Owner().AddComponent<Recorder>();
    const auto ofPlayer = player->Owner().AddComponent<Recorder>();

    // Starts apart, spends two steps inside the zone and two against the wall. The repeated
    // positions check that a lasting touch is announced once.
    for (const float x : {-5.0f, -0.5f, 0.5f, 4.2f, 4.2f})
    {
        player->GetTransform().SetPosition({x, 0, 0});
        Step();
    }
    // Switching the collider off must end the touch although nothing has moved.
    wall->SetEnabled(false);
    Step();
    EXPECT_THAT(ofZone->heard, ElementsAre("enter Player", "exit Player"));
    EXPECT_THAT(ofPlayer->heard, ElementsAre("enter Zone", "exit Zone", "hit -1", "left Wall"));

    ofZone->destroysIntruders = true;
    player->GetTransform().SetPosition({});
    Step();
    // The third entry is the second entering. This further step shows that no exit follows for the
    // destroyed player, whose own recorder is gone too and must not be read.
    Step();
    EXPECT_FALSE(player);
    EXPECT_EQ(ofZone->heard.size(), 3u);
}

} // namespace
} // namespace Orvane::Engine
