#pragma once

#include "engine/base/DateTime.h"
#include "engine/scene/Component.h"
#include "engine/ui/TextLabel.h"

#include <cstdint>
#include <string>

namespace Orvane
{

/// The front end of the content update, on the driver's object: hands its callbacks to
/// `UpgradeAddressManager`, then runs the content steps (initialise, check the catalogs, download the preload
/// labels), each with a retry panel, and leaves once the loading bar has finished.
class AddressUpgrader final : public Engine::Component
{
public:
    enum class Step
    {
        Init = 1,
        Check = 2,
        Preload = 3,
    };

    void ManagerSwitch(bool upgradeSwitch);
    void SelfUpgradeBegin();
    void ManagerFailure(const std::string& /*info*/) {}
    void ManagerPackUrl(const std::string& url);
    void ManagerPackSaved(const std::string& packPath);
    void ManagerProgress(std::int64_t current, std::int64_t total);

    void UpgradeOn(Step step);
    void UpgradeOff();
    void UpgradeInitAddress();
    void ShowRetry(Step step);
    void ShowRetry();
    void SelfUpgradeEnd();
    void RefreshTime() { m_StartTime = Engine::DateTime::UtcNow(); }

    /// Once the loading bar has finished: the game initialiser takes over and this component goes.
    void Exit();

    bool Switch() const { return m_Switch; }

    /// The panel of a failed step: it holds the start, its close button quits and its confirm button runs
    /// `confirm`.
    static void ShowRetryPanel(const Engine::Action<>& confirm);

private:
    void OnStart() override;
    void OnDestroy() override;

    void StartPreload(Engine::Action<> retry);

    bool m_Switch = false;
    Engine::DateTime m_StartTime;
    Engine::RoutineHandle m_InitRoutine;
    Engine::RoutineHandle m_CheckRoutine;
    Engine::RoutineHandle m_PreloadRoutine;

    ORVANE_TYPE(AddressUpgrader, Engine::Component)
};
ORVANE_ENUM(AddressUpgrader::Step, Init, Check, Preload)

/// Shows the figures of the running download on the loading screen, outside local mode.
class UIUpgradeInfo final : public Engine::Component
{
public:
    void Info(std::int64_t current, std::int64_t total, const std::string& info);

private:
    void OnStart() override;
    void OnDestroy() override;

    Engine::Ref<Engine::TextLabel> m_Current;
    Engine::Ref<Engine::TextLabel> m_Total;
    Engine::Ref<Engine::TextLabel> m_Info;

    ORVANE_TYPE(UIUpgradeInfo, Engine::Component, m_Current, m_Total, m_Info)
};

/// Shows the bytes and the speed of the running download.
class UIUpgradeStatus final : public Engine::Component
{
public:
    void StatusInfo(std::int64_t current, std::int64_t total, const std::string& speed);

private:
    void OnStart() override;
    void OnDestroy() override;

    Engine::Ref<Engine::TextLabel> m_Current;
    Engine::Ref<Engine::TextLabel> m_Total;
    Engine::Ref<Engine::TextLabel> m_Speed;

    ORVANE_TYPE(UIUpgradeStatus, Engine::Component, m_Current, m_Total, m_Speed)
};

} // namespace Orvane
