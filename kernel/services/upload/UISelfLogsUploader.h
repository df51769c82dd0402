#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Control.h"

namespace Orvane
{

/// A button that uploads the client's log files under the folder "Test", and then says so for 2 seconds.
class UISelfLogsUploader final : public Engine::Component
{
public:
    static constexpr char mc_Self[] = "Test";
    static constexpr int mc_DoneText = 41;

private:
    void OnCreate() override;
    void OnDestroy() override;
    void Upload();

    Engine::Ref<Engine::Button> m_Button;

    ORVANE_TYPE(UISelfLogsUploader, Engine::Component, m_Button)
};

} // namespace Orvane
