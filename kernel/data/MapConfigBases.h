#pragma once

#include "kernel/core/runtime/LibraryAttributes.h"
#include "kernel/data/DataSOConfigBase.h"

// The map managers find their tables by these bases: `TypeUtils::FindSOs<Base, RegisterSOAttribute>()`.

namespace Orvane::inline Data
{

/// Offers a table, with the class of its rows, to discovery. It is given to `ORVANE_LIBRARY_ATTRIBUTE`.
class RegisterSOAttribute : public Inspector::DataSOAttribute
{
public:
    using DataSOAttribute::DataSOAttribute;
};

template <class T>
class BattleMapConfigBase : public DataSOConfigBase<T>
{
public:
    std::uint32_t ownerID = 55555;
    int gridID = 1; ///< Above 0, the grid that is set up for the map.

protected:
    BattleMapConfigBase() = default;

    ORVANE_TYPE(BattleMapConfigBase, DataSOConfigBase<T>, ownerID, gridID)
};

template <class T>
class MineOreConfigBase : public DataSOConfigBase<T>
{
protected:
    MineOreConfigBase() = default;

    ORVANE_TYPE(MineOreConfigBase, DataSOConfigBase<T>)
};

template <class T>
class SceneMapBlockConfigBase : public DataSOConfigBase<T>
{
protected:
    SceneMapBlockConfigBase() = default;

    ORVANE_TYPE(SceneMapBlockConfigBase, DataSOConfigBase<T>)
};

template <class T>
class SceneMapBoundaryConfigBase : public DataSOConfigBase<T>
{
protected:
    SceneMapBoundaryConfigBase() = default;

    ORVANE_TYPE(SceneMapBoundaryConfigBase, DataSOConfigBase<T>)
};

} // namespace Orvane::inline Data
