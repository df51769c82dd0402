#pragma once

#include "engine/math/Vector.h"

namespace Orvane::inline Data
{

/// Something that may be dropped. A source table writes it as "5|0.25|(1,3)".
struct DropItem
{
    int dropID = -1;
    float probability = 0.5f;
    Engine::Vector2Int countRange{1, 1}; ///< The least and the most.

    /// Teaches `StringConverter` the text form. `DataSORegister` does that once.
    static void RegisterParser();

    ORVANE_TYPE(DropItem, void, dropID, probability, countRange)
};

/// Registers the text parsers that the fields of tables need.
class DataSORegister
{
public:
    DataSORegister() = delete;

    /// Only the first call does anything.
    static void Register();
};

} // namespace Orvane::inline Data
