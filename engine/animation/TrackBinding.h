#pragma once

#include "engine/animation/AnimatorController.h"
#include "engine/base/Action.h"

namespace Orvane::Engine
{

class Transform;

/// What writes the values of each track, in their order. A track that names nothing below `root` is reported
/// and gets an empty writer.
std::vector<Action<float>> BindTracks(const std::vector<AnimationTrack>& tracks, Transform& root);

} // namespace Orvane::Engine
