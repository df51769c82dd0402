/*
 * Runs two privacy consent screens, a plain panel and a web view page. On both, accepting hides
 * the screen, stores the consent and starts the driver, while rejecting exits through the driver.
 * The web view screen needs SetUpWebView before LoadHomePage, which does nothing without a view.
 * After that, finished pages update m_IsHomePage, which decides whether the consent buttons or the
 * header show. WebViewClose gives the view up, so the handlers that use m_WebView first check that
 * it is still there.
 */
#include "kernel/boot/agreement/Agreement.h"

#include "engine/device/Preferences.h"
#include "engine/net/Http.h"
#include "engine/scene/SceneObject.h"
#include "kernel/boot/Driver.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/media/camera/CameraManager.h"

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr char mc_Accept[] = "Accept";
constexpr char mc_TitleScript[] = "document.title";
constexpr char mc_LoadingTitle[] = "Loading...";

void SetObjectActive(const Ref<SceneObject>& object, bool active)
{
    if (object)
        object->SetActive(active);
}

template <class T>
void SetOwnerActive(const Ref<T>& component, bool active)
{
    if (component)
        component->Owner().SetActive(active);
}

/// Where the rectangle lies on the screen, seen through the interface camera unless its canvas is an overlay.
Rect ScreenArea(UiRect& rect)
{
    const std::array<Vector3, 4> corners = rect.WorldCorners();
    const Ref<Camera> camera = CameraManager::UICamera();
    return Rect::FromMinMax(WorldToScreen(corners[0], camera), WorldToScreen(corners[2], camera));
}

} // namespace

// The consent is written before Initialize is called, so start-up code that reads the preference
// finds it set. With no driver instance only the preference is written.
void AcceptPrivacyAgreement()
{
    Preferences::SetString(SystemConfig::PRIVACY_AGREEMENT, mc_Accept);
    if (const Ref<Driver> driver = Driver::Instance())
        driver->Initialize();
}

void AgreementInitializer::OnCreate()
{
    if (m_AcceptButton)
    {
        m_AcceptButton->onClick.Add(Action<>(this, &AgreementInitializer::OnAcceptClick));
        m_AcceptButton->SetInteractable(true);
    }
    if (m_RejectButton)
    {
        m_RejectButton->onClick.Add(Action<>(this, &AgreementInitializer::OnRejectClick));
        m_RejectButton->SetInteractable(true);
    }
    IgnoreToggle();
}

void AgreementInitializer::AcceptOn()
{
    if (m_AcceptButton)
        m_AcceptButton->SetInteractable(true);
}

void AgreementInitializer::AcceptOff()
{
    if (m_AcceptButton)
        m_AcceptButton->SetInteractable(false);
}

// The button is disabled first, so a second click cannot start the sequence again, and it stays
// disabled until AcceptOn. The panel is hidden before start-up begins.
void AgreementInitializer::OnAcceptClick()
{
    AcceptOff();
    Hide();
    AcceptPrivacyAgreement();
}

void AgreementInitializer::OnRejectClick()
{
    Driver::Exit();
}

void AgreementInitializer::UsingToggle()
{
    SetOwnerActive(m_AcceptToggle, true);
}

// Drops the reference as well as hiding the toggle, so a later UsingToggle finds nothing to show.
void AgreementInitializer::IgnoreToggle()
{
    SetOwnerActive(m_AcceptToggle, false);
    m_AcceptToggle = {};
}

void AgreementInitializer::Show()
{
    Owner().SetActive(true);
}

void AgreementInitializer::Hide()
{
    Owner().SetActive(false);
}

void AgreementWebView::OnCreate()
{
    if (m_BackButton)
        m_BackButton->onClick.Add(Action<>(this, &AgreementWebView::OnBackClick));
    if (m_AcceptButton)
        m_AcceptButton->onClick.Add(Action<>(this, &AgreementWebView::OnAcceptClick));
    if (m_RejectButton)
        m_RejectButton->onClick.Add(Action<>(this, &AgreementWebView::OnRejectClick));
}

void AgreementWebView::OnDestroy()
{
    WebViewClose();
}

// Closes any earlier view first, so repeated calls leave one view with one set of listeners.
void AgreementWebView::SetUpWebView()
{
    WebViewClose();
    m_WebView = WebView::Create();
    if (m_WebViewRect)
        m_WebView->SetArea(ScreenArea(*m_WebViewRect));
    WebView::Events& events = m_WebView->events;
    events.pageStarted.Add(Action<std::string>(this, &AgreementWebView::HandlePageStarted));
    events.pageFinished.Add(Action<int, std::string>(this, &AgreementWebView::HandlePageFinished));
    events.loadingError.Add(Action<int, std::string>(this, &AgreementWebView::HandleOnLoadingErrorReceived));
    events.progressChanged.Add(Action<float>(this, &AgreementWebView::HandlePageProgressChanged));
    events.messageReceived.Add(Action<std::string>(this, &AgreementWebView::HandleMessageReceived));
    // The callback holds a Ref instead of a bare pointer: once the component is gone it tests
    // false and the answer is simply true.
    const Ref<AgreementWebView> self(this);
    events.shouldClose = [self] { return self ? self->HandleShouldClose() : true; };
    m_WebView->SetBackKeyEnabled(true);
    m_WebView->SetFileAccessFromFiles(true);
    m_WebView->SetSpinnerWhileLoading(true);
    m_WebView->SetScrollBars(false, true);
    m_WebView->SetBackgroundColor(m_BgColor);
}

