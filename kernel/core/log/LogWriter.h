#pragma once

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Orvane
{

/// Appends lines to one file of the logs folder, in the order of the calls, on a thread of its own.
/// Every line is flushed. File problems are reported to the console only.
class LogWriter
{
public:
    /// Names the file after the present minute and creates the logs folder; the first line opens the file. A
    /// file that another process is writing is left to it: this one then writes "log_<minute>_2.txt", or the
    /// next number that is free.
    LogWriter();
    ~LogWriter() { Dispose(); }

    /// From any thread: queues the line and returns.
    void WriteLog(std::string line);

    /// Writes what is queued and closes the file. Later lines are dropped.
    void Dispose();

    /// True on the thread of a writer, whose console messages are about the file and stay out of it.
    static bool OnWorker();

private:
    void Run();
    std::vector<std::string> WaitForLines();
    void Write(const std::string& line);
    bool OpenLogFile();
    void CloseLogFile();

    const std::string m_LogFile;
    std::FILE* m_File = nullptr; ///< Only the worker touches it.

    std::mutex m_QueueLocker;
    std::condition_variable m_Changed;
    std::vector<std::string> m_Queue;
    bool m_Disposed = false;

    std::once_flag m_Joined;
    std::thread m_Worker;
};

} // namespace Orvane
