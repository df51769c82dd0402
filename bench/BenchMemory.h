#pragma once

#include "engine/base/Heap.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <functional>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Memory benchmarks: a run of many frames in a process of its own, read at its highest in each half.

namespace Orvane::Bench
{

/// The resident memory of the process, in MB.
inline double ResidentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

struct MemoryReading
{
    /// With the window open, before the world is made.
    double windowed = 0.0;
    /// Once the world stands.
    double populated = 0.0;
    /// The highest readings in each half of the frames, after the first few.
    double firstHalf = 0.0;
    double secondHalf = 0.0;

    /// Takes a reading of frame `frame` of `frames`; the first `settle` frames are not read.
    void Read(int frame, int frames, int settle)
    {
        if (frame < settle)
            return;
        double& highest = frame <= frames / 2 ? firstHalf : secondHalf;
        highest = std::max(highest, ResidentMegabytes());
    }
};

/// A memory benchmark that runs alone in a new process of this program and takes that process's reading. The
/// benchmarks before it in a run of the suite leave the heap larger than a field needs, and the process that
/// runs a field starts with none of that.
class MemoryRun
{
public:
    /// `name` is the benchmark's; `variable` the environment variable that tells the child run where to leave
    /// its reading.
    MemoryRun(std::string name, std::string variable)
        : m_Name(std::move(name)), m_Variable(std::move(variable))
    {
    }

    /// Runs `frames` (in the child) or the child (in the parent), reports the readings, and fails the
    /// benchmark when the run could not be made, the process reaches `limit` MB or its second half reaches
    /// higher than its first.
    void Measure(benchmark::State& state, const std::function<std::optional<MemoryReading>()>& frames,
                 double limit) const
    {
        const char* const report = std::getenv(m_Variable.c_str());
        // The child keeps its heap as the programs do.
        if (report != nullptr)
            Engine::KeepFrameHeap();
        const std::optional<MemoryReading> reading = report != nullptr ? frames() : Alone();
        if (!reading)
        {
            state.SkipWithError("The memory run did not finish.");
            return;
        }
        if (report != nullptr)
        {
            std::ofstream(report) << reading->windowed << ' ' << reading->populated << ' '
                                  << reading->firstHalf << ' ' << reading->secondHalf << '\n';
        }
        state.counters["windowMB"] = reading->windowed;
        state.counters["worldMB"] = reading->populated;
        state.counters["firstHalfMB"] = reading->firstHalf;
        state.counters["secondHalfMB"] = reading->secondHalf;
        if (std::max(reading->firstHalf, reading->secondHalf) >= limit)
            state.SkipWithError(fmt::format("The process uses {} MB or more.", limit).c_str());
        else if (reading->secondHalf > reading->firstHalf * 1.03 + 2.0)
            state.SkipWithError("The memory grows from frame to frame.");
    }

private:
    std::optional<MemoryReading> Alone() const
    {
        const std::filesystem::path report =
            std::filesystem::temp_directory_path() / fmt::format("orvane-memory-{}", ::getpid());
        const std::string variable = fmt::format("{}={}", m_Variable, report.string());
        std::vector<char*> environment;
        for (char** entry = environ; *entry != nullptr; ++entry)
            environment.push_back(*entry);
        environment.push_back(const_cast<char*>(variable.c_str()));
        environment.push_back(nullptr);
        std::string program = "/proc/self/exe";
        // The name of a benchmark with fixed iterations goes on with their count.
        std::string filter = fmt::format("--benchmark_filter=^{}/", m_Name);
        std::array<char*, 3> arguments{program.data(), filter.data(), nullptr};

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t child = 0;
        const int spawned =
            posix_spawn(&child, program.c_str(), &actions, nullptr, arguments.data(), environment.data());
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        if (spawned != 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
            return std::nullopt;

        MemoryReading reading;
        std::ifstream text(report);
        const bool read = static_cast<bool>(text >> reading.windowed >> reading.populated >>
                                            reading.firstHalf >> reading.secondHalf);
        text.close();
        std::error_code ignored;
        std::filesystem::remove(report, ignored);
        return read ? std::optional(reading) : std::nullopt;
    }

    std::string m_Name;
    std::string m_Variable;
};

} // namespace Orvane::Bench
