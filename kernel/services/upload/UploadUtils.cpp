/*
 * Checks files and uploads them to object storage from coroutines, while the blocking transfer
 * runs on a worker thread. AddUploadTask validates and queues a task, Upload starts Pump, and Pump
 * moves tasks from ms_TaskQueue to ms_ActiveTasks up to ms_MaxConcurrent, each with its own Put
 * routine. Put finishes through EndTask, which frees the slot and runs the callbacks. UploadLogs
 * skips the queue but shares ms_ActiveTasks, so its task counts toward the limit and the progress.
 * Queue tasks before calling Upload, since Pump stops once both lists are empty.
 */
#include "kernel/services/upload/UploadUtils.h"

#include "engine/base/DateTime.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/io/ZipUtils.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/runtime/RoutineHost.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/GlobalSOConfig.h"
#include "kernel/services/upload/ObjectStorageClient.h"
#include "kernel/ui/prompts/UIAssistant.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <future>
#include <random>

namespace Orvane
{
using namespace Engine;

namespace fs = std::filesystem;

namespace
{

constexpr std::int64_t mc_MiB = 1048576;

const GlobalSOData* Settings()
{
    const auto* table = DataSOManager::Get<GlobalSOConfig>();
    return table ? table->Common() : nullptr;
}

std::string Lower(std::string text)
{
    // std::tolower is undefined for negative values other than EOF, so each character goes in as
    // unsigned char.
    std::ranges::transform(text, text.begin(),
                           [](unsigned char character) { return std::tolower(character); });
    return text;
}

std::string ExtensionOf(const std::string& path)
{
    const std::size_t dot = path.rfind('.');
    return dot == std::string::npos ? std::string() : path.substr(dot);
}

std::string FileNameOf(std::string path)
{
    std::ranges::replace(path, '\\', '/');
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string NewGuid()
{
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    std::uint64_t high = generator();
    std::uint64_t low = generator();
    // Sets the version digit to 4 and the top two bits of the low half to 10, the marks of a
    // random UUID; the fourth group therefore starts with 8, 9, a or b.
    high = (high & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull;
    low = (low & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;
    return fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:012x}", high >> 32, (high >> 16) & 0xFFFF,
                       high & 0xFFFF, low >> 48, low & 0xFFFFFFFFFFFFull);
}

std::string FileTooLarge(const std::string& path, std::int64_t length, std::int64_t limit)
{
    return fmt::format("The upload file( {} ) is too large: {}MB > {}MB", path, length / mc_MiB,
                       limit / mc_MiB);
}

std::string PictureTooLarge(const std::string& path, std::int64_t length, std::int64_t limit)
{
    return fmt::format("The upload picture file( {} ) is too large: {}MB > {}MB", path, length / mc_MiB,
                       limit / mc_MiB);
}

/// The content of one put, read by the worker.
struct Content
{
    std::unique_ptr<std::ifstream> file;
    std::vector<std::uint8_t> bytes;
    std::size_t offset = 0;

    std::size_t Read(char* buffer, std::size_t size)
    {
        if (file)
        {
            file->read(buffer, static_cast<std::streamsize>(size));
            // The last read of a file comes up short and sets the stream's fail bit, yet gcount
            // still tells how many bytes arrived; the next call gives 0, which ends the source.
            return static_cast<std::size_t>(file->gcount());
        }
        // The offset never passes bytes.size(), so the subtraction cannot wrap; 10 bytes read
        // through a buffer of 4 give 4, 4, 2 and then 0.
        const std::size_t count = std::min(size, bytes.size() - offset);
        std::copy_n(bytes.data() + offset, count, buffer);
        offset += count;
        return count;
    }
};

std::string FailureMessage(const std::exception_ptr& failure)
{
    // Rethrowing lets the catch clauses sort the failure by type. ObjectStorageError comes first
    // because it derives from std::runtime_error, and the broader clause would lose its code.
    try
    {
        std::rethrow_exception(failure);
    }
    catch (const ObjectStorageError& error)
    {
        return "OssException: [" + error.code + "] " + error.what();
    }
    catch (const std::exception& error)
    {
        return error.what();
    }
    catch (...)
    {
        return "unknown failure";
    }
}

} // namespace

UploadTask::UploadTask(std::string rPath, std::string lPath, std::vector<std::uint8_t> lBytes,
                       Completed taskCompleted, bool isLog)
    : logFile(isLog), localBytes(std::move(lBytes)), localPath(std::move(lPath)),
      remotePath(std::move(rPath)), completed(std::move(taskCompleted))
{
}

bool UploadTask::IsValid()
{
    // An empty path fails before ValidateFile and leaves the error as it was. The local path is
    // needed even when the content is in localBytes, because its extension is checked.
    return !localPath.empty() && !remotePath.empty() &&
           UploadUtils::ValidateFile(localPath, localBytes, logFile, error);
}

void UploadTask::OnCompleted(const std::shared_ptr<UploadTask>& self) const
{
    if (completed)
        completed(self);
}

/// The routines of the uploads, on the driver's routine host.
struct UploadRoutines
{
    static Routine Pump()
    {
        while (true)
        {
            // The routine ends only when nothing is queued or active, so tasks added meanwhile are
            // still picked up, and a log upload in progress holds back onTasksCompleted.
            if (UploadUtils::ms_TaskQueue.empty() && UploadUtils::ms_ActiveTasks.empty())
            {
                if (UploadUtils::onTasksCompleted)
                    UploadUtils::onTasksCompleted();
                co_return;
            }
            while (static_cast<int>(UploadUtils::ms_ActiveTasks.size()) < UploadUtils::ms_MaxConcurrent &&
                   !UploadUtils::ms_TaskQueue.empty())
            {
                const std::shared_ptr<UploadTask> task = UploadUtils::ms_TaskQueue.front();
                UploadUtils::ms_TaskQueue.pop_front();
                UploadUtils::StartTask(task);
            }
            UploadUtils::UpdateProgress();
            co_await NextFrame();
        }
    }

