/*
 * Runs one step of a guide: it lays the overlay over the target, waits for the input or timer that
 * ends the step, and starts the next one. Initialize sets up the objects from m_Info, sends the
 * start functions and arms the step; the wired events then lead to Complete, which acts only on an
 * armed step. Functions named in the step run on the owner and may drop m_Info, so it is tested
 * again after they are sent. Pictures load asynchronously, and their callbacks check that the
 * overlay still exists.
 */
#include "kernel/ui/guide/GuideElement.h"

#include "engine/animation/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Control.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "kernel/assets/AddressBinders.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/text/StringConverter.h"
#include "kernel/core/time/TimerManager.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/ui/UIUtils.h"
#include "kernel/ui/guide/GuideInfoManager.h"
#include "kernel/ui/guide/GuideMaskControllers.h"
#include "kernel/ui/guide/GuideObjectCacheManager.h"
#include "kernel/ui/guide/GuidePermeatePointer.h"

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr std::string_view PictureExtension = ".png";
constexpr float ZeroSizeSquared = 1e-10f;
/// A target stretched to its parent has no size of its own; the frame then takes this many times its extent.
constexpr float ZeroSizeScale = 3.0f;

Ref<UiRect> RectOf(const Ref<SceneObject>& go)
{
    return go ? go->GetComponent<UiRect>() : nullptr;
}

struct Extent
{
    Vector3 bottomLeft;
    float width;
    float height;
};

// Measured in world space from corner 0 to corner 3 along x and to corner 1 along y. A mirrored
// rectangle gives negative values, of which SetSizeAlongAnchors takes the absolute value.
Extent WorldExtent(UiRect& rect)
{
    const std::array<Vector3, 4> corners = rect.WorldCorners();
    return {corners[0], corners[3].x - corners[0].x, corners[1].y - corners[0].y};
}

bool HasNoSize(const UiRect& rect)
{
    const Vector2 size = rect.SizeDelta();
    return size.x * size.x + size.y * size.y < ZeroSizeSquared;
}

// An extent of 100 by -40 gives a size of 300 by 120.
void SetSizeAlongAnchors(UiRect& dest, const Extent& extent)
{
    dest.SetSize(UiAxis::Horizontal, std::abs(ZeroSizeScale * extent.width));
    dest.SetSize(UiAxis::Vertical, std::abs(ZeroSizeScale * extent.height));
}

} // namespace

void GuideElement::Initialize(bool force)
{
    // Ends the wait of an earlier step on this overlay, so that its auto timer can't complete the
    // new one.
    Disarm();
    m_Force = force;
    if (!SetUp())
    {
        // The step stays disarmed, so Complete does nothing while the delayed Clear is pending.
        TimerManager::AddTimer(mc_FailureDelay, Action(&GuideObjectCacheManager::Clear));
        return;
    }
    PreStartFunc();
    if (m_Info)
        SendFuncs(m_Info->startFunc, "start");
    PostStartFunc();
    // The start functions may have dropped the step; nothing is armed or saved for it then.
    if (!m_Info)
        return;

    if (m_Info->clickType == GuideClickType::Auto)
    {
        m_AutoTimerID =
            TimerManager::AddFrameTimer(m_Info->autoDelay, Action(this, &GuideElement::OnAutoTimer));
        m_TimerID = m_AutoTimerID;
    }
    else
    {
        // No timer runs for the other click types; this marker only makes the step count as
        // waiting.
        m_TimerID = mc_Armed;
    }
    // Progress is saved when the step appears, not when it is completed, and only for a guide that
    // is not forced.
    if (!m_Force)
        ReportProgress();
}

