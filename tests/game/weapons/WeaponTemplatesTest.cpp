/*
 * Lends each weapon kind from the sample content's own prefabs in front of a camera, and checks
 * that something is drawn while it is out and nothing once it is back. The prefabs are read from
 * disk into effects of the pool, so a broken sample file fails here too. The kinds take turns,
 * which lets an empty draw list prove that the last one has gone.
 */
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Window.h"
#include "game/weapons/WeaponBeams.h"
#include "game/weapons/WeaponBullets.h"
#include "tests/game/weapons/WeaponWorldTest.h"
#include "tests/support/ConsoleCapture.h"

#include <fstream>
#include <sstream>

namespace Orvane::Tests
{

using namespace Engine;
namespace
{

// Each name serves three times: as the prefab's file name, as the effect's name and as the
// component type that the lent copy must report.
constexpr std::string_view mc_Kinds[] = {
    "WeaponBullet",       "WeaponProjectile",   "WeaponAcceleratedBullet",
    "WeaponBeamBall",     "WeaponTrailing",     "WeaponGuideBullet",
    "WeaponMissile",      "WeaponHoverMissile", "WeaponPopupBullet",
    "WeaponPopupFrisbee", "WeaponLaser",        "WeaponClusterLaser",
    "WeaponCurvedBeam",   "WeaponFlamethrower", "WeaponLineation",
    "WeaponPulsewave"};

// A file that cannot be opened gives an empty string, which the caller checks for prefabs. Binary
// mode keeps the bytes unchanged.
std::string SampleFile(const std::string& path)
{
    std::ifstream file(std::string(ORVANE_SAMPLE_CONTENT) + "/bundles/" + path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class WeaponTemplatesTest : public WeaponWorldTest
{
};

TEST_F(WeaponTemplatesTest, EveryKindOfTheSamplesTemplatesIsDrawnWhileLentAndNotOnceBack)
{
    Engine::Window window("Weapons", 200, 100);
    const Ref<SceneObject> eye = SceneObject::Create("Camera");
    eye->SetTag(std::string(Camera::mc_MainTag));
    eye->GetTransform().SetPosition({0.0f, 0.0f, -20.0f});
    const Ref<Camera> camera = eye->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 10.0f;

    std::vector<Effect> effects;
    for (std::size_t index = 0; index < std::size(mc_Kinds); ++index)
    {
        const std::string name(mc_Kinds[index]);
        const std::string prefab = SampleFile("effects/" + name + ".prefab");
        ASSERT_FALSE(prefab.empty()) << name;
        effects.push_back({40 + static_cast<int>(index), name, prefab});
    }
    // Must come before InstallEffects, which writes these extra files out with the tables.
    m_Extra.emplace_back("Meshes/Cube.gltf", SampleFile("field/Meshes/Cube.gltf"));
    InstallEffects(effects, {R"("id": 1, "impact": 0, "moveSpeed": 1)"});
    const Entity target = Body({5.0f, 2.0f, 0.0f});
    // Capturing starts after the installation, so only messages from the lends below count.
    const ConsoleCapture console;

    for (const Effect& effect : effects)
    {
        const Ref<WeaponBulletBase> bullet =
            Borrow<WeaponBulletBase>(effect.id, Vector3(0.0f), AlongX(), [&](WeaponBulletBase& lent) {
                lent.Signature(1, 7, 555);
                lent.SetDistance(100.0f);
                lent.SetTargetData({.uniqueID = 1, .entity = target});
                lent.RefreshConfig();
            });
        ASSERT_TRUE(bullet) << effect.name;
        EXPECT_EQ(bullet->GetType().name, effect.name);
        StepFrames(4, 0.05);
        // The target body has a collider but nothing to draw, so these draws come from the weapon.
        EXPECT_FALSE(Graphics::LastDraws().empty()) << effect.name;
        bullet->ForceRevert();
        StepFrames(2, 0.05);
        EXPECT_TRUE(Graphics::LastDraws().empty()) << effect.name;
    }
    // The message is built only when the check fails, so front is not called on an empty list.
    EXPECT_TRUE(console.Errors().empty()) << console.Errors().front();
}

} // namespace
} // namespace Orvane::Tests
