#pragma once

#include "engine/render/RenderTarget.h"
#include "engine/render/VideoPlayer.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Control.h"
#include "engine/ui/Image.h"
#include "kernel/ui/UIViewBase.h"

namespace Orvane
{

/// Plays a video from an address in a raw image, sized to the video's shape and turned by its recorded
/// rotation. A tap pauses and resumes it.
class UIVideoAssistor final : public UIViewBase
{
public:
    struct UIData : IUIData
    {
        int id = 0;
        /// Degrees.
        float rotation = 0.0f;
        std::string url;
        Engine::Action<bool> click;

        int ID() const override { return id; }
    };

    void RefreshUI() override {}

    /// Whether a rotation turns the picture on its side.
    static bool IsRotated(float rotation);

private:
    static constexpr float mc_RotationEpsilon = 0.001f;

    void OnCreate() override;
    void OnDestroy() override;
    void InitUI(const IUIData* uiData) override;
    void OnButtonClickEvent();
    void ReleaseRenderTexture();
    Engine::Routine Prepare();

    float m_Rotation = 0.0f;
    Engine::Ref<Engine::RawImage> m_RawImageVP;
    Engine::Ref<Engine::VideoPlayer> m_VideoPlayerVP;
    Engine::Ref<Engine::Button> m_ButtonVP;
    Engine::Ref<Engine::Transform> m_NodePlaystate;
    Engine::Ref<Engine::Transform> m_NodeLayout;
    Engine::Ref<Engine::UiRect> m_SelfRect;
    Engine::Ref<Engine::RenderTarget> m_RenderVP;
    Engine::Action<bool> m_ClickCallback;

    ORVANE_TYPE(UIVideoAssistor, UIViewBase, m_RawImageVP, m_VideoPlayerVP, m_ButtonVP, m_NodePlaystate,
                m_NodeLayout, m_SelfRect)
};

} // namespace Orvane
