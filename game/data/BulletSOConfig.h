#pragma once

#include "engine/ecs/EntityWriter.h"
#include "engine/math/Vector.h"
#include "game/ground/BulletModes.h"
#include "game/ground/DamageOptions.h"
#include "game/ground/StaticComponents.h"
#include "kernel/data/DataSOConfigBase.h"
#include "kernel/data/tables/CollisionMode.h"

#include <vector>

namespace Orvane::inline Data
{

/// How a bullet moves; it chooses the class of the bullet's row.
enum class BulletOptions : std::uint8_t
{
    None = 0,
    Linear = 1,
    Bounce = 2,
    Guided = 3,
    Sinusoidal = 4,
    Orbit = 5,
    Laser = 6,
    Hover = 7,
    Gravity = 8,
};
ORVANE_ENUM(BulletOptions, None, Linear, Bounce, Guided, Sinusoidal, Orbit, Laser, Hover, Gravity)

/// The shot that a new bullet entity is set moving by.
struct BulletParamModule
{
    AxisPair axis = AxisPair::XY;
    Engine::Entity entity;
    Engine::Vector3 direction{0.0f};
    Engine::Vector3 position{0.0f};
    Engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

/// One kind of bullet. The row's class is its movement, which it gives a new bullet entity.
struct BulletSOData : DataSOBase
{
    std::int32_t bulletEffect = -1;
    std::int32_t muzzleEffect = -1;
    std::int32_t blastEffect = -1;
    std::int32_t hitEffect = -1;
    float hitFxOffset = 0.0f;
    float scaleFactor = 1.0f;
    float moveSpeed = 5.5f;
    float turnSpeed = 1.5f;
    std::int32_t drawID = -1;
    Engine::Vector3 drawBoundSize{1.0f};
    CollisionMode colliderMode = CollisionMode::None;
    Engine::Vector3 colliderCenter{0.0f};
    Engine::Vector3 cubeSize{1.0f};
    float sphereRadius = 1.5f;
    float rayAdvance = 2.0f;
    float collisionBufDuration = 1.0f;
    BulletOptions bulletOptions = BulletOptions::None;
    bool rebound = false;
    std::int32_t bounce = 5;
    std::int32_t pierce = 1;
    std::int32_t impact = 1;
    float piercePeriod = 0.1f;
    std::uint8_t attributeID = 0;
    float atk = 1.0f;
    float increase = 1.0f;
    float crit = 1.0f;
    float critDamage = 1.0f;
    std::vector<DamageOptions> damageOptions;

    std::string_view JsonFilename() const override { return "Bullets"; }

    /// Gives a new bullet entity its movement, at once or at the writer's playback.
    virtual void AddComponents(Engine::EntityWriterRef /*writer*/, Engine::Entity /*entity*/,
                               const BulletParamModule& /*parameter*/) const
    {
    }

    ORVANE_TYPE(BulletSOData, DataSOBase, bulletEffect, muzzleEffect, blastEffect, hitEffect, hitFxOffset,
                scaleFactor, moveSpeed, turnSpeed, drawID, drawBoundSize, colliderMode, colliderCenter,
                cubeSize, sphereRadius, rayAdvance, collisionBufDuration, bulletOptions, rebound, bounce,
                pierce, impact, piercePeriod, attributeID, atk, increase, crit, critDamage, damageOptions)
};

#define ORVANE_BULLET_KIND(Kind)                                                                             \
    void AddComponents(Engine::EntityWriterRef writer, Engine::Entity entity,                                \
                       const BulletParamModule& parameter) const override;                                   \
    static constexpr BulletOptions mc_Options = BulletOptions::Kind

struct BulletNoneData : BulletSOData
{
    ORVANE_TYPE(BulletNoneData, BulletSOData)
};

struct BulletLinearData : BulletSOData
{
    ORVANE_BULLET_KIND(Linear);
    ORVANE_TYPE(BulletLinearData, BulletSOData)
};

struct BulletBounceData : BulletSOData
{
    Engine::Vector2 percentWH{0.0f};

    ORVANE_BULLET_KIND(Bounce);
    ORVANE_TYPE(BulletBounceData, BulletSOData, percentWH)
};

struct BulletGuidedData : BulletSOData
{
    ORVANE_TYPE(BulletGuidedData, BulletSOData)
};

/// The wave runs in the x and y of the shot direction, whatever the plane.
struct BulletSinusoidalData : BulletSOData
{
    float amplitude = 1.0f;
    float frequency = 1.5f;
    float phase = 0.0f;

    ORVANE_BULLET_KIND(Sinusoidal);
    ORVANE_TYPE(BulletSinusoidalData, BulletSOData, amplitude, frequency, phase)
};

struct BulletOrbitData : BulletSOData
{
    bool clockwise = true;
    float changeSpeed = 0.0f;
    float orbitRadius = 1.5f;

    ORVANE_BULLET_KIND(Orbit);
    ORVANE_TYPE(BulletOrbitData, BulletSOData, clockwise, changeSpeed, orbitRadius)
};

struct BulletLaserData : BulletSOData
{
    ORVANE_TYPE(BulletLaserData, BulletSOData)
};

struct BulletHoverData : BulletSOData
{
    bool enableSpin = true;
    bool clockwise = true;
    float hoverLoopTotal = 10.0f;
    Engine::Vector2 startAndDuration{0.5f, 0.5f};

    ORVANE_TYPE(BulletHoverData, BulletSOData, enableSpin, clockwise, hoverLoopTotal, startAndDuration)
};

struct BulletGravityData : BulletSOData
{
    float gravity = 9.8f;

