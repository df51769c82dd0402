#pragma once

#include "engine/base/Json.h"
#include "kernel/ui/guide/GuideInfo.h"

#include <optional>
#include <vector>

namespace Orvane
{

/// The tutorial guide: the step definitions of the table "Tutorial", the finished steps in the cache file
/// "GuideProgress.txt", and the run of steps now shown. The game-logic module drives it; scene triggers and
/// the overlay reach it through the events "GuideEvent.ShowGuide", "GuideEvent.ForceGuide" and
/// "GuideEvent.ContinueGuide". A run raises "GuideEvent.GuideBegin" and "GuideEvent.GuideEnded". Main thread
/// only.
class GuideInfoManager
{
public:
    static constexpr std::string_view mc_GuideFile = "GuideProgress.txt";
    static constexpr std::string_view mc_Filename = "Tutorial";

    GuideInfoManager() = delete;

    static void Initialize();
    static void Exit();

    static void ShowGuide(int guideID) { ShowGuideImpl(guideID, false); }
    /// With `isContinue` a finished step is shown again.
    static void ShowGuideImpl(int guideID, bool isContinue);

    static bool ExistGuide(int guideID);
    static bool IsGuided();
    /// The step, or none.
    static const GuideInfo* GetGuideInfo(int guideID);
    static bool IsFinished(int guideID);

    /// Ends the run in progress.
    static void CurrentGuideEnded();

    static void SaveGuideStep(int guideID);
    /// Marks every step shown in this run finished.
    static void SaveGuideExit();
    static void SynchronizationGuides(const std::vector<int>& guides);
    /// Replaces the finished steps. With `save` the file is written, empty when nothing is left.
    static void ForceSynchronizationGuides(const std::optional<std::vector<int>>& guides, bool save);

    static std::string GetGuideFilename() { return std::string(mc_GuideFile); }
    static std::string GetInfoFilename() { return std::string(mc_Filename) + ".json"; }

    // Names compare trimmed and without case; anything else reads as `Fullscreen` or `None`.
    static GuideClickType ConvertClickType(std::string_view text);
    static GuideShowType ConvertShowType(std::string_view text);
    static GuideMaskType ConvertMaskType(std::string_view text);

    /// The step that a record of the table "Tutorial" defines. Throws `Engine::JsonError` when a member is
    /// missing or of another kind.
    static GuideInfo ReadGuideInfo(int guideID, const Engine::Json& record);

private:
    static void AddListeners();
    static void RemoveListeners();
    static void TriggerBegin();
    static void TriggerEnded();
    static void ResetCurrentGuideID();
    static void AddGuided(int guideID);
    static void AddGuideInfoImpl(int guideID, const Engine::Json* record);
    static void AddGuideInfo(int guideID);
    static void ForceGuide(int guideID);
    static void ContinueGuide(int affiliationID);
    static void FillGuideInfo();
    static void FindUnfinishedGuides();
    static std::string GetCacheGuideFilename();
    static void Load();
    static void Save(bool evenEmpty = false);
};

} // namespace Orvane
