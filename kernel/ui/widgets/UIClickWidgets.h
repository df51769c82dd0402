#pragma once

#include "engine/scene/Routine.h"
#include "engine/ui/Control.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "kernel/ui/UIViewBase.h"

namespace Orvane
{

/// Reports a click as a screen position, or as a point in the world seen by the main camera.
class UIClickAssistor final : public Engine::Component, public Engine::ClickHandler
{
public:
    Engine::Event<float, float> onClick;
    Engine::Event<float, float, float> onClickWorld;

    void OnPointerClick(Engine::PointerEvent& event) override;

private:
    bool m_WorldPos = false;

    ORVANE_TYPE(UIClickAssistor, Engine::Component, m_WorldPos)
};

/// A one-shot overlay that hands the world point of a click to its function and then releases itself.
class UIChooseClickPoint final : public Engine::Component
{
public:
    void SetClickFunc(Engine::Action<Engine::Vector3> func) { m_Func = std::move(func); }

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnWorldClick(float x, float y, float z);

    Engine::Ref<UIClickAssistor> m_Assistor;
    Engine::Action<Engine::Vector3> m_Func;

    ORVANE_TYPE(UIChooseClickPoint, Engine::Component, m_Assistor)
};

/// Shrinks a node while it is pressed, optionally around another pivot, and restores it a moment after.
class UIClickEffector final : public Engine::Component,
                              public Engine::PressHandler,
                              public Engine::HoverHandler
{
public:
    void OnPointerDown(Engine::PointerEvent& event) override;
    void OnPointerUp(Engine::PointerEvent&) override { Release(); }
    void OnPointerExit(Engine::PointerEvent&) override { Release(); }

    /// Per axis: -0.5 for a pivot at 0, 0.5 for one at 1, else 0.
    static Engine::Vector2 ConvertAnchorOffset(Engine::Vector2 pivot);

private:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void Release();
    void Recover();

    bool m_AutoAnchor = true;
    float m_ScaleTime = 0.1f;
    float m_ScaleFactor = 0.9f;
    Engine::Ref<Engine::Transform> m_ScaleNode;
    Engine::Vector2 m_ScalePivot{0.5f, 0.5f};

    bool m_Begin = false;
    float m_Time = 0.0f;
    Engine::Ref<Engine::UiRect> m_RectTransform;
    Engine::Vector2 m_OrignPivot{};
    Engine::Vector2 m_OrignAnchoredPos{};
    Engine::Vector2 m_ScaleAnchoredPos{};
    Engine::Vector3 m_OrignScale{1.0f};
    Engine::Vector3 m_ChangeScale{1.0f};

    ORVANE_TYPE(UIClickEffector, Engine::Component, m_AutoAnchor, m_ScaleTime, m_ScaleFactor, m_ScaleNode,
                m_ScalePivot)
    ORVANE_METHODS(Recover)
};

/// Scales a button down while it is pressed, in unscaled time.
class UIButtonEffector final : public Engine::Component,
                               public Engine::PressHandler,
                               public Engine::HoverHandler
{
public:
    void OnPointerDown(Engine::PointerEvent& event) override;
    void OnPointerUp(Engine::PointerEvent&) override { Release(); }
    void OnPointerExit(Engine::PointerEvent&) override { Release(); }

private:
    void OnCreate() override;
    void OnDisable() override;
    void Release();
    void ScaleTo(Engine::Vector3 target);
    Engine::Routine Scale(Engine::Vector3 target);

    float m_ScaleMultiplier = 0.9f;
    float m_ScaleDuration = 0.1f;

    bool m_IsDown = false;
    Engine::Ref<Engine::Button> m_Button;
    Engine::Ref<Engine::UiRect> m_RectTransform;
    Engine::Vector3 m_OrignScale{1.0f};

    ORVANE_TYPE(UIButtonEffector, Engine::Component, m_ScaleMultiplier, m_ScaleDuration)
};

/// A view whose button asks for a change of scene state through "SceneEvent.ChangeSceneState".
class UIClickSceneStateAssistor final : public UIViewBase
{
public:
    struct UIData : IUIData
    {
        int sceneState = 0;
        int sceneID = 0;
        /// A language text id.
        int sceneName = 0;
        std::string sceneIcon;

        int ID() const override { return sceneState; }
    };

    void RefreshUI() override {}

private:
    void OnCreate() override;
    void InitUI(const IUIData* uiData) override;
    void OnButtonChangeEvent();

    Engine::Ref<Engine::TextLabel> m_TextName;
    Engine::Ref<Engine::Image> m_ImageIcon;
    Engine::Ref<Engine::Button> m_ButtonChange;
    int m_SceneState = -1;
    int m_SceneID = -1;

    ORVANE_TYPE(UIClickSceneStateAssistor, UIViewBase, m_TextName, m_ImageIcon, m_ButtonChange)
};

/// Plays the valid or the invalid click sound when its button is clicked.
class UIClickSoundAssistor final : public Engine::Component
{
public:
    void Valid() { m_Valid = true; }
    void Invalid() { m_Valid = false; }

private:
    void OnCreate() override;
    void HandleClick();

    bool m_Valid = true;

    ORVANE_TYPE(UIClickSoundAssistor, Engine::Component, m_Valid)
};

/// A long press that asks for the renovation panel of a scene node through "RenovateEvent.ShowPanel".
class UIRenovateAssistor final : public Engine::Component,
                                 public Engine::PressHandler,
                                 public Engine::HoverHandler
{
public:
    void Set(int nodeID, int renovateID)
    {
        m_NodeID = nodeID;
        m_RenovateID = renovateID;
    }

    void OnPointerDown(Engine::PointerEvent& event) override;
    void OnPointerUp(Engine::PointerEvent&) override { EndPress(); }
    void OnPointerExit(Engine::PointerEvent&) override { EndPress(); }

private:
    void OnUpdate() override;
    void EndPress();

    float m_PressInterval = 4.0f;
    int m_NodeID = -1;
    int m_RenovateID = 0;
    bool m_PressBegin = false;
    float m_PressTime = 0.0f;

    ORVANE_TYPE(UIRenovateAssistor, Engine::Component, m_PressInterval, m_NodeID, m_RenovateID)
};

} // namespace Orvane
