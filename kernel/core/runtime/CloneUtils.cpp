/*
 * Logs a field's failure for `DeepByReflect`, which then carries on copying.
 */
#include "kernel/core/runtime/CloneUtils.h"

#include "kernel/core/log/LogManager.h"

namespace Orvane
{

void CloneUtils::LogFailure(const std::exception& error)
{
    LogManager::Except(error);
}

} // namespace Orvane
