/*
 * Draws progress on sliders, images and labels, fed in three ways. Indicators register with
 * `ProgressAssistant` when they are created and are then told each value it shows; the automatic
 * loader drives an indicator from elapsed time instead. `UIProgressLoader` keeps its own target
 * and shown value, creeps from one to the other in its frame update, and is reached through a
 * shared instance. The remaining components copy a slider's value to a label, show a value they
 * are given, or fetch prompt texts asynchronously.
 */
#include "kernel/ui/progress/ProgressIndicators.h"

#include "engine/base/Immortal.h"
#include "engine/base/Text.h"
#include "engine/scene/FrameTime.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/math/RandomUtils.h"
#include "kernel/core/text/LanguageUtils.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/InfoPromptsSOConfig.h"
#include "kernel/ui/UIUtils.h"
#include "kernel/ui/progress/ProgressAssistant.h"

namespace Orvane
{

using namespace Engine;

namespace
{

// Shared by all loaders, so a changed step applies to whichever loader runs, including one created
// later.
struct LoaderState
{
    Ref<UIProgressLoader> instance;
    float step = 0.02f;
};

void ShowPercentage(Ref<TextLabel> label, float fraction)
{
    UIUtils::SetTextContent(label, FormatNumber(fraction, "0%"));
}

void DefaultToOwn(Ref<Slider>& slider, const SceneObject& owner)
{
    if (!slider)
        slider = owner.GetComponent<Slider>();
}

} // namespace

void ProgressIndicator::OnCreate()
{
    if (!m_Node)
        m_Node = Owner();
    // Registering replaces the callbacks of the indicator before this one, which then gets no more
    // values.
    ProgressAssistant::Register(Action(this, &ProgressIndicator::ProgressInform));
    ProgressAssistant::Register(Action(this, &ProgressIndicator::ProgressHide));
}

void ProgressIndicator::OnDestroy()
{
    // These must name the same object and methods as in `OnCreate` to match. An older indicator
    // that is destroyed after a newer one took over leaves the newer one registered.
    ProgressAssistant::Unregister(Action(this, &ProgressIndicator::ProgressInform));
    ProgressAssistant::Unregister(Action(this, &ProgressIndicator::ProgressHide));
}

void ProgressIndicator::Show()
{
    UIUtils::SetActive(m_Node, true);
}

void ProgressIndicator::Hide()
{
    UIUtils::SetActive(m_Node, false);
}

void LoadingProgress::OnStart()
{
    DefaultToOwn(m_Slider, Owner());
    ProgressInform(0.0f);
}

void LoadingProgress::ProgressInform(float current)
{
    UIUtils::SetSliderProgress(m_Slider, current);
}

void UIInitialProgressLoader::ProgressInform(float current)
{
    // The drawing is limited to 0 to 1, while the log gets the value as it came.
    Draw(Clamp01(current));
    LogManager::FormatDebug("UI loader progress: {0}", current);
}

void UIInitialProgressLoader::Draw(float fraction)
{
    UIUtils::SetImageProgress(m_Slider, fraction);
    ShowPercentage(m_Text, fraction);
}

void UIAutoProgressLoader::OnUpdate()
{
    // Time counts even without an indicator: at 0.3 a second, one that is set after 2 seconds
    // starts at about 0.6. The finish action waits for an indicator too.
    m_Progress += FrameTime::Delta() * m_Speed;
    if (!m_Indicator)
        return;
    if (m_Progress <= 1.0f)
        return m_Indicator->ProgressInform(m_Progress);

    m_Indicator->ProgressHide();
    m_Finish();
}

void ProgressBarPercent::OnCreate()
{
    DefaultToOwn(m_Slider, Owner());
}

void ProgressBarPercent::OnUpdate()
{
    if (m_Slider)
        ShowPercentage(m_PercentText, m_Slider->Value());
}

void SceneProgress::OnCreate()
{
    DefaultToOwn(m_Slider, Owner());
    ShowProgress(0.0f);
}

void SceneProgress::ShowProgress(float progress)
{
    if (m_Slider)
        m_Slider->SetValue(progress);
}

void ProgressPrompt::OnUpdate()
{
    // A negative id, the default, turns prompting off. One of the two labels is enough, and the
    // regulator is not asked while there is nothing to show.
    const bool prompting = m_ID >= 0 && (m_Text || m_RichText);
    if (!prompting || !m_Regulator.IsReady())
        return;

    const auto draw = [this](const InfoPromptsSOConfig& prompts) {
        const InfoPromptsSOData* row = prompts.Get(m_ID);
        // A missing or empty row leaves the text that is on show.
        if (!row || row->contents.empty())
            return;
        const int textID = RandomUtils::GetProbabilityInt(row->contents);
        LanguageUtils::AsyncContent(textID, {this, &ProgressPrompt::ShowText});
    };
    DataSOManager::AsyncGet<InfoPromptsSOConfig>({this, draw});
}

void ProgressPrompt::ShowText(const std::string& text)
{
    UIUtils::SetTextContent(m_Text, text);
    UIUtils::SetTextContent(m_RichText, text);
}

Ref<UIProgressLoader> UIProgressLoader::Instance()
{
    return Immortal<LoaderState>().instance;
}

void UIProgressLoader::ChangeStep(float step)
{
    if (step > 0.0f)
        Immortal<LoaderState>().step = step;
}

void UIProgressLoader::On()
{
    if (const Ref<UIProgressLoader> loader = Instance())
    {
        // The reset comes before the object is shown, so the value of the last run does not
        // appear.
        loader->ResetProgress();
        loader->Show();
    }
}

void UIProgressLoader::Off()
{
    if (const Ref<UIProgressLoader> loader = Instance())
        loader->Hide();
}

void UIProgressLoader::OnCreate()
{
    Immortal<LoaderState>().instance = this;
    ResetProgress();
}

void UIProgressLoader::OnStart()
{
    // `OnCreate` has recorded the instance by now, so `On` can still find the hidden loader.
    if (m_StartHide)
        Hide();
}

void UIProgressLoader::OnUpdate()
{
    if (m_Current < m_RealProgress)
    {
        // The limit is 1 and not the target, so the shown value can pass the target by less than a
        // step: with a step of 0.02 and a target of 0.25, it goes from 0.24 to 0.26 and rests
        // there. A lower target does not take it back.
        m_Current = Clamp01(m_Current + Immortal<LoaderState>().step);
        CurrentProgress();
    }
}

void UIProgressLoader::HideBackgrounds()
{
    for (const Ref<SceneObject>& background : m_Backgrounds)
        UIUtils::SetActive(background, false);
}

void UIProgressLoader::ChooseBackground(int id)
{
    if (id < 0 || id >= std::ssize(m_Backgrounds))
        return;
    // Hiding all of them first leaves just the chosen one of the list on show. With three
    // backgrounds, ids 0 to 2 are valid, and 3 has already returned with the old one kept.
    HideBackgrounds();
    UIUtils::SetActive(m_Backgrounds[id], true);
}

void UIProgressLoader::CurrentProgress()
{
    UIUtils::SetSliderProgress(m_Slider, m_Current);
    UIUtils::SetImageProgress(m_Image, m_Current);
    ShowPercentage(m_Text, m_Current);
}

void UIProgressLoader::UpdateProgress(int current, int total)
{
    // This also keeps a total of 0 out of the division. The bar is then full at once, without the
    // creep.
    if (total < 1)
        EndProgress();
    else
        UpdateProgress(float(current) / float(total));
}

void UIProgressLoader::JumpTo(float progress)
{
    // Both values are set so that `OnUpdate` finds no gap to creep across. Setting the target
    // alone would leave the old value on show, and for a reset it would stay there.
    m_Current = progress;
    m_RealProgress = progress;
    CurrentProgress();
}

} // namespace Orvane
