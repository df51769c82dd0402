#pragma once

// All kernel and game code includes this header, and may then use the engine's names unqualified.

namespace Orvane
{

namespace Engine
{
}
using namespace Engine;

} // namespace Orvane
