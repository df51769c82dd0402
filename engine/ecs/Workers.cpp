#include "engine/ecs/Workers.h"

#include "engine/base/Immortal.h"
#include "engine/ecs/Parallel.h"

#include <algorithm>
#include <cstdlib>
#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/info.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/task_arena.h>

namespace Orvane::Engine
{

namespace
{

struct WorkerPool
{
    /// Jobs need one worker even on a single core.
    const int count = std::clamp(tbb::info::default_concurrency(), 2, Parallel::MaxThreads);
    tbb::task_scheduler_handle scheduler{tbb::attach{}};
    tbb::task_arena arena{count};

    WorkerPool()
    {
        arena.initialize();
        std::atexit([] { Immortal<WorkerPool>().Join(); });
    }

    void Join()
    {
        arena.terminate();
        tbb::finalize(scheduler, std::nothrow);
    }
};

} // namespace

int Workers::Count()
{
    return Immortal<WorkerPool>().count;
}

int Workers::Slot()
{
    return tbb::this_task_arena::current_thread_index();
}

void Workers::Run(int copies, Task task, void* data)
{
    Immortal<WorkerPool>().arena.execute([=] {
        // Without isolation the waiting caller could pick up a long job and hold up the frame.
        tbb::this_task_arena::isolate([=] {
            tbb::parallel_for(
                0, copies, [=](int) { task(data); }, tbb::simple_partitioner{});
        });
    });
}

void Workers::Post(Task task, void* data)
{
    Immortal<WorkerPool>().arena.enqueue([=] { task(data); });
}

} // namespace Orvane::Engine
