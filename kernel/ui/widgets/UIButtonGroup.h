#pragma once

#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"

namespace Orvane
{

/// Makes a toggle one button of a radio group: once selected it is on and cannot be clicked again.
class UIButtonGroup final : public Engine::Component
{
public:
    /// `changed` hears the node id whenever the toggle turns on. Each call adds one more listener.
    void Initialize(int nodeID, Engine::Action<int> changed);

    /// Shows the scene node's icon, when the node table knows one.
    void LoadNodeIcon(int nodeID);

    /// On: selected and not interactable, with notification only when `notifyOnTrueState`. Off: with
    /// notification, which makes an initialised button interactable again.
    void ChangeToggleState(bool state, bool notifyOnTrueState);

    /// Frees a selected button silently; tells whether it was selected.
    bool CheckToggleState();

    int NodeID() const { return m_NodeID; }
    Engine::Ref<Engine::Toggle> GetToggle() const { return m_Toggle; }

private:
    void OnCreate() override;

    int m_NodeID = -1;
    Engine::Ref<Engine::Toggle> m_Toggle;
    Engine::Ref<Engine::Image> m_Image;

    ORVANE_TYPE(UIButtonGroup, Engine::Component, m_NodeID, m_Toggle, m_Image)
};

class UIButtonGroupExtension
{
public:
    UIButtonGroupExtension() = delete;

    /// Selects the button at `index` silently and frees all others; an index outside selects none.
    static void DisableAllButtonsButThis(const std::vector<Engine::Ref<UIButtonGroup>>& buttonGroup,
                                         int index);
};

} // namespace Orvane
