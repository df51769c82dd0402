#pragma once

#include "engine/scene/Component.h"

#include <string_view>

namespace Orvane
{

/// What the game's initializer and the tool build's preparer share. Made, it takes the native screen size and
/// rolls the progress back; started, it starts the audio manager (progress 5), has the game-logic module
/// fetched and then runs its numbered steps; while it exists, it ticks the audio manager.
class StartupInitializer : public Engine::Component
{
public:
    void PreInitialize();
    void Initialize();
    static void InitProgress(int percent);

    /// The steps from progress 10 on, one a frame.
    virtual Engine::Routine InitCoroutine() { co_return; }

    /// Takes the native screen size once.
    static void FillResolution();
    /// Scales the screen down to `width` wide or `height` high, keeping its aspect ratio, and back.
    static void InitResolutionPortrait(int width);
    static void InitResolution(int height);
    static void RecoverResolutionPortrait(int width);
    static void RecoverResolution(int height);

protected:
    /// `name` begins the start-up's log lines.
    explicit StartupInitializer(std::string_view name) : m_Name(name) {}

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    std::string_view m_Name;

    ORVANE_TYPE(StartupInitializer, Engine::Component)
};

} // namespace Orvane
