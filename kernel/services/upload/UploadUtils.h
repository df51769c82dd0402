#pragma once

#include "engine/base/Action.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Orvane
{

enum class UploadStatus
{
    Pending = 0,
    Uploading = 1,
    Completed = 2,
    Failed = 3,
};

/// One file, or one block of bytes, to put into the object storage under a remote key. It is shared by the
/// caller, the queue and the running upload.
class UploadTask
{
public:
    using Completed = Engine::Action<const std::shared_ptr<UploadTask>&>;

    /// `lBytes`, when not empty, is uploaded in place of the file; the file's extension still decides its
    /// type.
    UploadTask(std::string rPath, std::string lPath, std::vector<std::uint8_t> lBytes = {},
               Completed taskCompleted = {}, bool isLog = false);

    /// Both paths set and the file allowed; otherwise `error` says why.
    bool IsValid();
    void OnCompleted(const std::shared_ptr<UploadTask>& self) const;

    bool logFile = false; ///< A log archive is exempt from the size limit.
    UploadStatus status = UploadStatus::Pending;
    /// Written by the worker that puts the content, read by the main thread.
    std::atomic<std::int64_t> transferredBytes = 0;
    std::int64_t totalBytes = 0;
    std::vector<std::uint8_t> localBytes;
    std::string localPath;
    std::string remotePath;
    std::string url;
    std::optional<std::string> error;
    Completed completed;
};

/// Checks files against the allowed types and sizes, and uploads them to the object storage, a few at a time,
/// in routines advanced once per frame; only the put itself runs on a worker thread. The endpoint, bucket,
/// folders, keys and limits are settings, and the keys are never logged. Main thread only.
class UploadUtils
{
public:
    UploadUtils() = delete;

    static inline Engine::Action<float> onProgress;
    static inline Engine::Action<const std::string&> onError;
    static inline Engine::Action<> onTasksCompleted;

    static void Initialize();
    /// Empties the queue and the running list, without callbacks.
    static void Clear();
    static void SetMaxConcurrent(int concurrent);
    static void SetMaxUploadFileSize(std::int64_t maxSize);
    static void SetLogSubFolder(const std::string& subFolder);
    static std::string GetUploadFolder();

    /// `bytes`, when not empty, gives the length in place of the file.
    static bool ValidateFile(const std::string& path, const std::vector<std::uint8_t>& bytes, bool logFile,
                             std::optional<std::string>& error);
    static bool ValidatePictureFileSize(const std::string& path, std::optional<std::string>& error);
    static bool ValidatePictureFileSize(std::int64_t size);
    static bool ValidatePicturePixelSize(int width, int height);
    static bool ValidateRecordDuration(int duration);
    static bool ValidateVideoDuration(float duration);
    static bool ValidateSoundDuration(float duration);
    /// "yyyyMMdd/" + a new GUID + the file name; nothing for an empty path.
    static std::optional<std::string> GenerateRemotePath(const std::string& localPath);

    /// Validates and queues; without `customPath` the setting `ossFolder` goes before the key.
    static void AddUploadTask(const std::shared_ptr<UploadTask>& task, bool customPath = false);
    static void AddUploadTasks(const std::vector<std::shared_ptr<UploadTask>>& tasks,
                               bool customPath = false);
    /// Starts one more pump, which runs the queue and then calls `completed`.
    static void Upload(Engine::Action<> completed);
    static void UploadFolder(const std::string& folderPath, const std::string& remoteRoot,
                             Engine::Action<> completed);
    /// Zips the logs folder and uploads the archive beside the queue, which it leaves alone. An archive whose
    /// upload failed is kept, since it is then the only copy of those logs.
    static void UploadLogs(const std::string& subFolder, Engine::Action<> completed);

    static bool ExistTask();
    static float TotalProgress() { return ms_TotalProgress; }
    static std::int64_t MaxSize() { return ms_MaxSize; }
    static std::int64_t MaxPicSize() { return ms_MaxPicSize; }
    static int UploadPictureMinSize() { return ms_PictureLimit.first; }
    static int UploadPictureMaxSize() { return ms_PictureLimit.second; }
    static int UploadRecordMinDuration() { return ms_RecordLimit.first; }
    static int UploadRecordMaxDuration() { return ms_RecordLimit.second; }
    static float UploadVideoMinDuration() { return ms_VideoLimit.first; }
    static float UploadVideoMaxDuration() { return ms_VideoLimit.second; }
    static float UploadSoundMinDuration() { return ms_SoundLimit.first; }
    static float UploadSoundMaxDuration() { return ms_SoundLimit.second; }

    static constexpr const char* ms_Types[] = {".txt",  ".json", ".jpg",   ".jpeg", ".png", ".gif", ".heif",
                                               ".heic", ".webp", ".bmp",   ".mp3",  ".aac", ".m4a", ".m4r",
                                               ".wav",  ".flac", ".ogg",   ".wma",  ".mp4", ".mov", ".avi",
                                               ".mkv",  ".webm", ".bytes", ".zip"};

private:
    friend struct UploadRoutines;

    static void StartTask(const std::shared_ptr<UploadTask>& task);
    static void EndTask(const std::shared_ptr<UploadTask>& task, UploadStatus status,
                        std::optional<std::string> error);
    static void UpdateProgress();

    static inline int ms_MaxConcurrent = 3;
    static inline std::int64_t ms_MaxSize = 52428800;
    static inline std::int64_t ms_MaxPicSize = 20971520;
    static inline float ms_TotalProgress = 0.0f;
    static inline std::pair<int, int> ms_PictureLimit{256, 1024};
    static inline std::pair<int, int> ms_RecordLimit{2, 20};
    static inline std::pair<float, float> ms_VideoLimit{2.0f, 20.0f};
    static inline std::pair<float, float> ms_SoundLimit{1.0f, 20.0f};
    static inline std::string ms_LogSubFolder = "UserID";
    static inline std::deque<std::shared_ptr<UploadTask>> ms_TaskQueue;
    static inline std::vector<std::shared_ptr<UploadTask>> ms_ActiveTasks;
};

} // namespace Orvane
