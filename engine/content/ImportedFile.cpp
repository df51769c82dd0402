/*
 * Turns the bytes of a file into objects in two steps and keeps hold of the result: decoding
 * yields a finishing function, and running that against a context creates the objects. An error
 * from either step is thrown again with the path in front.
 */
#include "engine/content/ImportedFile.h"

#include "engine/scene/SceneObject.h"

namespace Orvane::Engine
{
namespace
{

[[noreturn]] void FailImport(const std::string& path, const std::exception& error)
{
    throw std::runtime_error("Cannot load " + path + ": " + error.what());
}

} // namespace

ImportedFile::ImportedFile(const std::string& path, const AssetImporter::Finish& finish,
                           AssetResolver resolver)
{
    ImportContext context(path, std::move(resolver));
    try
    {
        finish(context);
        m_Objects = context.Objects();
    }
    catch (const std::exception& error)
    {
        // The context still lists what was made before the error; these objects are taken over
        // only to be destroyed.
        m_Objects = context.Objects();
        DestroyObjects();
        FailImport(path, error);
    }
}

AssetImporter::Finish ImportedFile::Decode(const std::string& path, std::string bytes)
{
    try
    {
        return AssetImporters::For(path)->decode(std::move(bytes));
    }
    catch (const std::exception& error)
    {
        FailImport(path, error);
    }
}

Object* ImportedFile::Find(const Type& type) const
{
    for (const Ref<Object>& object : m_Objects)
    {
        if (object && object->GetType().Is(type))
            return object.Get();
    }
    auto* root = m_Objects.empty() ? nullptr : dynamic_cast<SceneObject*>(m_Objects.front().Get());
    return root ? root->GetComponent(type).Get() : nullptr;
}

bool ImportedFile::IsIntact() const
{
    return !m_Objects.empty() && std::ranges::all_of(m_Objects, &Ref<Object>::Get);
}

void ImportedFile::DestroyObjects()
{
    // The list is emptied before the first object goes, so during the destruction this file
    // already counts as not intact.
    for (const Ref<Object>& object : std::exchange(m_Objects, {}))
        Destroy(object);
}

} // namespace Orvane::Engine
