#pragma once

#include "engine/base/DateTime.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <string_view>

namespace Orvane
{

/// What the content updates of the game and of the tool build share: the three content steps (initialise the
/// address system, check the catalogs, download the preload content), each started when the one before has
/// ended and each with a retry panel, and once the loading bar has finished, the hand-over to the start-up
/// steps on the same scene object.
class ContentUpgrader : public Engine::Component
{
public:
    enum class Step
    {
        Init = 1,
        Check = 2,
        Preload = 3,
    };

    /// Starts the routine of `step` and keeps its handle. A failed step offers its retry panel; an ended one
    /// starts the next, and the last one ends the update.
    void UpgradeOn(Step step);
    /// Stops whichever step routine runs.
    void UpgradeOff();
    /// The panel of a failed step, whose confirm button runs `Retry(step)`.
    void ShowRetry(Step step);
    /// The loading bar from the start, then the first step.
    void SelfUpgradeBegin();
    /// The loading bar shows full and then `Exit` runs.
    void SelfUpgradeEnd();
    void ManagerProgress(std::int64_t current, std::int64_t total);
    void RefreshTime() { m_StartTime = Engine::DateTime::UtcNow(); }

    /// Once the loading bar has finished: the start-up steps take over and this component goes.
    void Exit();

    /// The retry panel for something that the start cannot go on without and that could not be loaded. While
    /// such a panel is on its way or shown, later failures join it: one confirm runs all their retries, in
    /// the order in which they failed.
    static void OfferRetry(Engine::Action<> retry);
    /// Forgets the retries of a panel that was never answered, when the services stop.
    static void ClearRetries();

protected:
    /// `name` begins the retry lines.
    explicit ContentUpgrader(std::string_view name) : m_Name(name) {}

    void OnDestroy() override;

    /// The preload step: starts its download through `StartPreload`, now or later.
    virtual void Preload(Engine::Action<> retry) = 0;
    /// Adds the component of the start-up steps to this object.
    virtual void AddInitializer() = 0;
    /// The answer to a failed step's panel: the step again. An update whose steps read what an earlier
    /// download named begins again with that download instead.
    virtual void Retry(Step step) { UpgradeOn(step); }

    /// Starts the preload step's routine, which is to call `Ended()` when it is done.
    void StartPreload(Engine::Routine routine);
    Engine::Action<> Ended() { return {this, &ContentUpgrader::SelfUpgradeEnd}; }

    Engine::DateTime m_StartTime;
    Engine::RoutineHandle m_InitRoutine;
    Engine::RoutineHandle m_CheckRoutine;
    Engine::RoutineHandle m_PreloadRoutine;

private:
    std::string_view m_Name;

    ORVANE_TYPE(ContentUpgrader, Engine::Component)
};
ORVANE_ENUM(ContentUpgrader::Step, Init, Check, Preload)

} // namespace Orvane
