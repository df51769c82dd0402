#include "engine/content/Addresses.h"

#include "engine/base/Console.h"
#include "engine/base/Immortal.h"
#include "engine/content/AssetLoad.h"
#include "engine/content/Catalogs.h"

namespace Orvane::Engine
{
namespace
{

using OperationsByObject = std::unordered_map<std::uint64_t, std::shared_ptr<Operation>>;

struct Instances
{
    OperationsByObject operations;
};

struct LoadedScenes
{
    LoadedScenes() { SceneManager::Unloaded().Add({this, &LoadedScenes::Release}); }

    /// Gives back the scene's own reference, and the caller's unless it has done so itself.
    void Release(Ref<Scene> scene)
    {
        const auto entry = operations.extract(scene.ID());
        while (entry && entry.mapped()->References() > 0)
            entry.mapped()->Release();
    }

    OperationsByObject operations;
};

class LocationsQuery final : public ValueOperation<std::vector<Location>>
{
public:
    LocationsQuery(const std::string& key, const Type* type) : ValueOperation(key), m_Type(type) {}

private:
    void Begin() override { m_Value = Catalogs::Locate(Name(), m_Type); }

    const Type* m_Type;
};

class Instantiation final : public Operation
{
public:
    Instantiation(const std::string& key, Ref<Transform> parent, bool worldSpace)
        : Operation(key), m_Parent(parent), m_WorldSpace(worldSpace)
    {
    }

    Object* FindObject(const Type&) const override { return m_Instance.Get(); }

private:
    void Begin() override
    {
        const Operation& load = Need(AssetLoad::Share(Name(), TypeOf<SceneObject>()));
        AfterNeeds(
            [this, &load] { Copy(static_cast<SceneObject*>(load.FindObject(TypeOf<SceneObject>()))); });
    }

    void Copy(Ref<SceneObject> original)
    {
        if (!original || (m_Parent.ID() != 0 && !m_Parent))
            throw std::runtime_error("The template or the parent of " + Name() + " has been destroyed");

        m_Instance = Instantiate(original, m_WorldSpace ? nullptr : m_Parent);
        if (m_Instance && m_WorldSpace)
            m_Instance->GetTransform().SetParent(m_Parent, KeepPose::World);
        if (!m_Instance)
            throw std::runtime_error("The instance of " + Name() + " has destroyed itself");
        Immortal<Instances>().operations[m_Instance.ID()] = shared_from_this();
    }

    void Unload() override
    {
        Immortal<Instances>().operations.erase(m_Instance.ID());
        Destroy(m_Instance);
    }

    const Ref<Transform> m_Parent;
    const bool m_WorldSpace;
    Ref<SceneObject> m_Instance;
};

class SceneLoad final : public ValueOperation<SceneInstance>
{
public:
    explicit SceneLoad(const std::string& key) : ValueOperation(key) {}

private:
    void Begin() override
    {
        m_Asset = &Need(AssetLoad::Share(Name(), TypeOf<SceneAsset>()));

        // The empty job keeps a scene whose asset is already there from replacing its caller's inside the
        // call.
        const auto nothing = [](const std::stop_token&) {};
        AfterNeeds([=, this] { AfterJob(JobLane::Reading, nothing, [this] { Activate(); }); });
    }

    void Activate()
    {
        const Ref<SceneAsset> asset = static_cast<SceneAsset*>(m_Asset->FindObject(TypeOf<SceneAsset>()));
        m_Value.scene = SceneManager::Load(*asset);

        auto& loaded = Immortal<LoadedScenes>();
        Acquire();
        loaded.operations[m_Value.scene.ID()] = shared_from_this();
        if (!m_Value.scene)
            loaded.Release(m_Value.scene);
    }

    const Operation* m_Asset = nullptr;
};

} // namespace

std::shared_ptr<Operation> Addresses::Share(const AssetKey& key, const Type& type)
{
    return AssetLoad::Share(key.text, type);
}

std::shared_ptr<Operation> Addresses::Share(const Location& location, const Type& type)
{
    return AssetLoad::Share(location, type);
}

LocationsHandle Addresses::LoadLocations(const AssetKey& key, const Type* type)
{
    return LocationsHandle(Operation::Start<LocationsQuery>(key.text, type));
}

void Addresses::Release(Ref<Object> asset)
{
    if (!asset)
        return;
    if (AssetLoad* load = AssetLoad::OwnerOf(*asset))
        load->Release();
    else
        Console::Error(asset->ToString() + " is released, but is not loaded by address");
}

InstanceHandle Addresses::Instantiate(const AssetKey& key, Ref<Transform> parent, bool worldSpace)
{
    return InstanceHandle(Operation::Start<Instantiation>(key.text, parent, worldSpace));
}

bool Addresses::ReleaseInstance(const SceneObject& instance)
{
    const auto entry = Immortal<Instances>().operations.extract(instance.InstanceID());
    if (entry)
        entry.mapped()->Release();
    return !entry.empty();
}

SceneHandle Addresses::LoadScene(const AssetKey& key)
{
    return SceneHandle(Operation::Start<SceneLoad>(key.text));
}

void Addresses::UnloadScene(const SceneInstance& instance)
{
    DestroyNow(instance.scene);
}

} // namespace Orvane::Engine
