#pragma once

#include "engine/scene/SceneObject.h"

namespace Orvane
{

/// Shows or hides a node at its start, as a system parameter says. In local mode, where no server sets those,
/// it shows the node after five seconds.
class LocalAlwaysShowUI final : public Engine::Component
{
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    void Show();

    /// Its own object unless it is set.
    Engine::Ref<Engine::SceneObject> m_UINode;
    /// Up to 2, the node stays as the template has it.
    int m_SystemKey = -1;
    std::uint32_t m_TimerID = 0;

    ORVANE_TYPE(LocalAlwaysShowUI, Engine::Component, m_UINode, m_SystemKey)
};

} // namespace Orvane
