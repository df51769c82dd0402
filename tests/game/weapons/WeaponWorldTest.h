/*
 * Sets up a world in which effects lent from a pool act as weapon bullets, and gives tests the
 * means to place bodies and read their hits. InstallEffects comes first: it writes the tables,
 * starts the pool manager and steps frames until each template is loaded. Only then can Template
 * and Borrow work, since both go through the default pool. Hits travel the other way, from the
 * buffer on a body into a plain vector.
 */
#pragma once

#include "engine/ecs/Transforms.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Bodies.h"
#include "game/bullets/BulletPoolComponents.h"
#include "game/data/BulletSOConfig.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/combat/HitComponents.h"
#include "game/ground/effects/EffectComponents.h"
#include "game/weapons/WeaponBulletBase.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/EffectPoolSOConfig.h"
#include "kernel/media/effects/EffectPool.h"
#include "kernel/media/effects/EffectPoolManager.h"
#include "tests/game/sync/SyncWorldTest.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace Orvane::Tests
{

/// The play field's world with physics, a default effect pool whose effects are the given templates, the
/// bullet and weapon tables, and a loopback server that keeps what is sent.
class WeaponWorldTest : public SyncWorldTest
{
protected:
    // The id is the pool's key, the name plus ".prefab" is the content address, and prefab holds
    // the file's text.
    struct Effect
    {
        int id = 0;
        std::string name;
        std::string prefab;
    };

    /// `bullets` are the members of each bullet row, which are all of the plain kind.
    void Install(std::initializer_list<std::string_view> bullets, std::initializer_list<Effect> effects,
                 std::string_view weapons = "[]")
    {
        InstallEffects(std::vector<Effect>(effects), std::vector<std::string_view>(bullets), weapons);
    }

    // Builds the bullet and pool tables as JSON text, each row given as its members without braces
    // or type. It returns void because the ASSERT macros leave the function they stand in.
    void InstallEffects(const std::vector<Effect>& effects, const std::vector<std::string_view>& bullets,
                        std::string_view weapons = "[]")
    {
        std::string rows = "[";
        // The text starts as "[", so a size above 1 means that a row is already there and a comma
        // is due.
        for (const std::string_view members : bullets)
            rows += fmt::format(R"({}{{"$type": "{}", {}}})", rows.size() > 1 ? ", " : "",
                                Engine::TypeOf<BulletNoneData>().fullName, members);
        rows += "]";
        std::string pool = "[";
        TestTables tables;
        for (const Effect& effect : effects)
        {
            // A count of 1 gives each template a single copy. Tests rely on this when they expect
            // the same object from a second lend.
            pool += fmt::format(R"({}{{"id": {}, "count": 1, "mode": "Forever", "prefabName": "{}"}})",
                                pool.size() > 1 ? ", " : "", effect.id, effect.name);
            tables.Add(effect.name + ".prefab", effect.prefab);
        }
        pool += "]";
        for (const auto& [address, bytes] : m_Extra)
            tables.Add(address, bytes);
        // The content has to be on disk before the systems below start and look for it.
        tables.Table<AttributeSOConfig>("[]")
            .Table<BulletSOConfig>(rows)
            .Table<WeaponSOConfig>(weapons)
            .Table<EffectPoolSOConfig>(pool)
            .Add("Effects.asset", R"({"$type": "EffectPoolManagerSO", "pools": [{"delay": false}]})")
            .Install(m_Content.Path());
        SystemConfig::Initialize();
        AddressManager::Initialize();
        m_Pools = Engine::SceneObject::Create("Pools")->AddComponent<EffectPoolManager>();
        // The name is set before Initialize and matches the "Effects.asset" file written above.
        m_Pools->databaseName = "Effects";
        EffectPoolManager::Initialize();
        ASSERT_TRUE(StepUntil([] { return static_cast<bool>(EffectPoolManager::DefaultPool()); }));
        ASSERT_TRUE(DataSOManager::Get<BulletSOConfig>());
        // Templates load over several frames. Waiting for each one's effect here lets a later
        // Borrow hand out its copy at once.
        for (const Effect& effect : effects)
            ASSERT_TRUE(StepUntil([&] {
                std::shared_ptr<EffectPool::Template> found;
                return EffectPoolManager::DefaultPool()->FindTemplate(effect.id, found) && found->Effect();
            })) << effect.name;
    }

    // The result of the search is dropped and callers use the pointer unchecked, so ask only for
    // ids that were installed.
    static std::shared_ptr<EffectPool::Template> Template(int id)
    {
        std::shared_ptr<EffectPool::Template> found;
        EffectPoolManager::DefaultPool()->FindTemplate(id, found);
        return found;
    }

    /// A copy of effect `id`, lent with `setUp` run on it before it is active.
    template <class Kind>
    static Engine::Ref<Kind> Borrow(int id, const Engine::Vector3& position,
                                    const Engine::Quaternion& rotation,
                                    const std::function<void(Kind&)>& setUp)
    {
        // The callback writes to this local by reference, so it has to run before the pool's
        // Borrow returns. Position and rotation are set first, which lets setUp configure from the
        // final place. Without a component of the kind, setUp is skipped and the result is empty.
        // Kind may be a base class.
        Engine::Ref<Kind> lent;
        EffectPoolManager::DefaultPool()->Borrow(id,
                                                 EffectPool::Lent([&](Engine::Ref<Engine::Transform> copy) {
                                                     copy->SetPosition(position);
                                                     copy->SetRotation(rotation);
                                                     lent = copy->Owner().GetComponent<Kind>();
                                                     if (lent && setUp)
                                                         setUp(*lent);
                                                 }));
        return lent;
    }

    /// A still sphere body of radius 1, an opponent of the local player unless told otherwise.
    static Engine::Entity Body(const Engine::Vector3& position, bool opponent = true, float radius = 1.0f)
    {
        // Both transforms are given the same position, so the body's world matrix is right before
        // any frame has run.
        const Engine::Entity entity = Entities().Create(
            Engine::LocalTransform{.position = position},
            Engine::LocalToWorld{
                Engine::TRS(position, Engine::Quaternion(1, 0, 0, 0), Engine::Vector3(1.0f))},
            Engine::BodyCollider{Engine::ColliderShape::Create(Engine::SphereGeometry{.radius = radius})});
        // The tag is present but switched off, which marks the body as not being removed.
        Entities().Add<RemoveTag>(entity);
        Entities().SetEnabled<RemoveTag>(entity, false);
        if (opponent)
            Entities().Add<OpponentTag>(entity);
        return entity;
    }

    // Copies the hits and leaves the buffer as it is. A body without a buffer gives the same empty
    // result as one that was not struck.
    static std::vector<DamageResult> Hits(Engine::Entity entity)
    {
        std::vector<DamageResult> hits;
        if (const Engine::Buffer<HitBufElement>* buffer =
                Entities().Find<Engine::Buffer<HitBufElement>>(entity))
            for (const HitBufElement& hit : *buffer)
                hits.push_back(hit.data);
        return hits;
    }

    /// The ECS bullets that exist now.
    static std::vector<Engine::Entity> EntityBullets()
    {
        return Engine::EntityQuery(
                   Entities(),
                   Engine::QueryDescription{.all = {Engine::ComponentType::Of<BulletParamComponent>()}})
            .ToEntities();
    }

    /// The ECS bullets that exist now and not in `before`.
    static std::vector<Engine::Entity> NewEntityBullets(const std::vector<Engine::Entity>& before)
    {
        std::vector<Engine::Entity> made;
        for (const Engine::Entity bullet : EntityBullets())
            if (std::ranges::find(before, bullet) == before.end())
                made.push_back(bullet);
        return made;
    }

    /// Facing +x: a quarter turn about y.
    static Engine::Quaternion AlongX() { return Engine::FromEuler(0.0f, 90.0f, 0.0f); }

    // Empty until InstallEffects has created the manager.
    Engine::Ref<EffectPoolManager> m_Pools;
    /// Further content files, by address.
    std::vector<std::pair<std::string, std::string>> m_Extra;
};

} // namespace Orvane::Tests
