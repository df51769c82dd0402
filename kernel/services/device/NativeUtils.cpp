/*
 * Runs the phone's media and location calls as routines, so that code which must wait for a
 * permission, a plug-in or a timer reads from top to bottom. The public methods check the required
 * callbacks and then start a routine on `RoutineHost`. Each plug-in answer lands in a shared
 * `Awaited`, which the routine waits on before it calls back. An address lookup chains further:
 * position, settings table, signed URL, HTTP request, then the reply read into a record. The
 * signature is computed over raw values while the URL carries encoded ones, so the two must be
 * built from the same parameter list.
 */
#include "kernel/services/device/NativeUtils.h"

#include "engine/base/Digest.h"
#include "engine/device/NativeMedia.h"
#include "engine/render/Texture.h"
#include "kernel/core/json/JsonUtils.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/runtime/RoutineHost.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/GlobalSOConfig.h"
#include "kernel/services/PermissionManager.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string_view>

namespace Orvane
{
using namespace Engine;

namespace
{

constexpr char mc_CameraPermission[] = "android.permission.CAMERA";
constexpr char mc_StoragePermission[] = "android.permission.READ_EXTERNAL_STORAGE";
constexpr char mc_LocationPermission[] = "android.permission.ACCESS_FINE_LOCATION";
constexpr char mc_DefaultScheme[] = "https://";
// The number of one-second waits that `HandleLocation` allows for a first fix.
constexpr int mc_LocationCountdown = 20;
constexpr float mc_LocationMetres = 10.0f;
constexpr int mc_NoLimit = -1;

using Parameters = std::vector<std::pair<std::string, std::string>>;

/// A character that percent-encoding keeps as it is, whatever the locale.
bool IsUnreserved(unsigned char byte)
{
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
           byte == '-' || byte == '.' || byte == '_' || byte == '~';
}

/// The answer of an asynchronous plug-in call, for a routine to wait on.
template <class T>
struct Awaited
{
    // `Receive` sets this after `value`, so a routine that sees it true finds the answer in place.
    bool done = false;
    T value{};

