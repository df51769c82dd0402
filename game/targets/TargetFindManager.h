#pragma once

#include "engine/base/Action.h"
#include "engine/ecs/EntityManager.h"
#include "game/ground/targets/TargetComponents.h"
#include "game/targets/TargetFindComponents.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace Orvane
{

class TargetFindSystem;

/// A queued search, shared between its requester and the facade. It is answered under its id.
struct FindRequest
{
    /// The requester's id; 0 is refused.
    std::uint32_t uniqueID = 0;
    float distanceSq = 100.0f;
    Engine::Vector3 position{0.0f};
    /// Called on the main thread with the target found; never called when none was.
    Engine::Action<const TargetElement&> completed;
};

/// How code on the main thread, above all the weapons, asks for targets. Main thread only.
///
/// A synchronous search answers at once from the grid of visible opponents that `TargetFindSystem` rebuilt
/// this frame and returns a random candidate in range; `FindValidTarget` remembers it and keeps it while it
/// exists, is on screen and lies strictly inside the range. Queued requests are stored by id and reach the
/// finder entity at the next playback of the entity access facade; the queued-request systems answer them in
/// the frame after through their callbacks.
class TargetFindManager final
{
public:
    TargetFindManager() = delete;

    static void Initialize() { CreateFinder(); }
    static void Exit();
    static void Clear();

    /// The entity that carries the request buffers, in the running world.
    static void CreateFinder();
    static void DestroyFinder();
    static Engine::Entity Finder() { return ms_Finder; }

    /// Null while the world does not run or has no such system.
    static TargetFindSystem* FindSys();

    static int RequestNearestCount() { return static_cast<int>(ms_Nearests.size()); }
    static int RequestRandomCount() { return static_cast<int>(ms_Randoms.size()); }
    static void ClearNearestRequests() { ms_Nearests.clear(); }
    static void ClearRandomRequests() { ms_Randoms.clear(); }
    static void ClearNearestBuffer();
    static void ClearRandomBuffer();

    static void ResetTarget() { ms_Target = TargetElement::Null; }
    static void SetTarget(const TargetElement& target) { ms_Target = target; }
    static TargetElement GetTarget() { return ms_Target; }
    static bool ExistTarget() { return ms_Target != TargetElement::Null; }

    /// The remembered target still exists, is on screen and lies strictly within `distance`; its position
    /// is refreshed on the way.
    static bool InRangeTarget(const Engine::Vector3& origin, float distance);

    /// A random visible opponent within `distance`, bound included; `Null` and false when there is none.
    static bool FindTarget(const Engine::Vector3& origin, float distance, TargetElement& target);

    /// The remembered target while it is in range, else a new one, which is then remembered.
    static bool FindValidTarget(const Engine::Vector3& origin, float distance, TargetElement& target);

    /// Requests without a finder, an id or a positive radius are dropped. A later request with the same id
    /// replaces the earlier one.
    static void FindNearestTarget(const std::shared_ptr<FindRequest>& request);
    static void FindRandomTarget(const std::shared_ptr<FindRequest>& request);

    /// Calls the stored request's callback; what it throws is logged.
    static void FindNearestCompleted(std::uint32_t uniqueID, const TargetElement& target);
    static void FindRandomCompleted(std::uint32_t uniqueID, const TargetElement& target);

private:
    friend class TargetFindSystem;

    using Requests = std::unordered_map<std::uint32_t, std::shared_ptr<FindRequest>>;

    static void CreateFinder(Engine::EntityManager& entities);
    static void Forget(const TargetFindSystem& system);
    static bool Queue(Requests& requests, const std::shared_ptr<FindRequest>& request);
    static void Complete(const Requests& requests, std::uint32_t uniqueID, const TargetElement& target,
                         std::string_view failure);

    static inline Engine::Entity ms_Finder;
    static inline Engine::EntityManager* ms_FinderStore = nullptr;
    static inline TargetElement ms_Target;
    static inline TargetFindSystem* ms_FindSys = nullptr;
    static inline Requests ms_Nearests;
    static inline Requests ms_Randoms;
};

} // namespace Orvane
