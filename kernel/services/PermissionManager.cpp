/*
 * Asks the user for device permissions and remembers refusals, so that a permission refused before
 * leads to the settings view and not to another system request. RequestPermission picks the path
 * and then waits in PermissionWaiting; the answer arrives in a callback, which updates the
 * database and calls CloseUI to end the wait. ms_Waiting links the two sides, so a path that sets
 * it must also reach CloseUI.
 */
#include "kernel/services/PermissionManager.h"

#include "engine/base/Immortal.h"
#include "engine/device/Java.h"
#include "engine/device/Launcher.h"
#include "engine/device/Permissions.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/platform/ApplicationPackManager.h"
#include "kernel/core/time/TimerManager.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/local/CoreDatabase.h"
#include "kernel/data/tables/PermissionSOConfig.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/services/PermissionDatabase.h"
#include "kernel/services/UIPermissionViews.h"
#include "kernel/ui/prompts/UIAssistant.h"

#include <cmath>
#include <cstdint>

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr float CheckStep = 0.25f;
constexpr float WaitingStep = 1.0f;
constexpr float SettleTime = 0.01f;
constexpr std::string_view IOSSettingsUrl = "app-settings:";

// The platform's names for the app's settings page.
constexpr char SettingsAction[] = "android.settings.APPLICATION_DETAILS_SETTINGS";
constexpr int FlagActivityNewTask = 0x10000000;
constexpr int FlagActivityNoHistory = 0x40000000;

struct PermissionTexts
{
    std::string_view permission;
    std::string PermissionSOData::*title;
    std::string PermissionSOData::*description;
};

// Each row names the fields to read, not the texts themselves, which FindInfo takes from the
// config row at the time of the call. Permissions are matched by their full name.
constexpr PermissionTexts Texts[] = {
    {"android.permission.CAMERA", &PermissionSOData::titleCamera, &PermissionSOData::descCamera},
    {"android.permission.RECORD_AUDIO", &PermissionSOData::titleMicrophone,
     &PermissionSOData::descMicrophone},
    {"android.permission.ACCESS_FINE_LOCATION", &PermissionSOData::titleFineLocation,
     &PermissionSOData::descFineLocation},
    {"android.permission.ACCESS_COARSE_LOCATION", &PermissionSOData::titleCoarseLocation,
     &PermissionSOData::descCoarseLocation},
    {"android.permission.READ_EXTERNAL_STORAGE", &PermissionSOData::titleExternalStorageRead,
     &PermissionSOData::descExternalStorageRead},
    {"android.permission.WRITE_EXTERNAL_STORAGE", &PermissionSOData::titleExternalStorageWrite,
     &PermissionSOData::descExternalStorageWrite},
};

struct ManagerState
{
    Ref<PermissionManager> instance;
};

ManagerState& State()
{
    return Immortal<ManagerState>();
}

PermissionDatabase& Database()
{
    return CoreDatabase::Get<PermissionDatabase>();
}

bool IsGranted(const std::string& permission)
{
    return Permissions::Current().IsGranted(permission);
}

/// Loads a permission view from the built-in resources and shows the permission's texts in it.
template <class View>
void ShowView(const std::string& permission)
{
    std::string title;
    std::string description;
    if (!PermissionManager::FindInfo(permission, title, description))
        return;
    // The texts are captured by value, since the callback may run after this function has
    // returned.
    UIAssistant::ManualResourcesLoadUI<View>([title, description](Ref<View> view) {
        if (view)
            view->ShowTips(title, description);
    });
}

} // namespace

Ref<PermissionManager> PermissionManager::Instance()
{
    return State().instance;
}

void PermissionManager::OnCreate()
{
    State().instance = this;
}

void PermissionManager::OnDestroy()
{
    CloseUI();
}

Routine PermissionManager::RequestPermission(std::string permission)
{
    if (permission.empty())
        co_return;

    // A flag left over from an earlier request would hold this one up. Of the three branches only
    // RequestAndroidUI sets it again.
    ms_Waiting = false;
    if (IsGranted(permission))
        Database().RemovePermission(permission);
    else if (Database().ContainsPermission(permission))
        ShowSettingsUI(permission);
    else
        RequestAndroidUI(permission);

    co_await PermissionWaiting(permission);
}

// Calls `checked` exactly once if the routine runs to its end. A timeout of 1 checks at about 0,
// 0.25, 0.5 and 0.75 s and a last time after the loop; a timeout of 0 or less goes straight to
// that last check.
Routine PermissionManager::CheckPermission(std::string permission, float timeout, Action<bool> checked)
{
    for (std::int64_t check = 0; static_cast<float>(check) * CheckStep < timeout; ++check)
    {
        if (IsGranted(permission))
        {
            checked(true);
            co_return;
        }
        co_await UnscaledSeconds{CheckStep};
    }
    checked(IsGranted(permission));
}