// Fails only for a missing step or a named target that can't be found, in both cases before an
// overlay object is touched. An empty target name is valid and gives a step without target effect,
// finger or mask.
bool GuideElement::SetUp()
{
    if (!m_Info)
        return false;
    const GuideInfo& info = *m_Info;

    Ref<SceneObject> target;
    if (!info.target.empty())
    {
        target = SceneObject::Find(info.target);
        if (!target)
        {
            LogManager::FormatError("( {0}<=>{1} ) can't find the game object: {2}", Owner().Name(),
                                    info.guideID, info.target);
            return false;
        }
    }
    const Ref<UiRect> targetRect = RectOf(target);

    bool convertSize = true;
    if (foregroundGo && foregroundEvent)
    {
        if (target)
        {
            const Ref<UiRect> frame = RectOf(foregroundGo);
            const Ref<UiRect> back = RectOf(backgroundGo);
            if (info.isBackSizeToFore && back && frame)
            {
                // The frame takes the background's size here; ConvertTransform then only moves it
                // onto the target.
                SyncBackgroundSize(*back, *frame);
                convertSize = false;
            }
            if (targetRect && frame)
                ConvertTransform(*targetRect, *frame, convertSize);
            foregroundEvent->SetTarget(target);
            foregroundGo->SetActive(true);
        }
        else
        {
            foregroundGo->SetActive(false);
        }
    }

    UIUtils::SetActive(backgroundGo, info.isShowBackground);

    if (targetEffectGo)
    {
        const bool showEffect = target && info.isTargetEffect;
        targetEffectGo->SetActive(showEffect);
        const Ref<UiRect> effect = RectOf(targetEffectGo);
        if (showEffect && targetRect && effect)
            ConvertTransform(*targetRect, *effect, true);
    }

    // Handlers of an earlier step have to go before WireCompletion adds new ones, or they would
    // fire in this step as well.
    if (foregroundEvent)
        foregroundEvent->Clear();
    if (backgroundEvent)
        backgroundEvent->onClick.Clear();

    // Has to follow the visibility choices above, because some click types override them for the
    // frame and the background.
    WireCompletion();

    if (dialogGo)
    {
        if (info.dialogText.empty())
        {
            dialogGo->SetActive(false);
        }
        else
        {
            if (dialogText)
                dialogText->SetText(info.dialogText);
            if (tipsText)
                tipsText->SetText(info.tipsText);
            ShowDialog();
        }
    }

    if (errorGo)
    {
        errorGo->SetActive(false);
        if (errorText && !info.errorText.empty())
            errorText->SetText(info.errorText);
    }

    if (roleGo && roleImage)
    {
        // m_RoleImage holds the icon asked for last, so a later step with the same icon replays
        // the animation without another load.
        if (info.roleIcon.empty())
            roleGo->SetActive(false);
        else if (info.roleIcon != m_RoleImage || m_RoleImage.empty())
            LoadRole();
        else
            ShowRole();
    }

    if (fingerGo)
    {
        const Ref<UiRect> finger = RectOf(fingerGo);
        if (target && !info.fingerAnim.empty())
        {
            if (targetRect && finger)
                ConvertTransform(*targetRect, *finger, false);
            ShowFinger();
        }
        else
        {
            fingerGo->SetActive(false);
        }
    }

    SetUpMask(targetRect);
    return true;
}

