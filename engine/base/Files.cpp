/*
 * Reads and writes files through POSIX descriptors and turns failed calls into `filesystem_error`.
 * Replacing a file goes through a temporary beside it: create, lock, write, flush, then rename
 * over the target. The lock is shared ground between `WriteAtomically` and
 * `RemoveStaleTemporaries`: a writer holds it until the rename is done, and the cleanup deletes
 * only what it can lock itself. `NewFile` stands apart and writes directly under its final name.
 */
#include "engine/base/Files.h"

#include "engine/base/Text.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <random>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Orvane::Engine
{

namespace
{

/// Near enough to the start of the process, as the engine is loaded with it.
const std::filesystem::file_time_type g_ProcessStart = std::filesystem::file_time_type::clock::now();

// Owns one descriptor for its lifetime; closing it also gives up the lock. When opening fails the
// constructor throws, so the destructor never meets an invalid descriptor.
class OpenFile
{
public:
    OpenFile(const std::filesystem::path& path, int flags) : m_Path(path)
    {
        // The process's umask takes its bits away from this.
        constexpr mode_t ReadAndWrite = 0666;
        m_Descriptor = Attempt("cannot open the file",
                               [&] { return open(path.c_str(), flags | O_CLOEXEC, ReadAndWrite); });
    }

    // A copy would close the same descriptor twice.
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() { close(m_Descriptor); }

    /// Empty at the end of the file.
    std::string_view Read(std::span<char> buffer)
    {
        const auto size =
            Attempt("cannot read the file", [&] { return read(m_Descriptor, buffer.data(), buffer.size()); });
        // The view points into the caller's buffer and holds only until the next read into it.
        return {buffer.data(), static_cast<std::size_t>(size)};
    }

    /// Holds the file's lock until it is closed: a writer's temporary is locked from its creation, so that no
    /// other process takes it for one left behind. True once it is held; with `wait` false, false while
    /// another holds it.
    bool Lock(bool wait)
    {
        while (flock(m_Descriptor, LOCK_EX | (wait ? 0 : LOCK_NB)) != 0)
        {
            if (errno == EWOULDBLOCK && !wait)
                return false;
            // A signal may interrupt the wait for the lock; the loop then asks again.
            if (errno != EINTR)
                throw std::filesystem::filesystem_error("cannot lock the file", m_Path,
                                                        std::error_code(errno, std::generic_category()));
        }
        return true;
    }

    /// Whether `path` still names this open file.
    bool IsAt(const std::filesystem::path& path) const
    {
        using Status = struct stat;
        Status opened{};
        Status named{};
        // Device and inode together identify a file. The link count rules out one that was already
        // deleted, and a name that no longer exists fails in `stat`.
        return fstat(m_Descriptor, &opened) == 0 && opened.st_nlink > 0 && stat(path.c_str(), &named) == 0 &&
               opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
    }

    void WriteToDisk(std::string_view content)
    {
        constexpr const char* Failure = "cannot write the file";
        // One `write` may take only part of the content, so the loop drops what was taken and goes
        // on with the rest.
        while (!content.empty())
            content.remove_prefix(
                Attempt(Failure, [&] { return write(m_Descriptor, content.data(), content.size()); }));
        // The data must reach the disk before the caller renames the file; otherwise a power cut
        // could leave the final name on incomplete content.
        Attempt(Failure, [&] { return fdatasync(m_Descriptor); });
    }

private:
    // Runs a system call until it returns something other than an interruption. `call` must report
    // failure by a negative result and leave the reason in `errno`.
    template <class Call>
    std::invoke_result_t<Call> Attempt(const char* failure, Call call)
    {
        while (true)
        {
            if (const auto result = call(); result >= 0)
                return result;
            if (const std::error_code error(errno, std::generic_category()); error != std::errc::interrupted)
                throw std::filesystem::filesystem_error(failure, m_Path, error);
        }
    }

    std::filesystem::path m_Path;
    int m_Descriptor = -1;
};

} // namespace

std::string Files::Read(const std::filesystem::path& path)
{
    std::string content;
    ReadInPieces(path, [&](std::string_view piece) { content += piece; });
    return content;
}

std::optional<std::string> Files::TryRead(const std::filesystem::path& path)
{
    // Other exceptions, such as running out of memory, still reach the caller.
    try
    {
        return Read(path);
    }
    catch (const std::filesystem::filesystem_error&)
    {
        return std::nullopt;
    }
}

void Files::ReadInPieces(const std::filesystem::path& path, const std::function<void(std::string_view)>& take)
{
    constexpr std::size_t PieceSize = std::size_t{64} * 1024;
    OpenFile file(path, O_RDONLY);
    std::array<char, PieceSize> buffer;
    // Each read overwrites the buffer, so `take` must use or copy a piece before it returns.
    for (std::string_view piece; !(piece = file.Read(buffer)).empty();)
        take(piece);
}

void Files::WriteAtomically(const std::filesystem::path& path, std::string_view content)
{
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path());

    const auto temporaryName = [&] {
        // The temporary shares the target's folder because a rename is atomic only within one file
        // system. The name has the form that `RemoveStaleTemporaries` looks for, such as
        // ".0000002a.tmp".
        return path.parent_path() / fmt::format(".{:08x}.tmp", std::random_device()());
    };
    std::filesystem::path temporary = temporaryName();
    // `O_EXCL` makes the creation fail when the name is taken, so two writers never share a
    // temporary.
    auto file = std::make_unique<OpenFile>(temporary, O_WRONLY | O_CREAT | O_EXCL);
    try
    {
        // Another start may have taken the file for a stale one between its creation and the lock.
        while (file->Lock(true) && !file->IsAt(temporary))
        {
            temporary = temporaryName();
            file = std::make_unique<OpenFile>(temporary, O_WRONLY | O_CREAT | O_EXCL);
        }
        file->WriteToDisk(content);
        // `file` is still open here, so the lock covers the rename too.
        std::filesystem::rename(temporary, path);
    }
    catch (...)
    {
        unlink(temporary.c_str());
        throw;
    }
}

