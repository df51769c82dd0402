#pragma once

#include <memory>
#include <string>
#include <string_view>

struct zip;

namespace Orvane
{

/// A ZIP archive that is being made. Its file appears only when `Close` succeeds. Failures throw.
class ZipArchive
{
public:
    explicit ZipArchive(std::string filename);

    /// The file is read by `Close`.
    void AddFile(const std::string& entryName, const std::string& filename);

    /// Ends the use of the archive.
    void Close();

private:
    [[noreturn]] void Fail() const;

    std::string m_Filename;
    std::unique_ptr<zip, void (*)(zip*)> m_Archive;
};

/// Writes ZIP archives over whatever had their name. A failure is silent, gives false and leaves no archive.
class ZipUtils
{
public:
    /// Zips the folder `src` into the folder `dest`; with `clearSrc` it then empties `src`.
    static bool CompressDirectory(std::string_view src, std::string_view dest, std::string_view zipFile,
                                  bool clearSrc = false);
    static bool CompressFile(std::string_view srcFile, std::string_view destDir, std::string_view zipFile);

    /// Adds the files in and below `current`, named relative to `root`. Empty files and folders are left out.
    static void AddDirectoryToArchive(std::string_view root, std::string_view current, ZipArchive& archive);
};

} // namespace Orvane
