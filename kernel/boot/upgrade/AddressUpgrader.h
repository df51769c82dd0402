#pragma once

#include "engine/ui/TextLabel.h"
#include "kernel/boot/upgrade/ContentUpgrader.h"

#include <cstdint>
#include <string>

namespace Orvane
{

/// The front end of the content update, on the driver's object: hands its callbacks to
/// `UpgradeAddressManager`, then runs the content steps (initialise, check the catalogs, download the preload
/// labels), each with a retry panel, and leaves once the loading bar has finished.
class AddressUpgrader final : public ContentUpgrader
{
public:
    AddressUpgrader() : ContentUpgrader("AddressUpgrader") {}

    void ManagerSwitch(bool upgradeSwitch);
    /// With upgrading off, only the address system is initialised.
    void SelfUpgradeBegin();
    void ManagerFailure(const std::string& /*info*/) {}
    void ManagerPackUrl(const std::string& url);
    void ManagerPackSaved(const std::string& packPath);

    void UpgradeInitAddress();
    using ContentUpgrader::ShowRetry;
    void ShowRetry();

    bool Switch() const { return m_Switch; }

private:
    void OnStart() override;
    void Preload(Engine::Action<> retry) override;
    void AddInitializer() override;
    /// Every content step reads the catalogs and the load URL that the version file named, so a retry
    /// begins with the version file again: one cut short, or now out of date, is not read again.
    void Retry(Step step) override;
    void RestartFromVersionFile();

    bool m_Switch = false;

    ORVANE_TYPE(AddressUpgrader, ContentUpgrader)
};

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