// Chooses what ends the step. Button, PointerUp and PointerPress steps wire their own event in any
// case and further ones only when the step names functions for them; PointerDown wires its own
// alone. A Button step with a pressFunc and no downFunc gets click and press.
void GuideElement::WireCompletion()
{
    if (!m_Info)
        return;
    const GuideInfo& info = *m_Info;
    const auto listenToBackground = [this] {
        if (backgroundEvent)
            backgroundEvent->onClick.Add(Action(this, &GuideElement::TriggerClick));
    };
    // Turns the frame on even when SetUp hid it for lack of a target.
    const auto frameOn = [this] {
        if (foregroundGo && foregroundEvent)
            foregroundGo->SetActive(true);
    };
    GuidePermeatePointer* const pass = foregroundEvent.Get();
    const GuidePermeatePointer::PointerFunc clicked(this, &GuideElement::OnClicked);
    const GuidePermeatePointer::PointerFunc down(this, &GuideElement::OnDown);
    const GuidePermeatePointer::PointerFunc up(this, &GuideElement::OnUp);
    const GuidePermeatePointer::PointerFunc press(this, &GuideElement::OnPress);

    switch (info.clickType)
    {
    case GuideClickType::Fullscreen:
        listenToBackground();
        // The background receives the click, so it is shown even when isShowBackground is false.
        UIUtils::SetActive(backgroundGo, true);
        UIUtils::SetActive(foregroundGo, false);
        return;
    case GuideClickType::Button:
        if (pass)
        {
            pass->SetPointerClick(clicked);
            if (!info.downFunc.empty())
                pass->SetPointerDown(down);
            if (!info.pressFunc.empty())
                pass->SetPointerPress(press);
        }
        return frameOn();
    case GuideClickType::PointerDown:
        if (pass)
            pass->SetPointerDown(down);
        return frameOn();
    case GuideClickType::PointerUp:
        if (pass)
        {
            pass->SetPointerUp(up);
            if (!info.downFunc.empty())
                pass->SetPointerDown(down);
            if (!info.pressFunc.empty())
                pass->SetPointerPress(press);
        }
        return frameOn();
    case GuideClickType::PointerPress:
        if (pass)
        {
            pass->SetPointerPress(press);
            if (!info.downFunc.empty())
                pass->SetPointerDown(down);
            if (!info.upFunc.empty())
                pass->SetPointerUp(up);
        }
        return frameOn();
    case GuideClickType::Auto:
        // With isContinue no click is wired and the step waits for its timer; without it, a click
        // on the background can end the step earlier.
        if (info.isContinue)
            return;
        [[fallthrough]];
    default:
        listenToBackground();
        return;
    }
}

// The mask needs a target with a rectangle, both controllers and a step that asks for it;
// otherwise the whole mask object is hidden. A mask type other than Rect and None gets the circle.
void GuideElement::SetUpMask(Ref<UiRect> target)
{
    if (!maskGo || !m_Info)
        return;
    const GuideInfo& info = *m_Info;
    const bool masked = target && circleMask && rectMask && info.showType == GuideShowType::Mask &&
                        info.maskType != GuideMaskType::None;
    if (!masked)
        return maskGo->SetActive(false);

    const bool rect = info.maskType == GuideMaskType::Rect;
    GuideMaskController& shown = rect ? static_cast<GuideMaskController&>(*rectMask) : *circleMask;
    GuideMaskController& hidden = rect ? static_cast<GuideMaskController&>(*circleMask) : *rectMask;
    shown.SetTarget(target);
    maskGo->SetActive(true);
    hidden.Owner().SetActive(false);
    shown.Owner().SetActive(true);
}

// The role object stays as it is until the picture arrives. Each way out of the callback must do
// exactly one of two things with the handle: release it or give it to BindPicture.
void GuideElement::LoadRole()
{
    if (!m_Info)
        return;
    m_RoleImage = m_Info->roleIcon;
    // The overlay may be destroyed while the picture loads, so the callback tests this reference
    // before it touches a member.
    const Ref<GuideElement> self = this;
    AddressManager::LoadAssetAsync<Sprite>(m_RoleImage + std::string(PictureExtension),
                                           [self](Ref<Sprite> sprite, const AssetHandle<Sprite>& handle) {
                                               if (!self)
                                                   return handle.Release();
                                               if (!sprite)
                                               {
                                                   handle.Release();
                                                   return self->HideRole();
                                               }
                                               if (!self->roleGo || !self->roleImage)
                                                   return handle.Release();
                                               self->roleImage->SetSprite(sprite);
                                               self->roleImage->SetNativeSize();
                                               BindPicture(self->roleGo, handle, sprite);
                                               self->ShowRole();
                                           });
}

void GuideElement::BindPicture(Ref<SceneObject> owner, AssetHandle<Sprite> handle, Ref<Sprite> sprite)
{
    AddressSpriteBinder::BindOrRelease(owner, std::move(handle), sprite);
}

// Ends the step without sending its click functions, which TriggerClick does send. The down, up
// and press handlers leave this way.
void GuideElement::Exit()
{
    Complete(false);
}

