/*
 * Fits a head to a reconstructed face kept in an archive on disk. Reconstruct checks its inputs,
 * reads the gender's template vertices and then takes the archive already on disk or downloads it;
 * both ways end in ApplyFace, which unpacks if necessary, moves the vertices and sets four
 * textures. Archive and folder are named after the identifier, so a later call with the same one
 * finds them again. Reconstruct returns nothing, so a caller learns of failures from the log at
 * most.
 */
#include "engine/base/Device.h"
#include "engine/base/Files.h"
#include "engine/content/Resources.h"
#include "engine/content/TextAsset.h"
#include "engine/math/PointFitting.h"
#include "engine/render/Material.h"
#include "engine/render/Picture.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/media/avatar/CharacterHairAdaptor.h"
#include "kernel/media/avatar/CharacterModifier.h"
#include "kernel/net/download/HttpDownloader.h"

#include <filesystem>
#include <fstream>
#include <zip.h>

namespace Orvane
{
using namespace Engine;

namespace fs = std::filesystem;

namespace
{

/// One plain name: not blank, no separator, drive, root or zero byte, and not a dot or two.
bool IsPlainName(const std::optional<std::string>& identifier)
{
    // The search for a character other than white space fails for an empty string as well as for a
    // blank one.
    if (!identifier || identifier->find_first_not_of(" \t\r\n") == std::string::npos)
        return false;
    // The explicit length 4 keeps the zero byte in the set; a view built from the literal alone
    // would end before it.
    if (identifier->find_first_of(std::string_view("/\\:\0", 4)) != std::string::npos)
        return false;
    return *identifier != "." && *identifier != "..";
}

/// An entry name that stays inside the folder: relative, without "..", no drive, no zero byte.
bool IsSafeEntry(const std::string& name)
{
    if (name.empty() || name.front() == '/' || name.front() == '\\' || name.find(':') != std::string::npos ||
        name.find('\0') != std::string::npos)
        return false;
    // Whole path components are compared, so "a/../b" is refused while a name such as "a..b.png"
    // passes.
    const fs::path path(name);
    return std::ranges::none_of(path, [](const fs::path& part) { return part == ".."; });
}

// Tells whether an entry is a Unix symbolic link. The upper 16 bits of the attributes hold the
// Unix mode: 0xA1FF0000 gives octal 0120777, whose type bits are 0120000, a link. An entry whose
// attributes cannot be read counts as no link.
bool IsLink(zip_t* archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return false;
    constexpr zip_uint32_t mc_TypeMask = 0170000;
    constexpr zip_uint32_t mc_Link = 0120000;
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & mc_TypeMask) == mc_Link;
}

/// Writes the entries as plain files and folders; false when the file is no archive that can be read.
bool Unpack(const std::string& zipPath, const std::string& folder)
{
    std::error_code error;
    // Files of an earlier unpacking must not mix with the new ones. If the removal fails, this is
    // logged and the unpacking goes on.
    if (fs::exists(folder, error))
    {
        fs::remove_all(folder, error);
        if (error)
            LogManager::Error("删除文件夹时出错: " + error.message());
        else
            LogManager::Info("文件夹已成功删除");
    }
    int code = 0;
    zip_t* archive = zip_open(zipPath.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive)
        return false;
    // Skipped entries leave this true; an entry that cannot be opened, or not read or written to
    // its end, makes it false and ends the loop.
    bool complete = true;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t entry = 0; entry < count && complete; ++entry)
    {
        const auto index = static_cast<zip_uint64_t>(entry);
        const char* raw = zip_get_name(archive, index, 0);
        const std::string name = raw ? raw : "";
        if (!IsSafeEntry(name) || IsLink(archive, index))
        {
            LogManager::Warning("Face archive entry is not unpacked: " + name);
            continue;
        }
        const fs::path target = fs::path(folder) / name;
        // A trailing slash marks a folder in a zip archive. IsSafeEntry has refused empty names,
        // so back() is valid here.
        if (name.back() == '/')
        {
            fs::create_directories(target, error);
            continue;
        }
        // An archive need not list a folder before the files in it.
        fs::create_directories(target.parent_path(), error);
        zip_file_t* file = zip_fopen_index(archive, index, 0);
        if (!file)
        {
            complete = false;
            break;
        }
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        std::array<char, 65536> buffer{};
        zip_int64_t read = 0;
        while ((read = zip_fread(file, buffer.data(), buffer.size())) > 0)
            out.write(buffer.data(), static_cast<std::streamsize>(read));
        // zip_fread gives 0 at the end of the entry and a negative value on an error, so the last
        // result tells the two apart.
        complete = read == 0 && static_cast<bool>(out);
        zip_fclose(file);
    }
    zip_discard(archive);
    return complete;
}

// Gives null for a file that cannot be read and for bytes that cannot be decoded. The exception
// stops here, so one bad texture does not keep the next ones from being set.
Ref<Texture> LoadTexture(const fs::path& path)
{
    const auto bytes = Files::TryRead(path);
    if (!bytes)
        return nullptr;
    try
    {
        return Asset::Create<Texture>(
            Picture::Decode({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()}));
    }
    catch (const std::exception& error)
    {
        LogManager::Error("Face texture cannot be read: " + path.filename().string() + ": " + error.what());
        return nullptr;
    }
}

void SetTexture(const Ref<SkinnedMeshRenderer>& head, HeadMaterialIndex slot, std::string_view property,
                const fs::path& file)
{
    const auto index = static_cast<std::size_t>(slot);
    if (index >= head->materials.size() || !head->materials[index])
        return;
    head->materials[index]->SetTexture(PropertyID(property), LoadTexture(file));
}

