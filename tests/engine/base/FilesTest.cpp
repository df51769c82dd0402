/*
 * Tests file writing, clean-up of temporaries, name checks, digests, text encodings and
 * preferences on real files. Each test that touches the disk works in its own TemporaryFolder, and
 * the tables of cases pair an input with the outcome it must have. Process limits and the home
 * folder are shared state: the write limit is put back within its test, and the preferences test
 * moves the home folder to show where values come from.
 */
#include "engine/base/Files.h"
#include "engine/base/Device.h"
#include "engine/base/Digest.h"
#include "engine/device/Preferences.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace Orvane::Engine;
using Orvane::Tests::TemporaryFolder;

TEST(FilesTest, AFailedWriteKeepsTheOldContentAndLeavesNothingBehind)
{
    const TemporaryFolder folder;
    const std::string path = folder.Path("new/file");
    Files::WriteAtomically(path, "old");

    rlimit original{};
    getrlimit(RLIMIT_FSIZE, &original);
    // Only the soft limit is lowered. The hard limit stays as it was, since a process without
    // privileges could not raise it again.
    const rlimit small{1000, original.rlim_max};
    // By default this signal ends the process when a file grows past the limit; ignored, it lets
    // the write fail with an error that can be caught.
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    EXPECT_THROW(Files::WriteAtomically(path, std::string(2000, 'x')), std::filesystem::filesystem_error);
    setrlimit(RLIMIT_FSIZE, &original);

    EXPECT_EQ(Files::Read(path), "old");
    // The one entry is the old file itself, so the failed write left no temporary beside it.
    EXPECT_EQ(std::ranges::distance(std::filesystem::directory_iterator(folder.Path("new"))), 1);
    EXPECT_EQ(Files::TryRead(folder.Path("new")), std::nullopt);
}

TEST(FilesTest, ANewFileIsMadeInPlaceOfWhatStandsAtItsNameAndWritesThroughNoLink)
{
    namespace fs = std::filesystem;
    const TemporaryFolder folder;
    const std::string outside = folder.Write("outside", "the user's own");
    // Each case puts something at the name first. Both links lead to the file outside, so opening
    // the name and truncating it would destroy that content; only the symbolic link is reported,
    // with its target.
    const struct
    {
        const char* stands;
        void (*make)(const fs::path& outside, const fs::path& at);
        bool isSymbolicLink;
    } cases[] = {
        {"nothing", [](const fs::path&, const fs::path&) {}, false},
        {"a stale file", [](const fs::path&, const fs::path& at) { Files::WriteAtomically(at, "stale"); },
         false},
        {"a symbolic link", [](const fs::path& to, const fs::path& at) { fs::create_symlink(to, at); }, true},
        {"a hard link", [](const fs::path& to, const fs::path& at) { fs::create_hard_link(to, at); }, false},
    };
    for (const auto& [stands, make, isSymbolicLink] : cases)
    {
        const std::string path = folder.Path("file.part");
        make(outside, path);
        NewFile file(path);
        file.Write("new");
        file.Close();
        EXPECT_THROW(file.Write("late"), fs::filesystem_error) << stands;
        EXPECT_EQ(Files::Read(path), "new") << stands;
        EXPECT_EQ(Files::Read(outside), "the user's own") << stands;
        EXPECT_EQ(file.ReplacedLink(), isSymbolicLink ? std::optional<fs::path>(outside) : std::nullopt)
            << stands;
        fs::remove(path);
    }
    // The parent folder is not created here, unlike by WriteAtomically above.
    EXPECT_THROW(NewFile{folder.Path("missing/file.part")}, fs::filesystem_error);
}

