#pragma once

#include "engine/ecs/CommandBuffer.h"
#include "engine/ecs/EntityManager.h"
#include "engine/math/Vector.h"
#include "engine/physics/CollisionFilter.h"
#include "game/core/lifecycle/TemplateEntities.h"
#include "game/data/BulletSOConfig.h"
#include "game/data/EffectSOConfig.h"
#include "game/data/SkillSOConfig.h"
#include "game/ground/StaticComponents.h"
#include "game/ground/combat/DamageComponents.h"
#include "game/ground/effects/EffectBufElements.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace Orvane
{

/// Where every effect entity comes from: one parked template entity per effect id, cloned and then set up
/// from the request and the effect's row. Borrowed effects are never given back; each ends by its lifetime,
/// its pierce or its distance limit. Main thread only.
class EntityEffectPool
{
public:
    EntityEffectPool() = delete;

    /// An effect without team or damage.
    struct SimpleParameter
    {
        std::int32_t effectID = 0;
        float duration = 0.0f;
        float scale = 0.0f;
        /// In the world, or from `parent` when there is one.
        Engine::Vector3 position{0.0f};
        Engine::Entity parent;

        bool IsValid() const;
        std::string Log() const;
    };

    /// An effect that may belong to a team and hit with `damageData`.
    struct BorrowParameter
    {
        std::uint8_t influence = 0;
        /// Milliseconds of frame-timer time before the trigger is added.
        std::uint32_t delay = 0;
        std::int32_t effectID = 0;
        std::int32_t pierce = 0;
        float duration = 0.0f;
        float scale = 0.0f;
        Engine::Vector3 position{0.0f};
        /// A moving effect ignores it.
        Engine::Entity parent;
        DamageResult damageData;

        bool IsValid() const;
        std::string Log() const;
    };

    /// How a moving effect travels.
    struct MoveParameter
    {
        bool turn2D = false;
        float speedMove = 0.0f;
        float speedTurn = 0.0f;
        /// 0 or less: no limit.
        float limitDistance = 0.0f;
        Engine::Vector3 direction{0.0f};
    };

    using SingleFunc = std::function<void(const Engine::CommandBuffer&, Engine::Entity)>;
    using MultiFunc = std::function<void(const Engine::CommandBuffer&, std::span<const Engine::Entity>)>;

    /// The template entity of one effect id.
    class Template
    {
    public:
        Template(std::int32_t id, Engine::Entity entity) : m_ID(id), m_Entity(entity) {}

        /// Parks the template out of sight and gives it the row's drawing and hit memory once the row is
        /// there.
        void Initialize();
        /// False, with the null entity, once the template has been cleared.
        bool Clone(Engine::EntityManager& entities, Engine::Entity& clone);
        bool Clone(Engine::EntityManager& entities, std::span<Engine::Entity> clones);
        /// Hands the template entity to removal and forgets it.
        void Clear();

        Engine::Entity Effect() const { return m_Entity; }

    private:
        void Apply(const EffectSOData& row);

        std::int32_t m_ID = 0;
        Engine::Entity m_Entity;
        /// Set when the row has been applied; until then the clones are remembered, to be given it too.
        bool m_Applied = false;
        std::vector<Engine::Entity> m_Early;
    };

    /// The reference direction from which the in-plane turn of a moving effect is measured.
    static constexpr Engine::Vector2 ms_2DRight{1.0f, 0.0f};

    static void Initialize() {}
    static void Exit() { ClearTemplates(); }
    /// Forgets the templates and leaves their entities where they are, as a shutting world wants.
    static void ClearTemplates();
    /// Removes every template entity, then forgets them.
    static void RemoveTemplates();
    /// Made and set up on first use.
    static Template& GetTemplate(std::int32_t effectID);

    /// True when the axis pair is `XY` or cannot be read; `axis` is then `XZ`.
    static bool IsAxisXY(AxisPair& axis);

    static Engine::Entity BorrowSimpleEffect(const SimpleParameter& parameter, const SingleFunc& func = {});
    static void BorrowSimpleEffects(int count, const SimpleParameter& parameter);
    static void BorrowSimpleEffects(int count, const SimpleParameter& parameter, const MultiFunc& func);
    static Engine::Entity BorrowEffect(const BorrowParameter& parameter, const SingleFunc& func = {});
    static void BorrowEffects(int count, const BorrowParameter& parameter);
    static void BorrowEffects(int count, const BorrowParameter& parameter, const MultiFunc& func);
    static Engine::Entity BorrowMoveEffect(const BorrowParameter& parameter, const MoveParameter& move,
                                           const SingleFunc& func = {});
    static void BorrowMoveEffects(int count, const BorrowParameter& parameter, const MoveParameter& move);
    static void BorrowMoveEffects(int count, const BorrowParameter& parameter, const MoveParameter& move,
                                  const MultiFunc& func);

    /// The effects of a skill row, a behaviour volley or a shot, placed and set moving as their rows say; at
    /// once when the tables are loaded, else when they arrive. `singleFunc` is called when one effect was
    /// spawned, `multiFunc` when more were, each on a command buffer that is played back as it returns.
    static void BorrowSkillEffects(const EffectSkillBorrow& parameter, const SingleFunc& singleFunc = {},
                                   const MultiFunc& multiFunc = {});
    static void BorrowBehaviorEffects(const EffectBehaviorBorrow& parameter,
                                      const SingleFunc& singleFunc = {}, const MultiFunc& multiFunc = {});
    static void BorrowShootEffects(const EffectShootBorrow& parameter, const SingleFunc& singleFunc = {},
                                   const MultiFunc& multiFunc = {});

    /// The hit payload of a skill effect: the request's attack, the row's status payloads.
    static DamageResult GenerateDamageResult(const EffectSkillBorrow& parameter, const SkillSOData& skill);
    /// The hit payload of a behaviour or shoot effect: the bullet row's attack, always a damage.
    static DamageResult GenerateDamageResult(const EffectBehaviorBorrow& parameter,
                                             const BulletSOData& bullet);
    static DamageResult GenerateDamageResult(const EffectShootBorrow& parameter, const BulletSOData& bullet);

    /// The set-up of clones: at once when the effect table is loaded, else when it arrives. A clone whose id
    /// has no row is destroyed.
    static void AdjustData(std::span<const Engine::Entity> clones, const SimpleParameter& parameter);
    static void AdjustData(std::span<const Engine::Entity> clones, const BorrowParameter& parameter);
    static void AdjustData(std::span<const Engine::Entity> clones, const BorrowParameter& parameter,
                           const MoveParameter& move);

    /// The row's trigger, at once.
    static void AddPhysicsData(Engine::EntityManager& entities, std::span<const Engine::Entity> clones,
                               const EffectSOData& row, const Engine::CollisionFilter& filter);
    /// The row's trigger after `delay` milliseconds of frame-timer time, for the clones that still exist.
    static void AddPhysicsData(std::span<const Engine::Entity> clones, std::int32_t effectID,
                               std::uint32_t delay, const Engine::CollisionFilter& filter);

    /// The turn about z, in degrees, from `ms_2DRight` to `direction`.
    static float TurnAngle(const Engine::Vector2& direction);

private:
    using Templates = TemplateTable<Template, &Template::Effect>;

    static Templates ms_Templates;
};

} // namespace Orvane
