/*
 * Collects actions from any thread under a lock and hands them over as one batch to be run.
 */
#include "engine/base/MainThread.h"

#include "engine/base/Console.h"
#include "engine/base/Immortal.h"

#include <mutex>
#include <unistd.h>
#include <vector>

namespace Orvane::Engine
{
namespace
{

struct Mailbox
{
    std::mutex mutex;
    std::vector<Action<>> actions;
};

std::vector<Action<>> TakePosted()
{
    auto& mailbox = Immortal<Mailbox>();
    const std::scoped_lock lock(mailbox.mutex);
    return std::exchange(mailbox.actions, {});
}

} // namespace

bool MainThread::IsCurrent()
{
    // On Linux the first thread's ID equals the process ID; each thread asks once.
    thread_local const bool isMain = gettid() == getpid();
    return isMain;
}

void MainThread::Post(Action<> action)
{
    auto& mailbox = Immortal<Mailbox>();
    const std::scoped_lock lock(mailbox.mutex);
    mailbox.actions.push_back(std::move(action));
}

void MainThread::RunPosted()
{
    // The lock is released before the actions run, so they may call Post.
    for (const Action<>& action : TakePosted())
        RunGuarded(action);
}

void MainThread::DropPosted()
{
    TakePosted();
}

} // namespace Orvane::Engine
