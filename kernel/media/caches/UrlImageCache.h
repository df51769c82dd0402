#pragma once

#include "engine/base/Action.h"
#include "engine/render/Sprite.h"

#include <map>

namespace Orvane
{

/// Pictures downloaded from web addresses through the downloader's queue, kept by address for the life of the
/// process as a texture or a sprite, with several requesters waiting on one download. A download that fails,
/// brings nothing, or brings no picture caches nothing and calls the request's `failure`; the actions that
/// wait on the address stay waiting for a later success. Main thread only.
template <class T>
requires std::same_as<T, Engine::Texture> || std::same_as<T, Engine::Sprite>
class UrlImageCache
{
public:
    using Finished = Engine::Action<Engine::Ref<T>>;
    using Failure = Engine::Action<std::string>;

    /// The actions that wait on one address, in request order.
    class CallbackElement
    {
    public:
        void AddCallback(Finished callback);
        /// Calls every action with a present image, then forgets them.
        void ForEach(const Engine::Ref<T>& image);
        std::size_t Count() const { return m_Callback.size(); }

    private:
        std::vector<Finished> m_Callback;
    };

    UrlImageCache() = delete;

    static void Initialize() {}
    /// A cached image is handed over inside the call.
    static void Load(const std::string& url, Finished finished, const Failure& failure = {});
    /// Always downloads, and stores nothing: the image belongs to those that wait.
    static void NoCacheLoad(const std::string& url, Finished finished, const Failure& failure = {});
    static void Remove(const std::string& url);
    static void Release();
    /// Drops the waiting actions uncalled, then releases every image.
    static void Exit();

    static Engine::Ref<T> Find(const std::string& url);
    static std::size_t WaitingCount(const std::string& url);

private:
    static CallbackElement& GetElement(const std::string& url);
    static void FindElement(const std::string& url, const Engine::Ref<T>& image);
    static void Download(const std::string& url, bool cached, const Failure& failure);
    static void Arrive(const std::string& url, bool cached, const std::string& body, const Failure& failure);
    static Engine::Ref<T> Decode(const std::string& body);
    static void DestroyImage(const Engine::Ref<T>& image);
};

extern template class UrlImageCache<Engine::Texture>;
extern template class UrlImageCache<Engine::Sprite>;

} // namespace Orvane