void AgreementWebView::LoadHomePage()
{
    if (privacyUrl.empty() || !m_WebView)
        return;
    // Set before RefreshVisibility reads it, so the consent buttons show at once instead of
    // waiting for HandlePageFinished.
    m_IsHomePage = true;
    m_WebView->Load(privacyUrl);
    RefreshVisibility();
    SetTitle(privacyTitle);
    // Checked again in case a handler run by the calls above has closed the view.
    if (!m_WebView)
        return;
    m_WebView->Show(false, mc_ShowDuration);
    ShowView();
}

// Steps back through the view's history while there is any, and otherwise loads the policy page
// again.
void AgreementWebView::OnBackClick()
{
    if (!m_WebView)
        return;
    if (m_WebView->CanGoBack())
        m_WebView->GoBack();
    else
        LoadHomePage();
}

void AgreementWebView::OnAcceptClick()
{
    Hide();
    AcceptPrivacyAgreement();
}

void AgreementWebView::OnRejectClick()
{
    Driver::Exit();
}

void AgreementWebView::Show()
{
    Owner().SetActive(true);
}

// Closing gives up the view, so Show alone does not bring the page back; SetUpWebView and
// LoadHomePage have to run again.
void AgreementWebView::Hide()
{
    WebViewClose();
    Owner().SetActive(false);
}

void AgreementWebView::RefreshVisibility()
{
    SetOwnerActive(m_AcceptButton, m_IsHomePage);
    SetOwnerActive(m_RejectButton, m_IsHomePage);
    SetObjectActive(m_HeaderNode, !m_IsHomePage);
}

void AgreementWebView::SetTitle(const std::string& title)
{
    if (m_HeaderTitle)
        m_HeaderTitle->SetText(title);
}

void AgreementWebView::SetTitleFromUrl(std::string_view url)
{
    if (!m_HeaderTitle)
        return;
    m_HeaderTitle->SetText(Http::HostOf(url).value_or(mc_LoadingTitle));
}

void AgreementWebView::ShowView()
{
    if (m_WebViewRect && !m_WebViewRect->Owner().IsActiveSelf())
        m_WebViewRect->Owner().SetActive(true);
}

void AgreementWebView::HideView()
{
    if (m_WebViewRect && m_WebViewRect->Owner().IsActiveSelf())
        m_WebViewRect->Owner().SetActive(false);
}

void AgreementWebView::WebViewClose()
{
    if (!m_WebView)
        return;
    // The view goes after its own event has finished, so it is taken out of the field first.
    const std::unique_ptr<WebView> view = std::move(m_WebView);
    // Listeners go before Stop, so that nothing it raises reaches this component during the close.
    // A nested call finds the field already empty and returns.
    view->events.pageStarted.Clear();
    view->events.pageFinished.Clear();
    view->events.loadingError.Clear();
    view->events.progressChanged.Clear();
    view->events.messageReceived.Clear();
    view->events.shouldClose = {};
    view->Stop();
    HideView();
}

void AgreementWebView::HandlePageStarted(const std::string& /*url*/) {}

void AgreementWebView::HandlePageFinished(int /*statusCode*/, const std::string& url)
{
    if (!m_WebView)
        return;
    m_WebView->Show(false, mc_ShowDuration);
    ShowView();
    // The match is exact text: an address that differs from privacyUrl even by a fragment at its
    // end counts as another page.
    m_IsHomePage = url == privacyUrl;
    RefreshVisibility();
    // The header is hidden on the policy page, so no title is asked for.
    if (m_IsHomePage)
        return;
    // The callback keeps its own copy of url, because the title may arrive after this method has
    // returned.
    m_WebView->EvaluateJavaScript(mc_TitleScript,
                                  Action<std::string>(this, [this, url](const std::string& title) {
                                      if (title.empty())
                                          SetTitleFromUrl(url);
                                      else
                                          SetTitle(title);
                                  }));
}

// Hides the page but keeps the view, so the next finished page shows it again. Code -2, for
// example, gives the title "Error: -2".
void AgreementWebView::HandleOnLoadingErrorReceived(int errorCode, std::string message)
{
    if (m_WebView)
        m_WebView->Hide(false, mc_ShowDuration);
    SetTitle(fmt::format("Error: {}", errorCode));
    LogManager::Error(fmt::format("AgreementWebView load page error: code={} msg={}", errorCode, message));
}

void AgreementWebView::HandlePageProgressChanged(float /*progress*/) {}

void AgreementWebView::HandleMessageReceived(const std::string& /*message*/) {}

bool AgreementWebView::HandleShouldClose()
{
    WebViewClose();
    return true;
}

} // namespace Orvane