void GuideElement::TriggerClick()
{
    Complete(true);
}

void GuideElement::Complete(bool sendClick)
{
    if (!IsArmed() || !m_Info)
        return;
    // Comes before the click functions: if one of them calls TriggerClick or Exit, that inner
    // Complete stops at the test above and the step ends only once.
    Disarm();
    if (sendClick)
        SendFuncs(m_Info->clickFunc, "click");
    // A click function may have closed the overlay, and its step with it.
    if (!m_Info)
        return;
    BeginNextStep();
    EndOverlay();
}

void GuideElement::Disarm()
{
    m_TimerID = 0;
    if (const std::uint32_t timer = std::exchange(m_AutoTimerID, 0))
        TimerManager::RemoveFrameTimer(timer);
}

// A nextID of 1 or more goes out as a delayed event, of the forced or the normal kind to match
// this step; 0 or less ends the guide.
void GuideElement::BeginNextStep()
{
    if (!m_Info)
        return;
    const GuideInfo& info = *m_Info;
    const std::string_view force = m_Force ? "force " : "";
    if (info.nextID >= 1)
    {
        EventDispatcher::SendDelayEvent(m_Force ? Events::GuideEvent::ForceGuide
                                                : Events::GuideEvent::ShowGuide,
                                        mc_DelayFrame, info.nextID);
        LogManager::Debug(
            fmt::format("{} {}delay {} next guide: {}", Label(), force, mc_DelayFrame, info.nextID));
        return;
    }
    LogManager::Debug(fmt::format("{} {}guide exit.", Label(), force));
    GuideObjectCacheManager::Clear();
}

// Background, dialog and role are left as they are, so they can stay on screen through the delay
// until the next step sets them.
void GuideElement::EndOverlay()
{
    UIUtils::SetActive(foregroundGo, false);
    HideTargetEffect();
    HideMask();
    HideError();
    HideFinger();
}

// A last step is saved as the end of the guide whatever isSaveStep says; other steps save their id
// only when it is set.
void GuideElement::ReportProgress() const
{
    if (!m_Info)
        return;
    if (m_Info->nextID < 1)
        GuideInfoManager::SaveGuideExit();
    else if (m_Info->isSaveStep)
        GuideInfoManager::SaveGuideStep(m_Info->guideID);
}

// Sends the comma-separated names to the owner in order. Empty names are skipped but spaces are
// kept: "A,,B" sends "A" and "B", while "A, B" sends "A" and " B".
void GuideElement::SendFuncs(const std::string& funcs, std::string_view kind) const
{
    if (funcs.empty())
        return;
    const Ref<SceneObject> self = &Owner();
    for (const auto part : std::views::split(std::string_view(funcs), ','))
    {
        const std::string_view name(part.begin(), part.end());
        if (!name.empty() && self)
            self->SendMessage(name);
    }
    if (self)
        LogManager::Info(fmt::format("{} trigger {} func: {}", Label(), kind, funcs));
}

std::string GuideElement::Label() const
{
    return fmt::format("( {}<=>{} )", Owner().Name(), m_Info ? m_Info->guideID : 0);
}

// Also wired for steps that end in another way, where it only sends the functions; a PointerDown
// step is completed after them. OnUp and OnPress follow the same pattern for their own types.
void GuideElement::OnDown(PointerEvent&)
{
    if (!m_Info)
        return;
    SendFuncs(m_Info->downFunc, "down");
    if (m_Info && m_Info->clickType == GuideClickType::PointerDown)
        Exit();
}

void GuideElement::OnUp(PointerEvent&)
{
    if (!m_Info)
        return;
    SendFuncs(m_Info->upFunc, "up");
    if (m_Info && m_Info->clickType == GuideClickType::PointerUp)
        Exit();
}

void GuideElement::OnPress(PointerEvent&)
{
    if (!m_Info)
        return;
    SendFuncs(m_Info->pressFunc, "press");
    if (m_Info && m_Info->clickType == GuideClickType::PointerPress)
        Exit();
}

