#pragma once

#include "engine/content/Handle.h"
#include "engine/ecs/Entity.h"

namespace Orvane
{

/// Counts the entities that are drawn from one loaded asset. With the last of them it destroys their material
/// and releases the handle. Main thread only.
class AddressEntityManager
{
public:
    struct Parameter
    {
        Engine::AnyHandle handle;

        /// Taken over with the first entity of the handle; that of a later one stays the caller's.
        Engine::Ref<Engine::Object> material;
    };

    static void Initialize() {}
    static void Exit() { Clear(); }

    static void Add(Engine::Entity entity, const Parameter& parameter);
    static void Release(Engine::Entity entity);

    /// Releases every handle once, whatever its count.
    static void Clear();
};

} // namespace Orvane
