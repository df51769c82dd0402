/*
 * Reports the heap template's errors from one place, so its header needs no log include; a missing
 * comparer throws, an empty heap only logs.
 */
#include "kernel/core/collections/ListHeap.h"

#include "kernel/core/log/LogManager.h"

#include <stdexcept>

namespace Orvane
{

void KernelDetail::RefuseMissingHeapComparer()
{
    constexpr const char* message = "The heap item comparer cannot be null!";
    LogManager::Error(message);
    throw std::invalid_argument(message);
}

void KernelDetail::LogEmptyHeap()
{
    LogManager::Error("Heap is empty!");
}

} // namespace Orvane
