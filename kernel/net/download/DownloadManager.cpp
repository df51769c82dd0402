/*
 * Downloads files and texts over HTTP, and works through a list of tasks one at a time.
 * CheckDownLoadList starts the first pending task, either on a worker thread that can resume a
 * partial file or as an asynchronous whole-file transfer. Both modes write to a ".part" file and
 * end in CheckDigest, which renames a body with the right MD5 and then calls CheckDownLoadList
 * again; failures go to HandleNetworkError. m_Lock guards the list, the workers and the stop
 * source, and is taken again by methods that already hold it, so it has to be recursive. Dispose
 * stops and joins whatever is running.
 */
#include "kernel/net/download/DownloadManager.h"

#include "engine/base/Digest.h"
#include "engine/base/Excerpt.h"
#include "engine/base/Files.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/runtime/MainThreadInvoker.h"
#include "kernel/core/runtime/Utils.h"

#include <cstdio>
#include <filesystem>

namespace Orvane
{

using namespace Engine;

// CheckDownLoadList reads this for each start: true resumes partial files, false fetches whole
// files.
bool DownloadManager::Breakpoint = true;

namespace
{

namespace fs = std::filesystem;

/// The owner's stop, carried out of a download that it ended.
struct Stopped : std::runtime_error
{
    Stopped() : std::runtime_error("stopped") {}
};

/// A download that failed, carried to the place that reports it.
struct DownloadFailure : std::runtime_error
{
    // The base is initialised before the member, so the message is copied before `error` is moved
    // from.
    explicit DownloadFailure(DownloadError error) : std::runtime_error(error.message), error(std::move(error))
    {
    }

    DownloadError error;
};

// The kind decides what follows: HandleNetworkError starts the list again after SharingViolation
// and reports the other kinds to the task's owner.
DownloadErrorKind KindOf(const std::error_code& code)
{
    if (code == std::errc::no_space_on_device)
        return DownloadErrorKind::DiskFull;
    if (code == std::errc::device_or_resource_busy || code == std::errc::text_file_busy)
        return DownloadErrorKind::SharingViolation;
    return DownloadErrorKind::Other;
}

/// The owner's own stop, which is no failure of the task.
bool WasStopped(const Engine::HttpResult& result)
{
    return result.state == Engine::HttpState::Aborted;
}

// Turns a result without success into the kind and message that the task's owner receives. The URL
// goes through Excerpt before it enters the message.
DownloadError ErrorOf(const Engine::HttpResult& result)
{
    const std::string message = Excerpt(result.url) + ": " + result.Summary();
    switch (result.state)
    {
    case Engine::HttpState::Finished:
    {
        // The exchange itself completed, so the status tells the cause: 404 and 403 both count as
        // a missing file, while 500, or 0 for an absent response, gives Other.
        const int status = result.response ? result.response->status : 0;
        const bool missing = status == 404 || status == 403;
        return {missing ? DownloadErrorKind::NotFound : DownloadErrorKind::Other, message};
    }
    case Engine::HttpState::ConnectionTimedOut:
    case Engine::HttpState::TimedOut:
        return {DownloadErrorKind::Timeout, message};
    case Engine::HttpState::Error:
        if (result.fault == Engine::HttpFault::Unreachable)
            return {DownloadErrorKind::ConnectFailure, message};
        if (result.fault == Engine::HttpFault::Receiver && result.receiverException)
        {
            // Rethrowing is how the stored exception gets its type back. A receiver that writes
            // through FileWriter throws std::system_error, so a full disk in the middle of a body
            // comes out as DiskFull; other exception types fall through to Other.
            try
            {
                std::rethrow_exception(result.receiverException);
            }
            catch (const std::system_error& error)
            {
                return {KindOf(error.code()), message};
            }
            catch (...)
            {
            }
        }
        return {DownloadErrorKind::Other, message};
    // The callers in this file test WasStopped before they ask for an error, so a stop is not
    // reported as a failure.
    case Engine::HttpState::Aborted:
        break;
    }
    return {DownloadErrorKind::Other, message};
}

/// Writes pieces of a download into a local file at given positions.
class FileWriter
{
public:
    // Mode "r+b" comes first because it keeps the bytes of an existing file, which a resumed
    // download needs. "w+b" would empty the file, so it only serves when the first open fails.
    explicit FileWriter(const std::string& path)
    {
        m_File = std::fopen(path.c_str(), "r+b");
        if (!m_File)
            m_File = std::fopen(path.c_str(), "w+b");
        if (!m_File)
            Fail();
    }

