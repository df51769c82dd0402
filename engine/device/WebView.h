#pragma once

#include "engine/base/Action.h"
#include "engine/base/Event.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Orvane::Engine
{

/// An in-app browser over an area of the screen, as a phone offers it. The desktop has none: its stand-in
/// shows nothing and answers every load with a loading error, so no caller is told of a page that never came.
/// Main thread only; the events are raised on the main thread.
class WebView
{
public:
    /// The code of the loading error with which the stand-in answers.
    static constexpr int mc_Unavailable = -1;

    struct Events
    {
        Event<std::string> pageStarted;
        /// The status code and the address.
        Event<int, std::string> pageFinished;
        /// The code and the message.
        Event<int, std::string> loadingError;
        Event<float> progressChanged;
        Event<std::string> messageReceived;
        /// Asks whether the view may close; true lets it.
        std::function<bool()> shouldClose;
    };

    using Factory = std::function<std::unique_ptr<WebView>()>;

    virtual ~WebView() = default;

    /// A new view, from the platform or from what a test has put in its place.
    static std::unique_ptr<WebView> Create();
    static void SetFactory(Factory factory);

    virtual void SetArea(const Rect& screenArea) { m_Area = screenArea; }
    virtual void SetBackgroundColor(const Color& color) { m_Background = color; }
    /// The back key of the platform goes back in the view's history.
    virtual void SetBackKeyEnabled(bool enabled) { m_BackKey = enabled; }
    /// Pages loaded from file addresses may read other file addresses.
    virtual void SetFileAccessFromFiles(bool allowed) { m_FileAccess = allowed; }
    virtual void SetSpinnerWhileLoading(bool shown) { m_Spinner = shown; }
    virtual void SetScrollBars(bool horizontal, bool vertical);

    virtual void Load(std::string_view url);
    /// `fade` eases the view in over `duration` seconds.
    virtual void Show(bool fade, float duration);
    virtual void Hide(bool fade, float duration);
    virtual bool CanGoBack() const { return false; }
    virtual void GoBack() {}
    virtual void Stop() {}
    /// Forgets what the view has cached of the pages it loaded.
    virtual void CleanCache() { ++m_CacheCleanings; }
    /// `result` receives what the script gives, as text.
    virtual void EvaluateJavaScript(std::string_view script, Action<std::string> result);

    bool IsShown() const { return m_Shown; }
    int CacheCleanings() const { return m_CacheCleanings; }

    Events events;

protected:
    bool m_Shown = false;
    int m_CacheCleanings = 0;
    Rect m_Area;
    Color m_Background = Color::White;
    bool m_BackKey = false;
    bool m_FileAccess = false;
    bool m_Spinner = false;
    bool m_HorizontalScrollBar = true;
    bool m_VerticalScrollBar = true;
};

} // namespace Orvane::Engine