    static Routine Put(std::shared_ptr<UploadTask> task)
    {
        LogManager::Info("Upload task path: " + task->localPath + " => " + task->remotePath);
        const GlobalSOData* settings = Settings();
        if (!settings || settings->ossURL.empty() || settings->ossKey.empty() ||
            settings->ossSecret.empty() || settings->ossBucket.empty())
        {
            UploadUtils::EndTask(task, UploadStatus::Failed, "Failed to get oss config");
            co_return;
        }
        // Client and bucket are copied from the settings before the first suspension, so the table
        // pointer is not used in a later frame.
        const auto client = std::make_shared<const ObjectStorageClient>(settings->ossURL, settings->ossKey,
                                                                        settings->ossSecret);
        const std::string bucket = settings->ossBucket;
        co_await NextFrame();
        if (!client->IsUsable())
        {
            UploadUtils::EndTask(task, UploadStatus::Failed, "Failed to get oss client");
            co_return;
        }

        std::error_code missing;
        // Empty localBytes means that the content comes from disk. The file passed validation
        // earlier but may have gone while the task was queued.
        if (task->localBytes.empty() && !fs::is_regular_file(task->localPath, missing))
        {
            UploadUtils::EndTask(task, UploadStatus::Failed, "Upload file not found");
            co_return;
        }
        // Shared because std::function needs a copyable callable, and Content holds a unique_ptr.
        const auto content = std::make_shared<Content>();
        if (task->localBytes.empty())
        {
            content->file = std::make_unique<std::ifstream>(task->localPath, std::ios::binary);
            std::error_code sizeError;
            const auto size = fs::file_size(task->localPath, sizeError);
            if (!*content->file || sizeError)
            {
                UploadUtils::EndTask(task, UploadStatus::Failed,
                                     "Upload file open error: " + sizeError.message());
                co_return;
            }
            task->totalBytes = static_cast<std::int64_t>(size);
        }
        else
        {
            std::optional<std::string> failure;
            try
            {
                content->bytes = task->localBytes;
            }
            catch (const std::exception& error)
            {
                failure = "Upload file local bytes error: " + std::string(error.what());
            }
            if (failure)
            {
                UploadUtils::EndTask(task, UploadStatus::Failed, std::move(failure));
                co_return;
            }
            task->totalBytes = static_cast<std::int64_t>(content->bytes.size());
        }

        // PutObject blocks, so it runs on its own thread. The shared pointers in the lambda keep
        // client, task and content alive even after Clear drops the lists. totalBytes is set
        // before the worker starts, and transferredBytes is the one task field the worker writes.
        // Destroying this future waits for the transfer to end.
        std::future<void> put = std::async(std::launch::async, [client, bucket, task, content] {
            client->PutObject(
                bucket, task->remotePath,
                [content](char* buffer, std::size_t size) { return content->Read(buffer, size); },
                task->totalBytes, [task](std::int64_t sent) { task->transferredBytes.store(sent); });
        });
        while (put.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            co_await NextFrame();

        std::optional<std::string> error;
        try
        {
            // Rethrows here what PutObject threw on the worker thread.
            put.get();
        }
        catch (...)
        {
            error = "Upload failed: " + FailureMessage(std::current_exception());
        }
        // Closes the file before EndTask runs the callbacks, because some platforms refuse to
        // delete or move a file that is still open.
        content->file.reset();
        UploadUtils::EndTask(task, error ? UploadStatus::Failed : UploadStatus::Completed, std::move(error));
    }

    // Zips the log folder, uploads the archive and waits for the outcome. It calls StartTask
    // directly, so the upload starts whatever ms_MaxConcurrent says and needs no running Pump.
    static Routine Logs(Action<> completed)
    {
        LogManager::UploadLogsBegin();
        UIAssistant::ShowWaiting();
        co_await NextFrame();

        // Read once, so the archive name and the day folder agree even when midnight passes during
        // the compression.
        const DateTime now = DateTime::Now();
        const std::string archive = "Log_" + now.ToString("yyyyMMdd_HHmmss") + ".zip";
        const std::string folder = UploadUtils::GetUploadFolder();
        ZipUtils::CompressDirectory(SystemConfig::LogsFolder(), folder, archive, true);
        co_await NextFrame();

        const GlobalSOData* settings = Settings();
        const std::string logFolder = settings ? settings->uploadLogFolder : std::string();
        const std::string path = folder + archive;
        // The final true marks a log, which lifts the size limit but not the extension check.
        const auto task = std::make_shared<UploadTask>(
            logFolder + "/" + UploadUtils::ms_LogSubFolder + "/" + now.ToString("yyyyMMdd") + "/" + archive,
            path, std::vector<std::uint8_t>{}, UploadTask::Completed{}, true);
        if (task->IsValid())
        {
            task->url = (settings ? settings->ossDownloadURL : std::string()) + task->remotePath;
            UploadUtils::StartTask(task);
            // Put shares this task, and its EndTask changes the status that ends the loop.
            // Progress is updated here because no Pump may be running.
            while (task->status == UploadStatus::Uploading)
            {
                UploadUtils::UpdateProgress();
                co_await NextFrame();
            }
        }
        else
            LogManager::Error("Upload logs: " + task->error.value_or("the archive is missing"));

        std::error_code ignored;
        // After a failed upload the archive stays in the upload folder.
        if (task->status == UploadStatus::Completed)
            fs::remove(path, ignored);
        UIAssistant::HideWaiting();
        LogManager::UploadLogsEnd();
        if (completed)
            completed();
    }
};

void UploadUtils::Initialize()
{
    // When the table arrives its values replace the limits, including a size set earlier by
    // SetMaxUploadFileSize; without a common entry the limits stay as they are.
    DataSOManager::AsyncGet<GlobalSOConfig>([](const GlobalSOConfig& table) {
        const GlobalSOData* settings = table.Common();
        if (!settings)
            return;
        // Widened before the multiplication, since 2048 * 1048576 = 2147483648 no longer fits a
        // signed 32-bit integer.
        ms_MaxSize = static_cast<std::int64_t>(settings->uploadMaxSize) * mc_MiB;
        ms_MaxPicSize = static_cast<std::int64_t>(settings->pictureFileMaxSize) * mc_MiB;
        ms_PictureLimit = {settings->pictureSizeLimit.x, settings->pictureSizeLimit.y};
        ms_RecordLimit = {settings->recordDurationLimit.x, settings->recordDurationLimit.y};
        ms_VideoLimit = {settings->videoDurationLimit.x, settings->videoDurationLimit.y};
        ms_SoundLimit = {settings->soundDurationLimit.x, settings->soundDurationLimit.y};
        LogManager::Info(fmt::format("UploadUtils maximum file size for upload: {} maxPicSize={}", ms_MaxSize,
                                     ms_MaxPicSize));
    });
}

// Empties the lists but stops no transfer: running Put routines hold their own task and still
// reach EndTask, where erasing an absent task does nothing.
void UploadUtils::Clear()
{
    ms_TaskQueue.clear();
    ms_ActiveTasks.clear();
}

void UploadUtils::SetMaxConcurrent(int concurrent)
{
    // With a limit of 0 Pump would never start a queued task and so never end, hence zero and
    // negative values are ignored.
    if (concurrent > 0)
        ms_MaxConcurrent = concurrent;
}

void UploadUtils::SetMaxUploadFileSize(std::int64_t maxSize)
{
    if (maxSize > 0)
        ms_MaxSize = maxSize;
}

void UploadUtils::SetLogSubFolder(const std::string& subFolder)
{
    if (!subFolder.empty())
        ms_LogSubFolder = subFolder;
}

std::string UploadUtils::GetUploadFolder()
{
    return SystemConfig::CacheFolder() + "Upload/";
}

bool UploadUtils::ValidateFile(const std::string& path, const std::vector<std::uint8_t>& bytes, bool logFile,
                               std::optional<std::string>& error)
{
    error.reset();
    const std::string extension = ExtensionOf(path);
    std::int64_t length = static_cast<std::int64_t>(bytes.size());
    // Bytes in memory take precedence, and the path then serves only for its extension and the
    // messages.
    if (bytes.empty())
    {
        std::error_code failed;
        const auto size = fs::file_size(path, failed);
        if (failed)
        {
            error = "Upload file access failed";
            return false;
        }
        length = static_cast<std::int64_t>(size);
    }
    if (!logFile && length > ms_MaxSize)
    {
        error = FileTooLarge(path, length, ms_MaxSize);
        return false;
    }
    if (std::ranges::find(ms_Types, Lower(extension)) == std::end(ms_Types))
    {
        error = "Unsupported upload file type: " + extension;
        return false;
    }
    return true;
}

bool UploadUtils::ValidatePictureFileSize(const std::string& path, std::optional<std::string>& error)
{
    error.reset();
    if (path.empty())
    {
        error = "Upload picture file path is null";
        return false;
    }
    std::error_code failed;
    const auto size = fs::file_size(path, failed);
    if (failed)
    {
        error = "Upload picture file access failed";
        return false;
    }
    if (!ValidatePictureFileSize(static_cast<std::int64_t>(size)))
    {
        error = PictureTooLarge(path, static_cast<std::int64_t>(size), ms_MaxPicSize);
        return false;
    }
    return true;
}

bool UploadUtils::ValidatePictureFileSize(std::int64_t size)
{
    // The limit itself is already too large here, while ValidateFile accepts a size equal to its
    // own: with 5 MiB, 5242879 bytes pass, but 0 and 5242880 do not.
    return size >= 1 && size < ms_MaxPicSize;
}

bool UploadUtils::ValidatePicturePixelSize(int width, int height)
{
    // The shorter side meets the lower bound and the longer one the upper, so orientation does not
    // matter: with limits 100 and 2000, 1920x1080 and 1080x1920 pass and 2400x1080 fails.
    return std::min(width, height) >= ms_PictureLimit.first &&
           std::max(width, height) <= ms_PictureLimit.second;
}

bool UploadUtils::ValidateRecordDuration(int duration)
{
    return duration >= ms_RecordLimit.first && duration <= ms_RecordLimit.second;
}

bool UploadUtils::ValidateVideoDuration(float duration)
{
    return duration >= ms_VideoLimit.first && duration <= ms_VideoLimit.second;
}

bool UploadUtils::ValidateSoundDuration(float duration)
{
    return duration >= ms_SoundLimit.first && duration <= ms_SoundLimit.second;
}

std::optional<std::string> UploadUtils::GenerateRemotePath(const std::string& localPath)
{
    if (localPath.empty())
        return std::nullopt;
    // The GUID stands directly before the file name, which keeps equal names apart and preserves
    // the extension.
    return DateTime::Now().ToString("yyyyMMdd") + "/" + NewGuid() + FileNameOf(localPath);
}

void UploadUtils::AddUploadTask(const std::shared_ptr<UploadTask>& task, bool customPath)
{
    if (!task)
        return;
    const GlobalSOData* settings = Settings();
    // A rejected task is never queued, so its completed callback does not run.
    if (!task->IsValid())
    {
        if (const std::optional<std::string>& error = task->error)
            LogManager::Error(*error);
        return;
    }
    // The prefix goes on before the url is built, because the download address must name the same
    // object that Put stores.
    if (!customPath && settings && !settings->ossFolder.empty())
        task->remotePath = settings->ossFolder + "/" + task->remotePath;
    task->url = (settings ? settings->ossDownloadURL : std::string()) + task->remotePath;
    ms_TaskQueue.push_back(task);
}

void UploadUtils::AddUploadTasks(const std::vector<std::shared_ptr<UploadTask>>& tasks, bool customPath)
{
    for (const auto& task : tasks)
        AddUploadTask(task, customPath);
}

void UploadUtils::Upload(Action<> completed)
{
    onTasksCompleted = std::move(completed);
    RoutineHost::CoroutineOn(UploadRoutines::Pump());
}

void UploadUtils::UploadFolder(const std::string& folderPath, const std::string& remoteRoot,
                               Action<> completed)
{
    std::error_code failed;
    // This return and the one for an empty folder leave before Upload, so completed does not run.
    if (folderPath.empty() || !fs::is_directory(folderPath, failed))
        return LogManager::Log("UploadFolder: folder not exist -> " + folderPath);
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folderPath, failed))
    {
        if (entry.is_regular_file())
            files.push_back(entry.path().string());
    }
    std::ranges::sort(files);
    if (files.empty())
        return LogManager::Warning("UploadFolder: no files found");