    // A copy would close the same FILE a second time.
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    ~FileWriter()
    {
        if (m_File)
            std::fclose(m_File);
    }

    void WriteAt(std::int64_t position, std::string_view piece)
    {
        // Each piece is flushed at once, so a full disk shows up at the piece that caused it, and
        // the file's length matches what has arrived if the download stops here.
        if (fseeko(m_File, static_cast<off_t>(position), SEEK_SET) != 0 ||
            std::fwrite(piece.data(), 1, piece.size(), m_File) != piece.size() || std::fflush(m_File) != 0)
            Fail();
    }

    void Truncate(std::int64_t length)
    {
        // ftruncate works below the stdio buffer, so buffered bytes must go out first or they
        // could land after the cut.
        if (std::fflush(m_File) != 0 || ftruncate(fileno(m_File), static_cast<off_t>(length)) != 0)
            Fail();
    }

private:
    [[noreturn]] static void Fail()
    {
        // errno is read before another call can change it; KindOf later sorts the error by this
        // code.
        throw std::system_error(errno, std::generic_category(), "Writing failed");
    }

    std::FILE* m_File = nullptr;
};

/// Makes the file of a body that came without a byte.
std::optional<DownloadError> WriteEmpty(const std::string& path)
{
    // StartWebClient opens its file with the first piece, so an empty body leaves no file. Without
    // this one, CheckDigest would see a missing file and report a mismatch even if the expected
    // digest is that of empty data.
    try
    {
        FileWriter file(path);
        file.Truncate(0);
        return std::nullopt;
    }
    catch (const std::system_error& error)
    {
        return DownloadError{KindOf(error.code()), path + ": " + error.what()};
    }
}

// For " ab\n", first is 1 and the last kept character is at 2, so 2 - 1 + 1 = 2 characters remain.
// Text of nothing but whitespace gives an empty string.
std::string Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1));
}

std::string FileNameOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Cuts off the fraction: 1 of 3 gives 33. A total that is unknown (negative) or zero gives 0,
// which also avoids the division by zero.
int PercentOf(std::int64_t received, std::int64_t total)
{
    if (total <= 0)
        return 0;
    return static_cast<int>(static_cast<float>(received) / static_cast<float>(total) * 100.0f);
}

/// The file that a download writes until its body is whole and checked; only then does it take the name of
/// the file it stands for, so that no one finds a part of a body under that name.
std::string PartialOf(const std::string& path)
{
    return path + ".part";
}

/// Whether the file holds what the digest says, after trimming both.
bool HoldsDigest(const std::string& path, std::string_view expected)
{
    // With an error code, is_regular_file answers false for a missing file instead of throwing,
    // and the digest is then not computed.
    std::error_code missing;
    return fs::is_regular_file(path, missing) && Trimmed(Utils::BuildFileMD5(path)) == Trimmed(expected);
}

void EnsureFolderOf(const std::string& path)
{
    // A bare file name has an empty parent path and needs no folder. create_directories makes the
    // missing levels above as well, and throws when it fails.
    const fs::path folder = fs::path(path).parent_path();
    if (!folder.empty() && !fs::exists(folder))
    {
        LogManager::Debug("Download directory does not exist, Create the directory: " + folder.string());
        fs::create_directories(folder);
    }
}

} // namespace

