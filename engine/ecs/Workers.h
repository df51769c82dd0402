#pragma once

namespace Orvane::Engine
{

/// The worker threads behind parallel loops and jobs. Use those; this only keeps the thread library apart.
class Workers
{
public:
    /// The function comes apart from its data so that it can call `Receive` before it reads anything.
    using Task = void (*)(void* data);

    /// How many threads can work at once, the caller included.
    static int Count();

    /// Inside a task: a number below `Count()` that no other running thread has. The main thread has 0.
    static int Slot();

    /// Runs `task` that many times, on the caller and on whichever workers are free, and waits.
    static void Run(int copies, Task task, void* data);

    /// Runs `task` on a worker some time later.
    static void Post(Task task, void* data);
};

/// The thread sanitizer cannot see the thread library pass `data` between threads, so both sides tell it.
void HandOver(void* data);
void Receive(void* data);

} // namespace Orvane::Engine
