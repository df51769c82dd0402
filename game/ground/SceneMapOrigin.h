#pragma once

#include "engine/math/Vector.h"

namespace Orvane
{

/// The parking point far outside the play field, where hidden entities and templates wait.
inline const Engine::Vector3 SceneMapOriginPos{1000.0f, 1000.0f, -10000.0f};

} // namespace Orvane
