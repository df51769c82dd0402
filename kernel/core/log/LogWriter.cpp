/*
 * Carries lines from the calling threads to a file through a queue that one mutex guards and one
 * worker thread empties. A caller appends under the lock and signals; the worker swaps the whole
 * queue out and writes without the lock, so slow disk work holds no caller up. The file stays
 * unopened until the first line reaches the worker. Disposal sets a flag under the same mutex,
 * after which the worker drains the queue, closes the file and is joined.
 */
#include "kernel/core/log/LogWriter.h"

#include "engine/base/Console.h"
#include "engine/base/DateTime.h"
#include "kernel/core/config/SystemConfig.h"

#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace Orvane
{

using namespace Engine;

namespace
{

std::string LastError()
{
    return std::generic_category().message(errno);
}

std::string PrepareLogFile()
{
    // A failure here is kept quiet, because opening a file in a missing folder fails too and is
    // reported then.
    const std::string& folder = SystemConfig::LogsFolder();
    std::error_code reportedOnOpening;
    std::filesystem::create_directories(folder, reportedOnOpening);
    return folder + fmt::format(SystemConfig::LOG_FORMAT, DateTime::Now().ToString("yyyyMMdd_HHmm"));
}

/// Opens the file for appending, never through a link: a symbolic link, or a file with another name too,
/// fails with `ELOOP`.
std::FILE* OpenForAppending(const std::string& name)
{
    constexpr mode_t ReadAndWrite = 0666;
    const int descriptor =
        open(name.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, ReadAndWrite);
    if (descriptor < 0)
        return nullptr;
    using Status = struct stat;
    Status status{};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || status.st_nlink != 1)
    {
        // `errno` is set after `close`, which may change it; `OpenLogFile` takes `ELOOP` as the
        // sign to try the next name.
        close(descriptor);
        errno = ELOOP;
        return nullptr;
    }
    std::FILE* file = fdopen(descriptor, "a");
    if (!file)
        close(descriptor);
    return file;
}

/// "log_x.txt" becomes "log_x_2.txt".
std::string WithInstance(const std::string& file, int instance)
{
    const std::size_t dot = file.rfind('.');
    const std::size_t cut = dot == std::string::npos ? file.size() : dot;
    return fmt::format("{}_{}{}", file.substr(0, cut), instance, file.substr(cut));
}

} // namespace

// The thread starts last, as the last member declared, so the mutex, queue and flag that `Run`
// uses exist by then.
LogWriter::LogWriter() : m_LogFile(PrepareLogFile()), m_Worker(&LogWriter::Run, this) {}

void LogWriter::WriteLog(std::string line)
{
    const std::scoped_lock lock(m_QueueLocker);
    if (m_Disposed)
        return;
    m_Queue.push_back(std::move(line));
    m_Changed.notify_one();
}

void LogWriter::Dispose()
{
    {
        const std::scoped_lock lock(m_QueueLocker);
        m_Disposed = true;
        m_Changed.notify_one();
    }
    // Several callers may dispose, the destructor among them, but a thread can be joined once; the
    // others wait here until that is done. The worker must not call this, as it cannot join
    // itself.
    std::call_once(m_Joined, [this] { m_Worker.join(); });
}

namespace
{

thread_local bool t_OnWorker = false;

} // namespace

bool LogWriter::OnWorker()
{
    return t_OnWorker;
}

void LogWriter::Run()
{
    t_OnWorker = true;
    // An empty batch means stop: the wait ends without lines only once the writer is disposed, so
    // lines queued before that are still written.
    for (auto lines = WaitForLines(); !lines.empty(); lines = WaitForLines())
    {
        for (const std::string& line : lines)
            Write(line + '\n');
    }
    CloseLogFile();
}

std::vector<std::string> LogWriter::WaitForLines()
{
    std::unique_lock lock(m_QueueLocker);
    m_Changed.wait(lock, [this] { return m_Disposed || !m_Queue.empty(); });
    return std::exchange(m_Queue, {});
}

void LogWriter::Write(const std::string& line)
{
    // After a failed opening this line is dropped, and the next one tries again.
    if (!m_File && !OpenLogFile())
        return;
    if (std::fwrite(line.data(), 1, line.size(), m_File) != line.size() || std::fflush(m_File) != 0)
        Console::Error("Log writing failed: " + LastError());
}

bool LogWriter::OpenLogFile()
{
    // The file is named by the minute; another instance of the app that writes to it holds its lock, and this
    // one then takes the next name that is free.
    constexpr int Instances = 100;
    for (int instance = 1; instance <= Instances && !m_File; ++instance)
    {
        const std::string name = instance == 1 ? m_LogFile : WithInstance(m_LogFile, instance);
        m_File = OpenForAppending(name);
        if (!m_File && errno == ELOOP)
        {
            Console::Warning("The log file " + name +
                             " is a link, which the log does not write through: it goes to the next name");
            continue;
        }
        if (!m_File)
            break;
        // The lock is not waited for: when "log_x.txt" is held elsewhere, it is closed and the
        // loop tries "log_x_2.txt". A lock that is gained lasts until the file is closed.
        if (flock(fileno(m_File), LOCK_EX | LOCK_NB) != 0)
            std::fclose(std::exchange(m_File, nullptr));
    }
    if (!m_File)
        Console::Error("The log file cannot be opened: " + LastError());
    return m_File != nullptr;
}

void LogWriter::CloseLogFile()
{
    if (m_File && std::fclose(std::exchange(m_File, nullptr)) != 0)
        Console::Warning("An exception occurred when releasing the log file: " + LastError());
}

} // namespace Orvane