    std::vector<std::shared_ptr<UploadTask>> tasks;
    for (const std::string& file : files)
    {
        std::optional<std::string> error;
        if (!ValidateFile(file, {}, false, error))
        {
            LogManager::Warning(error.value_or(""));
            continue;
        }
        // Entry paths begin with folderPath as given: "logs/a/b.txt" under "logs" leaves
        // "/a/b.txt", then "a/b.txt", and a remoteRoot of "x" makes it "x/a/b.txt".
        std::string key = file.substr(folderPath.size());
        std::ranges::replace(key, '\\', '/');
        if (key.starts_with('/'))
            key.erase(0, 1);
        if (!remoteRoot.empty())
            key = fmt::format("{}/{}", remoteRoot, key);
        tasks.push_back(std::make_shared<UploadTask>(
            key, file, std::vector<std::uint8_t>{}, [key](const std::shared_ptr<UploadTask>& task) {
                if (task->status == UploadStatus::Completed)
                    LogManager::Log("上传成功: " + key);
                else
                    LogManager::Error("上传失败: " + task->error.value_or(""));
            }));
    }
    // Passing true keeps ossFolder off the keys, so remoteRoot alone decides where they go.
    AddUploadTasks(tasks, true);
    Upload(std::move(completed));
}

void UploadUtils::UploadLogs(const std::string& subFolder, Action<> completed)
{
    SetLogSubFolder(subFolder);
    RoutineHost::CoroutineOn(UploadRoutines::Logs(std::move(completed)));
}

bool UploadUtils::ExistTask()
{
    return !ms_TaskQueue.empty() || !ms_ActiveTasks.empty();
}

void UploadUtils::StartTask(const std::shared_ptr<UploadTask>& task)
{
    // Status and list entry are in place before the routine starts, because Put can end the task
    // early and the outcome set by EndTask must not be overwritten.
    task->status = UploadStatus::Uploading;
    ms_ActiveTasks.push_back(task);
    RoutineHost::CoroutineOn(UploadRoutines::Put(task));
}

// The task must be a pointer held outside ms_ActiveTasks, as Put's own is; the erase would
// otherwise invalidate the reference that the callbacks still use. Status and error are stored
// first so that those callbacks see the outcome.
void UploadUtils::EndTask(const std::shared_ptr<UploadTask>& task, UploadStatus status,
                          std::optional<std::string> error)
{
    task->status = status;
    task->error = std::move(error);
    std::erase(ms_ActiveTasks, task);
    if (const std::optional<std::string>& failure = task->error; failure && !failure->empty() && onError)
        onError(*failure);
    task->OnCompleted(task);
    UpdateProgress();
}

void UploadUtils::UpdateProgress()
{
    float progress = 1.0f;
    if (!ms_TaskQueue.empty() || !ms_ActiveTasks.empty())
    {
        double total = 0;
        double sent = 0;
        for (const auto& task : ms_ActiveTasks)
        {
            total += static_cast<double>(task->totalBytes);
            sent += static_cast<double>(task->transferredBytes.load());
        }
        const double running = static_cast<double>(ms_ActiveTasks.size());
        // Queued tasks are taken to be as large as the average active one: active totals of 10 and
        // 30 with 20 sent and 2 queued give an average of 20, a denominator of 20 * 2 + 40 = 80
        // and a progress of 0.25. While no active task knows its size, the denominator is 0 and so
        // is the progress.
        const double average = total >= 1.0 && running > 0 ? total / running : 0.0;
        const double denominator = average * static_cast<double>(ms_TaskQueue.size()) + total;
        progress = denominator > 0 ? std::clamp(static_cast<float>(sent / denominator), 0.0f, 1.0f) : 0.0f;
    }
    ms_TotalProgress = progress;
    if (onProgress)
        onProgress(progress);
}

} // namespace Orvane
