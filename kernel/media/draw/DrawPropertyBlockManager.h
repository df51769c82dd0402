#pragma once

#include "engine/base/Action.h"
#include "engine/render/Material.h"
#include "kernel/Kernel.h"

namespace Orvane
{

/// One material property block for each unique id, for the one-off draws of `DrawManager`. The blocks live
/// until `Clear`. Main thread only.
class DrawPropertyBlockManager
{
public:
    using Found = Action<Ref<Material>, PropertyBlock*>;

    DrawPropertyBlockManager() = delete;

    /// The shared material and the unique id's block, made on first use, once the material is loaded.
    static bool Get(int uniqueID, int materialID, Ref<Material>& material, PropertyBlock*& property);

    /// The unique id's block, if it has one.
    static bool GetProperty(int uniqueID, PropertyBlock*& property);

    /// Calls back at once when the material is loaded; otherwise does nothing.
    static void AsyncGet(int uniqueID, int materialID, const Found& callback);

    static void Clear();
};

} // namespace Orvane
