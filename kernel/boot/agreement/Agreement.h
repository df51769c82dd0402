#pragma once

#include "engine/device/WebView.h"
#include "engine/scene/Component.h"
#include "engine/ui/Control.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRect.h"

#include <memory>

namespace Orvane
{

/// The privacy agreement as a plain panel with accept and reject. Accepting stores the preference and starts
/// the driver's start-up if that has not run; rejecting quits.
class AgreementInitializer final : public Engine::Component
{
public:
    static constexpr char mc_ObjectName[] = "AgreementInitializer";

    void AcceptOn();
    void AcceptOff();
    void OnAcceptClick();
    void OnRejectClick();
    void UsingToggle();
    void IgnoreToggle();
    void Show();
    void Hide();

    std::string backCorePrefab;

private:
    void OnCreate() override;

    Engine::Ref<Engine::Toggle> m_AcceptToggle;
    Engine::Ref<Engine::Button> m_AcceptButton;
    Engine::Ref<Engine::Button> m_RejectButton;

    ORVANE_TYPE(AgreementInitializer, Engine::Component, backCorePrefab, m_AcceptToggle, m_AcceptButton,
                m_RejectButton)
};

/// The privacy policy in an in-app web view, with a header and a back button away from the policy page, and
/// accept and reject on it.
class AgreementWebView final : public Engine::Component
{
public:
    static constexpr float mc_ShowDuration = 0.4f;

    /// Puts a web view over `m_WebViewRect` and listens to it.
    void SetUpWebView();
    void LoadHomePage();
    void OnBackClick();
    void OnAcceptClick();
    void OnRejectClick();
    void Show();
    void Hide();
    void RefreshVisibility();
    void SetTitle(const std::string& title);
    void SetTitleFromUrl(std::string_view url);
    void ShowView();
    void HideView();
    void WebViewClose();

    void HandlePageStarted(const std::string& url);
    void HandlePageFinished(int statusCode, const std::string& url);
    void HandleOnLoadingErrorReceived(int errorCode, std::string message);
    void HandlePageProgressChanged(float progress);
    void HandleMessageReceived(const std::string& message);
    bool HandleShouldClose();

    bool IsHomePage() const { return m_IsHomePage; }
    Engine::WebView* GetWebView() const { return m_WebView.get(); }

    std::string privacyUrl;
    std::string privacyTitle = "隐私政策";

private:
    void OnCreate() override;
    void OnDestroy() override;

    bool m_IsHomePage = true;
    Engine::Color m_BgColor = Engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    Engine::Ref<Engine::SceneObject> m_HeaderNode;
    Engine::Ref<Engine::TextLabel> m_HeaderTitle;
    Engine::Ref<Engine::Button> m_BackButton;
    Engine::Ref<Engine::Button> m_AcceptButton;
    Engine::Ref<Engine::Button> m_RejectButton;
    Engine::Ref<Engine::UiRect> m_WebViewRect;
    std::unique_ptr<Engine::WebView> m_WebView;

    ORVANE_TYPE(AgreementWebView, Engine::Component, privacyUrl, privacyTitle, m_IsHomePage, m_BgColor,
                m_HeaderNode, m_HeaderTitle, m_BackButton, m_AcceptButton, m_RejectButton, m_WebViewRect)
    ORVANE_METHODS(SetUpWebView)
};

/// Stores the player's consent and starts the driver's start-up, if a driver exists and has not started.
void AcceptPrivacyAgreement();

} // namespace Orvane