// Returns the first task with this URL, so two tasks with the same URL cannot be told apart here.
// The shared pointer keeps the task alive even if the list is dropped meanwhile.
std::shared_ptr<DownloadTask> DownloadManager::FindTask(const std::string& url)
{
    const std::lock_guard guard(m_Lock);
    if (!tasks)
        return nullptr;
    const auto found =
        std::ranges::find_if(*tasks, [&](const auto& task) { return task && task->Url == url; });
    return found != tasks->end() ? *found : nullptr;
}

// Starts at most one task per call and returns; the end of that download calls this again. Once no
// task is pending, the list is dropped and the owner is told.
void DownloadManager::CheckDownLoadList()
{
    const std::lock_guard guard(m_Lock);
    LogManager::Info("-----Check Download List Begin-----");
    if (!tasks || tasks->empty())
        return;

    int finished = 0;
    for (const std::shared_ptr<DownloadTask>& task : *tasks)
    {
        LogManager::Debug("Check Task: " + task->Filename);
        if (!task->IsPending())
        {
            LogManager::Debug("Finished Task: " + task->Filename);
            ++finished;
            continue;
        }
        try
        {
            EnsureFolderOf(task->Filename);
        }
        catch (const std::exception& error)
        {
            LogManager::Except(error);
        }
        if (Breakpoint)
        {
            LogManager::Debug("Download Break Point: " + task->Filename);
            StartBreakpoint(task);
            LogManager::Debug("Start Breakpoint Download: " + task->Filename);
        }
        else
        {
            LogManager::Debug("New Download or Download Again: " + task->Filename);
            StartWebClient(task);
        }
        return;
    }
    if (finished == static_cast<int>(tasks->size()))
    {
        LogManager::Info("-----Delete all the tasks-----");
        tasks.reset();
        // The list and the callback are both cleared before the call, so a callback that installs
        // a new list and a new callback does not lose them.
        std::exchange(AllDownloadFinished, nullptr)();
    }
}

// Runs `body` on a worker that Dispose can join later. Each call first clears away the workers
// that are done, so a long list does not pile up threads.
void DownloadManager::StartThread(std::function<void(std::stop_token)> body)
{
    const std::lock_guard guard(m_Lock);
    // Joining under m_Lock cannot deadlock here: `done` is set after the body has returned, so the
    // thread no longer needs the lock. A worker that starts the next download from its own body
    // still has `done` false and does not join itself.
    std::erase_if(m_Workers, [](Worker& worker) {
        if (!worker.done->load())
            return false;
        worker.thread.join();
        return true;
    });
    auto done = std::make_shared<std::atomic<bool>>(false);
    m_Workers.push_back({std::jthread([body = std::move(body), done](std::stop_token stop) {
                             body(std::move(stop));
                             done->store(true);
                         }),
                         done});
}

// Copied under the lock because Dispose replaces m_Stop. A token handed out before that stays tied
// to the old source, and so stays stopped.
std::stop_token DownloadManager::StopToken()
{
    const std::lock_guard guard(m_Lock);
    return m_Stop.get_token();
}

void DownloadManager::StartBreakpoint(const std::shared_ptr<DownloadTask>& task)
{
    // A list that goes on while it is being disposed starts its thread with the stop already asked for.
    StartThread([this, url = task->Url, filename = task->Filename,
                 disposed = StopToken()](const std::stop_token& stop) {
        if (!stop.stop_requested() && !disposed.stop_requested())
            DownloadFileBreakpoint(url, filename, disposed);
    });
}

// Runs on the calling thread and returns when the download has ended.
void DownloadManager::DownloadFileBreakpoint(const std::string& url, const std::string& filename)
{
    DownloadFileBreakpoint(url, filename, StopToken());
}

