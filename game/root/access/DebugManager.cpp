/*
 * Derives one debug colour from an influence and stores it packed, as bytes and as floats.
 */
#include "game/root/access/DebugManager.h"

#include "game/influence/InfluenceUtils.h"

namespace Orvane
{

using namespace Engine;

DebugComponent DebugManager::Make(const Parameter& parameter)
{
    const Color32 src = ToColor32(InfluenceUtils::Color(parameter.influence));
    // For example, bytes (255, 128, 0, 255) pack to 0xFF0080FF.
    const std::uint32_t encoded = std::uint32_t{src.r} | std::uint32_t{src.g} << 8 |
                                  std::uint32_t{src.b} << 16 | std::uint32_t{src.a} << 24;
    // Alpha is fixed at 1 here, whatever the source has.
    const Color dest(src.r / 255.0f, src.g / 255.0f, src.b / 255.0f, 1.0f);
    return {encoded, src, dest};
}

} // namespace Orvane
