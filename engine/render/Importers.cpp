/*
 * Turns the bytes of asset files into textures, sprites, meshes, shaders, materials and video
 * clips. Each decoder takes a file's content and returns a closure, which creates the assets and
 * adds them to the import context it is given. Pictures and glTF are parsed before the closure
 * exists, so bad data fails early; shader and material text is only carried along and read in the
 * closure. A static object at the end ties file extensions to decoders.
 */
#include "engine/base/AtLoad.h"
#include "engine/base/Text.h"
#include "engine/content/AssetImporter.h"
#include "engine/render/ComputeShader.h"
#include "engine/render/Gltf.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/VideoPlayer.h"

namespace Orvane::Engine
{
namespace
{

struct MaterialFile : PropertyValues
{
    /// The name of a built-in or loaded shader, or else an address.
    std::string shader{Shader::mc_Lit};
    // When absent, the material gets no state of its own and keeps following its shader's.
    std::optional<RenderState> state;
    std::vector<std::string> keywords;
    /// Makes the textures repeat; a picture is loaded with clamped edges.
    bool tiled = false;

    ORVANE_TYPE(MaterialFile, PropertyValues, shader, state, keywords, tiled)
};

AssetImporter::Finish DecodePicture(const std::string& bytes)
{
    Picture picture = Picture::Decode(AsBytes(bytes));
    // The picture is moved out when the closure runs, so the closure can serve one import only.
    return [picture = std::move(picture)](ImportContext& context) mutable {
        const Ref<Texture> texture = Asset::Create<Texture>(std::move(picture));
        texture->SetWrap(WrapMode::Clamp);
        context.Add(texture);
        context.Add(Asset::Create<Sprite>(texture));
    };
}

AssetImporter::Finish DecodeMeshes(const std::string& bytes)
{
    // The capture's initializer runs at once, so the parsing happens here and not when the closure
    // is called.
    return [meshes = ReadGltf(bytes)](ImportContext& context) mutable {
        for (auto& [name, data] : meshes)
        {
            const Ref<Mesh> mesh = Asset::Create<Mesh>(std::move(data));
            // Tested before the mesh is added: the first object of the import is not given its
            // glTF name, the later ones are.
            if (!context.Objects().empty())
                mesh->SetName(name);
            context.Add(mesh);
        }
    };
}

AssetImporter::Finish DecodeShader(std::string text)
{
    return [text = std::move(text)](ImportContext& context) {
        context.Add(Asset::Create<Shader>(context.Name(), text));
    };
}

AssetImporter::Finish DecodeComputeShader(std::string text)
{
    return [text = std::move(text)](ImportContext& context) {
        const Ref<ComputeShader> shader = Compute::Current().LoadShader(context.Name(), text);
        if (!shader)
            throw std::runtime_error(fmt::format("The compute shader \"{}\" cannot be used", context.Path()));
        context.Add(shader);
    };
}

void FinishMaterial(const std::string& text, ImportContext& context)
{
    const auto file = FromJson<MaterialFile>(text, context.Path(), context.JsonReading());
    // A shader known by name wins; only when there is none is the text resolved as an address.
    const Ref<Shader> named = Shader::Find(file.shader);
    const Ref<Material> material =
        Asset::Create<Material>(named ? named : context.Resolve<Shader>(file.shader));
    context.Add(material);

    // Comes after the shader's defaults, which the constructor filled in, so that the file's
    // values replace them.
    file.ApplyTo(*material);
    if (file.state)
        material->SetState(*file.state);
    for (const std::string& keyword : file.keywords)
        material->SetKeyword(keyword, true);
    for (const auto& [name, texture] : file.textures)
    {
        // Wrapping belongs to the texture, not to the material, so whatever else uses the same
        // texture sees it repeat too.
        if (texture && file.tiled)
            texture->SetWrap(WrapMode::Repeat);
    }
}

AssetImporter::Finish DecodeMaterial(std::string text)
{
    return std::bind_front(&FinishMaterial, std::move(text));
}

AssetImporter::Finish DecodeVideo(std::string bytes)
{
    return [file = std::make_shared<const std::string>(std::move(bytes))](ImportContext& context) {
        context.Add(Asset::Create<VideoClip>(file));
    };
}

const AtLoad registered{[] {
    AssetImporters::Register({".png", ".jpg", ".jpeg"},
                             {{&TypeOf<Texture>, &TypeOf<Sprite>}, &DecodePicture});
    AssetImporters::Register({".gltf", ".glb"}, {{&TypeOf<Mesh>}, &DecodeMeshes});
    AssetImporters::Register({".glsl"}, {{&TypeOf<Shader>}, &DecodeShader});
    AssetImporters::Register({".compute"}, {{&TypeOf<ComputeShader>}, &DecodeComputeShader});
    AssetImporters::Register({".mat"}, {{&TypeOf<Material>}, &DecodeMaterial});
    AssetImporters::Register({".mp4", ".mov", ".webm"}, {{&TypeOf<VideoClip>}, &DecodeVideo});
}};

} // namespace
} // namespace Orvane::Engine
