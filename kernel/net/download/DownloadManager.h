#pragma once

#include "engine/base/Action.h"
#include "engine/base/Enum.h"
#include "engine/net/Http.h"
#include "kernel/core/runtime/Singleton.h"

#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace Orvane
{

/// What went wrong with a download, as told by the error codes of the transfer and of the file system.
enum class DownloadErrorKind
{
    ConnectFailure,
    NotFound,
    DiskFull,
    Timeout,
    SharingViolation,
    Other,
};
ORVANE_ENUM(DownloadErrorKind, ConnectFailure, NotFound, DiskFull, Timeout, SharingViolation, Other)

struct DownloadError
{
    DownloadErrorKind kind = DownloadErrorKind::Other;
    std::string message;
};

/// One file of a download list. It is pending while not finished, or marked to be downloaded again.
struct DownloadTask
{
    bool isFinished = false;
    bool isDownloadAgain = false;

    /// The remote file, and the task's key.
    std::string Url;
    std::string Filename;
    /// 32 lower-case hexadecimal digits.
    std::string MD5;

    Engine::Action<int, std::int64_t, std::int64_t> TotalProgress;
    Engine::Action<int> Progress;
    Engine::Action<std::int64_t> TotalBytesToReceive;
    Engine::Action<std::int64_t> BytesReceived;
    Engine::Action<> Finished;
    Engine::Action<const DownloadError&> Error;

    bool IsPending() const { return !isFinished || isDownloadAgain; }

    void OnTotalProgress(int percent, std::int64_t total, std::int64_t received) const
    {
        TotalProgress(percent, total, received);
    }
    void OnProgress(int percent) const { Progress(percent); }
    void OnTotalBytesToReceive(std::int64_t bytes) const { TotalBytesToReceive(bytes); }
    void OnBytesReceived(std::int64_t bytes) const { BytesReceived(bytes); }
    void OnFinished() const { Finished(); }
    void OnError(const DownloadError& error) const { Error(error); }

private:
    friend class DownloadManager;

    int m_Mismatches = 0;
};

using DownloadTaskList = std::vector<std::shared_ptr<DownloadTask>>;

/// Downloads a list of files one after the other, checks each against its MD5 digest and downloads it again
/// when it differs. In break-point mode (the default) each task runs on a thread of its own, which asks for
/// the size and then only for the part that its partial file lacks (the whole body when the server gives no
/// size); otherwise the whole file is fetched by an asynchronous transfer whose events arrive on the main
/// thread.
///
/// Every download writes a file of its own, the task's `Filename` + ".part", which takes the task's name only
/// once its body is whole and holds the digest: a stopped or failed download leaves no part of a body under
/// that name. The partial file of a break-point download stays for the next start to resume from; a file that
/// an earlier start left under the name and that does not hold the digest is taken for such a break point.
///
/// A failed download, but for a sharing violation, stops the list with the task pending, and so does a task
/// whose digest differed `mc_MismatchLimit` + 1 times in a row; either calls the task's `Error`. Checking the
/// list again goes on from there.
///
/// Fill `tasks` and call `CheckDownLoadList`; do not change the list while it runs. The task callbacks of
/// break-point downloads run on the download thread.
class DownloadManager final : public Singleton<DownloadManager>
{
public:
    /// Gives up on a task after this many downloads whose digest differed, until the list is checked again.
    static constexpr int mc_MismatchLimit = 3;

    std::shared_ptr<DownloadTaskList> tasks = std::make_shared<DownloadTaskList>();

    /// The number of tasks, how many are finished, and the file name of the task that progresses.
    Engine::Action<int, int, const std::string&> TaskProgress;
    /// Runs once when every task is finished, and is then cleared.
    Engine::Action<> AllDownloadFinished;
    /// True before a verified task's `Finished`, false after it.
    Engine::Action<bool> FileDecompress;

    /// Chosen before the manager is first used.
    static bool Breakpoint;

    ~DownloadManager() override { Dispose(); }

    /// Starts the next pending task, or ends the list when all are finished.
    void CheckDownLoadList();

    /// One resumable download; its partial file is the break point.
    void DownloadFileBreakpoint(const std::string& url, const std::string& filename);

    /// Downloads the whole file beside the old one, which keeps its name until the new one is complete and
    /// takes its place in one step; a `bakFile` left from before is removed.
    bool DownloadFile(const std::string& url, const std::string& localFile, const std::string& bakFile);

    /// Blocking; the empty text on any failure.
    std::string DownLoadText(const std::string& url);

    /// On a worker thread; the result, or the error for an empty one, arrives on the main thread.
    void AsynDownLoadText(const std::string& url, Engine::Action<const std::string&> asynResult,
                          Engine::Action<> onError);

    /// Fetches the text of a task that is not on the list, on a worker thread that writes it to the task's
    /// `Filename` and, when the task gives an `MD5`, checks its digest. On the main thread the task is then
    /// finished and its `Finished` called, or its `Error` is called with what went wrong; the task is never
    /// downloaded again by itself. False, and nothing starts, when a listed task has the same `Url`, and for
    /// a task without `Url` or `Filename`.
    bool AsynDownLoadText(const std::shared_ptr<DownloadTask>& task);

    /// Stops the transfers and joins the threads. A stop is no failure: no task's `Error` runs for it, the
    /// list does not go on, and the partial file of a break-point download stays for the next start to
    /// resume.
    void Dispose();

private:
    struct Worker
    {
        std::jthread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    std::shared_ptr<DownloadTask> FindTask(const std::string& url);
    std::stop_token StopToken();
    void DownloadFileBreakpoint(const std::string& url, const std::string& filename,
                                const std::stop_token& disposed);
    /// Nothing when `Dispose` stopped it; the empty text when it failed.
    std::optional<std::string> FetchText(const std::string& url, const std::stop_token& disposed);
    void StartThread(std::function<void(std::stop_token)> body);
    void StartBreakpoint(const std::shared_ptr<DownloadTask>& task);
    void StartWebClient(const std::shared_ptr<DownloadTask>& task);
    void ReportProgress(const DownloadTask& task, int percent);
    /// `written` holds the body that arrived, when there is no `error`.
    void Finished(const std::string& url, const std::string& written, const DownloadError* error);
    /// Gives `written` the task's file name when it holds the digest, and removes it when it does not.
    void CheckDigest(const std::shared_ptr<DownloadTask>& task, bool breakpoint, const std::string& written);
    void HandleNetworkError(const DownloadError& error, const std::shared_ptr<DownloadTask>& task);

    std::recursive_mutex m_Lock;
    std::stop_source m_Stop;
    std::vector<Worker> m_Workers;
    std::optional<std::stop_source> m_WebTransfer;
};

} // namespace Orvane
