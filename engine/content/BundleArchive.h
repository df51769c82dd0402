#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct zip;

namespace Orvane::Engine
{

/// An open bundle file: a ZIP archive whose entries are named by address. Any thread may read it, and every
/// operation throws for a file that is missing or damaged.
class BundleArchive
{
public:
    explicit BundleArchive(std::string path);

    std::vector<std::string> Names() const;
    std::string Read(const std::string& name) const;

private:
    [[noreturn]] void Fail(std::string_view name, std::string_view problem) const;

    std::string m_Path;
    std::unique_ptr<zip, void (*)(zip*)> m_Archive;
    mutable std::mutex m_Lock;
};

} // namespace Orvane::Engine
