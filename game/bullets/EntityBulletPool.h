#pragma once

#include "engine/ecs/CommandBuffer.h"
#include "engine/ecs/EntityManager.h"
#include "engine/math/Vector.h"
#include "engine/physics/CollisionFilter.h"
#include "game/core/lifecycle/TemplateEntities.h"
#include "game/core/physics/StatefulUtils.h"
#include "game/data/BulletSOConfig.h"
#include "game/ground/combat/DamageComponents.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace Orvane
{

/// Where every bullet entity comes from: one parked template entity per bullet row, cloned and set up from
/// the request and the row. A bullet is made in one step with the template's components and its own. Each
/// bullet flies straight along its forward axis with a team-filtered body that raises collision events.
/// Bullets are never given back; each ends by its lifetime, its travel limit or its collisions. Main thread
/// only.
class EntityBulletPool
{
public:
    EntityBulletPool() = delete;

    /// One request: `bulletCount` bullets of row `bulletID`, all alike.
    struct BorrowParameter
    {
        /// Team 1 to 8; not 0.
        std::uint8_t influence = 0;
        std::int16_t bulletCount = 0;
        std::int32_t bulletID = 0;
        std::int32_t unitID = 0;
        /// The spawn group's server-granted id; 0 when it is not verified.
        std::uint32_t verifyID = 0;
        /// The user id of the bullets' owner.
        std::uint32_t ownerID = 0;
        /// The firing entity.
        Engine::Entity entity;
        /// Only `originType` is used.
        EffectOrigin origin;
        /// Seconds of life; 0 or less: unlimited.
        float duration = 0.0f;
        /// Travel limit in world units; 0 or less: unlimited.
        float distance = 0.0f;
        /// Above 0.
        float scale = 1.0f;
        Engine::Vector3 position{0.0f};
        /// The bullets fly along its forward axis.
        Engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};

        bool IsValid() const;
    };

    using SingleFunc = std::function<void(const Engine::CommandBuffer&, Engine::Entity)>;
    using MultiFunc = std::function<void(const Engine::CommandBuffer&, std::span<const Engine::Entity>)>;

    /// The template entity of one bullet row.
    class Template
    {
    public:
        Template(std::int32_t id, Engine::Entity entity) : m_ID(id), m_Entity(entity) {}

        /// Parks the template out of sight, and gives it the row's shared data, drawing and attribute once
        /// the row is there.
        void Initialize();
        /// False, with the null entity, once the template has been cleared.
        bool Clone(Engine::EntityManager& entities, Engine::Entity& clone) const;
        /// Fills every slot; false, with null entities, once the template has been cleared.
        bool Clone(Engine::EntityManager& entities, std::span<Engine::Entity> clones) const;
        /// Hands the template entity to removal and forgets it.
        void Clear();

        std::int32_t ID() const { return m_ID; }
        Engine::Entity Bullet() const { return m_Entity; }

        /// The row's shape at one scale and team, made once and shared by the clones.
        const Engine::ColliderBlob& Shape(const StatefulUtils::ColliderParam& param);

        /// The optional parts of a bullet, as bits of `Layout::parts`.
        enum Part : std::uint8_t
        {
            Lifetime = 1,
            TravelLimit = 2,
            PhysicsBody = 4,
            ColliderShape = 8,
        };

        /// How a bullet of this template is made in one step. `types` are every component of the bullet:
        /// the template's own that a clone copies, then those that start with default values, then those
        /// that each bullet is given, in the order of `BulletValues`.
        struct Layout
        {
            /// The template's types when the layout was made.
            Engine::ComponentTypes templateTypes;
            std::uint8_t parts = 0;
            Engine::ComponentTypes types;
            std::size_t copied = 0;
            /// Where each value before those that each bullet is given comes from: straight from the
            /// template, from a copy of it, or from a default value.
            enum class Source : std::uint8_t
            {
                Template,
                Copy,
                Default,
            };
            std::vector<Source> sources;
            /// Where the copies and defaults wait in the scratch block, and how large it is.
            std::vector<std::size_t> offsets;
            std::size_t scratchSize = 0;
            std::size_t scratchAlignment = 1;
            /// The copies and defaults to destroy once the bullet has taken them.
            std::vector<std::size_t> destroyed;
            /// The copied types that have a switch, which a clone takes from the template.
            std::vector<std::size_t> switches;
        };

        /// The layout for the template as it stands and for those parts; null once the template is gone.
        const Layout* LayoutFor(const Engine::EntityManager& entities, std::uint8_t parts);

    private:
        struct Collider
        {
            float scale = 0.0f;
            Engine::CollisionFilter filter;
            Engine::ColliderBlob shape;
        };

        std::int32_t m_ID = -1;
        Engine::Entity m_Entity;
        std::vector<Collider> m_Colliders;
        std::vector<Layout> m_Layouts;
    };

    static void Initialize() {}
    static void Exit() { ClearTemplates(); }
    /// Forgets the templates and leaves their entities in the world.
    static void ClearTemplates();
    /// Removes every template entity, then forgets them.
    static void RemoveTemplates();
    /// Made and set up on first use.
    static Template& GetTemplate(std::int32_t bulletID);

    /// Spawns the request's bullets once the bullet table is loaded: at once when it is. An invalid request
    /// is logged and dropped; a row that does not exist drops it silently. `singleFunc` sees a lone bullet,
    /// `multiFunc` the bullets of a request of two or more; what they record is played back before the
    /// bullets are handed over.
    static void BorrowBullets(const BorrowParameter& parameter, const SingleFunc& singleFunc = {},
                              const MultiFunc& multiFunc = {});

    /// The hit record that the request's bullets carry.
    static DamageResult GenerateDamageResult(const BorrowParameter& parameter, const BulletSOData& row);

    /// The row's body, scaled by `scale`, raising collision events; nothing for a row without a collider.
    static void AddPhysicsData(Engine::EntityManager& entities, Engine::Entity entity,
                               const BulletSOData& row, float scale, const Engine::CollisionFilter& filter);
    /// The same body for each entity.
    static void AddPhysicsData(Engine::EntityManager& entities, std::span<const Engine::Entity> clones,
                               const BulletSOData& row, float scale, const Engine::CollisionFilter& filter);

    /// The same once the caller holds the row of `bulletID` from the loaded bullet table: the bullets are
    /// spawned inside the call. An invalid request is logged and dropped.
    static void BorrowBullets(const BorrowParameter& parameter, const BulletSOData& row);

    /// A lone bullet of a row that the caller holds from the loaded bullet table.
    struct LoneBorrow
    {
        BorrowParameter parameter;
        const BulletSOData* row = nullptr;
    };

    /// Spawns each as `BorrowBullets(parameter, *row)` would, in the same order, and makes neighbours of
    /// one template and one set of parts in one structural change.
    static void BorrowBullets(std::span<const LoneBorrow> borrows);

private:
    static void Spawn(Engine::EntityManager& entities, const BorrowParameter& parameter,
                      const BulletSOData& row, const SingleFunc& singleFunc, const MultiFunc& multiFunc);

    using Templates = TemplateTable<Template, &Template::Bullet>;

    static Templates ms_Templates;
};

} // namespace Orvane
