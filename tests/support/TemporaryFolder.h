#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Orvane::Tests
{

/// An empty folder that is removed, with all it holds, when this object goes.
class TemporaryFolder
{
public:
    TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder();

    std::string Path() const { return m_Path; }
    std::string Path(std::string_view relative) const { return m_Path / relative; }

    /// Writes a file, making its folders, and returns its full path.
    std::string Write(std::string_view relative, std::string_view content) const;

    /// Throws when the file cannot be read.
    std::string Read(std::string_view relative) const;

    bool Has(std::string_view relative) const { return std::filesystem::exists(m_Path / relative); }

private:
    std::filesystem::path m_Path;
};

} // namespace Orvane::Tests
