#pragma once

#include "engine/render/Material.h"

#include <map>
#include <memory>
#include <mutex>

namespace Orvane
{

/// The private copies of render entities' shared materials, counted by the effects that need them, and a
/// table of registered materials by id. The records are guarded by one lock; the table is main thread only.
class EntityMaterialManager
{
public:
    /// The record of one child entity: a private copy of its shared material, and how many want it.
    class MaterialElement
    {
    public:
        MaterialElement(int childEntityIndex, Engine::Ref<Engine::Material> shared);

        Engine::Ref<Engine::Material> PrivatizedMaterial() const { return m_Privatized; }
        Engine::Ref<Engine::Material> SharedMaterial() const { return m_Shared; }
        int ChildEntityIndex() const { return m_ChildEntityIndex; }
        int RefCount() const { return m_PrivatizedRefCount; }

        /// Returns the new count.
        int Retain() { return ++m_PrivatizedRefCount; }
        int Release() { return --m_PrivatizedRefCount; }

        /// Destroys the private copy a second later and forgets the shared material.
        void Dispose();

    private:
        int m_ChildEntityIndex = -1;
        int m_PrivatizedRefCount = 0;
        Engine::Ref<Engine::Material> m_Privatized;
        Engine::Ref<Engine::Material> m_Shared;
    };

    EntityMaterialManager() = delete;

    static void Initialize() {}
    static void Exit() { Clear(); }

    static void AddElement(int keyIndex, int childIndex, Engine::Ref<Engine::Material> sharedMaterial);
    static void RemoveElements(int keyIndex);
    static Engine::Ref<Engine::Material> PrivatizedMaterial(int keyIndex, int childIndex);
    static Engine::Ref<Engine::Material> SharedMaterial(int keyIndex, int childIndex);

    /// The private material; `firstPrivatized` says that the entity is to switch to it now.
    static Engine::Ref<Engine::Material> PrivatizationBegin(int keyIndex, int childIndex,
                                                            bool& firstPrivatized);
    /// The private material; `needSharedMaterial` says that the entity is to switch back now.
    static Engine::Ref<Engine::Material> PrivatizationEnd(int keyIndex, int childIndex,
                                                          bool& needSharedMaterial);

    /// The table owns what it registers.
    static bool RegisterMaterial(int id, Engine::Ref<Engine::Material> material);
    static void UnregisterMaterial(int id);
    static bool FindMaterial(int id, Engine::Ref<Engine::Material>& material);
    static Engine::Ref<Engine::Material> GetMaterial(int id);

    /// Releases every record, and destroys every registered material at once.
    static void Clear();
};

/// A table of materials by id, which owns them.
class MaterialCommonManager
{
public:
    MaterialCommonManager() = delete;

    static void Initialize() {}
    static void Exit() { Clear(); }

    static void AddMaterial(int id, Engine::Ref<Engine::Material> material);
    static void RemoveMaterial(int id);
    static bool ExistMaterial(int id, Engine::Ref<Engine::Material>& material);
    static Engine::Ref<Engine::Material> GetMaterial(int id);
    static void Clear();
};

} // namespace Orvane
