#pragma once

#include "engine/base/Action.h"
#include "engine/base/Enum.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane::Engine
{

class Texture;

enum class LocationStatus
{
    Stopped,
    Initializing,
    Running,
    Failed,
};
ORVANE_ENUM(LocationStatus, Stopped, Initializing, Running, Failed)

struct LocationFix
{
    float latitude = 0.0f;
    float longitude = 0.0f;
};

/// The device's position service. The desktop has none: its stand-in is switched off by the user until a
/// test switches it on, stays initializing once started, and has a fix only when a test gives it one.
class LocationService
{
public:
    virtual ~LocationService() = default;

    static LocationService& Current();
    static void SetCurrent(std::shared_ptr<LocationService> service);

    virtual bool IsEnabledByUser() const = 0;
    /// In metres.
    virtual void Start(float desiredAccuracy, float updateDistance) = 0;
    virtual LocationStatus Status() const = 0;
    /// Nothing while the service never had a fix.
    virtual std::optional<LocationFix> LastFix() const = 0;
    virtual void Stop() = 0;
};

class LocationStandIn final : public LocationService
{
public:
    bool IsEnabledByUser() const override { return m_Enabled; }
    void Start(float desiredAccuracy, float updateDistance) override;
    LocationStatus Status() const override { return m_Status; }
    std::optional<LocationFix> LastFix() const override { return m_Fix; }
    void Stop() override { m_Status = LocationStatus::Stopped; }

    void SetEnabledByUser(bool enabled) { m_Enabled = enabled; }
    void SetStatus(LocationStatus status) { m_Status = status; }
    void SetFix(LocationFix fix) { m_Fix = fix; }
    int Starts() const { return m_Starts; }

private:
    bool m_Enabled = false;
    LocationStatus m_Status = LocationStatus::Stopped;
    std::optional<LocationFix> m_Fix;
    int m_Starts = 0;
};

struct VideoProperties
{
    int width = 0;
    int height = 0;
    std::int64_t duration = 0; ///< In milliseconds.
    float rotation = 0.0f;
};

/// The phone's camera and gallery. Every answer comes later, on the main thread; an empty path or list means
/// that the user cancelled. The desktop's stand-in records what it is asked and answers as a test scripts:
/// until then it takes no picture and picks nothing.
class NativeMedia
{
public:
    using PathAnswer = Action<const std::string&>;
    using PathsAnswer = Action<const std::vector<std::string>&>;
    using TextureAnswer = Action<Ref<Texture>>;

    virtual ~NativeMedia() = default;

    static NativeMedia& Current();
    static void SetCurrent(std::shared_ptr<NativeMedia> media);

    virtual void TakePicture(PathAnswer answer, int maxSize) = 0;
    virtual void RecordVideo(PathAnswer answer, int maxDuration) = 0;
    virtual void PickImages(PathsAnswer answer, std::string_view title, std::string_view mime) = 0;
    virtual void PickVideos(PathsAnswer answer, std::string_view title, std::string_view mime) = 0;
    /// `maxSize` -1 sets no limit. A file that is no picture gives a null texture.
    virtual void LoadImage(const std::string& path, int maxSize, TextureAnswer answer) = 0;
    virtual void VideoThumbnail(const std::string& path, int maxSize, TextureAnswer answer) = 0;
    virtual VideoProperties ReadVideoProperties(const std::string& path) = 0;
};

class NativeMediaStandIn final : public NativeMedia
{
public:
    struct Request
    {
        std::string operation;
        std::string argument;
    };

    void TakePicture(PathAnswer answer, int maxSize) override;
    void RecordVideo(PathAnswer answer, int maxDuration) override;
    void PickImages(PathsAnswer answer, std::string_view title, std::string_view mime) override;
    void PickVideos(PathsAnswer answer, std::string_view title, std::string_view mime) override;
    /// Decodes PNG and JPEG files for real.
    void LoadImage(const std::string& path, int maxSize, TextureAnswer answer) override;
    /// Gives the scripted thumbnail, or null.
    void VideoThumbnail(const std::string& path, int maxSize, TextureAnswer answer) override;
    VideoProperties ReadVideoProperties(const std::string& path) override;

    /// What the next picture, video or pick answers.
    void SetPicturePath(std::string path) { m_PicturePath = std::move(path); }
    void SetVideoPath(std::string path) { m_VideoPath = std::move(path); }
    void SetPicks(std::vector<std::string> paths) { m_Picks = std::move(paths); }
    void SetVideoProperties(std::string path, VideoProperties properties);
    const std::vector<Request>& Requests() const { return m_Requests; }

private:
    std::string m_PicturePath;
    std::string m_VideoPath;
    std::vector<std::string> m_Picks;
    std::vector<std::pair<std::string, VideoProperties>> m_Videos;
    std::vector<Request> m_Requests;
};

} // namespace Orvane::Engine
