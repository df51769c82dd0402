/*
 * Puts the faces listed in a data table onto one skinned mesh renderer and can put the initial
 * look back. Set has to come first: it picks the renderer and takes hold of its first material,
 * and without a renderer the change and recover calls return at once. A change records the face
 * id, waits for the table, then goes through the loads installed by SetLoads. Since the table
 * answers later, its callbacks test the component and the renderer again. Initial textures are
 * noted just before a face replaces them, and OnDestroy releases the handles held for them.
 */
#include "kernel/media/avatar/CharacterHead.h"

#include "engine/base/Immortal.h"
#include "engine/render/Material.h"
#include "engine/scene/SceneObject.h"
#include "kernel/assets/AddressBinders.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/FacesSOConfig.h"

namespace Orvane
{
using namespace Engine;

namespace
{

// One pair of loads shared by all heads, null until SetLoads fills it. It is read at the moment of
// each load, so a later SetLoads also reaches existing heads.
struct Loads
{
    CharacterHead::MaterialLoad material = nullptr;
    CharacterHead::TextureLoad texture = nullptr;
};

void LoadMaterial(Ref<Renderer> renderer, int index, const std::string& name, Action<Ref<Material>> loaded)
{
    // With no load installed the callback is dropped without being run, so the skin colours are
    // not refreshed either.
    if (const CharacterHead::MaterialLoad load = Immortal<Loads>().material)
        load(renderer, index, name, std::move(loaded));
}

void LoadTexture(Ref<Renderer> renderer, int index, PropertyID property, const std::string& name)
{
    if (const CharacterHead::TextureLoad load = Immortal<Loads>().texture)
        load(renderer, index, property, name, {});
}

const PropertyID mc_SkinColor{"_SkinColor"};
const PropertyID mc_SkinDiffuseColor{"_SkinDiffuseColor"};

// Slot numbers come from table rows, so one that this renderer lacks gives null instead of an
// access out of range. The slot itself may also hold null, so callers test the result.
Ref<Material> MaterialAt(const Ref<SkinnedMeshRenderer>& renderer, int index)
{
    if (!renderer || index < 0 || static_cast<std::size_t>(index) >= renderer->materials.size())
        return nullptr;
    return renderer->materials[static_cast<std::size_t>(index)];
}

} // namespace

void CharacterHead::SetLoads(MaterialLoad material, TextureLoad texture)
{
    Immortal<Loads>() = {material, texture};
}

void CharacterHead::Set(Ref<SceneObject> head)
{
    m_Head = head;
    m_Renderer = nullptr;
    if (!head)
        return;
    // Inactive children count too, so a head that is hidden at this moment still yields its
    // renderer.
    const auto renderers = head->GetComponentsInChildren<SkinnedMeshRenderer>(Inactive::Include);
    m_Renderer = renderers.empty() ? nullptr : renderers.front();
    if (m_Renderer && !m_Renderer->materials.empty())
    {
        // This is the material RecoverInitMaterial writes back to slot 0; the handle beside it is
        // held until OnDestroy.
        m_InitMaterial = m_Renderer->materials.front();
        m_KeptMaterial = AddressMaterialBinder::Detach(&m_Renderer->Owner(), m_InitMaterial);
    }
}

void CharacterHead::ChangeFace(int faceID, FaceModifyType modifyType)
{
    // Each type is compared with its own last id, and any other type is ignored. With
    // m_FaceMaterial 7 and m_FaceChartlet -1, a material change to 7 returns here while a chartlet
    // change to 7 goes on.
    if (modifyType == FaceModifyType::Chartlet
            ? faceID == m_FaceChartlet
            : (modifyType != FaceModifyType::Material || faceID == m_FaceMaterial))
        return;
    if (!m_Renderer)
        return;
    (modifyType == FaceModifyType::Chartlet ? m_FaceChartlet : m_FaceMaterial) = faceID;
    if (faceID <= 0)
        return;
    // The id was stored before this request, so asking for the same face again while the table is
    // pending does nothing.
    DataSOManager::AsyncGet<FacesSOConfig>(
        [self = Ref<CharacterHead>(this), faceID](const FacesSOConfig& table) {
            const FacesSOData* row = self ? table.Get(faceID) : nullptr;
            if (!row || !self->m_Renderer)
                return;
            // The type in the row, not the caller's argument, decides which way the face is
            // applied.
            if (row->modifyType == FaceModifyType::Chartlet)
                return self->ApplyChartlet(faceID, row->matIndex, row->shaderProperty, row->assetKey);
            if (row->modifyType != FaceModifyType::Material)
                return;
            LoadMaterial(self->m_Renderer, mc_MatIndex, row->assetKey, [self](Ref<Material> material) {
                if (self)
                    self->RefreshSkinColors(material);
            });
            LogManager::Debug(fmt::format("Change face material: {} -> {}", faceID, row->assetKey));
        });
}

void CharacterHead::ApplyChartlet(int faceID, int matIndex, const std::string& shaderProperty,
                                  const std::string& assetKey)
{
    const Ref<Material> material = MaterialAt(m_Renderer, matIndex);
    if (!material)
        return;
    const PropertyID property(shaderProperty);
    // The property already shows this face, so neither the load nor the bookkeeping is repeated.
    if (const auto found = m_Properties.find(property.value);
        found != m_Properties.end() && found->second == faceID)
        return;
    // This must precede the load, which replaces the texture. A null texture is stored as well, so
    // that recovery can set the property back to null.
    if (!m_InitTextures.contains(faceID))
    {
        const Ref<Texture> current = material->GetTexture(property);
        m_InitTextures[faceID] = current;
        Keep(current);
    }
    LoadTexture(m_Renderer, matIndex, property, assetKey);
    m_Properties[property.value] = faceID;
    LogManager::Debug(
        fmt::format("Change face shader property: {} -> {} sp={}", faceID, assetKey, shaderProperty));
}

void CharacterHead::Keep(Ref<Texture> texture)
{
    if (!texture || !m_Renderer)
        return;
    // Detach may give no handle, and then there is nothing to release later.
    if (auto handle = AddressTextureBinder::Detach(&m_Renderer->Owner(), texture))
        m_KeptTextures.push_back(std::move(*handle));
}

void CharacterHead::ChangeChartlet(const OrderedMap<int, int>& properties)
{
    if (properties.empty() || !m_Renderer)
        return;
    m_Properties = properties;
    DataSOManager::AsyncGet<FacesSOConfig>([self = Ref<CharacterHead>(this)](const FacesSOConfig& table) {
        if (!self || !self->m_Renderer)
            return;
        // The map is read when the table arrives, so it includes changes made since the call. An
        // id without a chartlet row or a matching slot is skipped and the others still load.
        for (const auto& [property, faceID] : self->m_Properties)
        {
            const FacesSOData* row = table.Get(faceID);
            if (!row || row->modifyType != FaceModifyType::Chartlet ||
                !MaterialAt(self->m_Renderer, row->matIndex))
                continue;
            LoadTexture(self->m_Renderer, row->matIndex, PropertyID(row->shaderProperty), row->assetKey);
            LogManager::Debug(fmt::format("Change face shader property: {} -> {} sp={}", faceID,
                                          row->assetKey, row->shaderProperty));
        }
    });
}

void CharacterHead::RecoverChartlet(int faceID)
{
    if (m_FaceChartlet == -1 || !m_Renderer || m_InitTextures.empty() || faceID <= 0)
        return;
    DataSOManager::AsyncGet<FacesSOConfig>([self = Ref<CharacterHead>(this),
                                            faceID](const FacesSOConfig& table) {
        const FacesSOData* row = self ? table.Get(faceID) : nullptr;
        if (!row || row->modifyType != FaceModifyType::Chartlet || !self->m_InitTextures.contains(faceID))
            return;
        const Ref<Material> material = MaterialAt(self->m_Renderer, row->matIndex);
        if (!material)
            return;
        const PropertyID property(row->shaderProperty);
        // Read before SetTexture overwrites it, because the replaced texture still has to be
        // unbound. The initial one is left bound if it was already showing.
        const Ref<Texture> current = material->GetTexture(property);
        const Ref<Texture> initial = self->m_InitTextures.at(faceID);
        material->SetTexture(property, initial);
        if (current && current != initial)
            AddressTextureBinder::Unbind(&self->m_Renderer->Owner(), current);
        // Both ids go back to -1; otherwise ChangeFace and ApplyChartlet would take the same face
        // for already shown and refuse to load it again.
        self->m_Properties[property.value] = -1;
        self->m_FaceChartlet = -1;
        LogManager::Debug(fmt::format("Face recover shader property: {} sp={}", faceID, row->shaderProperty));
    });
}

void CharacterHead::RecoverInitMaterial()
{
    if (m_FaceMaterial == -1 || !m_Renderer || !m_InitMaterial || m_Renderer->materials.empty())
        return;
    const Ref<Material> current = m_Renderer->materials.front();
    m_Renderer->materials.front() = m_InitMaterial;
    if (current && current != m_InitMaterial)
        AddressMaterialBinder::Unbind(&m_Renderer->Owner(), current);
    // Lets the same face material be chosen again, and makes a second recovery return early.
    m_FaceMaterial = -1;
    RefreshSkinColors(m_InitMaterial);
    LogManager::Debug("Face recover initial material");
}

// Copies the two skin colours of the material to every skinned renderer under the owner, not just
// the head. They go into each renderer's own properties, so the materials stay unchanged.
void CharacterHead::RefreshSkinColors(Ref<Material> material)
{
    if (!material)
        return;
    m_MatBlock = {};
    m_MatBlock.SetColor(mc_SkinColor, material->GetColor(mc_SkinColor));
    m_MatBlock.SetColor(mc_SkinDiffuseColor, material->GetColor(mc_SkinDiffuseColor));
    for (const Ref<SkinnedMeshRenderer>& renderer :
         Owner().GetComponentsInChildren<SkinnedMeshRenderer>(Inactive::Include))
    {
        renderer->properties.SetColor(mc_SkinColor, m_MatBlock.GetColor(mc_SkinColor));
        renderer->properties.SetColor(mc_SkinDiffuseColor, m_MatBlock.GetColor(mc_SkinDiffuseColor));
    }
}

void CharacterHead::OnDestroy()
{
    m_Properties.clear();
    m_InitTextures.clear();
    // The exchange empties the member first, so each handle is released once.
    for (const AssetHandle<Texture>& handle : std::exchange(m_KeptTextures, {}))
        handle.Release();
    if (m_KeptMaterial)
        m_KeptMaterial->Release();
    m_KeptMaterial.reset();
    m_Head = nullptr;
    m_Renderer = nullptr;
    m_InitMaterial = nullptr;
}

} // namespace Orvane