// An empty name counts as denied, while a permission that is not granted but was never refused
// does not. A granted one is also struck from the database, as the user may have allowed it in the
// settings, so this query can write the file.
bool PermissionManager::IsPermissionDenied(const std::string& permission)
{
    if (permission.empty())
        return true;
    if (!IsGranted(permission))
        return Database().ContainsPermission(permission);

    Database().RemovePermission(permission);
    return false;
}

void PermissionManager::OpenAndroidSettings()
{
    const std::optional<JavaHandle> activity = ApplicationPackManager::CurrentActivity();
    if (!activity)
        return;

    try
    {
        JavaSide& java = JavaSide::Current();
        const std::string package = java.Ask<std::string>(*activity, "getPackageName");
        const JavaValue uri = java.CallStatic("android.net.Uri", "fromParts", {"package", package, {}});
        const JavaHandle intent = java.Create("android.content.Intent", {SettingsAction, uri});
        // addFlags adds to the flags already set, so the second call keeps the first one's bit.
        java.Call(intent, "addFlags", {FlagActivityNewTask});
        java.Call(intent, "addFlags", {FlagActivityNoHistory});
        java.Call(*activity, "startActivity", {intent});
    }
    catch (const std::exception& error)
    {
        LogManager::Error(error);
    }
}

void PermissionManager::OpenIOSSettings()
{
    if (!Launcher::Current().Open(IOSSettingsUrl))
        LogManager::Error("PermissionManager can't open the settings: " + std::string(IOSSettingsUrl));
}

// Also the way to end a wait early: PermissionWaiting sees the change at its next poll, up to
// about a second later.
void PermissionManager::CloseUI()
{
    ms_Waiting = false;
    EventDispatcher::TriggerEvent(Events::SystemEvent::ClosePermissionUI);
}

void PermissionManager::DelayCloseUI(float second)
{
    // NaN needs its own test, because comparing it with 0 is false. A delay of 1.5 becomes 1500
    // ms.
    if (std::isnan(second) || second < 0.0f)
        return;
    TimerManager::AddTimer(static_cast<std::uint32_t>(std::lround(second * 1000.0f)), Action(&CloseUI));
}

// True means that the permission is in the table, not that texts were found: without a config or
// its row both outputs stay empty, and ShowView still opens the view.
bool PermissionManager::FindInfo(const std::string& permission, std::string& title, std::string& description)
{
    title.clear();
    description.clear();
    const auto texts = std::ranges::find(Texts, permission, &PermissionTexts::permission);
    if (texts == std::end(Texts))
        return false;

    const PermissionSOConfig* config = DataSOManager::Get<PermissionSOConfig>();
    if (const PermissionSOData* row = config ? config->Common() : nullptr)
    {
        title = row->*texts->title;
        description = row->*texts->description;
    }
    return true;
}

void PermissionManager::ShowSettingsUI(const std::string& permission)
{
    ShowView<UIPermissionSettings>(permission);
}

void PermissionManager::RequestAndroidUI(const std::string& permission)
{
    // Set before the request: if the answer came during the Request call, setting it afterwards
    // would undo CloseUI and the wait would not end.
    ms_Waiting = true;
    LogManager::Info("Android request user permission waiting: " + permission);

    // A view that fails to load must not stop the request below, whose answer is what ends the
    // wait.
    try
    {
        ShowView<UIPermissionTips>(permission);
        LogManager::Info("Android load permission tips ui: " + permission);
    }
    catch (const std::exception& error)
    {
        LogManager::Error(error);
    }

    Permissions::Current().Request(permission, [permission](Permissions::Answer answer) {
        // Every answer other than Granted is stored as a refusal.
        if (answer == Permissions::Answer::Granted)
            OnPermissionGranted(permission);
        else
            OnPermissionDenied(permission);
    });
    LogManager::Info("Android call request user permission: " + permission);
}

void PermissionManager::OnPermissionGranted(const std::string& permission)
{
    CloseUI();
    LogManager::Info("Granted permission: " + permission);
}

void PermissionManager::OnPermissionDenied(const std::string& permission)
{
    // Stored before the wait ends, so that code resuming after RequestPermission already finds the
    // refusal.
    Database().AddPermission(permission);
    CloseUI();
    LogManager::Info("Denied permission: " + permission);
}

// Takes the name by value, so that the coroutine owns it across its suspensions. It ends once the
// request is over, whatever the answer, so the caller has to query the result.
Routine PermissionManager::PermissionWaiting(std::string permission)
{
    while (Waiting())
    {
        co_await UnscaledSeconds{WaitingStep};
        LogManager::Debug("Waiting permission: " + permission);
    }
    co_await UnscaledSeconds{SettleTime};
}

} // namespace Orvane
