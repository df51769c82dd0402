#include "kernel/net/proto/WireNumbers.h"
#include "kernel/net/proto/KernelMsg.pb.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace Orvane::Tests
{
namespace
{

constexpr float mc_NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float mc_Infinity = std::numeric_limits<float>::infinity();

TEST(WireNumbers, FindsTheFirstNumberThatIsNoNumberInEveryMessageAndDepthAndPassesTheRest)
{
    struct Case
    {
        std::string name;
        std::function<void(google::protobuf::Message&)> spoil;
        std::string found;
    };
    msg::SyncTransforms_S2C transforms;
    for (int index = 0; index < 3; ++index)
    {
        msg::NetTransform* transform = transforms.add_transforms();
        transform->set_uniqueid(static_cast<std::uint32_t>(index) + 1);
        transform->mutable_position()->set_x(1.5f);
        transform->mutable_rotation()->set_w(1.0f);
        transform->set_scale(1.0f);
    }
    EXPECT_EQ(WireNumbers::FindNonFinite(transforms), "");
    // The largest floats and a negative zero are numbers.
    transforms.mutable_transforms(0)->set_scale(std::numeric_limits<float>::max());
    transforms.mutable_transforms(1)->mutable_position()->set_x(-0.0f);
    transforms.mutable_transforms(2)->mutable_rotation()->set_x(std::numeric_limits<float>::lowest());
    EXPECT_EQ(WireNumbers::FindNonFinite(transforms), "");

    const std::vector<Case> cases = {
        {"a rotation",
         [](auto& m) {
             static_cast<msg::SyncTransforms_S2C&>(m).mutable_transforms(2)->mutable_rotation()->set_w(
                 mc_NaN);
         },
         "transforms[2].rotation.w = nan"},
        {"a scale",
         [](auto& m) {
             static_cast<msg::SyncTransforms_S2C&>(m).mutable_transforms(1)->set_scale(-mc_Infinity);
         },
         "transforms[1].scale = -inf"},
        {"a position",
         [](auto& m) {
             static_cast<msg::SyncTransforms_S2C&>(m).mutable_transforms(0)->mutable_position()->set_z(
                 mc_Infinity);
         },
         "transforms[0].position.z = inf"},
    };
    for (const Case& spoiled : cases)
    {
        SCOPED_TRACE(spoiled.name);
        msg::SyncTransforms_S2C copy = transforms;
        spoiled.spoil(copy);
        EXPECT_EQ(WireNumbers::FindNonFinite(copy), spoiled.found);
    }

    // The numbers of every other kind of message, flat and nested, singular and repeated.
    msg::SyncBulletHit_C2S hit;
    hit.set_atk(10.0f);
    EXPECT_EQ(WireNumbers::FindNonFinite(hit), "");
    hit.set_critdamage(mc_NaN);
    EXPECT_EQ(WireNumbers::FindNonFinite(hit), "critDamage = nan");
    msg::SyncBulletUnits_S2C bullets;
    bullets.add_units()->set_posx(2.0f);
    bullets.add_units()->set_posy(mc_Infinity);
    EXPECT_EQ(WireNumbers::FindNonFinite(bullets), "units[1].posY = inf");
    msg::SyncWeaponUnit_C2S shot;
    shot.set_posz(mc_NaN);
    EXPECT_EQ(WireNumbers::FindNonFinite(shot), "posZ = nan");
    msg::BuildBuilding_C2S building;
    building.mutable_rotation()->set_y(mc_NaN);
    EXPECT_EQ(WireNumbers::FindNonFinite(building), "rotation.y = nan");
    // A message without numbers has nothing to find.
    EXPECT_EQ(WireNumbers::FindNonFinite(msg::OccupyFlag_C2S{}), "");
}

} // namespace
} // namespace Orvane::Tests
