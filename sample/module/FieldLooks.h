#pragma once

#include "engine/ecs/EntityManager.h"
#include "engine/ecs/Query.h"
#include "engine/ecs/System.h"
#include "engine/math/Vector.h"
#include "game/ground/DieTag.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/InPlay.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/StaticComponents.h"
#include "game/ground/SystemGroups.h"
#include "game/ground/combat/HitComponents.h"
#include "game/ground/sync/SendBufElement.h"
#include "sample/module/FieldContent.h"

#include <cstdint>

namespace Orvane
{

/// A unit of the sample's field: it takes hits, flashes, dies with a burst and leaves the field.
struct FieldUnitTag
{
};

/// The mailbox whose reports the entity send system hands to the server.
struct FieldReportTag
{
};

/// What the fights on the sample's field look like: the default effect pool, which lends the hit flashes,
/// the damage figures, the death bursts and the weapons' scene-object bullets, and the parts of a unit that
/// take hits, flash and die. Main thread only.
class FieldLooks
{
public:
    // The effects of the default pool (EffectPoolSOConfig). The damage figure's id is the library's.
    static constexpr std::int32_t mc_FigureEffect = 5000;
    static constexpr std::int32_t mc_HitFlash = 5001;
    static constexpr std::int32_t mc_DeathBurst = 5002;
    /// Where a building falls; the id is the library's.
    static constexpr std::int32_t mc_BuildingDust = 6003;
    /// The sixteen kinds of scene-object bullet follow, one id each.
    static constexpr std::int32_t mc_FirstWeaponBullet = 5101;

    /// The row of the language table that says how long the fallen player still lies; "{0}" takes the
    /// seconds.
    static constexpr int mc_FallText = Sample::FieldContent::mc_FallText;

    static constexpr float mc_FlashSeconds = 0.2f;
    static constexpr float mc_DeathSeconds = 1.0f;

    FieldLooks() = delete;

    /// Builds the default effect pool and the report of the user's hits, once, and starts loading the notice
    /// of the player's fall.
    static void Prepare(Engine::EntityManager& entities);
    static void Exit();

    /// Gives a unit its hit buffer and flash, its damage, and its death with the burst. A unit whose
    /// `Die2DComponent` names a revival animation lies for the revival wait after it falls and then stands
    /// up, whole, at its start, or where the one that moves it has put it since it stood up there; any other
    /// leaves the field after its death.
    static void MarkUnit(Engine::EntityManager& entities, Engine::Entity unit);

    /// What the server says of a unit's health and place, as it comes. A unit that this field shows fallen
    /// stands up, at the end of its countdown, where the one that moves it put it after it said that the unit
    /// stands again; see `MarkUnit`.
    static void HearHealth(std::uint32_t uniqueID, std::int32_t current);
    static void HearTransform(std::uint32_t uniqueID, const Engine::Vector3& position,
                              const Engine::Quaternion& rotation, float scale);

    /// Says over the field, while the player lies fallen, how long until it stands up again. Every frame.
    static void ShowFall(Engine::EntityManager& entities, Engine::Entity player);
};

/// Reports the user's verified hits on the field's units to the server, which applies them to its own
/// health, so that its snapshots agree with the damage taken here. It runs before the hits are consumed.
class FieldHitReportSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

private:
    void OnCreate() override;
    void OnUpdate() override;

    Engine::Query<const FieldUnitTag, const UniqueIDComponent, const HitBufElement, InPlay,
                  Engine::Absent<SendBufElement>>
        m_Query{*this, Engine::Required};
    Engine::Query<const FieldReportTag, SendBufElement> m_MailboxQuery{*this, Engine::Required};
    Engine::Query<const StaticParamComponent> m_ParamQuery{*this, Engine::Required};
};

} // namespace Orvane