// Asks for the length first, then fetches only what the partial file lacks. The task is looked up
// by URL and may be absent; the body is then stored without a digest check or progress reports.
void DownloadManager::DownloadFileBreakpoint(const std::string& url, const std::string& filename,
                                             const std::stop_token& disposed)
{
    const std::shared_ptr<DownloadTask> task = FindTask(url);
    try
    {
        const Engine::HttpResult probe = Engine::Http::Perform({.url = url, .skipBody = true}, disposed);
        if (WasStopped(probe))
            return LogManager::Info("DownloadManager stopped before the download of " + Excerpt(url));
        if (!probe.IsSuccess() || !probe.response)
            throw DownloadFailure(ErrorOf(probe));
        // A negative length means that the server did not give one.
        const std::int64_t total = probe.response->contentLength;
        // An answer without a length (a chunked one) cannot be resumed: its whole body is read.
        const bool lengthKnown = total >= 0;

        // The break point is a file of its own. A file under the name that does not hold the digest is what
        // an earlier start left there, and the download goes on from it.
        const std::string partial = PartialOf(filename);
        if (fs::exists(filename) && !fs::exists(partial))
        {
            // The file is already complete, so it is passed under its own name, and CheckDigest
            // has nothing to rename.
            if (task && HoldsDigest(filename, task->MD5))
                return Finished(url, filename, nullptr);
            if (lengthKnown)
                fs::rename(filename, partial);
        }
        std::int64_t offset = 0;
        if (lengthKnown && fs::exists(partial))
        {
            LogManager::Debug("Need to download the file exists: " + filename);
            // The size of the partial file is the position to go on from: with 400 of 1000 bytes
            // present, the next byte goes to 400.
            offset = static_cast<std::int64_t>(fs::file_size(partial));
        }
        // A partial file that already has the full length, say 1000 of 1000, is not requested
        // again; for a listed task CheckDigest judges it as it is.
        if (!lengthKnown || total - offset > 0)
        {
            FileWriter writer(partial);
            // Without a length nothing can be resumed, so bytes of an earlier try must go, or they
            // could remain behind a shorter body.
            if (!lengthKnown)
                writer.Truncate(0);
            std::int64_t written = 0;
            bool first = true;
            Engine::HttpRequest request{.url = url};
            if (lengthKnown)
                request.range = Engine::HttpRange{offset, total};
            // Only the first piece decides between resuming and starting over, and the flag is
            // cleared before the other conditions are looked at. With offset 400, a status of 206
            // puts the first piece at 400; a status of 200 empties the file and puts it at 0.
            request.receiver = [&](const Engine::HttpResponse& head, std::string_view piece) {
                // A server that ignores the range sends the whole file.
                if (std::exchange(first, false) && lengthKnown && head.status != 206)
                {
                    offset = 0;
                    writer.Truncate(0);
                }
                writer.WriteAt(offset + written, piece);
                written += static_cast<std::int64_t>(piece.size());
                // Counts the resumed part too: offset 400 with 100 new bytes of 1000 reports 50.
                // Without a known length it reports 0.
                if (task)
                    ReportProgress(*task, PercentOf(offset + written, total));
            };
            const Engine::HttpResult result = Engine::Http::Perform(std::move(request), disposed);
            // What has arrived stays as the break point of the next start.
            if (WasStopped(result))
                return LogManager::Info("DownloadManager stopped the download of " + Excerpt(url));
            if (!result.IsSuccess())
                throw DownloadFailure(ErrorOf(result));
        }
        else if (!fs::exists(partial))
        {
            // The remote file is empty, and so is its whole body, which no read writes.
            const FileWriter empty(partial);
        }
        // No digest checks a download that is not on the list: its body takes the name once it is whole.
        if (!task && (!lengthKnown || static_cast<std::int64_t>(fs::file_size(partial)) == total))
            fs::rename(partial, filename);
        // For a listed task this leads to the digest check and the rename. For others Finished
        // finds no task and only logs.
        Finished(url, partial, nullptr);
        return;
    }
    catch (const DownloadFailure& failure)
    {
        LogManager::Error(std::string("DownloadManager.DownloadFileBreakPoint Exception: ") + failure.what());
        Finished(url, {}, &failure.error);
    }
    catch (const std::system_error& error)
    {
        // Errors of the filesystem calls and of FileWriter arrive here. This handler must stay
        // ahead of the one for std::exception, which would lose the code that KindOf needs.
        LogManager::Error(std::string("DownloadManager.DownloadFileBreakPoint Exception: ") + error.what());
        const DownloadError failure{KindOf(error.code()), error.what()};
        Finished(url, {}, &failure);
    }
    catch (const std::exception& error)
    {
        LogManager::Error(std::string("DownloadManager.DownloadFileBreakPoint Exception: ") + error.what());
        const DownloadError failure{DownloadErrorKind::Other, error.what()};
        Finished(url, {}, &failure);
    }
}

