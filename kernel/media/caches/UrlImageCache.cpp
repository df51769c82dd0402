/*
 * Loads pictures by address and hands them to the callbacks waiting for that address. Load answers
 * from the cache if it can; otherwise it registers its callback and queues a download, as
 * NoCacheLoad does without looking. Arrive decodes the body, stores the picture for a cached load
 * and passes it to FindElement, which runs the waiting callbacks. Cached and uncached loads of one
 * address share the same waiting list, so the first picture to arrive serves both.
 */
#include "kernel/media/caches/UrlImageCache.h"

#include "engine/base/Immortal.h"
#include "engine/render/Picture.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/net/download/HttpDownloader.h"

namespace Orvane
{

using namespace Engine;

namespace
{

// One state exists for each picture type, so a texture and a sprite of the same address are cached
// and awaited separately.
template <class T>
struct ImageState
{
    std::map<std::string, Ref<T>, std::less<>> images;
    std::map<std::string, typename UrlImageCache<T>::CallbackElement, std::less<>> elements;
};

template <class T>
ImageState<T>& Images()
{
    return Immortal<ImageState<T>>();
}

/// The words of the messages, which differ between cached and uncached loads.
struct Wording
{
    std::string_view download;
    std::string_view load;
};

constexpr Wording mc_Cached{"UrlImageCache download image file(", "UrlImageCache load image file("};
constexpr Wording mc_Uncached{"UrlImage no cache download image file(", "UrlImage no cache load image file("};

void Fail(const Action<std::string>& failure, const std::string& message)
{
    LogManager::Error(message);
    if (failure)
        failure(message);
}

} // namespace

template <class T>
requires std::same_as<T, Texture> || std::same_as<T, Sprite>
void UrlImageCache<T>::CallbackElement::AddCallback(Finished callback)
{
    if (callback)
        m_Callback.push_back(std::move(callback));
}

template <class T>
requires std::same_as<T, Texture> || std::same_as<T, Sprite>
void UrlImageCache<T>::CallbackElement::ForEach(const Ref<T>& image)
{
    if (!image)
        return;
    // The list is emptied before the calls, so each callback runs once, and one that adds another
    // does not disturb this loop.
    for (const Finished& callback : std::exchange(m_Callback, {}))
    {
        if (callback)
            callback(image);
    }
}

template <class T>
requires std::same_as<T, Texture> || std::same_as<T, Sprite>
void UrlImageCache<T>::Load(const std::string& url, Finished finished, const Failure& failure)
{
    if (url.empty() || !finished)
        return;
    // On a hit the callback runs before Load returns, so callers must be ready for that.
    if (const Ref<T> cached = Find(url))
        return finished(cached);
    // Registered before the download is queued, so that the callback is already waiting when the
    // result comes.
    GetElement(url).AddCallback(std::move(finished));
    Download(url, true, failure);
}

// The picture does not enter the cache, so Remove and Release do not destroy it; its lifetime is
// up to the receivers.
template <class T>
requires std::same_as<T, Texture> || std::same_as<T, Sprite>
void UrlImageCache<T>::NoCacheLoad(const std::string& url, Finished finished, const Failure& failure)
{
    if (url.empty() || !finished)
        return;
    GetElement(url).AddCallback(std::move(finished));
    Download(url, false, failure);
}

template <class T>
requires std::same_as<T, Texture> || std::same_as<T, Sprite>
void UrlImageCache<T>::Download(const std::string& url, bool cached, const Failure& failure)
{
    HttpDownloader::QueueDownload(
        url,
        [url, cached, failure](const HttpResult& result) {
            // A result without a response becomes an empty body, which Arrive reports as a
            // failure.
            Arrive(url, cached, result.response ? result.response->body : std::string(), failure);
        },
        [failure](const std::string& message) {
            if (failure)
                failure(message);
        });
}

template <class T>
requires std::same_as<T, Texture> || std::same_as<T, Sprite>
void UrlImageCache<T>::Arrive(const std::string& url, bool cached, const std::string& body,
                              const Failure& failure)
{
    const Wording& words = cached ? mc_Cached : mc_Uncached;
    if (body.empty())
        return Fail(failure, fmt::format("{} {} ) is empty!", words.download, url));
    LogManager::Debug(fmt::format("{} {} ) finished length={}", words.download, url, body.size()));
    // Several loads may have queued the same address. The first arrival has stored the picture and
    // served those waiting, so a later one need not decode it again.
    if (cached && Find(url))
        return;
    Ref<T> image;
    try
    {
        image = Decode(body);
    }
    catch (const std::exception& error)
    {
        return Fail(failure, fmt::format("{} {} ) is no picture: {}", words.load, url, error.what()));
    }
    // Stored before the callbacks run, so a callback that loads the same address again gets the
    // picture at once.
    if (cached)
        Images<T>().images[url] = image;
    FindElement(url, image);
    LogManager::Debug(fmt::format("{} {} ) finished.", words.load, url));
}

// Throws when the bytes cannot be decoded; Arrive turns that into a failure message. A sprite gets
// a new texture of its own, with the pivot at its centre.
template <class T>
requires std::same_as<T, Texture> || std::same_as<T, Sprite> Ref<T> UrlImageCache<T>::Decode(
    const std::string& body)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(body.data());
    const Ref<Texture> texture = Asset::Create<Texture>(Picture::Decode({bytes, body.size()}));
    if constexpr (std::same_as<T, Sprite>)
        return Asset::Create<Sprite>(texture, Rect{}, Vector2(0.5f), Sprite::mc_DefaultPixelsPerUnit);
    else
        return texture;
}

