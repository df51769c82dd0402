#include "kernel/ui/widgets/UIVideoAssistor.h"

#include "engine/scene/SceneObject.h"
#include "kernel/core/runtime/Utils.h"

namespace Orvane
{

using namespace Engine;

bool UIVideoAssistor::IsRotated(float rotation)
{
    return Utils::IsEqualByEpsilon(rotation, 90.0f, mc_RotationEpsilon) ||
           Utils::IsEqualByEpsilon(rotation, 270.0f, mc_RotationEpsilon);
}

void UIVideoAssistor::OnCreate()
{
    if (!m_RawImageVP)
        m_RawImageVP = Owner().GetComponent<RawImage>();
    if (!m_VideoPlayerVP)
        m_VideoPlayerVP = Owner().GetComponent<VideoPlayer>();
    if (!m_ButtonVP)
        m_ButtonVP = Owner().GetComponent<Button>();
    if (!m_SelfRect)
        m_SelfRect = Owner().GetComponent<UiRect>();
    if (m_VideoPlayerVP)
        m_VideoPlayerVP->playOnStart = false;
    UIUtils::AddButtonEvent(m_ButtonVP, {this, &UIVideoAssistor::OnButtonClickEvent});
    UIUtils::NodeHide(m_NodePlaystate);
}

void UIVideoAssistor::InitUI(const IUIData* uiData)
{
    const auto* data = dynamic_cast<const UIData*>(uiData);
    if (!data)
        return;
    m_Rotation = data->rotation;
    m_ClickCallback = data->click;
    if (data->url.empty() || !m_VideoPlayerVP || !m_RawImageVP)
        return;
    m_VideoPlayerVP->SetUrl(data->url);
    m_VideoPlayerVP->looping = true;
    StartRoutine(Prepare());
}

Routine UIVideoAssistor::Prepare()
{
    m_VideoPlayerVP->Prepare();
    while (m_VideoPlayerVP && !m_VideoPlayerVP->IsPrepared())
        co_await NextFrame{};
    if (!m_VideoPlayerVP || !m_RawImageVP)
        co_return;

    const int width = m_VideoPlayerVP->Width();
    const int height = m_VideoPlayerVP->Height();
    if (m_SelfRect && width != 0 && height != 0)
    {
        const Vector2 size =
            UIUtils::CalculateVideoRectSize(Vector2(float(width), float(height)), m_SelfRect->Size(),
                                            IsRotated(m_Rotation), UIUtils::AdaptiveMode::Width);
        m_SelfRect->SetSize(size);
        m_SelfRect->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, -m_Rotation});
    }
    co_await NextFrame{};

    ReleaseRenderTexture();
    m_RenderVP = Asset::Create<RenderTarget>(
        TextureLayout{.width = std::max(width, 1), .height = std::max(height, 1)});
    m_VideoPlayerVP->target = m_RenderVP;
    m_RawImageVP->SetTexture(m_RenderVP);
    co_await NextFrame{};

    UIUtils::RebuildUILayout(m_NodeLayout);
    co_await NextFrame{};

    m_VideoPlayerVP->Play();
}

void UIVideoAssistor::OnButtonClickEvent()
{
    if (!m_VideoPlayerVP)
        return;
    const bool resumed = m_VideoPlayerVP->IsPaused();
    if (resumed)
    {
        m_VideoPlayerVP->Play();
        UIUtils::NodeHide(m_NodePlaystate);
    }
    else
    {
        m_VideoPlayerVP->Pause();
        UIUtils::NodeShow(m_NodePlaystate);
    }
    if (m_ClickCallback)
        m_ClickCallback(resumed);
}

void UIVideoAssistor::ReleaseRenderTexture()
{
    if (m_RawImageVP && m_RenderVP && m_RawImageVP->GetTexture() == m_RenderVP)
        m_RawImageVP->SetTexture(nullptr);
    if (m_VideoPlayerVP && m_VideoPlayerVP->target == m_RenderVP)
        m_VideoPlayerVP->target = nullptr;
    if (m_RenderVP)
        DestroyNow(m_RenderVP);
    m_RenderVP = nullptr;
}

void UIVideoAssistor::OnDestroy()
{
    StopAllRoutines();
    if (m_VideoPlayerVP)
        m_VideoPlayerVP->Stop();
    ReleaseRenderTexture();
}

} // namespace Orvane
