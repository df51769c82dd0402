#pragma once

#include "engine/animation/AnimationClip.h"

namespace Orvane
{

/// The animation clips of the face's expressions, by the expression's id in the face expression table:
/// loaded by `Initialize`, held until `Exit`. Main thread only.
class PlayerExpression
{
public:
    PlayerExpression() = delete;

    /// Loads the clip of every valid row that has an address; a clip that fails to load is left out. Run it
    /// once, and again only after `Exit`.
    static void Initialize();
    /// Gives every clip back, also those still on their way.
    static void Exit();

    /// Null for an id without a clip.
    static Engine::Ref<Engine::AnimationClip> GetClip(int id);
};

} // namespace Orvane
