#include "engine/device/Permissions.h"

#include "engine/base/Immortal.h"

namespace Orvane::Engine
{
namespace
{

struct State
{
    std::shared_ptr<Permissions> current = std::make_shared<PermissionsStandIn>();
};

std::shared_ptr<Permissions>& Slot()
{
    return Immortal<State>().current;
}

} // namespace

Permissions& Permissions::Current()
{
    return *Slot();
}

void Permissions::SetCurrent(std::shared_ptr<Permissions> permissions)
{
    Slot() = permissions ? std::move(permissions) : std::make_shared<PermissionsStandIn>();
}

} // namespace Orvane::Engine
