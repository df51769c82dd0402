/*
 * Plays a minigame as a step of a story and resumes the story when it ends. PlayMinigame puts a
 * copy of its template in the one shared active slot and passes its own Continue to Play, which
 * only sets state; the late update does the fading from that state.
 */
#include "kernel/media/story/Minigame.h"

#include "engine/base/Immortal.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "kernel/core/extensions/SceneObjectExtension.h"

namespace Orvane
{
using namespace Engine;

namespace
{

Ref<Minigame>& Active()
{
    return Immortal<Ref<Minigame>>();
}

} // namespace

Ref<Minigame> Minigame::ActiveMinigame()
{
    return Active();
}

void Minigame::SetActiveMinigame(Ref<Minigame> minigame)
{
    Active() = minigame;
}

void Minigame::Play(bool fadeWhenDone, Action<> onComplete)
{
    m_IsPlaying = true;
    m_FadeWhenDone = fadeWhenDone;
    m_OnComplete = std::move(onComplete);
}

void Minigame::GameComplete()
{
    m_IsPlaying = false;
    // Copied to a local because destroying the owner takes this component and its members with it;
    // nothing after DestroyNow may touch a member.
    const Action<> completed = m_OnComplete;
    DestroyNow(&Owner());
    if (completed)
        completed();
}

void Minigame::SetActive(bool state)
{
    Owner().SetActive(state);
}

Ref<CanvasGroup> Minigame::GetCanvasGroup()
{
    // Found or added on first use, so it does not matter whether OnStart or another caller comes
    // first.
    if (!m_CanvasGroup)
        m_CanvasGroup = Owner().GetOrAddComponent<CanvasGroup>();
    return m_CanvasGroup;
}

void Minigame::OnStart()
{
    GetCanvasGroup()->SetAlpha(0.0f);
    Owner().GetOrAddComponent<Raycaster>();
}

void Minigame::OnLateUpdate()
{
    m_Fading.Step(m_IsPlaying, m_FadeWhenDone, m_FadeDuration, *GetCanvasGroup());
}

std::string PlayMinigame::GetSummary() const
{
    return m_Minigame ? m_Minigame->Name() : "Error: No minigame selected";
}

Color PlayMinigame::GetButtonColor() const
{
    return Color(1.0f, 192.0f / 255.0f, 47.0f / 255.0f, 1.0f);
}

void PlayMinigame::OnEnter()
{
    if (m_Minigame)
    {
        const Ref<SceneObject> copy = Instantiate(m_Minigame);
        copy->SetActive(false);
        SceneObjectExtension::TrimCloneNameSuffix(*copy);
        Minigame::SetActiveMinigame(copy->GetComponent<Minigame>());
    }
    // With no template set, a minigame already in the slot is played. If there is none, the story
    // goes straight on instead of waiting for a callback that would not come.
    const Ref<Minigame> minigame = Minigame::ActiveMinigame();
    if (!minigame)
        return Continue();
    minigame->SetActive(true);
    minigame->Play(m_FadeWhenDone, {this, &PlayMinigame::Continue});
}

void PlayMinigame::OnStopExecuting()
{
    if (const Ref<Minigame> minigame = Minigame::ActiveMinigame())
        minigame->Stop();
}

} // namespace Orvane
