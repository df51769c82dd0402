/*
 * Holds the one explicit instantiation of `TypeOf` for each type that the header declares extern.
 */
#include "engine/math/Vector.h"

namespace Orvane::Engine
{

template const Type& TypeOf<Vector2>();
template const Type& TypeOf<Vector3>();
template const Type& TypeOf<Vector4>();
template const Type& TypeOf<Vector2Int>();
template const Type& TypeOf<Vector3Int>();
template const Type& TypeOf<Quaternion>();

} // namespace Orvane::Engine
