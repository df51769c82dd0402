#pragma once

#include "engine/content/AssetImporter.h"

namespace Orvane::Engine
{

/// The objects that one file has yielded. Whoever has loaded the file decides when they go.
class ImportedFile
{
public:
    ImportedFile() = default;

    /// Runs the finishing step. An error leaves no object behind, and names the file.
    ImportedFile(const std::string& path, const AssetImporter::Finish& finish, AssetResolver resolver);

    /// Runs the decoding step, on any thread. An error names the file.
    static AssetImporter::Finish Decode(const std::string& path, std::string bytes);

    const std::vector<Ref<Object>>& Objects() const { return m_Objects; }

    /// The first object of that class, or else such a component on the root of a template.
    Object* Find(const Type& type) const;

    /// False when nothing is loaded, or when somebody has destroyed one of the objects.
    bool IsIntact() const;
    void DestroyObjects();

private:
    std::vector<Ref<Object>> m_Objects;
};

} // namespace Orvane::Engine
