#pragma once

#include "kernel/boot/StartupInitializer.h"

namespace Orvane
{

/// The registration of the state sets: the scene states, every `SceneStateBase` subtype of the libraries and
/// the game-logic module, created and registered in their factory. Looking for them loads the module.
class SetInitializer
{
public:
    SetInitializer() = delete;

    static void Initialize();
    /// Forgets the registered states.
    static void Exit();
};

/// Finishes the start-up once the content is in place: starts the audio manager, has the game-logic module
/// fetched, runs the numbered start-up steps one a frame with their progress, and enters the module through
/// the static `Initialize` of "Orvane.GameManager". Then it sets the resolution and the frame rate, and ticks
/// the audio manager for as long as it exists.
class GameInitializer final : public StartupInitializer
{
public:
    static constexpr char mc_GameManager[] = "Orvane.GameManager";
    static constexpr char mc_EntryPoint[] = "Initialize";

    GameInitializer() : StartupInitializer("GameInitializer") {}

    Engine::Routine InitCoroutine() override;
    void InitGameManager();
    void PostInitialize();

    using StartupInitializer::InitResolution;
    using StartupInitializer::RecoverResolution;
    void InitResolution();
    void RecoverResolution();

    void AddListeners() {}
    void RemoveListeners() {}

    /// The entry type, once found.
    static const Engine::Type* Manager();

private:
    void OnStart() override;
    void OnDestroy() override;

    ORVANE_TYPE(GameInitializer, StartupInitializer)
};

} // namespace Orvane
