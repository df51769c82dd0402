#pragma once

#include "engine/base/OrderedMap.h"
#include "engine/content/Handle.h"
#include "engine/render/Material.h"
#include "engine/render/PropertyBlock.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Component.h"
#include "kernel/data/tables/AvatarTypes.h"

#include <vector>

namespace Orvane
{

/// Changes the look of the head renderer as rows of the face table say: the face material in slot 0, and
/// face layers (textures in shader properties). It remembers what it changed, so that it can be saved and
/// undone, and keeps the skin colours of the character's renderers in step with the face material.
class CharacterHead final : public Engine::Component
{
public:
    static constexpr int mc_MatIndex = 0;

    /// The loads by address of a material into a renderer's slot and of a texture into a property of one of
    /// its materials, which bind the asset to the renderer's object and call back once it is in place: the
    /// interface's are installed with the kernel's hand-ins (`KernelHandIns`). Without them, nothing is
    /// loaded.
    using MaterialLoad = void (*)(Engine::Ref<Engine::Renderer> renderer, int index, const std::string& name,
                                  Engine::Action<Engine::Ref<Engine::Material>> loaded);
    using TextureLoad = void (*)(Engine::Ref<Engine::Renderer> renderer, int index,
                                 Engine::PropertyID property, const std::string& name,
                                 Engine::Action<Engine::Ref<Engine::Texture>> loaded);
    static void SetLoads(MaterialLoad material, TextureLoad texture);

    int FaceMaterial() const { return m_FaceMaterial; }
    int FaceChartlet() const { return m_FaceChartlet; }
    Engine::Ref<Engine::SceneObject> Head() const { return m_Head; }
    Engine::Ref<Engine::SkinnedMeshRenderer> Renderer() const { return m_Renderer; }
    /// Shader property id to the face id shown in it; -1 once a layer was undone.
    const Engine::OrderedMap<int, int>& Properties() const { return m_Properties; }

    void Set(Engine::Ref<Engine::SceneObject> head);
    void ChangeFace(int faceID, FaceModifyType modifyType);
    void ChangeChartlet(const Engine::OrderedMap<int, int>& properties);
    void RecoverChartlet(int faceID);
    void RecoverInitMaterial();

private:
    void OnDestroy() override;
    void ApplyChartlet(int faceID, int matIndex, const std::string& shaderProperty,
                       const std::string& assetKey);
    void RefreshSkinColors(Engine::Ref<Engine::Material> material);
    void Keep(Engine::Ref<Engine::Texture> texture);

    int m_FaceMaterial = -1;
    int m_FaceChartlet = -1;
    Engine::Ref<Engine::SceneObject> m_Head;
    Engine::Ref<Engine::SkinnedMeshRenderer> m_Renderer;
    Engine::Ref<Engine::Material> m_InitMaterial;
    Engine::PropertyBlock m_MatBlock;
    Engine::OrderedMap<int, int> m_Properties;
    Engine::OrderedMap<int, Engine::Ref<Engine::Texture>> m_InitTextures;
    /// What keeps the initial material and textures loaded while the head may put them back.
    std::vector<Engine::AssetHandle<Engine::Texture>> m_KeptTextures;
    std::optional<Engine::AssetHandle<Engine::Material>> m_KeptMaterial;

    ORVANE_TYPE(CharacterHead, Engine::Component)
};

} // namespace Orvane