// Disarming removes the auto timer before the object it calls is gone, and dropping the step makes
// later calls that test m_Info return early.
void GuideElement::OnDestroy()
{
    Disarm();
    m_Info.reset();
}

// A size of 200 by 80 is copied as 200 by 80, without the mc_SizeOffset factor that
// ConvertTransform applies. A background without a size of its own passes on its scaled world
// extent instead.
void GuideElement::SyncBackgroundSize(UiRect& back, UiRect& dest) const
{
    const Extent extent = WorldExtent(back);
    const int guideID = m_Info ? m_Info->guideID : 0;
    if (HasNoSize(back))
    {
        LogManager::Info(fmt::format("( {}-{} ) convert background size is zero: h={} v={}", guideID,
                                     dest.Owner().Name(), extent.width, extent.height));
        SetSizeAlongAnchors(dest, extent);
    }
    else
    {
        dest.SetSizeDelta(back.SizeDelta());
    }
    LogManager::Info(fmt::format("( {}-{} ) convert background size: {}", guideID, dest.Owner().Name(),
                                 StringConverter::Format(dest.SizeDelta())));
}

void GuideElement::ConvertTransform(UiRect& src, UiRect& dest, bool convertSize) const
{
    const Extent extent = WorldExtent(src);
    const int guideID = m_Info ? m_Info->guideID : 0;
    if (convertSize)
    {
        if (HasNoSize(src))
        {
            LogManager::Info(fmt::format("( {}-{} ) convert {} size is zero: h={} v={}", guideID,
                                         dest.Owner().Name(), src.Owner().Name(), extent.width,
                                         extent.height));
            SetSizeAlongAnchors(dest, extent);
        }
        else
        {
            dest.SetSizeDelta(src.SizeDelta() * mc_SizeOffset);
        }
        LogManager::Info(fmt::format("( {}-{} ) convert {} size: {}", guideID, dest.Owner().Name(),
                                     src.Owner().Name(), StringConverter::Format(dest.SizeDelta())));
    }
    // The centre of `src` in the world: a bottom left of (100, 40) with a width of 60 and a height
    // of 20 gives (130, 50). The depth is 0 whatever that of `src` is.
    const Vector3 position{extent.bottomLeft.x + extent.width / 2.0f,
                           extent.bottomLeft.y + extent.height / 2.0f, 0.0f};
    dest.GetTransform().SetPosition(position);
    LogManager::Info(fmt::format("( {}-{} ) convert {} position: {}", guideID, dest.Owner().Name(),
                                 src.Owner().Name(), StringConverter::Format(position)));
}

// Does nothing without a state name or an Animator, so a step may leave its animation names empty.
void GuideElement::PlayAnimation(Ref<SceneObject> go, const std::string& state)
{
    if (!go || state.empty())
        return;
    if (const Ref<Animator> animator = go->GetComponent<Animator>())
        animator->Play(state);
}

void GuideElement::ShowBackground()
{
    UIUtils::SetActive(backgroundGo, true);
}

void GuideElement::HideBackground()
{
    UIUtils::SetActive(backgroundGo, false);
}

// Switches the mask object only; which of the two shapes appears in it was settled by SetUpMask.
void GuideElement::ShowMask()
{
    UIUtils::SetActive(maskGo, true);
}

void GuideElement::HideMask()
{
    UIUtils::SetActive(maskGo, false);
}

void GuideElement::ShowTargetEffect()
{
    UIUtils::SetActive(targetEffectGo, true);
}

void GuideElement::HideTargetEffect()
{
    UIUtils::SetActive(targetEffectGo, false);
}

void GuideElement::ShowDialog()
{
    UIUtils::SetActive(dialogGo, true);
    if (m_Info)
        PlayAnimation(dialogGo, m_Info->dialogAnim);
}

void GuideElement::HideDialog()
{
    UIUtils::SetActive(dialogGo, false);
}

