#pragma once

#include "engine/base/Action.h"
#include "engine/scene/Ref.h"
#include "kernel/net/simple/SimpleHttpSender.h"
#include "kernel/services/device/NativeRecords.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Orvane::Engine
{
class Texture;
}

namespace Orvane
{

/// The phone's camera, gallery and position, and the address of a position through the signed
/// reverse-geocoding service. Every operation answers through its callbacks on the main thread, and a missing
/// required callback makes it do nothing. The service key and secret are settings and never logged.
class NativeUtils
{
public:
    NativeUtils() = delete;

    static constexpr char mc_K1[] = "key";
    static constexpr char mc_K2[] = "location";
    static constexpr char mc_K3[] = "get_poi";
    static constexpr char mc_K4[] = "sig";
    static constexpr char mc_V3[] = "1";
    static constexpr char mc_SignPrefix[] = "/ws/geocoder/v1?";

    using Position = Engine::Action<const std::optional<std::string>&, const std::optional<std::string>&>;
    using Invalid = Engine::Action<>;
    using PhotoFinished = Engine::Action<const std::string&, Engine::Ref<Engine::Texture>>;
    using VideoFinished = Engine::Action<const std::string&, Engine::Ref<Engine::Texture>, float>;
    using Condition = std::function<bool(const std::string&)>;

    /// The longitude and latitude as text, or two nulls when location is off or has never had a fix.
    static void NativeLocation(Position finished);
    static void RequsetLocation(const std::string& longitude, const std::string& latitude,
                                SimpleHttpSender::Finished finished, bool precise,
                                SimpleHttpSender::Failure failure = {});
    /// The reply is null when it cannot be read; no answer at all when the device has no position.
    static void LocatePrecise(Engine::Action<const std::optional<AddressPreciseResult>&> finished,
                              SimpleHttpSender::Failure failure = {});
    static void LocatePois(Engine::Action<const std::optional<AddressPoisResult>&> finished,
                           SimpleHttpSender::Failure failure = {});

    static void Photograph(PhotoFinished finished, Invalid invalid, int maxSize);
    static void Recording(VideoFinished finished, Invalid invalid, int maxDuration, int maxSize);
    static void LoadGalleryImage(Condition condition, PhotoFinished loaded, Invalid invalid, int maxSize,
                                 const std::string& title);
    static void LoadGalleryVideo(Condition condition, VideoFinished loaded, Invalid invalid,
                                 float maxDuration, int maxSize, const std::string& title);

    /// The address of a request: the base address, then the parameters in their order, each value
    /// percent-encoded with its commas kept, and the signature last.
    static std::string GenerateLocationUrl(const std::string& baseUrl, const std::string& longitude,
                                           const std::string& latitude, const std::string& locationKey,
                                           const std::string& locationSecret, bool single);
    /// MD5 over the prefix, the parameters sorted by key and joined raw, and the secret.
    static std::string CalculateSignature(const std::vector<std::pair<std::string, std::string>>& parameters,
                                          const std::string& secret);
    static std::string EncodeParameter(const std::string& parameter);
    /// The base address followed by the parameters in their order, key "=" encoded value, joined by "&".
    static std::string BuildRequsetUrl(const std::string& baseUrl,
                                       const std::vector<std::pair<std::string, std::string>>& parameters);
};

} // namespace Orvane
