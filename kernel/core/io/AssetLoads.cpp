/*
 * Keeps two installed text readers in one shared record and passes each read on to the matching
 * one. Installing has to come first: until then a read logs an error and hands its callback null.
 */
#include "kernel/core/io/AssetLoads.h"

#include "kernel/core/log/LogManager.h"

namespace Orvane
{

using namespace Engine;

namespace
{

struct TextReads
{
    AssetLoads::ReadText bundled = nullptr;
    AssetLoads::ReadText resource = nullptr;
};

void Read(AssetLoads::ReadText read, std::string_view name, const AssetLoads::TextRead& use)
{
    if (read)
        return read(name, use);
    LogManager::FormatError("AssetLoads has no text reads installed: {0}", name);
    use(nullptr);
}

} // namespace

void AssetLoads::InstallTextReads(ReadText bundled, ReadText resource)
{
    // Both readers are replaced together, so passing null for one uninstalls it.
    Immortal<TextReads>() = {bundled, resource};
}

void AssetLoads::ReadBundleText(std::string_view name, const TextRead& read)
{
    Read(Immortal<TextReads>().bundled, name, read);
}

void AssetLoads::ReadResourceText(std::string_view name, const TextRead& read)
{
    Read(Immortal<TextReads>().resource, name, read);
}

void AssetLoads::Missing(const Type& type)
{
    LogManager::FormatError("AssetLoads has no loads of {0} installed", type.fullName);
}

} // namespace Orvane