    ORVANE_TYPE(BulletGravityData, BulletSOData, gravity)
};

#undef ORVANE_BULLET_KIND

struct BulletSOConfig : DataSOConfigBase<BulletSOData>
{
    /// The kind that `AddData` appends next; an editor's choice, not stored.
    const Engine::Type* bulletType = nullptr;

    std::string_view InspectorName() const override { return "子弹"; }

    void AddData() override;

    /// The kind that the source row's "bulletOptions" names; `BulletNoneData` for a value outside the list,
    /// and null, with an error logged, when it cannot be read.
    const Engine::Type* ParseSubtype(const nlohmann::ordered_json& token) const override;

    /// The kinds on offer for `bulletType`.
    static std::vector<const Engine::Type*> GetBulletClasses();

    ORVANE_TYPE(BulletSOConfig, DataSOConfigBase)
};

/// The muzzles of a shooter: entry i of `offsetPos` is where muzzle i sits, and entry i of `relativeRot`,
/// when there and not zero, its turn in degrees.
struct BulletSocketSOData : DataSOBase
{
    std::vector<Engine::Vector3> offsetPos;
    std::vector<Engine::Vector3> relativeRot;

    std::string_view JsonFilename() const override { return "BulletSockets"; }

    ORVANE_TYPE(BulletSocketSOData, DataSOBase, offsetPos, relativeRot)
};

struct BulletSocketSOConfig : DataSOConfigBase<BulletSocketSOData>
{
    std::string_view InspectorName() const override { return "子弹发射口"; }

    ORVANE_TYPE(BulletSocketSOConfig, DataSOConfigBase)
};

/// One cell of a unit: `bulletCount` bullets of the bullet row `bulletID` from the muzzle `muzzleIndex`.
struct BulletCellModule
{
    std::int32_t bulletID = 0;
    std::int16_t bulletCount = 0;
    std::int16_t muzzleIndex = 0;

    ORVANE_TYPE(BulletCellModule, void, bulletID, bulletCount, muzzleIndex)
};

/// One firing step of a unit row.
struct BulletUnitModule
{
    bool loop = false;
    bool moment = true;
    std::int32_t unitID = -1;
    BulletRotMode rotMode = BulletRotMode::FixedScatter;
    std::uint8_t animID = 0;
    std::int32_t soundID = -1;
    float delay = 0.0f;
    float total = 1.0f;
    float duration = 0.0f;
    float distance = 0.0f;
    float angle = 10.0f;
    Engine::Vector3 offsetRot{0.0f};
    Engine::Vector3 offsetPos{0.0f};
    std::vector<BulletCellModule> bullets;

    ORVANE_TYPE(BulletUnitModule, void, loop, moment, unitID, rotMode, animID, soundID, delay, total,
                duration, distance, angle, offsetRot, offsetPos, bullets)
};

/// The firing sequence of a bullet-shooting unit, authored by hand.
struct BulletUnitSOData : DataSOBase
{
    std::uint8_t unitAnimID = 0;
    std::uint8_t endAnimID = 0;
    float endAnimTime = 0.0f;
    float unitSpeed = 1.0f;
    float turnSpeed = 1.0f;
    std::vector<BulletUnitModule> units;

    /// Appends one step with the defaults, in the row's unit animation.
    void AddUnit();

    ORVANE_TYPE(BulletUnitSOData, DataSOBase, unitAnimID, endAnimID, endAnimTime, unitSpeed, turnSpeed, units)
};

struct BulletUnitSOConfig : DataSOConfigBase<BulletUnitSOData>
{
    std::string_view InspectorName() const override { return "子弹行为单元"; }

    /// Filled by hand.
    void LoadData() override { ManualHint(); }

    ORVANE_TYPE(BulletUnitSOConfig, DataSOConfigBase)
};

/// One bullet of a weapon step.
struct WeaponBulletModule
{
    bool entity = false;
    bool attach = false;
    std::int32_t bulletID = 0;
    std::int16_t bulletCount = 0;
    std::int32_t muzzleIndex = 0;

    ORVANE_TYPE(WeaponBulletModule, void, entity, attach, bulletID, bulletCount, muzzleIndex)
};

/// One firing step of a weapon row.
struct WeaponUnitModule
{
    bool loop = false;
    bool moment = true;
    std::int32_t unitID = -1;
    std::uint8_t animID = 0;
    std::int32_t soundID = -1;
    std::int32_t expend = 0;
    float predictOffset = 0.0f;
    float delay = 0.0f;
    float total = 1.0f;
    float duration = 0.0f;
    float distance = 0.0f;
    Engine::Vector3 offsetPos{0.0f};
    Engine::Vector3 offsetRot{0.0f};
    std::vector<WeaponBulletModule> bullets;

    ORVANE_TYPE(WeaponUnitModule, void, loop, moment, unitID, animID, soundID, expend, predictOffset, delay,
                total, duration, distance, offsetPos, offsetRot, bullets)
};

/// The firing sequence of a weapon, authored by hand.
struct WeaponSOData : DataSOBase
{
    bool unify = false;
    bool checkSyncEnd = false;
    float checkSyncTime = 2.0f;
    std::uint8_t endAnimID = 0;
    float endAnimTime = 0.1f;
    float speed = 1.0f;
    std::vector<WeaponUnitModule> units;

    /// Appends one step with the defaults.
    void AddUnit();

    ORVANE_TYPE(WeaponSOData, DataSOBase, unify, checkSyncEnd, checkSyncTime, endAnimID, endAnimTime, speed,
                units)
};

struct WeaponSOConfig : DataSOConfigBase<WeaponSOData>
{
    std::string_view InspectorName() const override { return "武器"; }

    /// Filled by hand.
    void LoadData() override { ManualHint(); }

    ORVANE_TYPE(WeaponSOConfig, DataSOConfigBase)
};

} // namespace Orvane::inline Data
