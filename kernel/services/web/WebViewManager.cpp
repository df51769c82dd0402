#include "kernel/services/web/WebViewManager.h"

#include "kernel/core/log/LogManager.h"
#include "kernel/events/EventDispatcher.h"

namespace Orvane
{
using namespace Engine;

namespace
{

constexpr float mc_Transition = 0.4f;

std::map<int, Ref<WebViewAssistor>>& Assistors()
{
    static std::map<int, Ref<WebViewAssistor>> assistors;
    return assistors;
}

} // namespace

void WebViewManager::Exit()
{
    Assistors().clear();
}

void WebViewManager::RegisterAssistor(Ref<WebViewAssistor> assistor)
{
    if (!assistor)
        return;
    const auto [found, added] = Assistors().try_emplace(assistor->ID(), assistor);
    if (!added && found->second)
        return LogManager::Error("WebViewManager repeat register assistor: " +
                                 std::to_string(assistor->ID()));
    found->second = assistor;
}

void WebViewManager::UnregisterAssistor(int assistorID, const WebViewAssistor* assistor)
{
    const auto found = Assistors().find(assistorID);
    if (found != Assistors().end() && found->second.Get() == assistor)
        Assistors().erase(found);
}

Ref<WebViewAssistor> WebViewManager::Find(int assistorID)
{
    const auto found = Assistors().find(assistorID);
    return found == Assistors().end() ? nullptr : found->second;
}

void WebViewManager::LoadPage(int assistorID, const std::string& url)
{
    if (url.empty())
        return;
    const Ref<WebViewAssistor> assistor = Find(assistorID);
    if (!assistor)
        return LogManager::Error("WebViewManager can't find the assistor: " + std::to_string(assistorID));
    assistor->LoadPage(url);
}

void WebViewAssistor::OnCreate()
{
    if (m_ID >= 0)
        WebViewManager::RegisterAssistor(Ref<WebViewAssistor>(this));
    if (!m_WebViewRect)
        m_WebViewRect = Owner().GetComponent<UiRect>();
    if (m_WebViewRect)
    {
        m_WebView = WebView::Create();
        WebView::Events& events = m_WebView->events;
        events.pageStarted.Add({this, &WebViewAssistor::OnPageStarted});
        events.pageFinished.Add({this, &WebViewAssistor::OnPageFinished});
        events.loadingError.Add({this, &WebViewAssistor::OnLoadingError});
        events.messageReceived.Add({this, &WebViewAssistor::OnMessageReceived});
        events.shouldClose = [self = Ref<WebViewAssistor>(this)] {
            if (self)
                self->Close();
            return true;
        };
        m_WebView->SetBackKeyEnabled(true);
        m_WebView->SetFileAccessFromFiles(true);
        m_WebView->SetSpinnerWhileLoading(true);
        m_WebView->SetScrollBars(false, true);
        m_WebView->SetBackgroundColor(m_BgColor);
    }
    EventDispatcher::AddEventListener(Events::WebEvent::WebViewClose,
                                      Action<>(this, &WebViewAssistor::Close));
}

void WebViewAssistor::OnStart()
{
    SetRectActive(false);
}

void WebViewAssistor::OnLateUpdate()
{
    if (!m_WebView || !m_WebViewRect)
        return;
    const auto corners = m_WebViewRect->WorldCorners();
    m_WebView->SetArea(Rect::FromMinMax({corners[0].x, corners[0].y}, {corners[2].x, corners[2].y}));
}

void WebViewAssistor::OnDestroy()
{
    EventDispatcher::RemoveEventListener(Events::WebEvent::WebViewClose,
                                         Action<>(this, &WebViewAssistor::Close));
    if (m_ID >= 0)
        WebViewManager::UnregisterAssistor(m_ID, this);
    Close();
    m_WebView.reset();
}

void WebViewAssistor::LoadPage(const std::string& url)
{
    if (url.empty() || !m_WebView)
        return;
    LogManager::Info("Web view load page: " + url);
    m_WebView->Load(url);
}

void WebViewAssistor::Close()
{
    if (!m_WebView)
        return;
    m_WebView->CleanCache();
    SetRectActive(false);
}

void WebViewAssistor::SetRectActive(bool active) const
{
    if (m_WebViewRect && m_WebViewRect->Owner().IsActiveSelf() != active)
        m_WebViewRect->Owner().SetActive(active);
}

void WebViewAssistor::OnPageStarted(const std::string& url)
{
    LogManager::Debug("WebViewAssistor load page start: " + url);
}

void WebViewAssistor::OnPageFinished(int statusCode, const std::string& url)
{
    m_WebView->Show(false, mc_Transition);
    SetRectActive(true);
    LogManager::Debug(fmt::format("WebViewAssistor load page finished: code={} url={}", statusCode, url));
}

void WebViewAssistor::OnLoadingError(int errorCode, const std::string& message)
{
    m_WebView->Hide(false, mc_Transition);
    LogManager::Error(fmt::format("WebViewAssistor load page error: code={} msg={}", errorCode, message));
}

void WebViewAssistor::OnMessageReceived(const std::string& message)
{
    LogManager::Debug("WebViewAssistor received message: " + message);
}

} // namespace Orvane
