#pragma once

#include "engine/scene/Ref.h"
#include "game/combat/CollisionAssistorElements.h"
#include "game/combat/CollisionAssistors.h"

#include <cstdint>
#include <vector>

namespace Orvane
{

/// The match's area attack: a sphere that goes off around a point and shares its strength among the
/// opponents inside it. Nearer ones take more, and none more than the health it has left, so that what one
/// would not need goes to the others. What it strikes is hit here and reported to the server as the user's
/// hits are. The scene object carries this element, a sphere storer and the assistor that reports. Main
/// thread only.
class FieldBlast final : public CollisionAssistorElementBase
{
public:
    /// The radius of the sphere around the point where it goes off; a body at this distance or farther takes
    /// the rim's share.
    static constexpr float mc_Radius = 3.0f;
    /// The expected total: all the damage that one blast may deal.
    static constexpr int mc_Strength = 120;
    static constexpr int mc_MostTargets = 8;
    /// The share of weight that a body at the rim keeps against one at the centre.
    static constexpr float mc_LeastCloseness = 0.25f;

    /// A blast ready to go off, with an assistor of the `Variant`: `AssignCollisionAssistor` spends the
    /// whole strength, `ExpectCollisionAssistor` never more on one target than its `probability` of what
    /// remains (or `minProb`).
    template <class Variant = AssignCollisionAssistor>
    static Engine::Ref<FieldBlast> Create(const ICollisionAssistor::ExtraParameter& expectation = {
                                              .expect = mc_Strength, .minProb = 0, .probability = 1.0f});

    /// Goes off with its centre at `position`, for the user `userID` of the team `classifyID`; the blast's
    /// hits carry `verifyID`, so that the server can tell them from replays (0 when the server granted no
    /// id, and the hits stay here).
    void Fire(const Engine::Vector3& position, std::uint32_t userID, std::int32_t classifyID,
              std::uint32_t verifyID);

    std::uint32_t UserID() const { return m_UserID; }
    std::int32_t ClassifyID() const { return m_ClassifyID; }
    std::uint32_t VerifyID() const { return m_VerifyID; }

private:
    std::uint32_t m_UserID = 0;
    std::int32_t m_ClassifyID = 0;
    std::uint32_t m_VerifyID = 0;

    ORVANE_TYPE(FieldBlast, CollisionAssistorElementBase)
};

/// One body that a blast reached: whom, how far from the centre over the ground, and its health left.
struct BlastTarget
{
    std::uint32_t uniqueID = 0;
    float distance = 0.0f;
    std::int32_t health = 0;
};

/// The candidates of a blast of the expected total `total`: each target's share of it by its closeness to
/// the centre. A target that its share would more than finish takes only its health, and what it leaves is
/// shared among the others. Targets whose share comes to nothing are left out; the shares never add up to
/// more than the total.
std::vector<ExpectElement> BlastShares(int total, const std::vector<BlastTarget>& targets);

/// Reports a blast's multi hits chosen against its strength, with the candidates of `BlastShares`, and
/// binds itself to the `FieldBlast` on its scene object.
template <class Variant>
class BlastAssistor final : public Variant
{
public:
    BlastAssistor() { this->m_HitEffect = "HitFlash"; }

protected:
    void AttachOwner() override;
    void DetachOwner() override;
    void InitStorer(CollisionStorerBase& storer) override;
    bool NeedSend() const override { return true; }
    void CollectElements(const std::vector<Engine::Entity>& entities,
                         const std::vector<Engine::Vector3>& positions,
                         std::vector<ExpectElement>& elements) override;
    void SendExpectHit(const std::vector<std::uint32_t>& uniqueIDs,
                       const std::vector<std::int32_t>& expects) override;

private:
    Engine::Ref<FieldBlast> m_Blast;

    ORVANE_TYPE(BlastAssistor, Variant)
};

extern template class BlastAssistor<AssignCollisionAssistor>;
extern template class BlastAssistor<ExpectCollisionAssistor>;

} // namespace Orvane
