#pragma once

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <vector>

extern char** environ;

namespace Orvane::Tests
{

/// A program in a process of its own, with its output in a file. It is killed, at the latest, with this
/// object.
class ChildProcess
{
public:
    ChildProcess(const std::vector<std::string>& arguments, const std::string& output)
    {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        std::vector<char*> argv;
        argv.reserve(arguments.size() + 1);
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        const int failure = posix_spawn(&m_Pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (failure != 0)
            throw std::system_error(failure, std::generic_category(), arguments[0]);
    }

    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    ~ChildProcess()
    {
        if (m_Pid > 0)
        {
            kill(m_Pid, SIGKILL);
            Wait();
        }
    }

    bool Running()
    {
        int status = 0;
        if (m_Pid > 0 && waitpid(m_Pid, &status, WNOHANG) == m_Pid)
        {
            m_Pid = -1;
            m_Status = status;
        }
        return m_Pid > 0;
    }

    /// Asks the program to end, and waits until it has; true when it ended with success, or on the request
    /// through its normal quit path, with the code of a program that SIGTERM ended.
    bool Stop()
    {
        const bool asked = Running();
        if (asked)
            kill(m_Pid, SIGTERM);
        Wait();
        return WIFEXITED(m_Status) && (WEXITSTATUS(m_Status) == 0 ||
                                       (asked && WEXITSTATUS(m_Status) == mc_SignalExitBase + SIGTERM));
    }

    void Signal(int signal) const
    {
        if (m_Pid > 0)
            kill(m_Pid, signal);
    }

    /// Waits until the program has ended of itself; true when it ended with success.
    bool Join() { return Code() == 0; }

    /// Waits until the program has ended, and gives its exit code; -1 when a signal killed it.
    int Code()
    {
        Wait();
        return WIFEXITED(m_Status) ? WEXITSTATUS(m_Status) : -1;
    }

    static constexpr int mc_SignalExitBase = 128;

private:
    void Wait()
    {
        if (m_Pid > 0 && waitpid(m_Pid, &m_Status, 0) == m_Pid)
            m_Pid = -1;
    }

    pid_t m_Pid = -1;
    int m_Status = 0;
};

/// Waits, by the clock, until `condition` holds; false when it has not within the limit.
inline bool WaitUntil(const std::function<bool()>& condition,
                      std::chrono::seconds limit = std::chrono::seconds(90))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

} // namespace Orvane::Tests
