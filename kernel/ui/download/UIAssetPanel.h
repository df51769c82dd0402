#pragma once

#include "engine/ui/Control.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"

namespace Orvane
{

/// The confirmation of the start-up content update. It counts down and confirms by itself when the time is
/// up, or at once when its button is clicked; either way it runs the confirm callback once and goes away.
class UIAssetPanel final : public Engine::Component
{
public:
    static constexpr int mc_FormatText = 105;

    void Set(Engine::Action<> confirm) { m_ConfirmFunc = std::move(confirm); }

private:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void Countdown();
    void Confirm();

    float m_Time = 10.0f;
    Engine::Ref<Engine::Button> m_Confirm;
    Engine::Ref<Engine::TextLabel> m_Countdown;
    Engine::Ref<Engine::Toggle> m_Toggle;
    Engine::Action<> m_ConfirmFunc;
    /// "{0}" takes the whole seconds that are left. The scene's local text `mc_FormatText`, where it has
    /// one, takes its place.
    std::string m_Format = "确定( {0}s )";
    bool m_Confirmed = false;

    ORVANE_TYPE(UIAssetPanel, Engine::Component, m_Time, m_Confirm, m_Countdown, m_Toggle, m_Format)
};

/// Chooses, when its toggle is switched on, the labels of the content that the start-up update downloads.
class UIAssetToggler final : public Engine::Component
{
private:
    void OnCreate() override;
    void Choose(bool isOn);

    Engine::Ref<Engine::Toggle> m_Toggle;
    Engine::Ref<Engine::Transform> m_Selected;
    std::vector<std::string> m_Labels;

    ORVANE_TYPE(UIAssetToggler, Engine::Component, m_Toggle, m_Selected, m_Labels)
};

} // namespace Orvane
