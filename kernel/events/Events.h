/*
 * Gives each system event one compile-time text, so that a sender and a listener that share no
 * other code meet on the same key. A constant converts to an `EventKey` for a single call, and the
 * bus finds the event by that text. Ids taken by name depend on the order of the first adds and
 * are forgotten on `Clear`, so hold on to names, not ids. The compiler does not compare arguments
 * with the lists given here: `TriggerEvent` accepts whatever types it is handed, and a mismatch
 * shows only at run time.
 */
#pragma once

#include <string_view>

/// The names of the system's events, by area. Where the framework raises or hears an event with arguments,
/// they stand above its name. The game-logic module knows these texts, so even their misspellings are fixed.
namespace Orvane::Events
{

// The texts begin with `NetworkEvnet`, unlike the type. A listener added under a hand-typed
// "NetworkEvent.SyncServerTime" would belong to another event than the constant's, so use the
// constants.
struct NetworkEvent
{
    static constexpr std::string_view SocketReconnect = "NetworkEvnet.SocketReconnect";
    static constexpr std::string_view WebSocketReconnect = "NetworkEvnet.WebSocketReconnect";
    static constexpr std::string_view SyncServerTime = "NetworkEvnet.SyncServerTime";
};

// `AdjustResolution` takes the width before the height. Both are ints, so (1080, 1920) for a
// screen of 1920 by 1080 passes the signature check and is delivered.
struct SystemEvent
{
    static constexpr std::string_view FirstGame = "SystemEvent.FirstGame";
    static constexpr std::string_view RefreshSysParams = "SystemEvent.RefreshSysParams";
    /// (int width, int height)
    static constexpr std::string_view AdjustResolution = "SystemEvent.AdjustResolution";
    static constexpr std::string_view RefreshVersion = "SystemEvent.RefreshVersion";
    static constexpr std::string_view ClosePermissionUI = "SystemEvent.ClosePermissionUI";
    static constexpr std::string_view BackCompleted = "SystemEvent.BackCompleted";
};

// One `Json` value carries all of the data, so a new field in it leaves the signature, and with it
// the listeners, unchanged.
struct BridgeEvent
{
    /// (Json data)
    static constexpr std::string_view HandleData = "BridgeEvent.HandleData";
};

// Numbers are not converted, so a volume is passed as `0.5f`; a plain `0.5` is a double and does
// not fit. On and off are separate events, and a listener that follows a switch has to be added to
// both.
struct AudioEvent
{
    static constexpr std::string_view MusicOn = "AudioEvent.MusicOn";
    static constexpr std::string_view MusicOff = "AudioEvent.MusicOff";
    static constexpr std::string_view SoundOn = "AudioEvent.SoundOn";
    static constexpr std::string_view SoundOff = "AudioEvent.SoundOff";
    /// (float volume)
    static constexpr std::string_view ChangeMusicVolume = "AudioEvent.ChangeMusicVolume";
    /// (float volume)
    static constexpr std::string_view ChangeSoundVolume = "AudioEvent.ChangeSoundVolume";
};

// Both arguments are signed: (1, 2) fits, while an unsigned value in either place does not.
struct SceneEvent
{
    /// (int, int)
    static constexpr std::string_view ChangeSceneState = "SceneEvent.ChangeSceneState";
};

// `Asymptotic` and `Shake` end with an `Action<>`. A caller with nothing to do at the end still
// passes one, since leaving it out changes the signature. A lambda has a type of its own, so hand
// it over as an `Action<>`.
struct CameraEvent
{
    static constexpr std::string_view MoverOn = "CameraEvent.MoverOn";
    static constexpr std::string_view MoverOff = "CameraEvent.MoverOff";
    static constexpr std::string_view FollowOn = "CameraEvent.FollowOn";
    static constexpr std::string_view FollowOff = "CameraEvent.FollowOff";
    /// (Vector3 position)
    static constexpr std::string_view OverlookOn = "CameraEvent.OverlookOn";
    // Lists no position, unlike `OverlookOn`, so the two need listeners of different signatures.
    static constexpr std::string_view OverlookOff = "CameraEvent.OverlookOff";
    static constexpr std::string_view ZoomOn = "CameraEvent.ZoomOn";
    static constexpr std::string_view ZoomOff = "CameraEvent.ZoomOff";
    // `Ard` is part of the text as well as of the constant's name. Renaming the constant touches
    // only C++ code, which then fails to compile where it is out of date; changing the text breaks
    // its other users silently.
    static constexpr std::string_view RotateArdOn = "CameraEvent.RotateArdOn";
    static constexpr std::string_view RotateArdOff = "CameraEvent.RotateArdOff";
    static constexpr std::string_view MoveOn = "CameraEvent.MoveOn";
    static constexpr std::string_view MoveOff = "CameraEvent.MoveOff";
    static constexpr std::string_view StopMove = "CameraEvent.StopMove";
    static constexpr std::string_view ReturnOrigin = "CameraEvent.ReturnOrigin";
    static constexpr std::string_view RefreshZoom = "CameraEvent.RefreshZoom";
    /// (Vector4 limit)
    static constexpr std::string_view Resize = "CameraEvent.Resize";
    /// (float begin, float end, float time, bool movable, Action<> ended)
    static constexpr std::string_view Asymptotic = "CameraEvent.Asymptotic";
    /// (float time, Action<> ended)
    static constexpr std::string_view Shake = "CameraEvent.Shake";
    /// (Vector3 offset)
    static constexpr std::string_view ChangeOffset = "CameraEvent.ChangeOffset";
    static constexpr std::string_view ChangeCamera = "CameraEvent.ChangeCamera";
    /// (Ref<Transform> target)
    static constexpr std::string_view ChangeFollow = "CameraEvent.ChangeFollow";
    /// (float oSize)
    static constexpr std::string_view ChangeOSize = "CameraEvent.ChangeOSize";
};

struct MinimapEvent
{
    static constexpr std::string_view CameraOn = "MinimapEvent.CameraOn";
    static constexpr std::string_view CameraOff = "MinimapEvent.CameraOff";
    /// (float zoom)
    static constexpr std::string_view ZoomChanged = "MinimapEvent.ZoomChanged";
};

// A sender may pass a `Ref` to a class derived from `SceneObject`, and a listener that takes
// `Ref<SceneObject>` still gets it. The other direction does not work: a listener that asks for
// the derived class does not match a `Ref<SceneObject>`.
struct InputEvent
{
    static constexpr std::string_view TickOn = "InputEvent.TickOn";
    static constexpr std::string_view TickOff = "InputEvent.TickOff";
    /// (Ref<SceneObject> target)
    static constexpr std::string_view InformClick = "InputEvent.InformClick";
    /// (Ref<SceneObject> target)
    static constexpr std::string_view InformPress = "InputEvent.InformPress";
    /// (Ref<SceneObject> target, bool begin)
    static constexpr std::string_view InformHint = "InputEvent.InformHint";
    static constexpr std::string_view NullClick = "InputEvent.NullClick";
    /// (Vector3 worldPos, Ref<SceneObject> go)
    static constexpr std::string_view Clicked = "InputEvent.Clicked";
};

// `TargetEvent` has a `Movement` too, with the same signature. If the two constants are mixed up,
// the code compiles and the listener is accepted, but it hears the wrong event.
struct JoystickEvent
{
    /// (Vector3 direction)
    static constexpr std::string_view Movement = "JoystickEvent.Movement";
    static constexpr std::string_view Start = "JoystickEvent.Start";
    static constexpr std::string_view Stop = "JoystickEvent.Stop";
};

// The group is passed as a pointer. `SendEvent` would copy the pointer and not the `Type` behind
// it, so the `Type` has to outlive the wait.
struct ModuleEvent
{
    /// (const Type* groupType)
    static constexpr std::string_view ChangeGroup = "ModuleEvent.ChangeGroup";
};

// `ContinueGuide` takes an affiliation id where `ShowGuide` and `ForceGuide` take a guide id. All
// are ints, so the signature check does not catch the wrong kind of id.
struct GuideEvent
{
    /// (int guideID)
    static constexpr std::string_view ShowGuide = "GuideEvent.ShowGuide";
    /// (int guideID)
    static constexpr std::string_view ForceGuide = "GuideEvent.ForceGuide";
    /// (int affiliationID)
    static constexpr std::string_view ContinueGuide = "GuideEvent.ContinueGuide";
    static constexpr std::string_view GuideBegin = "GuideEvent.GuideBegin";
    static constexpr std::string_view GuideEnded = "GuideEvent.GuideEnded";
};

struct WebEvent
{
    static constexpr std::string_view WebViewClose = "WebEvent.WebViewClose";
};

// `ImageProgress` mixes widths: (7, uint64_t{512}, uint64_t{2048}) fits, but a plain 512 or 2048
// is an int and does not. A listener that wants a percentage computes 512 * 100 / 2048 = 25 and
// has to rule out a total of 0 first.
struct UIEvent
{
    static constexpr std::string_view ShowRechargePanel = "UIEvent.ShowRechargePanel";
    static constexpr std::string_view InvisibilityOn = "UIEvent.InvisibilityOn";
    static constexpr std::string_view InvisibilityOff = "UIEvent.InvisibilityOff";
    static constexpr std::string_view ScrollRectOn = "UIEvent.ScrollRectOn";
    static constexpr std::string_view ScrollRectOff = "UIEvent.ScrollRectOff";
    /// (int id, uint64_t current, uint64_t total)
    static constexpr std::string_view ImageProgress = "UIEvent.ImageProgress";
    static constexpr std::string_view RefreshPlayerPanel = "UIEvent.RefreshPlayerPanel";
    static constexpr std::string_view HitHint = "UIEvent.HitHint";
    /// (UITurntableAssistor::Result result)
    static constexpr std::string_view TurntableTurning = "UIEvent.TurntableTurning";
};

struct TipsEvent
{
    static constexpr std::string_view PlayerName = "TipsEvent.PlayerName";
    static constexpr std::string_view PlayerLevel = "TipsEvent.PlayerLevel";
    static constexpr std::string_view GameRes = "TipsEvent.GameRes";
};

// A name without a list is one that the framework uses without arguments or not at all. Before
// raising such an event with arguments, look for framework listeners that take none.
struct DatabaseEvent
{
    static constexpr std::string_view ChangePlayerName = "DatabaseEvent.ChangePlayerName";
    static constexpr std::string_view ChangePlayerExp = "DatabaseEvent.ChangePlayerExp";
    static constexpr std::string_view AddPlayerExp = "DatabaseEvent.AddPlayerExp";
};

struct GlobalDataEvent
{
    static constexpr std::string_view PlayerDataChanged = "GlobalDataEvent.PlayerDataChanged";
};

struct SelfEvent
{
    static constexpr std::string_view LevelUpgrade = "SelfEvent.LevelUpgrade";
};

struct EffectEvent
{
    /// (int playerTag)
    static constexpr std::string_view MouseUpRevert = "EffectEvent.MouseUpRevert";
};

// The area is empty. A first name here follows the pattern of area, dot and member, so that it
// cannot coincide with an equal member of another area.
struct ServerEvent
{
};

struct TargetEvent
{
    /// (Vector3 position)
    static constexpr std::string_view Movement = "TargetEvent.Movement";
};

struct StoryEvent
{
    static constexpr std::string_view ShowMinigameSkipUI = "StoryEvent.ShowMinigameSkipUI";
    static constexpr std::string_view HideMinigameSkipUI = "StoryEvent.HideMinigameSkipUI";
    static constexpr std::string_view SkipSayDialog = "StoryEvent.SkipSayDialog";
};

// For renovation 2 and node 5 the arguments are (2, 5, pressed). The reverse, (5, 2, pressed), has
// the same signature and would be delivered just as well.
struct RenovateEvent
{
    /// (int renovateID, int nodeID, Ref<SceneObject> pressed)
    static constexpr std::string_view ShowPanel = "RenovateEvent.ShowPanel";
};

// `AddItem` passes only the slot, while `RemoveItem` also passes `isEmpty`, so the two need
// different listeners. A bool and an int do not stand in for each other: write `true`, not `1`.
struct KnapsackEvent
{
    /// (int slot)
    static constexpr std::string_view AddItem = "KnapsackEvent.AddItem";
    /// (int slot, bool isEmpty)
    static constexpr std::string_view RemoveItem = "KnapsackEvent.RemoveItem";
    /// (int slotA, int slotB)
    static constexpr std::string_view SwopSlot = "KnapsackEvent.SwopSlot";
    static constexpr std::string_view ItemInfo = "KnapsackEvent.ItemInfo";
};

// Unique ids are unsigned: for id 7 pass `7u`, because a plain 7 is an int and does not match. The
// state name may be a literal or a view, since either arrives as a `std::string`.
struct StateEvent
{
    /// (uint32_t uniqueID, string stateName)
    static constexpr std::string_view ChangeElementState = "StateEvent.ChangeElementState";
    /// (uint32_t uniqueID)
    static constexpr std::string_view RevertElementState = "StateEvent.RevertElementState";
};

struct BehaviorEvent
{
};

struct LinkEvent
{
    static constexpr std::string_view AttachEntity = "LinkEvent.AttachEntity";
    static constexpr std::string_view DetachEntity = "LinkEvent.DetachEntity";
};

// Only the id is unsigned. For 30 out of 120 on id 9 the arguments are (9u, 30, 120); with the
// last two swapped they still match, but read as 120 out of 30.
struct HealthEvent
{
    /// (uint32_t uniqueID, int current, int limit)
    static constexpr std::string_view PlayerHealth = "HealthEvent.PlayerHealth";
};

// The leading id is the user's, not the weapon's. In `ChangeWeapon` the weapon id is a signed int,
// so swapping the two no longer matches the signature.
struct WeaponEvent
{
    /// (uint32_t userID, int weaponID)
    static constexpr std::string_view ChangeWeapon = "WeaponEvent.ChangeWeapon";
    /// (uint32_t userID)
    static constexpr std::string_view WeaponFire = "WeaponEvent.WeaponFire";
    /// (uint32_t userID)
    static constexpr std::string_view WeaponStop = "WeaponEvent.WeaponStop";
    /// (uint32_t userID, WeaponBehaviour::SyncTarget data)
    static constexpr std::string_view WeaponSync = "WeaponEvent.WeaponSync";
};

// `OwnerPanel` has a `show` flag in a single event, while the build grid and the selection have a
// pair of events each. Its other arguments are part of the signature even when `show` is false.
struct BuildingEvent
{
    /// (bool show, uint32_t buildingUniqueID, uint32_t ownerID, Vector3 position)
    static constexpr std::string_view OwnerPanel = "BuildingEvent.OwnerPanel";
    static constexpr std::string_view ShowBuildGrid = "BuildingEvent.ShowBuildGrid";
    static constexpr std::string_view HideBuildGrid = "BuildingEvent.HideBuildGrid";
    static constexpr std::string_view BuildBuilding = "BuildingEvent.BuildBuilding";
    static constexpr std::string_view SelectOn = "BuildingEvent.SelectOn";
    static constexpr std::string_view SelectOff = "BuildingEvent.SelectOff";
    /// (uint32_t uniqueID)
    static constexpr std::string_view AttackFire = "BuildingEvent.AttackFire";
    /// (uint32_t uniqueID)
    static constexpr std::string_view AttackStop = "BuildingEvent.AttackStop";
    /// (uint32_t uniqueID, BuildingAttackBehaviour::SyncTarget data)
    static constexpr std::string_view AttackSync = "BuildingEvent.AttackSync";
};

struct TrapEvent
{
    // `BuildingEvent` has constants of the same names. The texts differ in their area, so a
    // listener that serves both grids has to be added twice.
    static constexpr std::string_view ShowBuildGrid = "TrapEvent.ShowBuildGrid";
    static constexpr std::string_view HideBuildGrid = "TrapEvent.HideBuildGrid";
    static constexpr std::string_view SolveExit = "TrapEvent.SolveExit";
};

// The owner comes before the minecart: (3u, 40u) is minecart 40 of owner 3.
// `BuildingEvent::OwnerPanel` has its ids the other way round, building before owner, and the
// types do not reveal a mix-up.
struct MineEvent
{
    /// (uint32_t ownerID, uint32_t uniqueID)
    static constexpr std::string_view AddMinecart = "MineEvent.AddMinecart";
    /// (uint32_t ownerID, uint32_t uniqueID)
    static constexpr std::string_view RemoveMinecart = "MineEvent.RemoveMinecart";
    static constexpr std::string_view UpgradeMinecart = "MineEvent.UpgradeMinecart";
};

// Both events have one signature, the flag before the user. A single method would fit both but
// could not tell which of them was raised.
struct FlagEvent
{
    /// (uint32_t flagUniqueID, uint32_t userID)
    static constexpr std::string_view ShowOccupy = "FlagEvent.ShowOccupy";
    /// (uint32_t flagUniqueID, uint32_t userID)
    static constexpr std::string_view HideOccupy = "FlagEvent.HideOccupy";
};

// `ToolEvent` repeats several of these names, but not always their arguments: `RefreshNumber` has
// two ints here and none listed there. Code moved between the areas needs its listeners checked.
struct FortressEvent
{
    static constexpr std::string_view ClickUI = "FortressEvent.ClickUI";
    static constexpr std::string_view HideInfo = "FortressEvent.HideInfo";
    static constexpr std::string_view PanelShow = "FortressEvent.PanelShow";
    static constexpr std::string_view PanelHide = "FortressEvent.PanelHide";
    /// (int buildingID, int count)
    static constexpr std::string_view RefreshNumber = "FortressEvent.RefreshNumber";
    /// (bool valid)
    static constexpr std::string_view RefreshValid = "FortressEvent.RefreshValid";
    static constexpr std::string_view BuildTime = "FortressEvent.BuildTime";
    static constexpr std::string_view BuildCompleted = "FortressEvent.BuildCompleted";
};

struct LocalEvent
{
};

// In `ClickUI` only the unique id is unsigned among the numbers: (mode, 12u, 3, 1, entity,
// position) means config 3 at level 1. Swapping these last two numbers still matches.
struct ToolEvent
{
    /// (ToolMode mode, uint32_t uniqueID, int configID, int level, Entity entity, Vector3 position)
    static constexpr std::string_view ClickUI = "ToolEvent.ClickUI";
    static constexpr std::string_view HideInfo = "ToolEvent.HideInfo";
    static constexpr std::string_view PanelShow = "ToolEvent.PanelShow";
    /// (bool valid)
    static constexpr std::string_view RefreshValid = "ToolEvent.RefreshValid";
    static constexpr std::string_view RefreshNumber = "ToolEvent.RefreshNumber";
};

// `ChangeState` has the signature of `StateEvent::ChangeElementState`, so one method can listen to
// both, but a trigger reaches only the listeners of the event it names.
struct DebugEvent
{
    static constexpr std::string_view ChangeInfo = "DebugEvent.ChangeInfo";
    /// (uint32_t uniqueID, string stateName)
    static constexpr std::string_view ChangeState = "DebugEvent.ChangeState";
};

// Success is an argument and not an event of its own, so a listener tests `isSuccess` before it
// relies on the data. `IPZVerifyReceiptData` adds a second bool, which only its place tells from
// the first.
struct PayEvent
{
    /// (APPPayBackData data, bool isSuccess)
    static constexpr std::string_view APPPayData = "PayEvent.APPPayData";
    /// (GetProductID_S2C reply, bool isSuccess)
    static constexpr std::string_view IPZPayData = "PayEvent.IPZPayData";
    /// (VerifyReceiptData_S2C reply, bool isSuccess, bool isOverProuced)
    static constexpr std::string_view IPZVerifyReceiptData = "PayEvent.IPZVerifyReceiptData";
    static constexpr std::string_view RestoreTransactions = "PayEvent.RestoreTransactions";
};

} // namespace Orvane::Events