// Moves each head vertex to the reconstructed position that has the index of its nearest template
// vertex, so both lists must number their vertices alike. A vertex closest to template vertex 7
// takes reconstructed[7]; with only 5 reconstructed vertices it stays where it is.
void MoveVertices(const Ref<SkinnedMeshRenderer>& head, const std::vector<Vector3>& reconstructed,
                  const std::vector<Vector3>& templateVertices)
{
    const KdTree3 tree(templateVertices);
    MeshData baked;
    head->BakeMesh(baked);
    // Works on a copy of the shared mesh's own positions, not on the baked ones, which are
    // replaced below.
    std::vector<Vector3> positions = head->sharedMesh->Data().positions;
    for (Vector3& vertex : positions)
    {
        const auto nearest = tree.Nearest(vertex);
        if (!nearest)
        {
            LogManager::Error(fmt::format("No Found {0}", -1));
            continue;
        }
        if (static_cast<std::size_t>(*nearest) < reconstructed.size())
            vertex = reconstructed[static_cast<std::size_t>(*nearest)];
    }
    baked.positions = std::move(positions);
    // The baked normals belong to the old shape.
    if (!baked.normals.empty())
        baked.RecalculateNormals();
    // The renderer gets a new mesh, so other users of the former one keep their shape.
    head->sharedMesh = Asset::Create<Mesh>(std::move(baked));
}

void ApplyFace(const Ref<SkinnedMeshRenderer>& head, const std::vector<Vector3>& templateVertices,
               const std::string& folder, const std::string& zipPath)
{
    const fs::path obj = fs::path(folder) / CharacterModifyFaceMesh::ObjName;
    std::error_code error;
    // The mesh file marks an archive as unpacked, so later calls skip that work. On failure
    // archive and folder are both deleted: if the archive stayed, Reconstruct would find it again
    // and not download a new one.
    if (!fs::exists(obj, error) && !Unpack(zipPath, folder))
    {
        LogManager::Error("Face archive cannot be unpacked: " + fs::path(zipPath).filename().string());
        fs::remove(zipPath, error);
        fs::remove_all(folder, error);
        return;
    }
    const auto text = Files::TryRead(obj);
    if (!text)
        return LogManager::Error("No Found Obj!");
    MoveVertices(head, ReadVertexLines(*text), templateVertices);
    SetTexture(head, HeadMaterialIndex::Head, "_DiffuseMap",
               fs::path(folder) / CharacterModifyFaceMesh::FaceColorPngName);
    SetTexture(head, HeadMaterialIndex::Head, "_NormalMap",
               fs::path(folder) / CharacterModifyFaceMesh::FaceNorPngName);
    SetTexture(head, HeadMaterialIndex::MeiMao, "_BaseMap",
               fs::path(folder) / CharacterModifyFaceMesh::BrowColorPngName);
    SetTexture(head, HeadMaterialIndex::Eyeball, "_MainTex",
               fs::path(folder) / CharacterModifyFaceMesh::EyeColorPngName);
}

} // namespace

std::string CharacterModifyFaceMesh::FoldPath() const
{
    if (!m_Identifier || !IsPlainName(m_Identifier))
        return {};
    // The identifier "face7" gives Faces/face7, and ZipPath puts face7.zip beside that folder, so
    // deleting the folder leaves the archive alone.
    return (fs::path(Device::PersistentDataFolder()) / FacesFolder / *m_Identifier).string();
}

std::string CharacterModifyFaceMesh::ZipPath() const
{
    // Without this check the empty result of FoldPath would become the path ".zip".
    return IsPlainName(m_Identifier) ? FoldPath() + ".zip" : std::string();
}

void CharacterModifyFaceMesh::Reconstruct(Ref<SceneObject> head, Gender gender) const
{
    if (!IsPlainName(m_Identifier) || !head)
        return;
    const auto renderers = head->GetComponentsInChildren<SkinnedMeshRenderer>();
    // MoveVertices needs the mesh's positions, so an unreadable mesh ends the work before anything
    // is downloaded.
    if (renderers.empty() || !renderers.front()->sharedMesh || !renderers.front()->sharedMesh->IsReadable())
        return;
    const Ref<SkinnedMeshRenderer> renderer = renderers.front();
    const Ref<TextAsset> templateText =
        Resources::Load<TextAsset>(gender == Gender::Male ? MaleTemplateName : FemaleTemplateName);
    if (!templateText)
        return;
    const std::vector<Vector3> templateVertices = ReadVertexLines(templateText->Text());
    const std::string folder = FoldPath();
    const std::string zipPath = ZipPath();
    std::error_code error;
    // With the archive on disk the face is applied before this call returns, and no address is
    // needed.
    if (fs::exists(zipPath, error))
        return ApplyFace(renderer, templateVertices, folder, zipPath);
    if (!m_OSSUrl || m_OSSUrl->empty())
        return;
    // The face changes later, in the callback. It holds copies and not this object, which may be
    // gone by then.
    HttpDownloader::Download(
        *m_OSSUrl,
        [renderer, templateVertices, folder, zipPath](const HttpResult& result) {
            if (!renderer || !result.response)
                return;
            // A download that breaks off leaves no archive behind to be reused.
            try
            {
                Files::WriteAtomically(zipPath, result.response->body);
            }
            catch (const fs::filesystem_error& error)
            {
                return LogManager::Error("下载出错: the archive cannot be written: " +
                                         error.code().message());
            }
            ApplyFace(renderer, templateVertices, folder, zipPath);
        },
        [](const std::string& failure) { LogManager::Error("下载出错: " + failure); });
}

} // namespace Orvane
