/*
 * Drives one progress bar through a scene load and then a list of registered steps. `ProgressOn`
 * makes a step due, the next `OnUpdate` runs it, and its call to `Step` makes the following one
 * due. After the last, `Step` ends the bar and passes the finish callback to `MainThreadInvoker`.
 */
#include "kernel/ui/progress/ProgressManager.h"

#include "kernel/core/runtime/MainThreadInvoker.h"
#include "kernel/ui/progress/ProgressIndicators.h"

namespace Orvane
{

using namespace Engine;

void ProgressManager::ProgressUpdate(int current, int total, Source src)
{
    const Ref<UIProgressLoader> loader = UIProgressLoader::Instance();
    if (!loader)
        return;

    // The test also keeps a total of 0 out of the division. Scene progress 50 of 100 gives 0.5 *
    // 0.8 = 0.4, and step 1 of 4 gives 0.8 + 0.25 * 0.2 = 0.85.
    const bool done = total < 1;
    const float share = done ? 1.0f : float(current) / float(total);
    if (src == Source::Scene)
        loader->UpdateProgress(share * ms_SceneTotal);
    else if (src == Source::Step && done)
        loader->EndProgress();
    else if (src == Source::Step)
        loader->UpdateProgress(ms_SceneTotal + share * (1.0f - ms_SceneTotal));
}

void ProgressManager::ProgressOn()
{
    UIProgressLoader::On();
    LogManager::Info("Overall progress on");
}

void ProgressManager::ProgressOff()
{
    UIProgressLoader::Off();
    LogManager::Info("Overall progress off");
}

void ProgressManager::ProgressReset()
{
    if (const Ref<UIProgressLoader> loader = UIProgressLoader::Instance())
        loader->ResetProgress();
    LogManager::Info("Overall progress reset");
}

void ProgressManager::ChooseBackground(int id)
{
    if (const Ref<UIProgressLoader> loader = UIProgressLoader::Instance())
        loader->ChooseBackground(id);
}

void ProgressManager::ChangeProgressStep(float step)
{
    UIProgressLoader::ChangeStep(step);
    LogManager::FormatDebug("Overall progress step change: {0}", step);
}

void ProgressController::Exit()
{
    Clear();
    m_Finish = nullptr;
}

void ProgressController::Clear()
{
    m_FuncList.clear();
    m_Current = 0;
    m_Dirty = false;
}

void ProgressController::UnregisterFinish(const ProgressFinish& finish)
{
    // A callback that has since been replaced does not match, so the newer one stays.
    if (m_Finish == finish)
        m_Finish = nullptr;
}

void ProgressController::Register(ProgressFunc func)
{
    if (func)
        m_FuncList.push_back(std::move(func));
    else
        LogManager::Error("ProgressController register a null function!");
}

void ProgressController::Step()
{
    const int total = StepCount();
    if (++m_Current < total)
        return ProgressOn();

    m_Current = 0;
    ProgressManager::ProgressUpdate(total, -1, ProgressManager::Source::Step);
    // `total` is copied, so a `Clear` before the callback runs does not change the number it gets.
    MainThreadInvoker::Invoke({this, [this, total] { m_Finish(total); }});
}

void ProgressController::SceneProgressEnd()
{
    // With no steps, `Step` counts 1 against a total of 0 and goes straight to the finish.
    if (m_FuncList.empty())
        Step();
}

void ProgressController::OnUpdate()
{
    // The flag is cleared before the step runs, because a step that calls `Step` at once sets it
    // again for a later update.
    if (!std::exchange(m_Dirty, false) || m_Current >= StepCount())
        return;

    // The copy lets the step call `Clear` or `Unregister` without destroying the function that is
    // running.
    const ProgressFunc func = m_FuncList[m_Current];
    const int number = m_Current + 1;
    ProgressManager::ProgressUpdate(number, StepCount(), ProgressManager::Source::Step);
    try
    {
        func(number, StepCount());
    }
    catch (const std::exception& error)
    {
        LogManager::FormatError("ProgressController call func( step {0} ) exception: {1}", number,
                                error.what());
    }
}

void ProgressFinishHider::OnCreate()
{
    if (!m_Hider)
        m_Hider = Owner();
    m_Controller = ProgressController::Instance();
    if (m_Controller)
        m_Controller->RegisterFinish({this, &ProgressFinishHider::Hide});
}

void ProgressFinishHider::OnDestroy()
{
    if (m_Controller)
        m_Controller->UnregisterFinish({this, &ProgressFinishHider::Hide});
}

void ProgressFinishHider::Hide(int total)
{
    if (!m_Hider)
        return;
    m_Hider->SetActive(false);
    LogManager::FormatInfo("Overall ProgressFinishHider: {0}", total);
}

} // namespace Orvane
