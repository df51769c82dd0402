#include "kernel/core/config/ClientConfig.h"
#include "kernel/core/config/SystemParameter.h"
#include "kernel/events/EventDispatcher.h"

namespace Orvane
{

namespace
{

// The configuration readers stand below the bus, which raises their changes for them.
[[maybe_unused]] const bool ms_Installed =
    (ClientConfig::SetVersionListener(
         [] { EventDispatcher::TriggerEvent(Events::SystemEvent::RefreshVersion); }),
     SystemParameter::SetRefreshListener(
         [] { EventDispatcher::TriggerEvent(Events::SystemEvent::RefreshSysParams); }),
     true);

} // namespace

} // namespace Orvane
