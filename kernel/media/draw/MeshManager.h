#pragma once

#include "engine/content/Handle.h"
#include "engine/render/Mesh.h"

namespace Orvane
{

/// Turns mesh ids into meshes, loaded by address from the rows of `MeshesSOConfig`. Main thread only.
///
/// Asking for a mesh that is not loaded starts its load and answers that it is not there yet. Callbacks
/// given while a load is under way are kept and called in the order of asking when it arrives; a failed
/// load calls none and is not tried again until `Exit`. The meshes belong to the manager.
class MeshManager
{
public:
    using Loaded = Engine::Action<Engine::Ref<Engine::Mesh>>;

    /// The load of one mesh.
    struct Element
    {
        bool loading = true;
        bool failed = false; ///< Still `loading`, so that it is not tried again.
        Engine::Ref<Engine::Mesh> mesh;
        Engine::AssetHandle<Engine::Mesh> handle;
        std::vector<Loaded> waiting;

        void SetMesh(Engine::Ref<Engine::Mesh> loaded)
        {
            mesh = loaded;
            loading = false;
        }

        /// Gives the mesh back to the asset loader.
        void Dispose();
    };

    MeshManager() = delete;

    static void Initialize() { LoadAllMesh(); }
    static void Exit() { UnloadAllMesh(); }

    /// The mesh when it is loaded; otherwise starts its load, unless one is under way or has failed.
    static bool Get(int meshID, Engine::Ref<Engine::Mesh>& mesh);
    static void AsyncGet(int meshID, const Loaded& callback);
    static void Preload(int meshID);

    static void LoadMeshAsset(int meshID, const std::string& resKey, const Loaded& loaded);
    static void LoadMesh(int meshID, const Loaded& loaded);
    static void LoadAllMesh();
    static void UnloadAllMesh();
};

} // namespace Orvane