// Fetches the whole file asynchronously. The callbacks run after this method has returned, so the
// writer and the byte count are shared objects rather than locals.
void DownloadManager::StartWebClient(const std::shared_ptr<DownloadTask>& task)
{
    auto writer = std::make_shared<std::unique_ptr<FileWriter>>();
    auto written = std::make_shared<std::int64_t>(0);
    const std::string partial = PartialOf(task->Filename);
    Engine::HttpRequest request{.url = task->Url};
    request.receiver = [writer, written, partial](const Engine::HttpResponse&, std::string_view piece) {
        // The file is opened with the first piece and emptied, as a leftover part may be longer
        // than the new body.
        if (!*writer)
        {
            *writer = std::make_unique<FileWriter>(partial);
            (*writer)->Truncate(0);
        }
        (*writer)->WriteAt(*written, piece);
        *written += static_cast<std::int64_t>(piece.size());
    };
    // The task's own callbacks run before m_Lock is taken; TaskProgress runs under it, so the
    // counts and the list agree.
    const auto progress = [this, task](std::int64_t received, std::int64_t total) {
        const int percent = PercentOf(received, total);
        task->OnProgress(percent);
        task->OnTotalBytesToReceive(total);
        task->OnBytesReceived(received);
        task->OnTotalProgress(percent, total, received);
        const std::lock_guard guard(m_Lock);
        if (tasks)
        {
            const auto finished =
                std::ranges::count_if(*tasks, [](const auto& each) { return !each->IsPending(); });
            TaskProgress(static_cast<int>(tasks->size()), static_cast<int>(finished),
                         FileNameOf(task->Filename));
        }
    };
    const auto finished = [this, task, writer, partial](const Engine::HttpResult& result) {
        const bool written = *writer != nullptr;
        // Closes the file before it is hashed, renamed or removed.
        writer->reset();
        // This mode fetches whole files only, so a body that did not arrive whole is of no further use.
        std::error_code ignored;
        // A task that left the list while its body was on the way gets no callback, and its
        // partial file is deleted.
        if (WasStopped(result) || !FindTask(task->Url))
            return static_cast<void>(fs::remove(partial, ignored));
        std::optional<DownloadError> error;
        if (result.IsSuccess() && !written)
            error = WriteEmpty(partial);
        if (result.IsSuccess() && !error)
            return CheckDigest(task, false, partial);
        fs::remove(partial, ignored);
        if (!error)
            error = ErrorOf(result);
        LogManager::Error(Excerpt(task->Url) + " Download Fail: " + error->message);
        HandleNetworkError(*error, task);
    };
    // CheckDownLoadList calls this with m_Lock held, the same lock under which Dispose stops and
    // clears m_WebTransfer.
    m_WebTransfer = Engine::Http::Send(std::move(request), finished, progress);
}

void DownloadManager::ReportProgress(const DownloadTask& task, int percent)
{
    // The two zeros stand in the places of total and received bytes: the resuming mode passes on
    // the percentage alone.
    task.OnTotalProgress(percent, 0, 0);
    const std::lock_guard guard(m_Lock);
    if (!tasks)
        return;
    const auto finished = std::ranges::count_if(*tasks, [](const auto& each) { return !each->IsPending(); });
    TaskProgress(static_cast<int>(tasks->size()), static_cast<int>(finished), FileNameOf(task.Filename));
}

