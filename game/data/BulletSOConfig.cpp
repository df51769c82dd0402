/*
 * Appends rows to the bullet table and steps to the firing sequences, and picks the class of a
 * bullet row. That class comes from `bulletType` when a row is added by hand and from the
 * "bulletOptions" value when it is parsed.
 */
#include "game/data/BulletSOConfig.h"

#include "engine/base/Json.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/runtime/AssembliesUtils.h"

#include <nlohmann/json.hpp>

namespace Orvane::inline Data
{

using namespace Engine;

void BulletSOConfig::AddData()
{
    if (!bulletType)
        return;
    // The row is made as the chosen subclass but held by its base. When none can be made, the
    // table stays as it was.
    std::unique_ptr<BulletSOData> row = bulletType->Create<BulletSOData>();
    if (!row)
        return;
    row->assetName = bulletType->name;
    datas.push_back(std::move(row));
}

const Type* BulletSOConfig::ParseSubtype(const nlohmann::ordered_json& token) const
{
    // A missing key makes `at` throw, which ends in the catch below: one logged error and a null
    // type.
    try
    {
        // A number that is no whole byte is no kind of bullet, rather than one that a conversion makes up.
        std::uint8_t options = 0;
        ReadJson(token.at("bulletOptions"), TypedPointer::To(options));
        switch (static_cast<BulletOptions>(options))
        {
        case BulletOptions::Linear:
            return &TypeOf<BulletLinearData>();
        case BulletOptions::Bounce:
            return &TypeOf<BulletBounceData>();
        case BulletOptions::Guided:
            return &TypeOf<BulletGuidedData>();
        case BulletOptions::Sinusoidal:
            return &TypeOf<BulletSinusoidalData>();
        case BulletOptions::Orbit:
            return &TypeOf<BulletOrbitData>();
        case BulletOptions::Laser:
            return &TypeOf<BulletLaserData>();
        case BulletOptions::Hover:
            return &TypeOf<BulletHoverData>();
        case BulletOptions::Gravity:
            return &TypeOf<BulletGravityData>();
        case BulletOptions::None:
            break;
        }
        // Reached by `None` and by bytes without a case: 9, for example, matches nothing and falls
        // out of the switch to here.
        return &TypeOf<BulletNoneData>();
    }
    catch (const std::exception& error)
    {
        LogManager::Error(std::string("Bullet config parse subtype exception: ") + error.what());
    }
    return nullptr;
}

std::vector<const Type*> BulletSOConfig::GetBulletClasses()
{
    return AssembliesUtils::GetSubclassTypes<BulletSOData>();
}

void BulletUnitSOData::AddUnit()
{
    // The animation is copied now, so a later change of `unitAnimID` does not reach steps already
    // added.
    units.push_back(BulletUnitModule{.animID = unitAnimID});
}

void WeaponSOData::AddUnit()
{
    units.push_back(WeaponUnitModule{});
}

} // namespace Orvane::inline Data
