#include "engine/device/NativeMedia.h"

#include "engine/base/Files.h"
#include "engine/base/Immortal.h"
#include "engine/base/MainThread.h"
#include "engine/render/Picture.h"
#include "engine/render/Texture.h"
#include "engine/scene/Asset.h"

#include <algorithm>
#include <stdexcept>

namespace Orvane::Engine
{
namespace
{

struct DeviceMediaState
{
    std::shared_ptr<LocationService> location;
    std::shared_ptr<NativeMedia> media;
};

/// Answers in a later frame, as a phone's plug-in does.
template <class Answer, class Value>
void Later(Answer answer, Value value)
{
    MainThread::Post([answer = std::move(answer), value = std::move(value)] {
        if (answer)
            answer(value);
    });
}

} // namespace

LocationService& LocationService::Current()
{
    auto& location = Immortal<DeviceMediaState>().location;
    if (!location)
        location = std::make_shared<LocationStandIn>();
    return *location;
}

void LocationService::SetCurrent(std::shared_ptr<LocationService> service)
{
    Immortal<DeviceMediaState>().location = std::move(service);
}

void LocationStandIn::Start(float /*desiredAccuracy*/, float /*updateDistance*/)
{
    ++m_Starts;
    if (m_Status == LocationStatus::Stopped)
        m_Status = LocationStatus::Initializing;
}

NativeMedia& NativeMedia::Current()
{
    auto& media = Immortal<DeviceMediaState>().media;
    if (!media)
        media = std::make_shared<NativeMediaStandIn>();
    return *media;
}

void NativeMedia::SetCurrent(std::shared_ptr<NativeMedia> media)
{
    Immortal<DeviceMediaState>().media = std::move(media);
}

void NativeMediaStandIn::TakePicture(PathAnswer answer, int maxSize)
{
    m_Requests.push_back({"TakePicture", std::to_string(maxSize)});
    Later(std::move(answer), std::exchange(m_PicturePath, {}));
}

void NativeMediaStandIn::RecordVideo(PathAnswer answer, int maxDuration)
{
    m_Requests.push_back({"RecordVideo", std::to_string(maxDuration)});
    Later(std::move(answer), std::exchange(m_VideoPath, {}));
}

void NativeMediaStandIn::PickImages(PathsAnswer answer, std::string_view title, std::string_view mime)
{
    m_Requests.push_back({"PickImages", std::string(title) + " " + std::string(mime)});
    Later(std::move(answer), std::exchange(m_Picks, {}));
}

void NativeMediaStandIn::PickVideos(PathsAnswer answer, std::string_view title, std::string_view mime)
{
    m_Requests.push_back({"PickVideos", std::string(title) + " " + std::string(mime)});
    Later(std::move(answer), std::exchange(m_Picks, {}));
}

void NativeMediaStandIn::LoadImage(const std::string& path, int maxSize, TextureAnswer answer)
{
    m_Requests.push_back({"LoadImage", path + " " + std::to_string(maxSize)});
    Ref<Texture> texture;
    try
    {
        const std::string bytes = Files::Read(path);
        texture = Asset::Create<Texture>(
            Picture::Decode({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}));
    }
    catch (const std::exception&)
    {
        texture = nullptr;
    }
    Later(std::move(answer), texture);
}

void NativeMediaStandIn::VideoThumbnail(const std::string& path, int maxSize, TextureAnswer answer)
{
    m_Requests.push_back({"VideoThumbnail", path + " " + std::to_string(maxSize)});
    Later(std::move(answer), Ref<Texture>());
}

VideoProperties NativeMediaStandIn::ReadVideoProperties(const std::string& path)
{
    const auto found = std::ranges::find(m_Videos, path, &std::pair<std::string, VideoProperties>::first);
    return found == m_Videos.end() ? VideoProperties{} : found->second;
}

void NativeMediaStandIn::SetVideoProperties(std::string path, VideoProperties properties)
{
    m_Videos.emplace_back(std::move(path), properties);
}

} // namespace Orvane::Engine
