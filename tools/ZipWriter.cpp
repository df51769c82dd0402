/*
 * Builds a ZIP archive wholly in memory and returns its bytes. libzip reads the entries' contents
 * only when the archive closes, so the file set must stay alive until then; the result is read
 * back from the same source.
 */
#include "tools/ZipWriter.h"

#include <memory>
#include <zip.h>

namespace Orvane::Tools
{
namespace
{

/// 1 January 1980, the first day that the format has.
constexpr zip_uint16_t FixedDosDate = (1 << 5) | 1;

using Source = std::unique_ptr<zip_source_t, void (*)(zip_source_t*)>;
using Archive = std::unique_ptr<zip_t, void (*)(zip_t*)>;

void Require(bool condition, const std::string& what)
{
    if (!condition)
        throw std::runtime_error("Cannot zip " + what);
}

void AddEntry(zip_t* archive, const std::string& name, const std::string& bytes)
{
    // The source borrows the bytes. A successful add hands it to the archive; after a failed one
    // it is still ours to free.
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0)
        zip_source_free(source);
    Require(index >= 0, name);
    zip_file_set_dostime(archive, static_cast<zip_uint64_t>(index), 0, FixedDosDate, 0);
}

std::string ReadAll(zip_source_t* source)
{
    zip_stat_t facts;
    Require(zip_source_stat(source, &facts) == 0 && zip_source_open(source) == 0, "into memory");
    std::string bytes(facts.size, '\0');
    Require(zip_source_read(source, bytes.data(), bytes.size()) == std::ssize(bytes), "into memory");
    zip_source_close(source);
    return bytes;
}

} // namespace

std::string Zip(const FileSet& files)
{
    const Source memory(zip_source_buffer_create(nullptr, 0, 0, nullptr), &zip_source_free);
    Archive archive(zip_open_from_source(memory.get(), ZIP_TRUNCATE, nullptr), &zip_discard);
    Require(archive != nullptr, "into memory");
    // Closing drops the archive's reference, so this extra one keeps the source alive for ReadAll.
    zip_source_keep(memory.get());

    for (const auto& [name, bytes] : files)
        AddEntry(archive.get(), name, bytes);
    Require(zip_close(archive.get()) == 0, "into memory");
    // A successful close has freed the archive already; a failed one leaves it for the deleter to
    // discard.
    static_cast<void>(archive.release());
    return ReadAll(memory.get());
}

} // namespace Orvane::Tools