TEST(FilesTest, OnlyTemporariesThatNoLiveWriterHoldsAreRemovedAsStale)
{
    namespace fs = std::filesystem;
    const TemporaryFolder folder;
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    // A temporary goes only if it is old, unlocked and named with a leading dot and ".tmp". The
    // first case meets all of this, and each other one misses at least one condition.
    const struct
    {
        const char* name;
        bool older;
        bool locked;
        bool removed;
    } cases[] = {
        {"a/.0000000a.tmp", true, false, true},  {"a/b/.0000000b.tmp", true, true, false},
        {".0000000c.tmp", false, false, false},  {".0000000d.tmp", false, true, false},
        {"a/.0000000e.txt", true, false, false}, {"a/x0000000f.tmp", true, false, false},
    };
    std::vector<int> locks;
    for (const auto& entry : cases)
    {
        const std::string path = folder.Write(entry.name, "written");
        if (entry.older)
            fs::last_write_time(path, old);
        if (entry.locked)
        {
            // As another process writing on the same home holds its temporary.
            locks.push_back(open(path.c_str(), O_RDONLY | O_CLOEXEC));
            // A flock belongs to the opened file, not to the process, so another open of the same
            // path meets it even from within this program.
            ASSERT_EQ(flock(locks.back(), LOCK_EX), 0);
        }
    }

    EXPECT_EQ(Files::RemoveStaleTemporaries(folder.Path()), 1);
    for (const auto& entry : cases)
        EXPECT_EQ(fs::exists(folder.Path(entry.name)), !entry.removed) << entry.name;
    for (const int lock : locks)
        close(lock);
    // Closing the descriptors released the locks, so the old temporary that was held is now stale
    // too. The one in the top folder is still too young.
    EXPECT_EQ(Files::RemoveStaleTemporaries(folder.Path()), 1);
}

TEST(FilesTest, NamesThatCouldLeaveTheirFolderAreRefused)
{
    // Dots count only when they make up a whole part of the path, so "..a" and "b.." are plain
    // names. Backslashes are separators too, and a drive letter is refused like a leading slash.
    for (const char* name : {"a", "a/b/", "..a/b..", "./a"})
        EXPECT_TRUE(Files::StaysInsideFolder(name)) << name;
    for (const char* name : {"", "/a", "\\a", "..", "a/../../b", "a\\..\\b", "C:/a"})
        EXPECT_FALSE(Files::StaysInsideFolder(name)) << name;
    // The explicit length carries the name past its zero byte, where a C string would end and read
    // as "..".
    EXPECT_FALSE(Files::StaysInsideFolder(std::string_view("..\0a", 4)));
}

TEST(DigestTest, MatchesThePublishedVectors)
{
    EXPECT_EQ(Digest::Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    Digest digest(Digest::Algorithm::Sha256);
    digest.Add("earlier");
    // Finishing also clears the digest, so "earlier" must leave no trace in the next result, which
    // is that of "abc" added in two pieces.
    digest.Finish();
    digest.Add("a");
    digest.Add("bc");
    EXPECT_EQ(digest.FinishHex(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(DigestTest, Base64AndHexRoundTripAndRefuseDamage)
{
    for (const auto& [bytes, text] :
         {std::pair("", ""), {"f", "Zg=="}, {"fo", "Zm8="}, {"foo\xFF", "Zm9v/w=="}})
    {
        EXPECT_EQ(ToBase64(bytes), text);
        EXPECT_EQ(FromBase64(text), bytes);
        EXPECT_EQ(FromHex(ToHex(bytes)), bytes);
    }
    // In turn: padding left out, too much padding, padding alone, text after the padding, and a
    // character from the URL alphabet.
    for (const char* text : {"Zg", "Z===", "=", "Zg==Zg==", "Zm9-"})
        EXPECT_EQ(FromBase64(text), std::nullopt) << text;
    EXPECT_EQ(FromHex("abc"), std::nullopt);
}

TEST(PreferencesTest, AreReadBackFromTheHomeFolder)
{
    const TemporaryFolder folder;
    Device::SetHomeFolder(folder.Path("one/"));
    EXPECT_TRUE(Preferences::SetString("odd key", "two\n\"lines\"\\"));
    EXPECT_TRUE(Preferences::SetInt("count", -3));

    // The home folder is now a plain file, in which nothing can be stored. Reading finds no value
    // and writing reports failure, and neither may fall back on what the earlier folder held.
    Device::SetHomeFolder(folder.Write("a-file", ""));
    EXPECT_FALSE(Preferences::Has("count"));
    EXPECT_FALSE(Preferences::SetInt("count", 1));

    // The same folder as at first, now without the trailing slash; the refused write of 1 must not
    // have replaced -3.
    Device::SetHomeFolder(folder.Path("one"));
    EXPECT_EQ(Preferences::GetString("odd key"), "two\n\"lines\"\\");
    EXPECT_EQ(Preferences::GetInt("count"), -3);
}
