/*
 * Owns the living objects and destroys them in two stages. `DestroyNow` runs the hooks, ends the
 * handles and moves the object to the dead list; `Collect` later frees its memory. `Destroy` only
 * notes the game time at which `Collect` is to call `DestroyNow`.
 */
#include "engine/scene/Object.h"

#include "engine/base/Immortal.h"
#include "engine/scene/FrameTime.h"

#include <map>

namespace Orvane::Engine
{
namespace
{

struct Ownership
{
    std::map<std::uint64_t, std::unique_ptr<Object>> living;
    std::multimap<double, Ref<Object>> condemned; ///< By the game time at which they go.
    std::vector<std::unique_ptr<Object>> dead;
};

} // namespace

const Type& Object::GetType() const
{
    return *TypedPointer::To(*this).type;
}

std::string Object::ToString() const
{
    return fmt::format("{} ({})", Name(), GetType().name);
}

void Object::Own(std::unique_ptr<Object> object)
{
    const std::uint64_t id = object->InstanceID();
    Immortal<Ownership>().living.emplace(id, std::move(object));
}

void Destroy(Ref<Object> object, float delay)
{
    if (object)
        Immortal<Ownership>().condemned.emplace(FrameTime::NowPrecise() + (delay > 0.0f ? delay : 0.0f),
                                                object);
}

void DestroyNow(Ref<Object> object)
{
    if (object)
        object->Dismantle();
    // Asked again because a hook run by `Dismantle` may have destroyed the object already, which
    // must not die twice.
    if (!object)
        return;

    auto& ownership = Immortal<Ownership>();
    object->Die();
    // Ownership moves without freeing, so a hook of this object that is still running keeps its
    // memory.
    if (auto entry = ownership.living.extract(object.ID()))
        ownership.dead.push_back(std::move(entry.mapped()));
}

std::size_t Objects::LiveCount()
{
    return Immortal<Ownership>().living.size();
}

void Objects::Collect()
{
    Ownership& ownership = Immortal<Ownership>();
    auto& condemned = ownership.condemned;
    // Each entry is taken out before its object is destroyed, since the hooks may condemn others
    // and change the map.
    while (!condemned.empty() && FrameTime::HasReached(condemned.begin()->first))
        DestroyNow(condemned.extract(condemned.begin()).mapped());

    // A destructor may destroy further objects.
    while (!ownership.dead.empty())
        std::exchange(ownership.dead, {});
}

void Objects::DestroyAll()
{
    auto& ownership = Immortal<Ownership>();
    // Repeats because destructors run by `Collect` may leave new objects behind.
    while (!ownership.living.empty())
    {
        while (!ownership.living.empty())
            DestroyNow(*ownership.living.rbegin()->second);
        ownership.condemned.clear();
        Collect();
    }
    // Frees the dead even when nothing was living at the start.
    Collect();
}

template const Type& TypeOf<Object>();

} // namespace Orvane::Engine