template <class T>
requires std::same_as<T, Texture> || std::same_as<T, Sprite>
void UrlImageCache<T>::DestroyImage(const Ref<T>& image)
{
    if (!image)
        return;
    // Decode made this texture for the sprite alone, so it goes too. It must be fetched while the
    // sprite still exists.
    if constexpr (std::same_as<T, Sprite>)
        DestroyNow(image->GetTexture());
    DestroyNow(image);
}

template <class T>
requires std::same_as<T, Texture> || std::same_as<T, Sprite>
void UrlImageCache<T>::Remove(const std::string& url)
{
    auto& images = Images<T>().images;
    if (const auto found = images.find(url); found != images.end())
    {
        // The reference is copied because erasing ends the entry, and the entry goes first so that
        // Find cannot return a destroyed picture. Users still showing the picture lose it.
        const Ref<T> image = found->second;
        images.erase(found);
        DestroyImage(image);
    }
}

template <class T>
requires std::same_as<T, Texture> || std::same_as<T, Sprite>
void UrlImageCache<T>::Release()
{
    // The map is emptied before the pictures are destroyed, so lookups made meanwhile find
    // nothing.
    for (const auto& [url, image] : std::exchange(Images<T>().images, {}))
        DestroyImage(image);
}

template <class T>
requires std::same_as<T, Texture> || std::same_as<T, Sprite>
void UrlImageCache<T>::Exit()
{
    // The waiting callbacks are dropped without being called; a download that arrives later finds
    // none of them.
    Images<T>().elements.clear();
    Release();
}

template <class T>
requires std::same_as<T, Texture> || std::same_as<T, Sprite> Ref<T> UrlImageCache<T>::Find(
    const std::string& url)
{
    const auto& images = Images<T>().images;
    const auto found = images.find(url);
    return found != images.end() ? found->second : nullptr;
}

template <class T>
requires std::same_as<T, Texture> || std::same_as<T, Sprite> std::size_t UrlImageCache<T>::WaitingCount(
    const std::string& url)
{
    // Uses find and not the index operator, so that asking adds no empty entry.
    const auto& elements = Images<T>().elements;
    const auto found = elements.find(url);
    return found != elements.end() ? found->second.Count() : 0;
}

template <class T>
requires std::same_as<T, Texture> || std::same_as<T, Sprite>
typename UrlImageCache<T>::CallbackElement& UrlImageCache<T>::GetElement(const std::string& url)
{
    // The first request for an address creates its empty list here.
    return Images<T>().elements[url];
}

template <class T>
requires std::same_as<T, Texture> || std::same_as<T, Sprite>
void UrlImageCache<T>::FindElement(const std::string& url, const Ref<T>& image)
{
    auto& elements = Images<T>().elements;
    const auto found = elements.find(url);
    if (found == elements.end())
        return;
    // The list leaves the map before its callbacks run. A callback may load the same address
    // again, which then starts a new entry, or call Exit, which clears the map.
    CallbackElement waiting = std::move(found->second);
    elements.erase(found);
    waiting.ForEach(image);
}

// The member bodies are in this source file, so other files can link only against the types
// instantiated here.
template class UrlImageCache<Texture>;
template class UrlImageCache<Sprite>;

} // namespace Orvane
