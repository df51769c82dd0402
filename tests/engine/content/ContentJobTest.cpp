#include "engine/content/ContentJob.h"
#include "engine/base/MainThread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace Orvane::Engine::Tests
{
namespace
{

/// Runs posted work until `count` endings have run, and gives how many ran in each pass that ran any.
std::vector<int> Passes(const std::vector<int>& ran, std::size_t count)
{
    std::vector<int> passes;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ran.size() < count && std::chrono::steady_clock::now() < deadline)
    {
        const std::size_t before = ran.size();
        MainThread::RunPosted();
        if (ran.size() > before)
            passes.push_back(static_cast<int>(ran.size() - before));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return passes;
}

TEST(ContentJobTest, ALowPriorityFinishesOneSlowLoadAFrame)
{
    const LoadingPriority before = ContentJob::BackgroundLoadingPriority();
    EXPECT_EQ(fmt::format("{}", before), "High");
    ContentJob::SetBackgroundLoadingPriority(LoadingPriority::Low);

    std::vector<int> ran;
    std::vector<std::shared_ptr<ContentJob>> jobs;
    jobs.reserve(4);
    for (int index = 0; index < 4; ++index)
        jobs.push_back(ContentJob::Start(
            JobLane::Reading, [](const std::stop_token&) {},
            [&ran, index] {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                ran.push_back(index);
            }));
    const auto done = [&] { return std::ranges::all_of(jobs, &ContentJob::IsDone); };
    while (!done())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    const std::vector<int> passes = Passes(ran, 4);
    std::ranges::sort(ran); // in the order the threads finished them
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(std::ranges::max(passes), 1);
    ContentJob::SetBackgroundLoadingPriority(before);
}

TEST(ContentJobTest, EndingsDroppedWithThePostedWorkLeaveLaterOnesRunning)
{
    std::vector<int> ran;
    auto first = ContentJob::Start(
        JobLane::Reading, [](const std::stop_token&) {}, [&] { ran.push_back(1); });
    while (!first->IsDone())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The content thread hands the first ending over a moment after the work is done, so it may come before
    // this drop, and go with the posted work, or after it, and run. The ending that comes later runs either
    // way.
    MainThread::DropPosted();

    ContentJob::Start(
        JobLane::Reading, [](const std::stop_token&) {}, [&] { ran.push_back(2); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::ranges::count(ran, 2) == 0 && std::chrono::steady_clock::now() < deadline)
    {
        MainThread::RunPosted();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    MainThread::RunPosted();
    EXPECT_EQ(std::ranges::count(ran, 2), 1);
    EXPECT_LE(std::ranges::count(ran, 1), 1);
    EXPECT_EQ(std::ranges::count(ran, 1) + std::ranges::count(ran, 2), std::ssize(ran));
}

} // namespace
} // namespace Orvane::Engine::Tests