// Also reached from the callback of LoadRole, when the step may be gone; the role then appears
// without starting an animation.
void GuideElement::ShowRole()
{
    UIUtils::SetActive(roleGo, true);
    if (m_Info)
        PlayAnimation(roleGo, m_Info->roleAnim);
}

void GuideElement::HideRole()
{
    UIUtils::SetActive(roleGo, false);
}

void GuideElement::ShowFinger()
{
    UIUtils::SetActive(fingerGo, true);
    if (m_Info)
        PlayAnimation(fingerGo, m_Info->fingerAnim);
}

void GuideElement::HideFinger()
{
    UIUtils::SetActive(fingerGo, false);
}

void GuideElement::ShowError()
{
    UIUtils::SetActive(errorGo, true);
}

void GuideElement::HideError()
{
    UIUtils::SetActive(errorGo, false);
}

// Initialize calls this before it sends the start functions. Only captions without a picture in
// this step are hidden; showing the others is left to ShowCaption and ShowNativeCaption.
void CaptionGuideElement::PreStartFunc()
{
    if (!m_Info)
        return;
    if (m_Info->caption.empty())
        UIUtils::SetActive(captionGo, false);
    if (m_Info->nativeCaption.empty())
        UIUtils::SetActive(nativeCaptionGo, false);
}

void CaptionGuideElement::ShowCaption()
{
    // The member pointers select which caption ShowCaptionOf works on. The last value is false
    // here, so the image keeps its size, while the native caption takes the size of its sprite.
    ShowCaptionOf({&CaptionGuideElement::captionGo, &CaptionGuideElement::captionImage, &GuideInfo::caption,
                   &GuideInfo::captionAnim, &CaptionGuideElement::m_CaptionShow, false});
}

void CaptionGuideElement::HideCaption()
{
    UIUtils::SetActive(captionGo, false);
    // Also cancels a show whose picture is still loading: the callback finds the flag cleared and
    // does not activate the object.
    m_CaptionShow = false;
}

void CaptionGuideElement::ShowNativeCaption()
{
    ShowCaptionOf({&CaptionGuideElement::nativeCaptionGo, &CaptionGuideElement::nativeCaptionImage,
                   &GuideInfo::nativeCaption, &GuideInfo::nativeAnim,
                   &CaptionGuideElement::m_NativeCaptionShow, true});
}

void CaptionGuideElement::HideNativeCaption()
{
    UIUtils::SetActive(nativeCaptionGo, false);
    m_NativeCaptionShow = false;
}

void CaptionGuideElement::ShowGroundEffect()
{
    ShowMask();
    ShowTargetEffect();
}

void CaptionGuideElement::HideGroundEffect()
{
    HideMask();
    HideTargetEffect();
}

// Serves both captions, and does nothing when the step, the object, the image or the picture name
// is missing. An arriving picture is applied even if the caption was hidden meanwhile, but the
// object is activated only while its flag is still set.
void CaptionGuideElement::ShowCaptionOf(const Caption& caption)
{
    if (!m_Info || !(this->*caption.go) || !(this->*caption.image) || ((*m_Info).*caption.picture).empty())
        return;
    this->*caption.shown = true;
    // Copied now because m_Info may hold another step, or none, when the picture arrives.
    const std::string animation = (*m_Info).*caption.animation;
    const Ref<CaptionGuideElement> self = this;
    AddressManager::LoadAssetAsync<Sprite>(
        (*m_Info).*caption.picture + std::string(PictureExtension),
        [self, caption, animation](Ref<Sprite> sprite, const AssetHandle<Sprite>& handle) {
            if (!sprite)
                return handle.Release();
            if (!self || !((*self).*caption.go) || !((*self).*caption.image))
                return handle.Release();
            const Ref<SceneObject> go = (*self).*caption.go;
            const Ref<Image> image = (*self).*caption.image;
            image->SetSprite(sprite);
            if (caption.nativeSize)
                image->SetNativeSize();
            BindPicture(go, handle, sprite);
            if ((*self).*caption.shown)
            {
                go->SetActive(true);
                PlayAnimation(go, animation);
            }
        });
}

} // namespace Orvane
