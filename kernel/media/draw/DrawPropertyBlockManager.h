#pragma once

#include "engine/base/Action.h"
#include "engine/render/Material.h"

namespace Orvane
{

/// One material property block for each unique id, for the one-off draws of `DrawManager`. The blocks live
/// until `Clear`. Main thread only.
class DrawPropertyBlockManager
{
public:
    using Found = Engine::Action<Engine::Ref<Engine::Material>, Engine::PropertyBlock*>;

    DrawPropertyBlockManager() = delete;

    /// The shared material and the unique id's block, made on first use, once the material is loaded.
    static bool Get(int uniqueID, int materialID, Engine::Ref<Engine::Material>& material,
                    Engine::PropertyBlock*& property);

    /// The unique id's block, if it has one.
    static bool GetProperty(int uniqueID, Engine::PropertyBlock*& property);

    /// Calls back at once when the material is loaded; otherwise does nothing.
    static void AsyncGet(int uniqueID, int materialID, const Found& callback);

    static void Clear();
};

} // namespace Orvane