// Ends a resuming download. The task is looked up again because the list may have changed during
// the transfer; with no task left there is nobody to tell. On an error `written` is empty and is
// not used.
void DownloadManager::Finished(const std::string& url, const std::string& written, const DownloadError* error)
{
    const std::lock_guard guard(m_Lock);
    LogManager::Info("-----DownloadManager.Finished Begin-----");
    const std::shared_ptr<DownloadTask> task = FindTask(url);
    if (!task)
        return LogManager::Info("Finished Task Null");
    if (!error)
        return CheckDigest(task, true, written);
    LogManager::Error(Excerpt(url) + " Download Fail: " + error->message);
    HandleNetworkError(*error, task);
}

// Both modes end here with a file that arrived in full but is not yet checked. A match gives the
// file its final name, and a mismatch deletes it and fetches it again up to a limit.
void DownloadManager::CheckDigest(const std::shared_ptr<DownloadTask>& task, bool breakpoint,
                                  const std::string& written)
{
    const std::lock_guard guard(m_Lock);
    if (breakpoint)
        LogManager::Info("-----DownloadManager.DownloadFinishWithMD5 Begin-----");
    // A missing file gives an empty digest, which counts as a mismatch below. A task with an empty
    // MD5 does not match either, as the digest of a file that exists is not empty.
    const std::string digest = fs::exists(written) ? Trimmed(Utils::BuildFileMD5(written)) : "";
    const std::string expected = Trimmed(task->MD5);
    std::error_code renamed;
    if (!digest.empty() && digest == expected && written != task->Filename)
        fs::rename(written, task->Filename, renamed);
    // The body was right but could not take its name, so the partial file stays, and the error
    // goes to the owner without counting as a mismatch.
    if (renamed)
    {
        const DownloadError error{KindOf(renamed), fmt::format("Cannot rename {} to {}: {}", written,
                                                               task->Filename, renamed.message())};
        LogManager::Error(Excerpt(task->Url) + " Download Fail: " + error.message);
        return HandleNetworkError(error, task);
    }
    if (digest.empty() || digest != expected)
    {
        std::error_code ignored;
        // The file has to go before the next try: a resuming download would find it at full
        // length, request nothing and fail on the same bytes again.
        fs::remove(written, ignored);
        const std::string fail =
            breakpoint ? "BreakPoint MD5 Check Fail! Download Again: " : "MD5 Check Fail! Download Again: ";
        LogManager::Error(fail + task->Filename + "--" + digest + " vs " + expected);
        task->isFinished = false;
        task->isDownloadAgain = true;
        // The count is raised before the comparison, so a limit of 3 would allow three new tries
        // and stop at the fourth wrong digest. It goes back to 0 then, which gives a later start
        // the full number of tries.
        if (++task->m_Mismatches > mc_MismatchLimit)
        {
            task->m_Mismatches = 0;
            const std::string stopped = "DownloadManager stops the list: " + task->Filename +
                                        " had a wrong digest " + std::to_string(mc_MismatchLimit + 1) +
                                        " times";
            LogManager::Error(stopped);
            // Returning here skips the call at the end, and that is what stops the list.
            return task->OnError({DownloadErrorKind::Other, stopped});
        }
    }
    else
    {
        const std::string succeed = breakpoint ? "BreakPoint MD5 Check Succeed! Download Finished: "
                                               : "MD5 Check Succeed! Download Finished: ";
        LogManager::Info(succeed + task->Filename);
        // The two calls enclose the flag changes and OnFinished, which run under m_Lock on the
        // thread that ended the download.
        FileDecompress(true);
        task->isFinished = true;
        task->isDownloadAgain = false;
        task->m_Mismatches = 0;
        task->OnFinished();
        FileDecompress(false);
    }
    // After a match this moves on to the next pending task; after a mismatch the flags set above
    // put this task up for another fetch.
    CheckDownLoadList();
}

