/*
 * Reads whole entries out of a ZIP file through libzip. The constructor opens the archive once,
 * and Names and Read take turns on it under a lock. Read bounds the size that the entry claims,
 * unpacks it piece by piece and holds the result against that size.
 */
#include "engine/content/BundleArchive.h"

#include <array>
#include <fmt/format.h>
#include <stdexcept>
#include <zip.h>

namespace Orvane::Engine
{
namespace
{

constexpr zip_uint64_t LargestEntry = zip_uint64_t{1} << 30;
constexpr std::size_t ReadPiece = std::size_t{64} * 1024;

} // namespace

// The path is initialised first because zip_open reads it. Nothing is ever written, so zip_discard
// is enough to close the archive.
BundleArchive::BundleArchive(std::string path)
    : m_Path(std::move(path)), m_Archive(zip_open(m_Path.c_str(), ZIP_RDONLY, nullptr), &zip_discard)
{
    if (!m_Archive)
        throw std::runtime_error(fmt::format("The bundle {} is missing or damaged", m_Path));
}

std::vector<std::string> BundleArchive::Names() const
{
    const std::scoped_lock lock(m_Lock);
    std::vector<std::string> names;
    // libzip gives null for an index past the last entry, which ends the loop.
    for (zip_uint64_t index = 0; const char* name = zip_get_name(m_Archive.get(), index, 0); ++index)
        names.emplace_back(name);
    return names;
}

std::string BundleArchive::Read(const std::string& name) const
{
    const std::scoped_lock lock(m_Lock);
    zip_stat_t entry;
    if (zip_stat(m_Archive.get(), name.c_str(), 0, &entry) != 0)
        Fail(name, zip_strerror(m_Archive.get()));
    if (entry.size > LargestEntry)
        Fail(name, "Too large");

    // Declared after the lock, so the entry is closed while the lock is still held.
    const std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(
        zip_fopen_index(m_Archive.get(), entry.index, 0), &zip_fclose);
    if (!file)
        Fail(name, zip_strerror(m_Archive.get()));

    // The size in the directory is only a claim, so the buffer grows with what really comes out. Only a read
    // that meets the end of the entry makes libzip compare the checksum.
    std::string bytes;
    std::array<char, ReadPiece> piece;
    for (zip_int64_t read = 0; (read = zip_fread(file.get(), piece.data(), piece.size())) != 0;)
    {
        // A negative result is caught before the cast could turn it into a huge number. With a
        // claimed size of 100 bytes, 101 bytes fail here and 99 fail after the loop.
        if (read < 0 || bytes.size() + static_cast<zip_uint64_t>(read) > entry.size)
            Fail(name, "Damaged data");
        bytes.append(piece.data(), static_cast<std::size_t>(read));
    }
    if (bytes.size() != entry.size)
        Fail(name, "Damaged data");
    return bytes;
}

void BundleArchive::Fail(std::string_view name, std::string_view problem) const
{
    throw std::runtime_error(fmt::format("Cannot read {} from the bundle {}: {}", name, m_Path, problem));
}

} // namespace Orvane::Engine
