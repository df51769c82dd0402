#pragma once

#include "engine/scene/Component.h"
#include "kernel/Kernel.h"

namespace Orvane
{

/// Finishes the start-up once the content is in place: starts the audio manager, has the game-logic module
/// fetched, runs the numbered start-up steps one a frame with their progress, and enters the module through
/// the static `Initialize` of "Orvane.GameManager". Then it sets the resolution and the frame rate, and ticks
/// the audio manager for as long as it exists.
class GameInitializer final : public Component
{
public:
    static constexpr char mc_GameManager[] = "Orvane.GameManager";
    static constexpr char mc_EntryPoint[] = "Initialize";

    void PreInitialize();
    void Initialize();
    Routine InitCoroutine();
    void InitGameManager();
    void PostInitialize();
    void InitProgress(int percent);

    /// Takes the native screen size once.
    static void FillResolution();
    void InitResolution();
    /// Scales the screen down to `width`, keeping its aspect ratio.
    static void InitResolutionPortrait(int width);
    /// Scales the screen down to `height`, keeping its aspect ratio.
    static void InitResolution(int height);
    void RecoverResolution();
    static void RecoverResolutionPortrait(int width);
    static void RecoverResolution(int height);

    void AddListeners() {}
    void RemoveListeners() {}

    /// The entry type, once found.
    static const Type* Manager();

private:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    ORVANE_TYPE(GameInitializer, Component)
};

} // namespace Orvane
