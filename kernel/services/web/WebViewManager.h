#pragma once

#include "engine/device/WebView.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiRect.h"

#include <map>
#include <memory>
#include <string>

namespace Orvane
{

class WebViewAssistor;

/// Reaches the web view holders by their numbers. Main thread only.
class WebViewManager
{
public:
    WebViewManager() = delete;

    static void Initialize() {}
    static void Exit();
    /// A number already taken keeps its first holder, and the second is logged.
    static void RegisterAssistor(Engine::Ref<WebViewAssistor> assistor);
    /// Only the registered holder of the number removes it.
    static void UnregisterAssistor(int assistorID, const WebViewAssistor* assistor);
    static void LoadPage(int assistorID, const std::string& url);
    static Engine::Ref<WebViewAssistor> Find(int assistorID);
};

/// Owns one in-app web view fitted to a rectangle of its UI. The rectangle is shown when a page has finished
/// loading, whatever its status, and hidden on a loading error's view or when closed; "WebEvent.WebViewClose"
/// closes every holder.
class WebViewAssistor final : public Engine::Component
{
public:
    int ID() const { return m_ID; }
    void SetID(int id) { m_ID = id; }
    void SetWebViewRect(Engine::Ref<Engine::UiRect> rect) { m_WebViewRect = rect; }
    Engine::WebView* View() const { return m_WebView.get(); }

    /// Nothing for an empty address or before the view exists.
    void LoadPage(const std::string& url);
    /// Cleans the view's cache and hides the rectangle.
    void Close();

private:
    void OnCreate() override;
    void OnStart() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

    void OnPageStarted(const std::string& url);
    void OnPageFinished(int statusCode, const std::string& url);
    void OnLoadingError(int errorCode, const std::string& message);
    void OnMessageReceived(const std::string& message);
    void SetRectActive(bool active) const;

    int m_ID = -1;
    Engine::Color m_BgColor{1.0f, 1.0f, 1.0f, 1.0f};
    Engine::Ref<Engine::UiRect> m_WebViewRect;
    std::unique_ptr<Engine::WebView> m_WebView;

    ORVANE_TYPE(WebViewAssistor, Engine::Component, m_ID, m_BgColor, m_WebViewRect)
};

} // namespace Orvane
