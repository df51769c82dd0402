#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Orvane::Engine
{

/// Whole files as bytes in a `std::string`. Failures throw `std::filesystem::filesystem_error`, which names
/// the file.
class Files
{
public:
    static std::string Read(const std::filesystem::path& path);

    /// Nothing for a file that is missing or cannot be read.
    static std::optional<std::string> TryRead(const std::filesystem::path& path);

    /// Hands the content over piece by piece.
    static void ReadInPieces(const std::filesystem::path& path,
                             const std::function<void(std::string_view)>& take);

    /// Creates or replaces the file, and creates its folders. Whenever the process or the write fails, the
    /// old content or the new one is there in full.
    static void WriteAtomically(const std::filesystem::path& path, std::string_view content);
    static void WriteAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> content);

    /// Removes what `WriteAtomically` leaves behind when the process ends during a write: its temporary files
    /// in and below `folder` that are older than this process and that no writer holds, since a writer keeps
    /// its temporary locked until it is renamed. Returns how many went.
    static int RemoveStaleTemporaries(const std::filesystem::path& folder);

    /// Whether a name that came from outside may be joined to a folder without leaving it: it is not empty,
    /// has no root or drive, no ".." between slashes or backslashes, and no zero byte.
    static bool StaysInsideFolder(std::string_view relativeName);
};

/// A file that its one holder writes from the start, such as a download's partial file. Whatever stands at
/// its name is removed and the file made new, so that no write goes through a symbolic or hard link into a
/// file elsewhere. Failures throw `std::filesystem::filesystem_error`, which names the file.
class NewFile
{
public:
    explicit NewFile(std::filesystem::path path);
    ~NewFile();
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    const std::filesystem::path& Path() const { return m_Path; }

    /// Where the symbolic link that stood at the name pointed, if one did: it is gone, and what it points to
    /// was left as it was.
    const std::optional<std::filesystem::path>& ReplacedLink() const { return m_ReplacedLink; }

    void Write(std::string_view piece);

    /// Later writes throw.
    void Close();

private:
    std::filesystem::path m_Path;
    std::optional<std::filesystem::path> m_ReplacedLink;
    int m_Descriptor = -1;
};

} // namespace Orvane::Engine