    bool IsDone() const { return done; }
};

template <class T>
auto Receive(const std::shared_ptr<Awaited<T>>& awaited)
{
    // The callback holds its own share of the answer, so the answer outlives whichever of routine
    // and plug-in finishes first.
    return [awaited](const T& value) {
        awaited->value = value;
        awaited->done = true;
    };
}

/// The service's base address; the host setting may name its own scheme.
std::string BaseUrl(const std::string& host)
{
    const std::string scheme = host.find("://") == std::string::npos ? mc_DefaultScheme : "";
    return scheme + host + NativeUtils::mc_SignPrefix;
}

Routine HandleLocation(NativeUtils::Position finished)
{
    co_await PermissionManager::RequestPermission(mc_LocationPermission);
    LocationService& service = LocationService::Current();
    // Nothing has been started at this point, so this exit needs no `Stop`.
    if (!service.IsEnabledByUser())
    {
        finished(std::nullopt, std::nullopt);
        co_return;
    }
    int countdown = mc_LocationCountdown;
    service.Start(mc_LocationMetres, mc_LocationMetres);
    // The loop ends as soon as the status leaves `Initializing`, or after 20 waits. Unscaled
    // seconds keep the countdown running when game time is slowed or paused.
    while (service.Status() == LocationStatus::Initializing && countdown > 0)
    {
        co_await UnscaledSeconds{1.0};
        --countdown;
    }
    if (countdown == 0)
        LogManager::Info("Location timed out");
    std::optional<std::string> longitude;
    std::optional<std::string> latitude;
    // A timeout does not end the routine: a fix the service still holds is delivered even then.
    // Only a failed status or a missing fix leaves both texts null.
    const std::optional<LocationFix> fix = service.LastFix();
    if (service.Status() == LocationStatus::Failed)
        LogManager::Warning("Unable to determine device location");
    else if (fix)
    {
        longitude = fmt::format("{}", fix->longitude);
        latitude = fmt::format("{}", fix->latitude);
        LogManager::Info("Location: longitude=" + *longitude + " latitude=" + *latitude);
    }
    // The service is stopped before the callback runs, so a callback that asks for the position
    // again starts from a stopped service.
    service.Stop();
    finished(longitude, latitude);
}

// Joins the position and the request for both reply types; `precise` must suit `Result`, since it
// decides whether nearby places are asked for.
template <class Result>
void Locate(Action<const std::optional<Result>&> finished, SimpleHttpSender::Failure failure, bool precise)
{
    if (!finished)
        return;
    NativeUtils::NativeLocation(
        [finished = std::move(finished), failure = std::move(failure),
         precise](const std::optional<std::string>& longitude, const std::optional<std::string>& latitude) {
            // `failure` belongs to the HTTP request alone and is not called for a missing
            // position.
            if (!longitude || !latitude)
                return;
            // The callbacks are copied into the next step, not referenced, because this function
            // has long returned when the reply arrives.
            NativeUtils::RequsetLocation(
                *longitude, *latitude,
                [finished](const std::string& reply) {
                    finished(JsonUtils::Deserialize<std::optional<Result>>(reply));
                },
                precise, failure);
        });
}

// Parameters of the routines are taken by value: a coroutine keeps its own copies across each
// wait, while a reference could outlive what it points to.
Routine TakePhoto(NativeUtils::PhotoFinished finished, NativeUtils::Invalid invalid, int maxSize)
{
    co_await PermissionManager::RequestPermission(mc_CameraPermission);
    const auto path = std::make_shared<Awaited<std::string>>();
    NativeMedia::Current().TakePicture(Receive(path), maxSize);
    co_await path;
    // An empty path means there is no picture to load. `invalid` is optional, so it is tested
    // before the call.
    if (path->value.empty())
    {
        if (invalid)
            invalid();
        co_return;
    }
    const auto texture = std::make_shared<Awaited<Ref<Texture>>>();
    // `maxSize` was already given to the capture, so the load passes `mc_NoLimit`.
    NativeMedia::Current().LoadImage(path->value, mc_NoLimit, Receive(texture));
    co_await texture;
    finished(path->value, texture->value);
}

Routine RecordVideo(NativeUtils::VideoFinished finished, NativeUtils::Invalid invalid, int maxDuration,
                    int maxSize)
{
    co_await PermissionManager::RequestPermission(mc_CameraPermission);
    const auto path = std::make_shared<Awaited<std::string>>();
    // The duration limit goes to the recorder, while `maxSize` below applies to the thumbnail and
    // not to the video.
    NativeMedia::Current().RecordVideo(Receive(path), maxDuration);
    co_await path;
    if (path->value.empty())
    {
        if (invalid)
            invalid();
        co_return;
    }
    const auto thumbnail = std::make_shared<Awaited<Ref<Texture>>>();
    NativeMedia::Current().VideoThumbnail(path->value, maxSize, Receive(thumbnail));
    co_await thumbnail;
    const VideoProperties properties = NativeMedia::Current().ReadVideoProperties(path->value);
    finished(path->value, thumbnail->value, properties.rotation);
}

/// What sets the gallery's pickers of images and of videos apart, besides what each does with a path.
struct Gallery
{
    // A member pointer, since the two pickers share a signature; `PickFromGallery` calls it on the
    // current `NativeMedia`.
    void (NativeMedia::*pick)(NativeMedia::PathsAnswer, std::string_view, std::string_view);
    const char* mime;
    const char* opened;
    const char* counted;
};

constexpr Gallery mc_Images = {&NativeMedia::PickImages, "image/*", "Native get multi images",
                               "Native get images count: "};
constexpr Gallery mc_Videos = {&NativeMedia::PickVideos, "video/*", "Native get multi videos",
                               "Native get videos count: "};

/// Opens the gallery's multiple picker and hands the picked paths in order to `deliver`, one after the other.
/// No paths, or a path that is empty or that `condition` rejects, calls `invalid`; the walk ends there, and
/// what came before it has been delivered.
Routine PickFromGallery(Gallery gallery, NativeUtils::Condition condition, NativeUtils::Invalid invalid,
                        std::string title, std::function<Routine(const std::string&)> deliver)
{
    co_await PermissionManager::RequestPermission(mc_StoragePermission);
    const auto paths = std::make_shared<Awaited<std::vector<std::string>>>();
    (NativeMedia::Current().*gallery.pick)(Receive(paths), title, gallery.mime);
    LogManager::Debug(gallery.opened);
    co_await paths;
    if (paths->value.empty())
    {
        if (invalid)
            invalid();
        co_return;
    }
    // Paths are tested one at a time, just before delivery. With five picked and the third
    // rejected, two are delivered, `invalid` is called once, and the last two are not looked at.
    for (const std::string& path : paths->value)
    {
        if (path.empty() || !condition(path))
        {
            if (invalid)
                invalid();
            break;
        }
        // Waiting here keeps the callbacks in the order of the paths and has one image or
        // thumbnail loading at a time.
        co_await deliver(path);
    }
    // Counts what was picked, not what was delivered: the example above still logs 5.
    LogManager::Debug(gallery.counted + std::to_string(paths->value.size()));
}

// Takes its own copy of the path and the callback, as it is suspended while the image loads.
Routine DeliverImage(std::string path, int maxSize, NativeUtils::PhotoFinished loaded)
{
    const auto texture = std::make_shared<Awaited<Ref<Texture>>>();
    NativeMedia::Current().LoadImage(path, maxSize, Receive(texture));
    co_await texture;
    loaded(path, texture->value);
}

/// A video as long as `maxDuration` seconds or longer is passed over without a call.
Routine DeliverVideo(std::string path, float maxDuration, int maxSize, NativeUtils::VideoFinished loaded)
{
    const VideoProperties properties = NativeMedia::Current().ReadVideoProperties(path);
    LogManager::Debug(
        fmt::format("Video( {} ){}x{} d={}", path, properties.width, properties.height, properties.duration));
    // `maxDuration` is in seconds and the video's duration in milliseconds. With a limit of 15, a
    // video of 14999 is delivered and one of 15000 is not. The routine simply ends, so the gallery
    // walk goes on with the next path.
    if (!(maxDuration * 1000.0f > static_cast<float>(properties.duration)))
        co_return;
    const auto thumbnail = std::make_shared<Awaited<Ref<Texture>>>();
    NativeMedia::Current().VideoThumbnail(path, maxSize, Receive(thumbnail));
    co_await thumbnail;
    loaded(path, thumbnail->value, properties.rotation);
}

Routine PickImages(NativeUtils::Condition condition, NativeUtils::PhotoFinished loaded,
                   NativeUtils::Invalid invalid, int maxSize, std::string title)
{
    // Not a coroutine itself: it only builds the `deliver` step and returns the shared walk, which
    // owns that step until it ends.
    return PickFromGallery(mc_Images, std::move(condition), std::move(invalid), std::move(title),
                           [loaded = std::move(loaded), maxSize](const std::string& path) {
                               return DeliverImage(path, maxSize, loaded);
                           });
}

Routine PickVideos(NativeUtils::Condition condition, NativeUtils::VideoFinished loaded,
                   NativeUtils::Invalid invalid, float maxDuration, int maxSize, std::string title)
{
    return PickFromGallery(mc_Videos, std::move(condition), std::move(invalid), std::move(title),
                           [loaded = std::move(loaded), maxDuration, maxSize](const std::string& path) {
                               // `loaded` is copied for each video, because the same callback
                               // serves every path of the walk.
                               return DeliverVideo(path, maxDuration, maxSize, loaded);
                           });
}

} // namespace

void NativeUtils::NativeLocation(Position finished)
{
    // The permission question and the wait for a fix happen in the routine, so this returns before
    // there is an answer.
    if (finished)
        RoutineHost::CoroutineOn(HandleLocation(std::move(finished)));
}

std::string NativeUtils::EncodeParameter(const std::string& parameter)
{
    std::string encoded;
    for (const char character : parameter)
    {
        // Plain `char` may be signed, and a byte such as 0xC3 would then be formatted as a
        // negative number. Text is encoded byte by byte, so one UTF-8 character can give several
        // escapes.
        const auto byte = static_cast<unsigned char>(character);
        if (IsUnreserved(byte))
            encoded += character;
        else
            encoded += fmt::format("%{:02X}", byte);
    }
    // The second pass turns only the escape of a comma back: "31.2,121.4" becomes "31.2%2C121.4"
    // and then "31.2,121.4" again. A literal "%2C" in the input is not affected, because its
    // percent sign has already become "%25", giving "%252C".
    std::string kept;
    for (std::size_t at = 0; at < encoded.size();)
    {
        if (encoded.compare(at, 3, "%2C") == 0)
        {
            kept += ',';
            at += 3;
        }
        else
            kept += encoded[at++];
    }
    return kept;
}

std::string NativeUtils::CalculateSignature(const Parameters& parameters, const std::string& secret)
{
    Parameters sorted = parameters;
    // Sorts a copy, so the caller's order, which the URL uses, stays as it was. Being stable, the
    // sort keeps parameters with equal keys in their given order.
    std::ranges::stable_sort(sorted, {}, &std::pair<std::string, std::string>::first);
    std::string signedText = mc_SignPrefix;
    // Keys `key=A`, `location=1,2` and `get_poi=1` give
    // "/ws/geocoder/v1?get_poi=1&key=A&location=1,2", with the secret appended directly and no
    // separator.
    for (std::size_t index = 0; index < sorted.size(); ++index)
        signedText += (index == 0 ? "" : "&") + sorted[index].first + "=" + sorted[index].second;
    signedText += secret;
    return Digest::Md5Hex(signedText);
}

std::string NativeUtils::GenerateLocationUrl(const std::string& baseUrl, const std::string& longitude,
                                             const std::string& latitude, const std::string& locationKey,
                                             const std::string& locationSecret, bool single)
{
    // The service takes the latitude first, the reverse of the argument order here.
    Parameters parameters = {{mc_K1, locationKey}, {mc_K2, latitude + "," + longitude}};
    if (!single)
        parameters.emplace_back(mc_K3, mc_V3);
    // The signature is computed before it is appended, so it covers all other parameters but not
    // itself. A parameter added after this line would go out unsigned.
    parameters.emplace_back(mc_K4, CalculateSignature(parameters, locationSecret));
    std::string url = baseUrl;
    // Values are encoded only here; encoding them earlier would change the signed text.
    for (std::size_t index = 0; index < parameters.size(); ++index)
        url += (index == 0 ? "" : "&") + parameters[index].first + "=" +
               EncodeParameter(parameters[index].second);
    return url;
}

void NativeUtils::RequsetLocation(const std::string& longitude, const std::string& latitude,
                                  SimpleHttpSender::Finished finished, bool precise,
                                  SimpleHttpSender::Failure failure)
{
    if (longitude.empty() || latitude.empty() || !finished)
        return;
    // The table may arrive later, so the lambda owns copies of the texts and callbacks.
    DataSOManager::AsyncGet<GlobalSOConfig>([longitude, latitude, precise, finished = std::move(finished),
                                             failure = std::move(failure)](const GlobalSOConfig& table) {
        const GlobalSOData* common = table.Common();
        // Without a common row, or without key or secret, no request is sent and neither callback
        // is called.
        if (!common)
            return;
        if (common->locationKey.empty() || common->locationSecret.empty())
            return LogManager::Error("Location config key or secret is null!");
        const std::string url = GenerateLocationUrl(BaseUrl(common->locationHost), longitude, latitude,
                                                    common->locationKey, common->locationSecret, precise);
        SimpleHttpSender::SendPlain(url, finished, failure);
    });
}

void NativeUtils::LocatePrecise(Action<const std::optional<AddressPreciseResult>&> finished,
                                SimpleHttpSender::Failure failure)
{
    // True leaves out `get_poi`, matching a reply type that has no list of places.
    Locate<AddressPreciseResult>(std::move(finished), std::move(failure), true);
}

void NativeUtils::LocatePois(Action<const std::optional<AddressPoisResult>&> finished,
                             SimpleHttpSender::Failure failure)
{
    Locate<AddressPoisResult>(std::move(finished), std::move(failure), false);
}

void NativeUtils::Photograph(PhotoFinished finished, Invalid invalid, int maxSize)
{
    if (finished)
        RoutineHost::CoroutineOn(TakePhoto(std::move(finished), std::move(invalid), maxSize));
}

void NativeUtils::Recording(VideoFinished finished, Invalid invalid, int maxDuration, int maxSize)
{
    // A limit under one second starts nothing, and `invalid` is not called for it.
    if (finished && maxDuration >= 1)
        RoutineHost::CoroutineOn(RecordVideo(std::move(finished), std::move(invalid), maxDuration, maxSize));
}

void NativeUtils::LoadGalleryImage(Condition condition, PhotoFinished loaded, Invalid invalid, int maxSize,
                                   const std::string& title)
{
    // Both callbacks are needed because the walk calls them untested; `invalid` may be empty.
    if (condition && loaded)
        RoutineHost::CoroutineOn(
            PickImages(std::move(condition), std::move(loaded), std::move(invalid), maxSize, title));
}

void NativeUtils::LoadGalleryVideo(Condition condition, VideoFinished loaded, Invalid invalid,
                                   float maxDuration, int maxSize, const std::string& title)
{
    if (condition && loaded)
        RoutineHost::CoroutineOn(PickVideos(std::move(condition), std::move(loaded), std::move(invalid),
                                            maxDuration, maxSize, title));
}

} // namespace Orvane
