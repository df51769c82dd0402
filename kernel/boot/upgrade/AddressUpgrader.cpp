/*
 * Connects the content update to the address manager and to the loading screen. On start it
 * registers its callbacks; the manager reports the upgrade switch, and its finished callback then
 * either runs the full content steps or, with the switch off, initialises the addresses alone.
 * Both paths end through `Ended()`, which leads to the game's start-up component. A failed step
 * goes back to the version file instead of repeating itself. The two label components only listen
 * to the download status and share no state with the upgrader.
 */
#include "kernel/boot/upgrade/AddressUpgrader.h"

#include "kernel/assets/AddressManager.h"
#include "kernel/boot/Driver.h"
#include "kernel/boot/GameInitializer.h"
#include "kernel/boot/upgrade/UpgradeAddressManager.h"
#include "kernel/boot/upgrade/UpgradeUtils.h"
#include "kernel/core/config/SystemSwitch.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/platform/ApplicationPackManager.h"
#include "kernel/core/text/StringConverter.h"
#include "kernel/ui/download/UIAssetPanel.h"
#include "kernel/ui/prompts/UILocalMessages.h"

#include <utility>

namespace Orvane
{

using namespace Engine;

namespace
{

// The id of the built-in local text of the pack panel's button.
constexpr int mc_PackButton = 101;

constexpr char mc_PackMessage[] = "当前版本低于运营版本\n请去商城或者官方地址下载新版本:\n";
constexpr char mc_PackTitle[] = "版本低于运营版本";

void SetLabel(const Ref<TextLabel>& label, std::string text)
{
    if (label)
        label->SetText(std::move(text));
}

} // namespace

void AddressUpgrader::OnStart()
{
    UpgradeAddressManager::Parameter parameter;
    parameter.switchFunc = {this, &AddressUpgrader::ManagerSwitch};
    parameter.finishedFunc = {this, &AddressUpgrader::SelfUpgradeBegin};
    parameter.failureFunc = {this, &AddressUpgrader::ManagerFailure};
    parameter.packUrlFunc = {this, &AddressUpgrader::ManagerPackUrl};
    parameter.packSavedFunc = {this, &AddressUpgrader::ManagerPackSaved};
    parameter.progressFunc = {this, &ContentUpgrader::ManagerProgress};
    UpgradeAddressManager::Initialize(Ref<Component>(this), std::move(parameter));
    // `ManagerProgress` passes this start time on with the byte counts, so it is set before
    // progress is measured; `ManagerSwitch` sets it anew once the switch is known.
    RefreshTime();
}

void AddressUpgrader::ManagerSwitch(bool upgradeSwitch)
{
    m_Switch = upgradeSwitch;
    AddressManager::SetUpgrade(upgradeSwitch);
    LogManager::FormatInfo("Address upgrade switch: {0}", upgradeSwitch);
    RefreshTime();
}

void AddressUpgrader::SelfUpgradeBegin()
{
    // `m_Switch` is false until `ManagerSwitch` has run, so the switch has to arrive before this
    // call for the full update to be chosen.
    if (!m_Switch)
    {
        UpgradeInitAddress();
        return;
    }
    ContentUpgrader::SelfUpgradeBegin();
}

void AddressUpgrader::UpgradeInitAddress()
{
    // Passing `Ended()` directly skips the catalog check and the preload. The handle is the one
    // the first content step uses, so `UpgradeOff` stops this routine too.
    m_InitRoutine = StartRoutine(UpgradeUtils::InitAddress(Action<>(this, [this] { ShowRetry(); }), Ended()));
}

void AddressUpgrader::Preload(Action<> retry)
{
    // Captures a copy of `retry`, because the panel may run this after `Preload` has returned.
    const auto start = [this, retry] { StartPreload(UpgradeUtils::DownloadLabelsAsset(retry, Ended())); };
    // Only a first game waits for the panel. When it is not a first game, or no panel could be
    // created, the download starts at once.
    if (const Ref<UIAssetPanel> panel = SystemSwitch::FirstGame() ? UpgradeUtils::CreatePanelUI() : nullptr)
        panel->Set(Action<>(this, start));
    else
        start();
}

void AddressUpgrader::AddInitializer()
{
    Owner().AddComponent<GameInitializer>();
}

void AddressUpgrader::Retry(Step /*step*/)
{
    RestartFromVersionFile();
}

void AddressUpgrader::RestartFromVersionFile()
{
    // The step routines are stopped first, so that none of them goes on with the old catalogs
    // while the version file is fetched again.
    UpgradeOff();
    UpgradeAddressManager::RestartFromVersionFile();
}

void AddressUpgrader::ShowRetry()
{
    LogManager::Warning("AddressUpgrader show retry init address.");
    Driver::ShowFailurePanel(Driver::mc_RetryButton,
                             Action<>(this, &AddressUpgrader::RestartFromVersionFile));
}

void AddressUpgrader::ManagerPackUrl(const std::string& url)
{
    UIAssistant::ManualResourcesLoadUI<UILocalMessagePanel>([url](Ref<UILocalMessagePanel> panel) {
        if (!panel)
            return;
        // Closing and confirming both run `Driver::Exit`, so neither button lets the start
        // continue with the outdated pack.
        panel->SetCloseCallback(Action<>(&Driver::Exit));
        panel->SetConfirmCallback(Action<>(&Driver::Exit));
        panel->Show(UILocalMessagePanel::ShowMode::One, mc_PackMessage + url, mc_PackTitle, {mc_PackButton},
                    true);
    });
}

void AddressUpgrader::ManagerPackSaved(const std::string& packPath)
{
    // An empty path means there is no pack to install, and the old version files are then left
    // alone as well.
    if (packPath.empty())
        return;
    UpgradeConfigUtils::DeleteOldVersionFiles();
    ApplicationPackManager::InstallApplicationPack(packPath);
}

void UIUpgradeInfo::OnStart()
{
    UpgradeUtils::onDownloadStatus.Add({this, &UIUpgradeInfo::Info});
    // Subscribing comes before the object may be switched off, and `OnDestroy` takes the listener
    // away again.
    Owner().SetActive(!SystemSwitch::LocalMode());
}

void UIUpgradeInfo::OnDestroy()
{
    UpgradeUtils::onDownloadStatus.Remove({this, &UIUpgradeInfo::Info});
}

void UIUpgradeInfo::Info(std::int64_t current, std::int64_t total, const std::string& info)
{
    constexpr std::int64_t kilobyte = 1024;
    // The total picks the form for both figures, so they match: 300 of 1000 shows as plain
    // numbers, while 300 of 2048 sends both through `FormatBytes`.
    const bool plain = total < kilobyte;
    SetLabel(m_Current, plain ? std::to_string(current) : StringConverter::FormatBytes(current));
    SetLabel(m_Total, plain ? std::to_string(total) : StringConverter::FormatBytes(total));
    SetLabel(m_Info, info);
}

void UIUpgradeStatus::OnStart()
{
    UpgradeUtils::onDownloadStatus.Add({this, &UIUpgradeStatus::StatusInfo});
}

void UIUpgradeStatus::OnDestroy()
{
    UpgradeUtils::onDownloadStatus.Remove({this, &UIUpgradeStatus::StatusInfo});
}

void UIUpgradeStatus::StatusInfo(std::int64_t current, std::int64_t total, const std::string& speed)
{
    SetLabel(m_Current, StringConverter::FormatBytes(current));
    SetLabel(m_Total, StringConverter::FormatBytes(total));
    SetLabel(m_Speed, speed);
}

} // namespace Orvane
