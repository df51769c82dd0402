#include "kernel/core/pools/ObjectPool.h"

#include "kernel/core/log/LogManager.h"

namespace Orvane
{

void KernelDetail::LogRepeatedRevert()
{
    LogManager::Error("Trying to revert object that is already reverted to pool!");
}

} // namespace Orvane
