#pragma once

#include "engine/content/Handle.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Control.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "kernel/ui/guide/GuideInfo.h"
#include "kernel/ui/guide/GuideMaskControllers.h"
#include "kernel/ui/guide/GuidePermeatePointer.h"

#include <optional>

namespace Orvane
{

/// The root of a guide overlay. It turns one step into what the user sees (a highlight frame over the target,
/// background, mask, target effect, dialog, role, finger and error hint), waits for the step's completion,
/// sends the step's messages, starts the next step and reports progress. Every part may be missing; what
/// needs it is then skipped.
class GuideElement : public Engine::Component
{
public:
    static constexpr int mc_DelayFrame = 3;
    static constexpr float mc_SizeOffset = 0.7f;

    Engine::Ref<Engine::SceneObject> foregroundGo;
    Engine::Ref<Engine::SceneObject> backgroundGo;
    Engine::Ref<Engine::SceneObject> targetEffectGo;
    Engine::Ref<Engine::SceneObject> dialogGo;
    Engine::Ref<Engine::SceneObject> roleGo;
    Engine::Ref<Engine::SceneObject> fingerGo;
    Engine::Ref<Engine::SceneObject> maskGo;
    Engine::Ref<Engine::SceneObject> errorGo;
    Engine::Ref<GuideCircleMaskController> circleMask;
    Engine::Ref<GuideRectMaskController> rectMask;
    Engine::Ref<GuidePermeatePointer> foregroundEvent;
    Engine::Ref<Engine::Button> backgroundEvent;
    Engine::Ref<Engine::TextLabel> dialogText;
    Engine::Ref<Engine::TextLabel> tipsText;
    Engine::Ref<Engine::TextLabel> errorText;
    Engine::Ref<Engine::Image> roleImage;

    void FillInfo(const GuideInfo& info) { m_Info = info; }
    const std::optional<GuideInfo>& Info() const { return m_Info; }

    /// Starts the step that `FillInfo` gave. A step whose target is missing ends the whole run 100 ms later.
    void Initialize(bool force);

    /// Whether a step waits for its completion.
    bool IsArmed() const { return m_TimerID != 0; }

    /// Completes the waiting step without sending its click messages.
    void Exit();

    void ShowBackground();
    void HideBackground();
    void ShowMask();
    void HideMask();
    void ShowTargetEffect();
    void HideTargetEffect();
    void ShowDialog();
    void HideDialog();
    void ShowRole();
    void HideRole();
    void ShowFinger();
    void HideFinger();
    void ShowError();
    void HideError();

protected:
    /// Completes the waiting step and sends its click messages.
    void TriggerClick();

    virtual void PreStartFunc() {}
    virtual void PostStartFunc() {}
    void OnDestroy() override;

    void SyncBackgroundSize(Engine::UiRect& back, Engine::UiRect& dest) const;
    void ConvertTransform(Engine::UiRect& src, Engine::UiRect& dest, bool convertSize) const;

    /// Plays the named state on the object's animator, when both exist.
    static void PlayAnimation(Engine::Ref<Engine::SceneObject> go, const std::string& state);
    /// Binds a picture to `owner`, which then releases it; or releases it at once when `owner` is gone.
    static void BindPicture(Engine::Ref<Engine::SceneObject> owner,
                            Engine::AssetHandle<Engine::Sprite> handle, Engine::Ref<Engine::Sprite> sprite);

    bool m_Force = false;
    /// Not 0 while a step waits: the auto timer's id, or `mc_Armed`, which is no timer.
    std::uint32_t m_TimerID = 0;
    std::uint32_t m_AutoTimerID = 0;
    std::string m_RoleImage;
    std::optional<GuideInfo> m_Info;

private:
    static constexpr std::uint32_t mc_Armed = 1;
    static constexpr std::uint32_t mc_FailureDelay = 100;

    bool SetUp();
    void WireCompletion();
    void SetUpMask(Engine::Ref<Engine::UiRect> target);
    void LoadRole();
    void Complete(bool sendClick);
    void Disarm();
    void BeginNextStep();
    void EndOverlay();
    void ReportProgress() const;
    void SendFuncs(const std::string& funcs, std::string_view kind) const;
    std::string Label() const;

    void OnClicked(Engine::PointerEvent&) { TriggerClick(); }
    void OnDown(Engine::PointerEvent&);
    void OnUp(Engine::PointerEvent&);
    void OnPress(Engine::PointerEvent&);
    void OnAutoTimer() { TriggerClick(); }

    ORVANE_TYPE(GuideElement, Engine::Component, foregroundGo, backgroundGo, targetEffectGo, dialogGo, roleGo,
                fingerGo, maskGo, errorGo, circleMask, rectMask, foregroundEvent, backgroundEvent, dialogText,
                tipsText, errorText, roleImage)
    ORVANE_METHODS(ShowBackground, HideBackground, ShowMask, HideMask, ShowTargetEffect, HideTargetEffect,
                   ShowDialog, HideDialog, ShowRole, HideRole, ShowFinger, HideFinger, ShowError, HideError)
};

/// The plain overlay.
class CommonGuideElement final : public GuideElement
{
    ORVANE_TYPE(CommonGuideElement, GuideElement)
};

/// The overlay with two caption pictures, which the step's messages show and hide.
class CaptionGuideElement final : public GuideElement
{
public:
    Engine::Ref<Engine::SceneObject> captionGo;
    Engine::Ref<Engine::SceneObject> nativeCaptionGo;
    Engine::Ref<Engine::Image> captionImage;
    Engine::Ref<Engine::Image> nativeCaptionImage;

    void ShowCaption();
    void HideCaption();
    void ShowNativeCaption();
    void HideNativeCaption();
    void ShowGroundEffect();
    void HideGroundEffect();

protected:
    void PreStartFunc() override;

private:
    struct Caption
    {
        Engine::Ref<Engine::SceneObject> CaptionGuideElement::*go;
        Engine::Ref<Engine::Image> CaptionGuideElement::*image;
        std::string GuideInfo::*picture;
        std::string GuideInfo::*animation;
        bool CaptionGuideElement::*shown;
        bool nativeSize;
    };

    void ShowCaptionOf(const Caption& caption);

    bool m_CaptionShow = true;
    bool m_NativeCaptionShow = true;

    ORVANE_TYPE(CaptionGuideElement, GuideElement, captionGo, nativeCaptionGo, captionImage,
                nativeCaptionImage)
    ORVANE_METHODS(ShowCaption, HideCaption, ShowNativeCaption, HideNativeCaption, ShowGroundEffect,
                   HideGroundEffect)
};

} // namespace Orvane
