#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Control.h"
#include "kernel/core/ids/IDGenerator.h"
#include "kernel/ui/UIViewBase.h"

#include <cstdint>

namespace Orvane
{

/// Keeps an icon at one on-screen size while the minimap camera zooms: its local scale is the authored one
/// times the camera's orthographic size over `m_Factor`.
class MinimapIcon final : public Engine::Component
{
public:
    /// 0 is ignored; another factor is stored and the current zoom applied at once.
    void SetFactor(float factor);
    float Factor() const { return m_Factor; }

    /// Applies the minimap camera's size, when there is a camera.
    void CameraZoom();
    void ZoomChanged(float zoom);

    void Synchronization(const Engine::Vector3& position);
    void Synchronization(const Engine::Vector3& position, const Engine::Quaternion& rotation);
    void Show();
    void Hide();
    void DestroyIcon();

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    float m_Factor = 1.0f;
    Engine::Vector3 m_Scale{1.0f};
    Engine::Ref<Engine::Transform> m_Transform;

    ORVANE_TYPE(MinimapIcon, Engine::Component, m_Factor)
};

/// The minimap's screen view: a close button and two zoom buttons, injected nodes 0, 1 and 2.
class UIMinimap final : public UIViewBase
{
public:
    void RefreshUI() override {}

protected:
    void InitUI(const IUIData* /*uiData*/) override {}

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnButtonClose();
    void OnButtonZoomIn();
    void OnButtonZoomOut();

    Engine::Ref<Engine::Button> m_ButtonClose;
    Engine::Ref<Engine::Button> m_ButtonZoomIn;
    Engine::Ref<Engine::Button> m_ButtonZoomOut;

    ORVANE_TYPE(UIMinimap, UIViewBase)
};

/// The icons that the minimap camera looks at, standing at the world positions of what they represent, and
/// the minimap's view. Icons of the minimap table are instantiated by address; a free-standing icon lives
/// under "MinimapRoot" and is known by the id `AddIcon` returns (0 means none). Main thread only.
class MinimapManager
{
public:
    MinimapManager() = delete;

    /// Starts loading the minimap table.
    static void Initialize();
    static void Exit() { Clear(); }

    /// An icon of row `configID` at `position`, which arrives later; 0 for a row id below 1.
    static std::uint32_t AddIcon(int configID, const Engine::Vector3& position);

    /// An icon on `parent`, which moves and goes with it; `loaded` receives it. `Clear` does not know it.
    static void AddIcon(int configID, Engine::Ref<Engine::Transform> parent,
                        Engine::Action<Engine::Ref<Engine::SceneObject>> loaded = {});

    /// Nothing for id 0, an unknown id or an icon still loading.
    static void Synchronization(std::uint32_t uniqueID, const Engine::Vector3& position);
    static void Synchronization(std::uint32_t uniqueID, const Engine::Vector3& position,
                                const Engine::Quaternion& rotation);

    /// An icon still loading is destroyed when it arrives.
    static void RemoveIcon(std::uint32_t uniqueID);

    /// Destroys every free-standing icon and the root, starts the ids at 1 again and forgets the view. Icons
    /// still loading are destroyed when they arrive.
    static void Clear();

    static void MapShow(int panelID);
    static void MapHide();
    static void MapZoomIn();
    static void MapZoomOut();

    /// The view, made from its resource on first use; null, with an error, when it cannot be made.
    static Engine::Ref<UIMinimap> GetUI();
    static void ResetUI();

    static std::uint32_t GenerateID();
    static void InitRootNode();

    static Engine::Ref<Engine::SceneObject> Root();
    static Engine::Ref<MinimapIcon> GetIcon(std::uint32_t uniqueID);
    static bool HasIcon(std::uint32_t uniqueID);
    static int UIPanelID();
};

} // namespace Orvane
