/*
 * Keeps one shared current target and passes searches on, either at once through the find system
 * or as queued requests. A queued request is held in a map by its id and also written to a buffer
 * on a single finder entity; its answer returns by id through the completion methods, which call
 * the requester back. The finder must exist before anything is queued, and it is tied to the
 * entity store that created it.
 */
#include "game/targets/TargetFindManager.h"

#include "game/core/access/EntityCommonSystem.h"
#include "game/targets/TargetFindSystem.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/media/camera/CameraManager.h"
#include "kernel/world/ecs/EntityWorldManager.h"

namespace Orvane
{

void TargetFindManager::Exit()
{
    ms_FindSys = nullptr;
    DestroyFinder();
    Clear();
}

void TargetFindManager::Clear()
{
    ClearNearestRequests();
    ClearRandomRequests();
    ResetTarget();
}

void TargetFindManager::CreateFinder()
{
    // Before the world is initialized this does nothing, so `Queue` keeps refusing requests until
    // a later call succeeds.
    if (EntityWorldManager::Initialized())
        CreateFinder(EntityWorldManager::GetEntityManager());
}

void TargetFindManager::CreateFinder(Engine::EntityManager& entities)
{
    // A handle has meaning only in the store that issued it, so the finder is reused only when the
    // store is the same and the entity still lives there.
    if (ms_Finder && ms_FinderStore == &entities && entities.Exists(ms_Finder))
        return;
    ms_Finder =
        entities.Create(Engine::Buffer<QuadrantFindBufElement>{}, Engine::Buffer<QuadrantRandomBufElement>{});
    ms_FinderStore = &entities;
}

void TargetFindManager::DestroyFinder()
{
    // Goes through the remembered store, not the world's current one, which may be another by now.
    // Clearing both fields afterwards makes a second call harmless.
    if (ms_Finder && ms_FinderStore)
        ms_FinderStore->Destroy(ms_Finder);
    ms_Finder = {};
    ms_FinderStore = nullptr;
}

void TargetFindManager::Forget(const TargetFindSystem& system)
{
    if (ms_FindSys == &system)
        ms_FindSys = nullptr;
    // Compared by address, so the end of a system in another store leaves the present finder and
    // its requests alone.
    if (ms_FinderStore == &system.Entities())
        Exit();
}

TargetFindSystem* TargetFindManager::FindSys()
{
    // Only a found system is kept; after a null result the next call looks again.
    if (!ms_FindSys)
        ms_FindSys = EntityWorldManager::TryGetSystemManaged<TargetFindSystem>();
    return ms_FindSys;
}

void TargetFindManager::ClearNearestBuffer()
{
    EntityCommonSystem::ClearBufferElement<QuadrantFindBufElement>(ms_Finder);
}

void TargetFindManager::ClearRandomBuffer()
{
    EntityCommonSystem::ClearBufferElement<QuadrantRandomBufElement>(ms_Finder);
}

bool TargetFindManager::InRangeTarget(const Engine::Vector3& origin, float distance)
{
    Engine::Vector3 position;
    if (!ExistTarget() || !EntityCommonSystem::QueryPosition(ms_Target.entity, position))
        return false;
    // Stored before the remaining tests, so the kept target's position is refreshed even when the
    // viewport or the distance then rules it out.
    ms_Target.position = position;
    if (!CameraManager::WithinViewport(position))
        return false;
    const Engine::Vector3 d = position - origin;
    // The edge is excluded here: at a distance of 5, a target exactly 5 away gives 25 < 25 and
    // fails.
    return d.z * d.z + (d.x * d.x + d.y * d.y) < distance * distance;
}

bool TargetFindManager::FindTarget(const Engine::Vector3& origin, float distance, TargetElement& target)
{
    TargetFindSystem* const system = EntityWorldManager::Initialized() ? FindSys() : nullptr;
    if (!system)
    {
        target = TargetElement::Null;
        return false;
    }
    return system->FindTarget(FindCondition{distance, origin}, target);
}

bool TargetFindManager::FindValidTarget(const Engine::Vector3& origin, float distance, TargetElement& target)
{
    // The kept target wins while it passes, even if another is nearer, which keeps the choice
    // steady. Only when it fails does the search run, writing straight into `ms_Target` so that
    // the next call starts from the new one.
    if (InRangeTarget(origin, distance) || FindTarget(origin, distance, ms_Target))
    {
        target = ms_Target;
        return true;
    }
    target = TargetElement::Null;
    return false;
}

bool TargetFindManager::Queue(Requests& requests, const std::shared_ptr<FindRequest>& request)
{
    // The negated comparison also refuses a NaN distance, and an id of 0 is not accepted as a key.
    if (!request || request->uniqueID == 0 || !(request->distanceSq > 0.0f) || !ms_Finder)
        return false;
    // A repeated id replaces the earlier request, so the callback reached is that of the latest
    // one.
    requests[request->uniqueID] = request;
    return true;
}

void TargetFindManager::FindNearestTarget(const std::shared_ptr<FindRequest>& request)
{
    if (Queue(ms_Nearests, request))
        EntityCommonSystem::AddBufferElement(
            ms_Finder, QuadrantFindBufElement{request->uniqueID, request->distanceSq, request->position});
}

void TargetFindManager::FindRandomTarget(const std::shared_ptr<FindRequest>& request)
{
    if (Queue(ms_Randoms, request))
        EntityCommonSystem::AddBufferElement(
            ms_Finder, QuadrantRandomBufElement{request->uniqueID, request->distanceSq, request->position});
}

void TargetFindManager::Complete(const Requests& requests, std::uint32_t uniqueID,
                                 const TargetElement& target, std::string_view failure)
{
    const auto found = requests.find(uniqueID);
    // An answer whose request has been cleared meanwhile, or that carries no callback, is dropped
    // silently.
    if (found == requests.end() || !found->second || !found->second->completed)
        return;
    // A copy, since the callback may queue or clear requests.
    const Engine::Action<const TargetElement&> completed = found->second->completed;
    // An exception derived from `std::exception` is logged and goes no further, so the caller can
    // carry on with other answers.
    try
    {
        completed(target);
    }
    catch (const std::exception& error)
    {
        LogManager::Error(std::string(failure) + error.what());
    }
}

void TargetFindManager::FindNearestCompleted(std::uint32_t uniqueID, const TargetElement& target)
{
    Complete(ms_Nearests, uniqueID, target, "Call find nearest completed exception: ");
}

void TargetFindManager::FindRandomCompleted(std::uint32_t uniqueID, const TargetElement& target)
{
    Complete(ms_Randoms, uniqueID, target, "Call find random completed exception: ");
}

} // namespace Orvane