void Files::WriteAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> content)
{
    WriteAtomically(path, AsText(content));
}

int Files::RemoveStaleTemporaries(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    // Matches a dot, eight hexadecimal digits and ".tmp", 13 characters in all; it must change
    // together with the name that `WriteAtomically` makes.
    const auto isTemporary = [](const std::string& name) {
        constexpr std::size_t Length = std::string_view(".01234567.tmp").size();
        return name.size() == Length && name.front() == '.' && name.ends_with(".tmp") &&
               std::all_of(name.begin() + 1, name.end() - 4,
                           [](unsigned char c) { return std::isxdigit(c) != 0; });
    };
    // A temporary that a live writer holds is locked, however old it is.
    const auto removeIfAbandoned = [](const fs::path& path) {
        try
        {
            // `O_NOFOLLOW` refuses a symbolic link, and `O_NONBLOCK` keeps the call from hanging
            // if a pipe now stands at the name.
            OpenFile file(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
            // The order matters: only under the lock is it worth asking whether the name still
            // means this file, since a writer may have finished and renamed it after the open.
            return file.Lock(false) && file.IsAt(path) && unlink(path.c_str()) == 0;
        }
        catch (const fs::filesystem_error&)
        {
            return false;
        }
    };
    // An error ends the walk without an exception, and the count so far is returned; a missing
    // folder gives 0.
    std::error_code error;
    int removed = 0;
    for (auto entry =
             fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, error);
         !error && entry != fs::recursive_directory_iterator(); entry.increment(error))
    {
        std::error_code ignored;
        // The cheap tests come first, so only old files with a matching name are opened.
        if (entry->is_regular_file(ignored) && isTemporary(entry->path().filename().string()) &&
            entry->last_write_time(ignored) < g_ProcessStart && removeIfAbandoned(entry->path()))
            ++removed;
    }
    return removed;
}

bool Files::StaysInsideFolder(std::string_view relativeName)
{
    const std::vector<std::string> segments = SplitAny(relativeName, "/\\");
    // An empty first segment means an empty name or a leading slash; a colon at index 1 means a
    // drive, as in "C:\x".
    const bool hasRoot = segments.front().empty() || segments.front().find(':') == 1;
    // Only a whole segment of ".." counts, so "a..b" passes and "a/../b" does not.
    return !hasRoot && relativeName.find('\0') == std::string_view::npos &&
           std::ranges::count(segments, "..") == 0;
}

NewFile::NewFile(std::filesystem::path path) : m_Path(std::move(path))
{
    const auto fail = [this](const char* what) {
        throw std::filesystem::filesystem_error(what, m_Path,
                                                std::error_code(errno, std::generic_category()));
    };
    std::error_code notALink;
    // The target has to be read before `unlink` removes the link. An error here means there is no
    // link to record, and is not a failure.
    if (std::filesystem::path target = std::filesystem::read_symlink(m_Path, notALink); !notALink)
        m_ReplacedLink = std::move(target);
    // Another process may put something at the name between the two calls; the creation then fails.
    if (unlink(m_Path.c_str()) != 0 && errno != ENOENT)
        fail("cannot remove what stands at the file's name");
    constexpr mode_t ReadAndWrite = 0666;
    // `O_EXCL` insists on a new file, even where a symbolic link has appeared at the name since
    // the removal.
    while ((m_Descriptor =
                open(m_Path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, ReadAndWrite)) < 0)
    {
        if (errno != EINTR)
            fail("cannot make the file");
    }
}

NewFile::~NewFile()
{
    // Nobody hears of a failed close here; call `Close` first to learn of it.
    if (m_Descriptor >= 0)
        close(m_Descriptor);
}

void NewFile::Write(std::string_view piece)
{
    while (!piece.empty())
    {
        // After `Close` the descriptor is -1, and a piece that is not empty fails with `EBADF`
        // without a system call.
        const ssize_t written = m_Descriptor < 0 ? -1 : write(m_Descriptor, piece.data(), piece.size());
        if (written >= 0)
            piece.remove_prefix(static_cast<std::size_t>(written));
        else if (m_Descriptor < 0 || errno != EINTR)
            throw std::filesystem::filesystem_error(
                "cannot write the file", m_Path,
                std::error_code(m_Descriptor < 0 ? EBADF : errno, std::generic_category()));
    }
}

void NewFile::Close()
{
    // The descriptor is given up before the result is known, so neither a second `Close` nor the
    // destructor closes it again. Linux has released it even when `close` is interrupted, hence no
    // retry.
    if (m_Descriptor >= 0 && close(std::exchange(m_Descriptor, -1)) != 0 && errno != EINTR)
        throw std::filesystem::filesystem_error("cannot write the file", m_Path,
                                                std::error_code(errno, std::generic_category()));
}

} // namespace Orvane::Engine
