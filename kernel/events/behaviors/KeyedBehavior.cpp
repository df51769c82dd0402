/*
 * Logs a call for an id without a behaviour; being outside the templates, it spares their header
 * the log includes.
 */
#include "kernel/events/behaviors/KeyedBehavior.h"

#include "kernel/core/log/GenericName.h"
#include "kernel/core/log/LogManager.h"

namespace Orvane
{

void ReportUnregisteredBehavior(std::string_view manager, std::size_t arity, std::string_view verb,
                                std::string_view id)
{
    LogManager::FormatError("{0} {1} an unregistered behavior: {2}", GenericName(manager, arity, "I"), verb,
                            id);
}

} // namespace Orvane