// The owner hears of the error at once on the calling thread, while the log line for the kind, or
// the new start, is left to the main thread.
void DownloadManager::HandleNetworkError(const DownloadError& error,
                                         const std::shared_ptr<DownloadTask>& task)
{
    LogManager::Error(error.message);
    // Every other kind stops the list with this task pending: its owner hears of it.
    if (error.kind != DownloadErrorKind::SharingViolation)
        task->OnError(error);
    // The lambda may run after the caller's error object is gone, so it takes a copy of the kind
    // and shares ownership of the task.
    const DownloadErrorKind kind = error.kind;
    MainThreadInvoker::Invoke([this, kind, task] {
        switch (kind)
        {
        case DownloadErrorKind::ConnectFailure:
            return LogManager::Error("----------WebClient ConnectFailure----------");
        case DownloadErrorKind::NotFound:
            return LogManager::Error("----------WebClient NotFount----------");
        case DownloadErrorKind::DiskFull:
            return LogManager::Error("----------WebClient DiskFull----------");
        case DownloadErrorKind::Timeout:
            return LogManager::Error("----------WebClient Timeout----------");
        case DownloadErrorKind::SharingViolation:
            LogManager::Error("----------WebClient Sharing violation on path----------");
            // The file was in use, which may pass, so the task is marked for another download and
            // the list goes on without a call to OnError.
            task->isFinished = false;
            task->isDownloadAgain = true;
            return CheckDownLoadList();
        case DownloadErrorKind::Other:
            return;
        }
    });
}

// Fetches one file outside the list, on the calling thread and without a digest check. Returns
// true once the body stands under `localFile`; a stop or a failure gives false and removes the
// partial file. `bakFile` is deleted before the transfer begins.
bool DownloadManager::DownloadFile(const std::string& url, const std::string& localFile,
                                   const std::string& bakFile)
{
    const std::string partial = PartialOf(localFile);
    try
    {
        if (fs::exists(bakFile))
            fs::remove(bakFile);
        LogManager::Info("Download File Local Path: " + localFile);
        EnsureFolderOf(localFile);
        {
            // The inner block closes the writer before the rename below.
            FileWriter writer(partial);
            writer.Truncate(0);
            std::int64_t written = 0;
            Engine::HttpRequest request{.url = url};
            request.receiver = [&](const Engine::HttpResponse&, std::string_view piece) {
                writer.WriteAt(written, piece);
                written += static_cast<std::int64_t>(piece.size());
            };
            const Engine::HttpResult result = Engine::Http::Perform(std::move(request), StopToken());
            // Thrown rather than returned, so that a stop goes through the same cleanup as a
            // failure; the handler tells the two apart by type and logs a stop as information
            // only.
            if (WasStopped(result))
                throw Stopped();
            if (!result.IsSuccess())
                throw DownloadFailure(ErrorOf(result));
        }
        // The old file keeps its name until the new one, whole, takes its place in one step.
        fs::rename(partial, localFile);
        return true;
    }
    catch (const std::exception& error)
    {
        if (dynamic_cast<const Stopped*>(&error))
            LogManager::Info("DownloadManager stopped the download of " + Excerpt(url));
        else
            LogManager::Except(error);
        std::error_code ignored;
        fs::remove(partial, ignored);
        return false;
    }
}

// Keeps two outcomes apart for its callers: no value means stopped, and an empty string means
// failed, which is logged here, or a body without a byte.
std::optional<std::string> DownloadManager::FetchText(const std::string& url, const std::stop_token& disposed)
{
    Engine::HttpResult result = Engine::Http::Perform({.url = url}, disposed);
    if (WasStopped(result))
        return std::nullopt;
    if (result.IsSuccess() && result.response)
        return std::move(result.response->body);
    LogManager::Except(DownloadFailure(ErrorOf(result)));
    return std::string();
}

