#pragma once

#include "engine/base/Type.h"

#include <string_view>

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

/// What the start-up steps of the game and of the tool build have in common.
class StartupSteps
{
public:
    StartupSteps() = delete;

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
