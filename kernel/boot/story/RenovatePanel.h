#pragma once

#include "engine/story/Flowchart.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Control.h"
#include "kernel/media/story/StoryFading.h"

#include <map>

namespace Orvane
{

/// The panel on which the player confirms the renovation of a scene node. Opened by the story it records
/// the chosen node for the current scene and goes on; opened for a node that was long-pressed (choose mode)
/// it swaps the shown node for the chosen one, or, when closed, puts the shown node back. The panel is
/// destroyed by either.
class RenovatePanel final : public Engine::Component
{
public:
    /// The panel in use, else a new inactive copy of "UI/UIRenovatePanel" from the built-in resources; null
    /// when there is none.
    static Engine::Ref<RenovatePanel> GetRenovatePanel();
    static Engine::Ref<RenovatePanel> ActiveRenovatePanel();
    static void SetActiveRenovatePanel(Engine::Ref<RenovatePanel> panel);

    void Initialize(int renovateID, bool fadeWhenDone, Engine::Action<> onComplete);
    void ShowChoose(int renovateID, int nodeID, Engine::Ref<Engine::SceneObject> nodeGo);

    void ConfirmChoose();
    void CloseChoose();
    void ClearCache();
    void RefreshChoose();

    void CloseButtonOn();
    void CloseButtonOff();
    void SetActive(bool state);

    /// The candidates by node id, and the one chosen now.
    std::map<int, Engine::Ref<Engine::SceneObject>>& Cache() { return m_Cache; }
    int CurrentNodeID() const { return m_CurrentNodeID; }
    void SetCurrentNodeID(int nodeID) { m_CurrentNodeID = nodeID; }
    bool IsChart() const { return m_Chart; }
    bool IsPlaying() const { return m_IsPlaying; }

private:
    void OnCreate() override;
    void OnStart() override;
    void OnLateUpdate() override;
    Engine::Ref<Engine::CanvasGroup> GetCanvasGroup();
    void Close();

    bool m_Chart = true;
    bool m_FadeWhenDone = true;
    bool m_IsPlaying = false;
    float m_FadeDuration = 0.25f;
    StoryFading m_Fading;
    int m_ShowNodeID = -1;
    int m_CurrentNodeID = -1;
    int m_RenovateID = -1;
    Engine::Action<> m_OnComplete;
    Engine::Ref<Engine::CanvasGroup> m_CanvasGroup;
    std::string m_IdleAnim = "Idle";
    Engine::Ref<Engine::Canvas> m_DialogCanvas;
    Engine::Ref<Engine::SceneObject> m_Renovates;
    Engine::Ref<Engine::Button> m_Close;
    Engine::Ref<Engine::Button> m_Confirm;
    std::map<int, Engine::Ref<Engine::SceneObject>> m_Cache;

    ORVANE_TYPE(RenovatePanel, Engine::Component, m_FadeDuration, m_IdleAnim, m_DialogCanvas, m_Renovates,
                m_Close, m_Confirm)
};

/// Opens the renovate panel for a renovation and goes on when the player has confirmed.
class ChooseRenovate final : public Engine::Command
{
public:
    std::string GetSummary() const override;
    Engine::Color GetButtonColor() const override;

private:
    void OnEnter() override;
    void OnStopExecuting() override;

    bool m_FadeWhenDone = true;
    Engine::Ref<RenovatePanel> m_RenovatePanel;
    int m_RenovateID = -1;

    ORVANE_TYPE(ChooseRenovate, Engine::Command, m_FadeWhenDone, m_RenovatePanel, m_RenovateID)
};

} // namespace Orvane
