#pragma once

#include "engine/base/Type.h"

#include <boost/config.hpp>

namespace Orvane
{

/// An exact decimal number of up to 28 digits, for amounts that a binary fraction would spoil.
class Decimal
{
public:
    /// Reads "-12.50" or "1E-05". Digits that do not fit behind the point are rounded half to even; a number
    /// that is too large, or any other text, gives nothing.
    static std::optional<Decimal> Parse(std::string_view text);

    /// With as many places as were read.
    std::string ToString() const;

private:
    boost::int128_type m_Units : 120 = 0;
    boost::int128_type m_Places : 8 = 0;
};

template <>
struct Engine::TypeDescription<Decimal>
{
    static void Describe(Engine::Type& type);
};

} // namespace Orvane
