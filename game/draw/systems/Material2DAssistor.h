#pragma once

#include "engine/content/Handle.h"
#include "engine/ecs/Baker.h"
#include "engine/ecs/System.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "game/ground/SystemGroups.h"

#include <map>

namespace Orvane
{

/// The scene's table of 2D materials by id. Each id names a shader; the first request for an id makes one
/// instanced material of it, which every entity of that id shares. The newest assistor is the current one.
class Material2DAssistor final : public Engine::Component
{
public:
    class Element
    {
    public:
        int id = 0;
        /// A label for the author.
        std::string description;
        std::string shaderName;
        /// Made on first use.
        Engine::Ref<Engine::Material> material;

        ORVANE_TYPE(Element, void, id, description, shaderName)
    };

    /// A copy with its own texture.
    struct StaticParameter
    {
        int materialID = 0;
        /// The texture's address.
        std::string mainTex;

        bool IsValid() const { return !mainTex.empty(); }
    };

    /// A copy with its own texture, cut into `horizontal` by `vertical` frames.
    struct DynamicParameter
    {
        int materialID = 0;
        int horizontal = 0;
        int vertical = 0;
        std::string mainTex;

        bool IsValid() const { return !mainTex.empty() && horizontal >= 1 && vertical >= 1; }
    };

    using TextureHandle = Engine::AssetHandle<Engine::Texture>;
    using Created = Engine::Action<Engine::Ref<Engine::Material>, TextureHandle>;

    static Engine::Ref<Material2DAssistor> Instance();

    /// Forgets every material; the same assistor is not filled again.
    void Clear();

    /// The shared material of the id, which callers must not destroy; none for an unknown id.
    static Engine::Ref<Engine::Material> GetMaterial(int id);

    /// A copy of the shared material, which the caller owns.
    static Engine::Ref<Engine::Material> CreateMaterial(int id);

    /// A copy with the texture loaded at once; the caller releases the handle when the material goes.
    static Engine::Ref<Engine::Material> CreateMaterial(const StaticParameter& parameter,
                                                        TextureHandle& handle);
    static Engine::Ref<Engine::Material> CreateMaterial(const DynamicParameter& parameter,
                                                        TextureHandle& handle);

    /// The same once the texture has arrived; nothing is called back when none arrives.
    static void CreateMaterialAsync(const StaticParameter& parameter, Created callback);
    static void CreateMaterialAsync(const DynamicParameter& parameter, Created callback);

    /// The authored entries, read when the assistor is created.
    std::vector<Element> m_Materials;

private:
    void OnCreate() override;
    void OnDestroy() override;

    std::map<int, Element> m_Elements;

    ORVANE_TYPE(Material2DAssistor, Engine::Component, m_Materials)
};

/// Marks the entity of an authored object for the material initialisation of the game logic.
struct MaterialInitializeTag
{
};

/// Gives the baked entity `MaterialInitializeTag` while `init` is set.
class MaterialInitializeAuthoring final : public Engine::Component
{
public:
    bool init = true;

    void InitOn() { init = true; }
    void InitOff() { init = false; }

private:
    ORVANE_TYPE(MaterialInitializeAuthoring, Engine::Component, init)
};

class MaterialInitializeBaker final : public Engine::Baker<MaterialInitializeAuthoring>
{
    void Bake(const MaterialInitializeAuthoring& authoring) override;

    ORVANE_TYPE(MaterialInitializeBaker, Engine::BakerBase)
};

/// The system that belongs to `MaterialInitializeTag`; only the game-logic module makes it, and it does no
/// work of its own.
class MaterialInitializeSystem final : public Engine::System
{
public:
    using UpdateInGroup = FirstSystemGroup;
};

} // namespace Orvane
