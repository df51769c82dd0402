#include "game/core/lifecycle/CleanupPairs.h"
#include "game/core/lifecycle/SharedEntities.h"

#include <algorithm>
#include <gmock/gmock.h>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using Engine::ComponentType;

/// What each shared entity carries when every feature is in, and the features whose registrations are still
/// to come: those leave the lists as they land.
struct Layout
{
    SharedEntity entity;
    std::vector<std::string> expected;
    std::vector<std::string> toCome;
};

std::vector<std::string> Named(const std::vector<std::string>& names)
{
    std::vector<std::string> full;
    for (const std::string& name : names)
        full.push_back("Orvane::" + name);
    std::ranges::sort(full);
    return full;
}

std::vector<std::string> Without(std::vector<std::string> names, const std::vector<std::string>& removed)
{
    std::erase_if(names, [&](const std::string& name) { return std::ranges::count(removed, name) > 0; });
    return Named(names);
}

std::vector<std::string> Registered(SharedEntity entity)
{
    std::vector<std::string> names;
    for (const ComponentType type : SharedEntityLayout::Types(entity))
        names.push_back(type.Name());
    std::ranges::sort(names);
    return names;
}

const std::vector<std::string> gridParts{"GridComponent",
                                         "GridObstacleBufElement",
                                         "GridUnoccupationBufElement",
                                         "GridOccupationBufElement",
                                         "GridNeighborBufElement",
                                         "GridDirectionBufElement",
                                         "GridCellChangedBufElement",
                                         "PathFindBufElement"};
const std::vector<std::string> buildingParts{"BuildingEventBufElement",    "BuildingOwnerBufElement",
                                             "BuildingRemoveBufElement",   "BuildingSendBufElement",
                                             "TrapEventBufElement",        "TrapRemoveBufElement",
                                             "TrapTargetStatusBufElement", "TrapSendBufElement"};
const std::vector<std::string> produceParts{"ProduceBehaviorBufElement"};
const std::vector<std::string> fieldParts{
    "ItemRemoveBufElement",     "ItemFlickerBufElement",    "FlagEventBufElement",
    "FlagRemoveBufElement",     "FlagStateBufElement",      "MineAdjustBufElement",
    "MinecartAdjustBufElement", "MinecartRemoveBufElement", "GadaboutRemoveBufElement"};

// The removal of wandering monsters registers its mailbox as it lands.
const std::vector<std::string> fieldPartsToCome{"GadaboutRemoveBufElement"};
const std::vector<std::string> buildingPartsToCome{};

std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> lists)
{
    std::vector<std::string> joined;
    for (const std::vector<std::string>& list : lists)
        joined.insert(joined.end(), list.begin(), list.end());
    return joined;
}

TEST(FeatureRegistrationTest, SharedEntitiesCarryWhatTheFeaturesRegisterAndNothingElse)
{
    const std::vector<std::string> staticEntity = Joined({{"BaseTag",
                                                           "StaticParamComponent",
                                                           "StaticSteerComponent",
                                                           "CameraComponent",
                                                           "CameraOrthoComponent",
                                                           "InputStateComponent",
                                                           "MouseStateComponent",
                                                           "MouseClickComponent",
                                                           "MousePickComponent",
                                                           "MouseClickResultComponent",
                                                           "MousePickResultComponent",
                                                           "IDGeneratorComponent",
                                                           "TargetPointComponent",
                                                           "TransformBufElement",
                                                           "DetectionSteerBufElement",
                                                           "DetectionRemoveBufElement",
                                                           "HealthAdjustBufElement",
                                                           "HealthFigureBufElement",
                                                           "HealthServerBufElement",
                                                           "InfluenceBufElement",
                                                           "UIEntityBufElement",
                                                           "UIRemoveBufElement"},
                                                          gridParts,
                                                          buildingParts,
                                                          produceParts,
                                                          fieldParts});
    const Layout layouts[] = {
        {SharedEntity::Static, staticEntity, Joined({buildingPartsToCome, fieldPartsToCome})},
        {SharedEntity::EffectMailbox,
         {"BaseTag", "AudioBufElement", "EffectPoolBufElement", "EffectSimpleBufElement",
          "EffectSkillBufElement", "EffectBufElement<>", "HitEffectBufElement"},
         {}},
        {SharedEntity::BulletMailbox,
         {"BaseTag", "BulletBufElement", "BulletUnitAdjustBufElement", "BulletUnitSyncBufElement",
          "BulletUnitSendBufElement"},
         {}},
        {SharedEntity::SendMailbox, {"TransformSendBufElement", "HealthSendBufElement"}, {}},
    };
    for (const Layout& layout : layouts)
    {
        EXPECT_EQ(Registered(layout.entity), Without(layout.expected, layout.toCome))
            << "shared entity " << static_cast<int>(layout.entity);
    }
}

TEST(FeatureRegistrationTest, CleanupPairsAreTheFlockingBlobsAndTheColliders)
{
    std::vector<std::string> pairs;
    for (const CleanupPairs::Pair& pair : CleanupPairs::All())
        pairs.push_back(pair.data.Name() + " -> " + pair.cleanup.Name());
    std::ranges::sort(pairs);
    EXPECT_THAT(pairs,
                testing::ElementsAre("Orvane::BoidGroupComponent -> Orvane::BoidGroupCleanupComponent",
                                     "Orvane::BoidLeaderComponent -> Orvane::BoidLeaderCleanupComponent",
                                     "Orvane::BoidLinearComponent -> Orvane::BoidLinearCleanupComponent",
                                     "Orvane::BoidObstacleComponent -> Orvane::BoidObstacleCleanupComponent",
                                     "Orvane::Engine::BodyCollider -> Orvane::ColliderCleanupComponent"));
}

} // namespace
} // namespace Orvane::Tests
