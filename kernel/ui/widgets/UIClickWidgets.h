#pragma once

#include "engine/scene/Routine.h"
#include "engine/ui/Control.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "kernel/ui/UIViewBase.h"

namespace Orvane
{

/// Reports a click as a screen position, or as a point in the world seen by the main camera.
class UIClickAssistor final : public Component, public ClickHandler
{
public:
    Event<float, float> onClick;
    Event<float, float, float> onClickWorld;

    void OnPointerClick(PointerEvent& event) override;

private:
    bool m_WorldPos = false;

    ORVANE_TYPE(UIClickAssistor, Component, m_WorldPos)
};

/// A one-shot overlay that hands the world point of a click to its function and then releases itself.
class UIChooseClickPoint final : public Component
{
public:
    void SetClickFunc(Action<Vector3> func) { m_Func = std::move(func); }

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnWorldClick(float x, float y, float z);

    Ref<UIClickAssistor> m_Assistor;
    Action<Vector3> m_Func;

    ORVANE_TYPE(UIChooseClickPoint, Component, m_Assistor)
};

/// Shrinks a node while it is pressed, optionally around another pivot, and restores it a moment after.
class UIClickEffector final : public Component, public PressHandler, public HoverHandler
{
public:
    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent&) override { Release(); }
    void OnPointerExit(PointerEvent&) override { Release(); }

    /// Per axis: -0.5 for a pivot at 0, 0.5 for one at 1, else 0.
    static Vector2 ConvertAnchorOffset(Vector2 pivot);

private:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void Release();
    void Recover();

    bool m_AutoAnchor = true;
    float m_ScaleTime = 0.1f;
    float m_ScaleFactor = 0.9f;
    Ref<Transform> m_ScaleNode;
    Vector2 m_ScalePivot{0.5f, 0.5f};

    bool m_Begin = false;
    float m_Time = 0.0f;
    Ref<UiRect> m_RectTransform;
    Vector2 m_OrignPivot{};
    Vector2 m_OrignAnchoredPos{};
    Vector2 m_ScaleAnchoredPos{};
    Vector3 m_OrignScale{1.0f};
    Vector3 m_ChangeScale{1.0f};

    ORVANE_TYPE(UIClickEffector, Component, m_AutoAnchor, m_ScaleTime, m_ScaleFactor, m_ScaleNode,
                m_ScalePivot)
    ORVANE_METHODS(Recover)
};

/// Scales a button down while it is pressed, in unscaled time.
class UIButtonEffector final : public Component, public PressHandler, public HoverHandler
{
public:
    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent&) override { Release(); }
    void OnPointerExit(PointerEvent&) override { Release(); }

private:
    void OnCreate() override;
    void OnDisable() override;
    void Release();
    void ScaleTo(Vector3 target);
    Routine Scale(Vector3 target);

    float m_ScaleMultiplier = 0.9f;
    float m_ScaleDuration = 0.1f;

    bool m_IsDown = false;
    Ref<Button> m_Button;
    Ref<UiRect> m_RectTransform;
    Vector3 m_OrignScale{1.0f};

    ORVANE_TYPE(UIButtonEffector, Component, m_ScaleMultiplier, m_ScaleDuration)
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

    Ref<TextLabel> m_TextName;
    Ref<Image> m_ImageIcon;
    Ref<Button> m_ButtonChange;
    int m_SceneState = -1;
    int m_SceneID = -1;

    ORVANE_TYPE(UIClickSceneStateAssistor, UIViewBase, m_TextName, m_ImageIcon, m_ButtonChange)
};

/// Plays the valid or the invalid click sound when its button is clicked.
class UIClickSoundAssistor final : public Component
{
public:
    void Valid() { m_Valid = true; }
    void Invalid() { m_Valid = false; }

private:
    void OnCreate() override;
    void HandleClick();

    bool m_Valid = true;

    ORVANE_TYPE(UIClickSoundAssistor, Component, m_Valid)
};

/// A long press that asks for the renovation panel of a scene node through "RenovateEvent.ShowPanel".
class UIRenovateAssistor final : public Component, public PressHandler, public HoverHandler
{
public:
    void Set(int nodeID, int renovateID)
    {
        m_NodeID = nodeID;
        m_RenovateID = renovateID;
    }

    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent&) override { EndPress(); }
    void OnPointerExit(PointerEvent&) override { EndPress(); }

private:
    void OnUpdate() override;
    void EndPress();

    float m_PressInterval = 4.0f;
    int m_NodeID = -1;
    int m_RenovateID = 0;
    bool m_PressBegin = false;
    float m_PressTime = 0.0f;

    ORVANE_TYPE(UIRenovateAssistor, Component, m_PressInterval, m_NodeID, m_RenovateID)
};

} // namespace Orvane
