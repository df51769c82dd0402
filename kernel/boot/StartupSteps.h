#pragma once

#include "engine/base/Action.h"
#include "engine/base/Type.h"
#include "engine/scene/Routine.h"

#include <string_view>
#include <vector>

namespace Orvane
{

inline namespace Data
{
struct SwitchDataSOConfig;
}

/// The native size of the screen, taken once, and the rules that scale the screen down to a configured size
/// and back, keeping its aspect ratio.
class NativeResolution
{
public:
    /// Takes the screen's size unless it has been taken.
    void Fill();
    /// Scales to `width` wide, unless the screen is narrower.
    void ScalePortrait(int width);
    /// Scales to `height` high, unless the screen is lower.
    void ScaleLandscape(int height);
    /// Back to the native size, if it had been scaled to `width`.
    void RestorePortrait(int width) const;
    void RestoreLandscape(int height) const;

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }

private:
    void Scale(int native, int nativeOther, int wanted, bool portrait);

    int m_Width = 0;
    int m_Height = 0;
};

/// One numbered step of a start-up sequence: its milestone, its work, and the progress it reports.
struct StartupStep
{
    std::string_view what;
    int progress = 0;
    Engine::Action<> work;
    /// Timing lines, when the step has them: before its milestone, and after its progress.
    std::string_view timingBefore = {};
    std::string_view timingAfter = {};
    /// The step waits, before its milestone, until the tables asked for so far have come: what it starts
    /// cannot go on without them.
    bool needsTables = false;
};

/// What the start-up steps of the game and of the tool build have in common.
class StartupSteps
{
public:
    StartupSteps() = delete;

    /// "-----Wait for the address manager initialized, progress( 10 )-----", progress 10, then one check a
    /// frame until the address system is ready; no frame passes when it is ready already.
    static Engine::Routine WaitForAddresses();
    /// Runs the steps in order, one a frame: the timing line before, the milestone, the work, the progress,
    /// the timing line after; then it waits for the next frame. While they run, a table that cannot be loaded
    /// is offered again on the retry panel, and a step that needs the tables waits for them.
    static Engine::Routine Run(std::vector<StartupStep> steps);

    /// Starts preloading the tables that every start needs, the scene tables and the drawing tables; the
    /// game's start also preloads the resource groups.
    static void PerchCoreData(bool resourceGroups);
    /// Asks for the switch table, with `FirstSwitch` as the callback.
    static void ReadFirstSwitch();
    /// Preloads the human table and starts the mesh and drawing services.
    static void PerchMeshData();

    /// "-----Initialize <what>, progress( <progress> )-----"
    static void Milestone(std::string_view what, int progress);
    /// A start-up timing line with the frame count and the seconds since start.
    static void Timing(std::string_view what);

    /// With a table whose first row says so, every start counts as the first.
    static void FirstSwitch(const Data::SwitchDataSOConfig& switches);

    /// Finds the module's entry class and calls its static parameterless `Initialize`. Logs `missing` at
    /// Error and gives null when there is no such class.
    static const Engine::Type* EnterModule(std::string_view typeName, std::string_view missing);

    /// Vertical sync off, the frame rate of the local settings unless `keepFrameRate`, and the line that says
    /// so.
    static void ApplyFrameRate(bool keepFrameRate);
};

} // namespace Orvane
