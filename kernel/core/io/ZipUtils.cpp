#include "kernel/core/io/ZipUtils.h"

#include "engine/base/Files.h"
#include "kernel/core/io/FileUtils.h"
#include "kernel/core/io/PathUtils.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <zip.h>

namespace Orvane
{

using namespace Engine;

namespace
{

namespace fs = std::filesystem;

/// The end record alone. The library writes no file for an archive without entries.
constexpr std::array<std::uint8_t, 22> EmptyArchive = {'P', 'K', 5, 6};

bool WriteArchive(std::string_view folder, std::string_view zipFile,
                  const std::function<void(ZipArchive&)>& fill)
{
    if (folder.empty() || zipFile.empty())
        return false;
    try
    {
        const std::string filename = PathUtils::Combine(folder, zipFile);
        FileUtils::CreateDirectory(FileUtils::GetDirectoryName(filename));
        FileUtils::DeleteFile(filename);

        ZipArchive archive(filename);
        fill(archive);
        archive.Close();
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

} // namespace

ZipArchive::ZipArchive(std::string filename)
    : m_Filename(std::move(filename)),
      m_Archive(zip_open(m_Filename.c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr), zip_discard)
{
    if (!m_Archive)
        throw std::runtime_error("Cannot create the archive " + m_Filename);
}

void ZipArchive::AddFile(const std::string& entryName, const std::string& filename)
{
    zip_source_t* source = zip_source_file(m_Archive.get(), filename.c_str(), 0, -1);
    if (!source)
        Fail();
    if (zip_file_add(m_Archive.get(), entryName.c_str(), source, ZIP_FL_ENC_GUESS) < 0)
    {
        zip_source_free(source);
        Fail();
    }
}

void ZipArchive::Close()
{
    const bool isEmpty = zip_get_num_entries(m_Archive.get(), 0) == 0;
    if (zip_close(m_Archive.get()) != 0)
        Fail();
    static_cast<void>(m_Archive.release());
    if (isEmpty)
        Files::WriteAtomically(m_Filename, EmptyArchive);
}

void ZipArchive::Fail() const
{
    throw std::runtime_error(m_Filename + ": " + zip_strerror(m_Archive.get()));
}

bool ZipUtils::CompressDirectory(std::string_view src, std::string_view dest, std::string_view zipFile,
                                 bool clearSrc)
{
    const auto addFolder = [&](ZipArchive& archive) { AddDirectoryToArchive(src, src, archive); };
    if (!FileUtils::DirectoryExists(src) || !WriteArchive(dest, zipFile, addFolder))
        return false;
    if (clearSrc)
        FileUtils::ClearFileByDirectory(src);
    return true;
}

bool ZipUtils::CompressFile(std::string_view srcFile, std::string_view destDir, std::string_view zipFile)
{
    const auto addFile = [&](ZipArchive& archive) {
        archive.AddFile(FileUtils::GetFilename(srcFile), std::string(srcFile));
    };
    return FileUtils::FileExists(srcFile) && WriteArchive(destDir, zipFile, addFile);
}

void ZipUtils::AddDirectoryToArchive(std::string_view root, std::string_view current, ZipArchive& archive)
{
    if (root.empty() || current.empty())
        return;

    std::vector<fs::directory_entry> entries(fs::directory_iterator(current), {});
    std::ranges::sort(entries);
    for (const fs::directory_entry& entry : entries)
    {
        if (entry.is_regular_file() && entry.file_size() > 0)
            archive.AddFile(entry.path().lexically_relative(root), entry.path());
    }
    for (const fs::directory_entry& entry : entries)
    {
        if (entry.is_directory() && !entry.is_symlink())
            AddDirectoryToArchive(root, entry.path().string(), archive);
    }
}

} // namespace Orvane
