/*
 * Runs the content steps as a chain of routines, where the success callback of one step starts the
 * next and the failure callback opens a retry panel. The last step's end lets the loading bar
 * finish, and then `Exit` swaps this component for the start-up steps. The static retry list is
 * separate from the steps: it gathers failures from any caller behind one panel.
 */
#include "kernel/boot/upgrade/ContentUpgrader.h"

#include "kernel/boot/Driver.h"
#include "kernel/boot/upgrade/UpgradeAddressManager.h"
#include "kernel/boot/upgrade/UpgradeUtils.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/ui/progress/ProgressAssistant.h"

namespace Orvane
{

using namespace Engine;

namespace
{

/// The retries that the panel on its way or shown answers.
std::vector<Action<>>& OfferedRetries()
{
    static std::vector<Action<>> retries;
    return retries;
}

} // namespace

void ContentUpgrader::UpgradeOn(Step step)
{
    const Action<> retry(this, [this, step] { ShowRetry(step); });
    switch (step)
    {
    case Step::Init:
        m_InitRoutine = StartRoutine(
            UpgradeUtils::InitAddress(retry, Action<>(this, [this] { UpgradeOn(Step::Check); })));
        break;
    case Step::Check:
        m_CheckRoutine = StartRoutine(
            UpgradeUtils::CheckCatalog(false, retry, Action<>(this, [this] { UpgradeOn(Step::Preload); })));
        UpgradeUtils::SetNotUpdated(false);
        break;
    case Step::Preload:
        Preload(retry);
        break;
    }
}

void ContentUpgrader::StartPreload(Routine routine)
{
    m_PreloadRoutine = StartRoutine(std::move(routine));
}

void ContentUpgrader::UpgradeOff()
{
    for (RoutineHandle* routine : {&m_InitRoutine, &m_CheckRoutine, &m_PreloadRoutine})
    {
        // Emptying the handles lets this run more than once, as it does at the end of the update
        // and again in `OnDestroy`.
        routine->Stop();
        *routine = {};
    }
}

void ContentUpgrader::ShowRetry(Step step)
{
    LogManager::Warning(fmt::format("{0} show retry: {1}", m_Name, step));
    Driver::ShowFailurePanel(Driver::mc_RetryButton, Action<>(this, [this, step] { Retry(step); }));
}

void ContentUpgrader::OfferRetry(Action<> retry)
{
    std::vector<Action<>>& retries = OfferedRetries();
    retries.push_back(std::move(retry));
    // Only the first entry opens a panel. If three loads fail before the answer, the list holds
    // three retries and one panel is shown.
    if (retries.size() > 1)
        return;
    Driver::ShowFailurePanel(Driver::mc_RetryButton, Action<>([] {
                                 // The list is emptied before the retries run, so one that fails
                                 // again at once becomes the first entry of a new list and gets a
                                 // new panel.
                                 for (const Action<>& each : std::exchange(OfferedRetries(), {}))
                                     each();
                             }));
}

void ContentUpgrader::ClearRetries()
{
    OfferedRetries().clear();
}

void ContentUpgrader::SelfUpgradeBegin()
{
    ProgressAssistant::ProgressRollback();
    UpgradeOn(Step::Init);
}

void ContentUpgrader::SelfUpgradeEnd()
{
    ProgressAssistant::ProgressFinished(Action<>(this, &ContentUpgrader::Exit));
    UpgradeOff();
}

void ContentUpgrader::ManagerProgress(std::int64_t current, std::int64_t total)
{
    UpgradeUtils::ProgressStatus(current, total, m_StartTime);
}

void ContentUpgrader::Exit()
{
    // The new component is added while this one still exists, since it goes onto the same owner.
    // Destroying comes last, as no member may be used after it.
    AddInitializer();
    DestroyNow(Ref<Object>(this));
}

void ContentUpgrader::OnDestroy()
{
    UpgradeOff();
    UpgradeAddressManager::Exit();
}

} // namespace Orvane
