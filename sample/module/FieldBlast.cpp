/*
 * Strikes the opponents around a point with a damage total that is split by their closeness. The
 * blast object carries the identifiers and the position of the current shot, and its assistor
 * reads both from there. The assistor sets up the collision sphere, turns the entities found into
 * targets, has BlastShares divide the total, and writes each share as a hit into its target's
 * buffer. Fire has to store the shot's data before it starts the assistors.
 */
#include "sample/module/FieldBlast.h"

#include "engine/ecs/QueryDescription.h"
#include "engine/scene/SceneObject.h"
#include "game/combat/HealthManager.h"
#include "game/core/access/EntityCommonSystem.h"
#include "game/ground/InPlay.h"
#include "game/ground/combat/HitComponents.h"
#include "kernel/world/ecs/EntityWorldManager.h"
#include "sample/module/FieldLayout.h"

#include <algorithm>
#include <cmath>

namespace Orvane
{

using namespace Engine;

namespace
{

/// Whom a blast strikes: the player's opponents that still stand.
QueryDescription Opponents()
{
    QueryDescription opponents;
    opponents.any = {ComponentType::Of<OpponentTag>()};
    // The exclusions are taken from the InPlay query, so a blast passes over the same entities as
    // that query does.
    opponents.none = Query<InPlay>::Description().none;
    return opponents;
}

// Falls in a straight line from 1 at the centre. A distance beyond the radius would give a
// negative value and is raised to the least closeness instead.
float Closeness(float distance)
{
    return std::clamp(1.0f - distance / FieldBlast::mc_Radius, FieldBlast::mc_LeastCloseness, 1.0f);
}

} // namespace

template <class Variant>
Ref<FieldBlast> FieldBlast::Create(const ICollisionAssistor::ExtraParameter& expectation)
{
    const Ref<SceneObject> object = SceneObject::Create("Blast");
    // The blast component is added before the assistor, which looks it up on the same object when
    // it attaches.
    const Ref<FieldBlast> blast = object->AddComponent<FieldBlast>();
    object->AddComponent<CommonCollisionStorer>();
    object->AddComponent<BlastAssistor<Variant>>();
    blast->ChangeAssistorsImpactParameter(
        {.maxValid = mc_MostTargets, .validLimit = mc_MostTargets, .hitLimit = mc_MostTargets});
    blast->ChangeAssistorsExtraParameter(expectation);
    return blast;
}

// The template's body stands in this source file, so other units can link only to the variants
// instantiated here.
template Ref<FieldBlast> FieldBlast::Create<AssignCollisionAssistor>(
    const ICollisionAssistor::ExtraParameter&);
template Ref<FieldBlast> FieldBlast::Create<ExpectCollisionAssistor>(
    const ICollisionAssistor::ExtraParameter&);

void FieldBlast::Fire(const Vector3& position, std::uint32_t userID, std::int32_t classifyID,
                      std::uint32_t verifyID)
{
    // SendExpectHit reads these three through the blast, and CollectElements measures from the
    // object's position, so all of them are set before the assistors begin.
    m_UserID = userID;
    m_ClassifyID = classifyID;
    m_VerifyID = verifyID;
    Owner().GetTransform().SetPosition(position);
    BeginAssistors();
    EndAssistors();
}

// Splits the total in proportion to closeness, with each share capped at the target's health. With
// a total of 100 and three equally close targets of health 20, 100 and 100, each is first due
// 33.3; the first takes 20, and the remaining 80 gives the others 40 each. If the total exceeds
// all the health together, the surplus is dropped.
std::vector<ExpectElement> BlastShares(int total, const std::vector<BlastTarget>& targets)
{
    // Shares are indexed like the targets, so the reordering of the open list below does not
    // change the order of the result.
    std::vector<std::int32_t> shares(targets.size(), 0);
    std::vector<std::size_t> open;
    for (std::size_t index = 0; index < targets.size(); ++index)
    {
        if (targets[index].health >= 1)
            open.push_back(index);
    }
    // A target that its share would more than finish takes only its health, and the rest is shared anew
    // among the others, until every share fits.
    std::int64_t left = std::max(total, 0);
    // Each pass either ends the loop or takes at least one target off the open list, so the loop
    // comes to an end.
    while (!open.empty() && left > 0)
    {
        float weights = 0.0f;
        for (const std::size_t index : open)
            weights += Closeness(targets[index].distance);
        // Captures the remainder and the weights by reference: the remainder may be lowered only
        // after the partition, or targets of one pass would be measured against different totals.
        const auto shareOf = [&](std::size_t index) {
            return static_cast<double>(left) * Closeness(targets[index].distance) / weights;
        };
        // The partition moves targets that outlast their share to the front and returns the rest;
        // a share equal to the health counts as finishing.
        const auto finished = std::ranges::partition(
            open, [&](std::size_t index) { return shareOf(index) < targets[index].health; });
        if (finished.empty())
        {
            // Rounded down, so that the shares together stay within the total.
            for (const std::size_t index : open)
                shares[index] = static_cast<std::int32_t>(std::floor(shareOf(index)));
            break;
        }
        for (const std::size_t index : finished)
        {
            shares[index] = targets[index].health;
            left -= targets[index].health;
        }
        open.erase(finished.begin(), finished.end());
    }
    std::vector<ExpectElement> elements;
    for (std::size_t index = 0; index < targets.size(); ++index)
    {
        // A share rounded down to zero makes no element: a total of 1 between two equally close
        // targets gives 0.5 each, and so no hit at all.
        if (shares[index] >= 1)
            elements.push_back({targets[index].uniqueID, shares[index]});
    }
    return elements;
}

// Without a blast on the owner the assistor stays unregistered, and SendExpectHit does nothing.
template <class Variant>
void BlastAssistor<Variant>::AttachOwner()
{
    m_Blast = this->Owner().template GetComponent<FieldBlast>();
    if (m_Blast)
        m_Blast->RegisterAssistor(Ref<ICollisionAssistor>(this));
}

template <class Variant>
void BlastAssistor<Variant>::DetachOwner()
{
    if (m_Blast)
        m_Blast->UnregisterAssistor(Ref<ICollisionAssistor>(this));
    m_Blast = nullptr;
}

template <class Variant>
void BlastAssistor<Variant>::InitStorer(CollisionStorerBase& storer)
{
    // The sphere is centred at body height, so that it meets the bodies that stand around its point.
    storer.SetCollider(CollisionMode::Sphere,
                       {.sphereRadius = FieldBlast::mc_Radius,
                        .colliderCenter = Vector3(0.0f, Sample::FieldLayout::mc_BodyHeight, 0.0f)});
    const QueryDescription opponents = Opponents();
    storer.SetQueryDesc(&opponents);
}

template <class Variant>
void BlastAssistor<Variant>::CollectElements(const std::vector<Entity>& entities, const std::vector<Vector3>&,
                                             std::vector<ExpectElement>& elements)
{
    const Vector3 centre = this->Owner().GetTransform().Position();
    const EntityManager& field = EntityWorldManager::GetEntityManager();
    std::vector<BlastTarget> targets;
    targets.reserve(entities.size());
    for (const Entity entity : entities)
    {
        std::uint32_t uniqueID = 0;
        Vector3 position{0.0f};
        HealthComponent health;
        // An entity is left out if its identifier, position or health cannot be read, or if its
        // health is below 1, so it draws no part of the total away from the others.
        if (!EntityCommonSystem::QueryUniqueID(entity, uniqueID) ||
            !EntityCommonSystem::QueryPosition(entity, position) ||
            !HealthManager::GetComponent(field, entity, health) || health.current < 1)
            continue;
        // Height is ignored: a target 3 along x and 4 along z from the centre is 5 away, however
        // high it stands.
        const float distance = std::hypot(position.x - centre.x, position.z - centre.z);
        targets.push_back({uniqueID, distance, health.current});
    }
    const std::vector<ExpectElement> shares = BlastShares(this->ExpectTotal(), targets);
    // The shares are appended, so elements already in the list stay.
    elements.insert(elements.end(), shares.begin(), shares.end());
}

template <class Variant>
void BlastAssistor<Variant>::SendExpectHit(const std::vector<std::uint32_t>& uniqueIDs,
                                           const std::vector<std::int32_t>& expects)
{
    if (!m_Blast)
        return;
    // Both lists are read by the same index, and the shorter one sets the end.
    for (std::size_t index = 0; index < uniqueIDs.size() && index < expects.size(); ++index)
    {
        Entity target;
        Vector3 position{0.0f};
        // The target is looked up again by its identifier, which also gives its present position
        // for the hit; one that is not found is skipped, and its share goes to nobody else.
        if (!EntityCommonSystem::QueryEntity(uniqueIDs[index], target, position))
            continue;
        // A hit like a bullet's: the damage lands here, and the user's verified hits go to the server.
        EntityCommonSystem::AddBufferElement(
            target,
            HitBufElement{{.ownerID = m_Blast->UserID(),
                           .uniqueID = m_Blast->VerifyID(),
                           .classifyID = m_Blast->ClassifyID(),
                           .options = DamageOptions::Damage,
                           .originType = DamageOrigin::Player,
                           .position = position,
                           .paramData = {.atk = static_cast<float>(expects[index]), .critDamage = 1.0f}}});
    }
}

// These match the two variants of Create, which adds the assistor of the same variant.
template class BlastAssistor<AssignCollisionAssistor>;
template class BlastAssistor<ExpectCollisionAssistor>;

} // namespace Orvane
