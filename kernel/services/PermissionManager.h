#pragma once

#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"

#include <atomic>

namespace Orvane
{

/// Asks the user for a phone's run-time permissions before a device feature is used. The first request of a
/// permission explains it with `UIPermissionTips` and asks the system; a refusal is remembered in
/// `PermissionDatabase`, and later requests show `UIPermissionSettings`, which leads to the system settings,
/// instead of asking again. One instance lives on the object "PermissionManager"; the operations are static.
///
///     co_await PermissionManager::RequestPermission("android.permission.CAMERA");
class PermissionManager final : public Engine::Component
{
public:
    static Engine::Ref<PermissionManager> Instance();

    /// From a system request until its answer, or until the permission views close. Any thread may read it.
    static bool Waiting() { return ms_Waiting.load(); }

    /// Ends when the request is over; it gives no answer, so callers check the permission afterwards.
    static Engine::Routine RequestPermission(std::string permission);

    /// Looks every 0.25 s for `timeout` seconds whether the permission is granted, and tells `checked`.
    static Engine::Routine CheckPermission(std::string permission, float timeout,
                                           Engine::Action<bool> checked);

    /// True for the empty name. A granted permission forgets its refusal.
    static bool IsPermissionDenied(const std::string& permission);

    static void OpenSettings() { OpenAndroidSettings(); }
    /// This app's page in the system settings; nothing without an activity. Failures are logged.
    static void OpenAndroidSettings();
    static void OpenIOSSettings();

    /// Ends the waiting and raises "SystemEvent.ClosePermissionUI".
    static void CloseUI();
    /// Closes once after that many seconds; nothing for a negative delay.
    static void DelayCloseUI(float second);

    /// The texts of the permissions that have them; false with empty texts for the others.
    static bool FindInfo(const std::string& permission, std::string& title, std::string& description);
    static void ShowSettingsUI(const std::string& permission);
    static void RequestAndroidUI(const std::string& permission);
    static void OnPermissionGranted(const std::string& permission);
    static void OnPermissionDenied(const std::string& permission);

    /// Ends once nobody waits for an answer.
    static Engine::Routine PermissionWaiting(std::string permission);

    // The platform does these itself.

    static void Initialize() {}
    static void RequestAndroidActivity(const std::string&) {}
    static void NotifyPermission(const std::string&) {}

private:
    void OnCreate() override;
    void OnDestroy() override;

    static inline std::atomic<bool> ms_Waiting = false;

    ORVANE_TYPE(PermissionManager, Engine::Component)
};

} // namespace Orvane
