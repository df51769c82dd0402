/*
 * Hands out 2D materials by id, either the one shared by all users of the id or a copy with its
 * own texture. OnCreate turns the authored list into a map and makes the assistor current, and the
 * static functions then work on the current one. GetMaterial builds a shared material on demand,
 * and the other creation paths go through it before they copy. The textured variants differ in
 * when the texture is loaded and in whether frame counts are set on the copy.
 */
#include "game/draw/systems/Material2DAssistor.h"

#include "engine/ecs/World.h"
#include "engine/render/Shader.h"
#include "game/ground/SystemGroups.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/render/ShaderUtils.h"

namespace Orvane
{

using namespace Engine;

namespace
{

// Empty until an assistor's OnCreate has run, and again after the current one is destroyed.
Ref<Material2DAssistor>& CurrentAssistor()
{
    static Ref<Material2DAssistor> current;
    return current;
}

void LogCreateFailure(int materialID, const std::string& mainTex)
{
    LogManager::Error(fmt::format("Material2DAssistor create material failure: {} tex={}", materialID,
                                  mainTex.empty() ? "Null" : mainTex));
}

// Works on a copy, since setting the texture on `shared` would change it for every entity of that
// id.
Ref<Material> Textured(const Material& shared, Ref<Texture> texture)
{
    const Ref<Material> copy = shared.Copy();
    copy->SetTexture(ShaderUtils::MainTex, texture);
    return copy;
}

Ref<Material> Framed(const Material& shared, Ref<Texture> texture, int horizontal, int vertical)
{
    const Ref<Material> copy = Textured(shared, texture);
    copy->SetFloat(ShaderUtils::Horizontal, static_cast<float>(horizontal));
    copy->SetFloat(ShaderUtils::Vertical, static_cast<float>(vertical));
    return copy;
}

/// Loads the texture at once and makes the copy with `make`; on failure logs, empties the handle and gives
/// none.
template <class Make>
Ref<Material> CreateSync(int materialID, const std::string& mainTex, bool valid,
                         Material2DAssistor::TextureHandle& handle, const Make& make)
{
    const Ref<Material> shared = Material2DAssistor::GetMaterial(materialID);
    if (shared && valid)
    {
        Material2DAssistor::TextureHandle loaded;
        if (const Ref<Texture> texture = AddressManager::LoadAssetSync<Texture>(mainTex, loaded))
        {
            // Passed on only here, so the caller's handle is filled just when a texture has been
            // loaded for the material.
            handle = loaded;
            return make(*shared, texture);
        }
        // The caller gets an empty handle on failure and could not release this one.
        AddressManager::Release(loaded);
    }
    LogCreateFailure(materialID, mainTex);
    handle = {};
    return {};
}

// An unknown id, invalid parameters or an empty callback are logged and refused before a load
// starts. `make` and `callback` move into the lambda because they must last until the texture
// arrives, which can be after this function has returned.
template <class Make>
void CreateAsync(int materialID, const std::string& mainTex, bool valid, Material2DAssistor::Created callback,
                 Make make)
{
    const Ref<Material> shared = Material2DAssistor::GetMaterial(materialID);
    if (!shared || !valid || !callback)
    {
        LogCreateFailure(materialID, mainTex);
        return;
    }
    AddressManager::LoadAssetAsync<Texture>(
        mainTex, AddressManager::Loaded<Ref<Texture>>(
                     [shared, callback = std::move(callback), make = std::move(make)](
                         Ref<Texture> texture, const Material2DAssistor::TextureHandle& handle) {
                         // Tests `shared` a second time, as the material may have gone during the
                         // load. The handle is released here because the callback, which would
                         // take it over, is not run.
                         if (!texture || !shared)
                         {
                             AddressManager::Release(handle);
                             return;
                         }
                         callback(make(*shared, texture), handle);
                     }));
}

} // namespace

Ref<Material2DAssistor> Material2DAssistor::Instance()
{
    return CurrentAssistor();
}

void Material2DAssistor::OnCreate()
{
    for (const Element& element : m_Materials)
    {
        // The first entry with an id wins. Authored ids 1, 2, 2 log one error, and the line below
        // then reports count=2 expect=3.
        if (m_Elements.contains(element.id))
        {
            LogManager::Error(fmt::format("Duplicate material id: {}", element.id));
            continue;
        }
        m_Elements.emplace(element.id, element);
    }
    if (!m_Materials.empty())
    {
        LogManager::FormatInfo(
            "Material2DAssistor initialize material data is complete: count={0} expect={1}",
            m_Elements.size(), m_Materials.size());
        // The entries were copied into `m_Elements`, which alone is used from here on.
        m_Materials.clear();
    }
    // Comes last, so the assistor becomes current with its table already filled.
    CurrentAssistor() = Ref<Material2DAssistor>(this);
}

void Material2DAssistor::OnDestroy()
{
    Clear();
    // A newer assistor may have taken over; it stays current.
    if (CurrentAssistor().Get() == this)
        CurrentAssistor() = {};
}

void Material2DAssistor::Clear()
{
    for (auto& [id, element] : m_Elements)
        element.material = {};
    m_Elements.clear();
}

Ref<Material> Material2DAssistor::GetMaterial(int id)
{
    const Ref<Material2DAssistor> assistor = CurrentAssistor();
    if (!assistor)
    {
        LogManager::Error("Material2DAssistor instance is not initialized!");
        return {};
    }
    const auto found = assistor->m_Elements.find(id);
    if (found == assistor->m_Elements.end())
    {
        LogManager::Error(fmt::format("Material2DAssistor get a nonexistent material data: {}", id));
        return {};
    }
    // A reference into the table, so that the material made below is kept for the next request.
    Element& element = found->second;
    if (!element.material && !element.shaderName.empty())
    {
        // When the shader is not found the material stays empty and none is returned, without a
        // log line here; the next request searches again.
        if (const Ref<Shader> shader = Shader::Find(element.shaderName))
        {
            element.material = Asset::Create<Material>(shader);
            element.material->SetName(fmt::format("Material2D_{}", id));
            element.material->SetInstancing(true);
        }
    }
    return element.material;
}

Ref<Material> Material2DAssistor::CreateMaterial(int id)
{
    const Ref<Material> shared = GetMaterial(id);
    if (!shared)
    {
        LogManager::Error("Material2DAssistor origin material cannot be found!");
        return {};
    }
    return shared->Copy();
}

Ref<Material> Material2DAssistor::CreateMaterial(const StaticParameter& parameter, TextureHandle& handle)
{
    return CreateSync(parameter.materialID, parameter.mainTex, parameter.IsValid(), handle, Textured);
}

Ref<Material> Material2DAssistor::CreateMaterial(const DynamicParameter& parameter, TextureHandle& handle)
{
    // Capturing by reference is enough, as CreateSync runs the lambda before it returns.
    return CreateSync(parameter.materialID, parameter.mainTex, parameter.IsValid(), handle,
                      [&parameter](const Material& shared, Ref<Texture> texture) {
                          return Framed(shared, texture, parameter.horizontal, parameter.vertical);
                      });
}

void Material2DAssistor::CreateMaterialAsync(const StaticParameter& parameter, Created callback)
{
    CreateAsync(parameter.materialID, parameter.mainTex, parameter.IsValid(), std::move(callback), Textured);
}

void Material2DAssistor::CreateMaterialAsync(const DynamicParameter& parameter, Created callback)
{
    // The frame counts are copied into the lambda, since `parameter` may be gone by the time the
    // texture arrives.
    CreateAsync(parameter.materialID, parameter.mainTex, parameter.IsValid(), std::move(callback),
                [horizontal = parameter.horizontal, vertical = parameter.vertical](const Material& shared,
                                                                                   Ref<Texture> texture) {
                    return Framed(shared, texture, horizontal, vertical);
                });
}

void MaterialInitializeBaker::Bake(const MaterialInitializeAuthoring& authoring)
{
    // With `init` off this baker adds no tag and does not ask for renderable usage either.
    if (authoring.init)
        Entities().Add(GetEntity(TransformUsage::Renderable), MaterialInitializeTag{});
}

} // namespace Orvane
