/*
 * Formats a quad size for logs: 3 by 4 gives "-(3,4)".
 */
#include "game/draw/render/Entity2DTypes.h"

#include <fmt/format.h>

namespace Orvane
{

std::string Entity2DKey::Log() const
{
    return fmt::format("-({},{})", width, height);
}

} // namespace Orvane
