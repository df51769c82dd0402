#pragma once

#include "engine/math/Matrix.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Orvane::Engine
{

/// Finds the instances of one draw that a later instance of the same draw repeats: the same matrix and the
/// same value of every per-instance input, bit for bit. Where such a draw writes over what it finds (no
/// blending, no stencil change), the later instance gives the same fragments at the same depths and passes
/// the depth test wherever the earlier one did, whatever is drawn between the two, so the earlier one leaves
/// nothing in the picture. A crowd standing on one spot then costs the device what its distinct looks cost.
class InstanceRepeats
{
public:
    /// The instances that no later one repeats, in their order. Each span of `inputs` holds one value for
    /// each of the `matrices`. The result lives until the next call.
    std::span<const std::uint32_t> Unrepeated(std::span<const Matrix4> matrices,
                                              std::span<const std::span<const Vector4>> inputs);

private:
    /// Open addressing over instance indices plus one; 0 marks a free slot.
    std::vector<std::uint32_t> m_Slots;
    std::vector<std::uint32_t> m_Kept;
};

} // namespace Orvane::Engine