// A stop, a failure and an empty body all give an empty string here.
std::string DownloadManager::DownLoadText(const std::string& url)
{
    return FetchText(url, StopToken()).value_or(std::string());
}

// Fetches on a worker and delivers on the main thread. An empty text counts as an error and calls
// onError; a stop calls neither callback.
void DownloadManager::AsynDownLoadText(const std::string& url, Action<const std::string&> asynResult,
                                       Action<> onError)
{
    StartThread([this, url, asynResult = std::move(asynResult), onError = std::move(onError),
                 disposed = StopToken()](const std::stop_token&) {
        const std::optional<std::string> fetched = FetchText(url, disposed);
        if (!fetched)
            return;
        const std::string& text = *fetched;
        if (text.empty())
            MainThreadInvoker::Invoke(onError);
        else
            MainThreadInvoker::Invoke([asynResult, text] { asynResult(text); });
    });
}

// Fetches a small body into memory, checks it and writes it to the task's file, apart from the
// list. False means that nothing was started and no callback will follow.
bool DownloadManager::AsynDownLoadText(const std::shared_ptr<DownloadTask>& task)
{
    if (!task || task->Url.empty() || task->Filename.empty())
    {
        LogManager::Error("DownloadManager text download needs a url and a file name");
        return false;
    }
    // A URL on the list is refused, so that the same task is not fetched in two ways at once.
    if (FindTask(task->Url))
        return false;
    StartThread([task, disposed = StopToken()](const std::stop_token& stop) {
        const Engine::HttpResult result = Engine::Http::Perform({.url = task->Url}, disposed);
        if (stop.stop_requested() || WasStopped(result))
            return;
        // The checks run in order and the first failure wins: transfer, digest, then writing.
        // Unlike CheckDigest, a task with an empty MD5 skips the digest check.
        std::optional<DownloadError> error;
        if (!result.IsSuccess())
            error = ErrorOf(result);
        else if (const std::string expected = Trimmed(task->MD5);
                 !expected.empty() && Digest::Md5Hex(result.response->body) != expected)
            error = DownloadError{DownloadErrorKind::Other, "MD5 Check Fail: " + Excerpt(task->Url)};
        else
        {
            try
            {
                EnsureFolderOf(task->Filename);
                Files::WriteAtomically(task->Filename, result.response->body);
            }
            catch (const std::system_error& failure)
            {
                error = DownloadError{KindOf(failure.code()), task->Filename + ": " + failure.what()};
            }
        }

        if (error)
            LogManager::Error("DownloadManager text download failed: " + error->message);
        // The flags change on the main thread together with the callback, and either OnError or
        // OnFinished is called.
        MainThreadInvoker::Invoke([task, error] {
            if (error)
                return task->OnError(*error);
            task->isFinished = true;
            task->isDownloadAgain = false;
            task->OnFinished();
        });
    });
    return true;
}

// Stops the running transfers, waits for the workers and leaves the manager ready for new
// downloads.
void DownloadManager::Dispose()
{
    std::vector<Worker> workers;
    {
        const std::lock_guard guard(m_Lock);
        m_Stop.request_stop();
        // The workers are taken out under the lock but joined without it: a worker on its way out
        // may still need m_Lock, in Finished for instance, and joining it with the lock held would
        // deadlock.
        workers.swap(m_Workers);
        if (m_WebTransfer)
        {
            m_WebTransfer->request_stop();
            m_WebTransfer.reset();
        }
    }
    for (Worker& worker : workers)
    {
        // A callback on a worker thread may call this method. A thread cannot join itself, so it
        // is detached and ends on its own.
        if (worker.thread.get_id() == std::this_thread::get_id())
            worker.thread.detach();
        else if (worker.thread.joinable())
            worker.thread.join();
    }
    const std::lock_guard guard(m_Lock);
    // A new source comes only after the joins. A download started while they were waiting took its
    // token from the stopped source and so ends without fetching.
    m_Stop = std::stop_source();
}

} // namespace Orvane
