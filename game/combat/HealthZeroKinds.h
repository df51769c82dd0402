#pragma once

#include "engine/base/AtLoad.h"
#include "engine/ecs/ComponentType.h"
#include "game/core/identity/IdentifyManager.h"

#include <vector>

namespace Orvane
{

/// The kinds of entity that leave the field in their own way when their health reaches zero, each known by
/// a component and handed to its feature's removal. A feature registers its kind from its own source file
/// through a `HealthZeroKind`.
class HealthZeroKinds
{
public:
    HealthZeroKinds() = delete;

    using Handler = void (*)(const IdentifyManager::Identify& identify);

    struct Kind
    {
        Engine::ComponentType type;
        Handler handler = nullptr;
    };

    /// A second handler for the same component is ignored.
    static void Register(Engine::ComponentType type, Handler handler);

    /// In the order of registration.
    static const std::vector<Kind>& All();
};

/// Hands entities that carry `T` to `handler` when their health reaches zero. Declared at namespace scope:
///
///     const HealthZeroKind<BuildingComponent> buildingHealthZero{&BuildingManager::RemoveBuilding};
template <class T>
class HealthZeroKind : public Engine::AtLoad
{
public:
    explicit HealthZeroKind(HealthZeroKinds::Handler handler)
        : AtLoad([handler] { HealthZeroKinds::Register(Engine::ComponentType::Of<T>(), handler); })
    {
    }
};

} // namespace Orvane
