/*
 * Runs the file, path, ini and encoding helpers against real files in the temporary folders m_Home
 * and m_Content. Tests write their input there, call a helper, then read the result back or look
 * at the messages in m_Console. Failures show up as a false or empty result, a logged error or an
 * exception, depending on the helper. The path tests work on strings alone and need no fixture.
 */
#include "kernel/core/io/FileUtils.h"
#include "engine/base/Clock.h"
#include "engine/base/Text.h"
#include "kernel/core/config/SystemSwitch.h"
#include "kernel/core/io/CodeUtils.h"
#include "kernel/core/io/IniUtils.h"
#include "kernel/core/io/PathUtils.h"
#include "tests/support/KernelTest.h"

#include <csignal>
#include <sys/resource.h>

namespace Orvane::Tests
{

using namespace Engine;

using namespace std::string_view_literals;
using testing::ElementsAre;
using testing::StartsWith;
using FileUtilsTest = KernelTest;

TEST_F(FileUtilsTest, SavingMakesRoomForTheFile)
{
    m_Home.Write("taken/inner", "x");
    m_Home.Write("old", "a longer text");
    // The names below are relative, so the working directory must be the temporary home for the
    // files to land there.
    std::filesystem::current_path(m_Home.Path());
    // The cases are a folder that has yet to be made, a non-empty folder in the file's place, a
    // longer file whose tail must not survive, and a name with no folder part.
    for (const char* name : {"new/folder/file", "taken", "old", "bare"})
    {
        EXPECT_TRUE(FileUtils::SaveText(name, "text")) << name;
        EXPECT_EQ(m_Home.Read(name), "text") << name;
    }
    // A trailing slash names no file. The refusal must not clear away the existing folder, whose
    // file is checked next.
    EXPECT_FALSE(FileUtils::SaveText("new/", "text"));
    EXPECT_TRUE(m_Home.Has("new/folder/file"));
    EXPECT_FALSE(FileUtils::SaveCacheFileText("", "text"));
}

TEST_F(FileUtilsTest, SaveThatFailsOrIsKilledLeavesTheOldFile)
{
    const std::string file = m_Home.Write("file", "old");
    // Runs in the child process of EXPECT_EXIT, so the file size limit and the signal handler do
    // not reach other tests. The 10000 characters exceed the limit of 4096 bytes, so writing
    // breaks off midway. A failed save returns false, which becomes exit code 0.
    const auto saveTooMuch = [&](void (*whenFull)(int)) {
        const rlimit limit{4096, 4096};
        std::signal(SIGXFSZ, whenFull);
        setrlimit(RLIMIT_FSIZE, &limit);
        std::_Exit(FileUtils::SaveText(file, std::string(10000, 'x')));
    };
    EXPECT_EXIT(saveTooMuch(SIG_IGN), testing::ExitedWithCode(0), "exception");
    // SIGKILL cannot be caught, so no cleanup runs after the partial write. The old text survives
    // only if the new one is not written straight over it.
    EXPECT_EXIT(saveTooMuch([](int) { std::raise(SIGKILL); }), testing::KilledBySignal(SIGKILL), "");
    EXPECT_EQ(m_Home.Read("file"), "old");
}

TEST_F(FileUtilsTest, TextFollowsItsByteOrderMark)
{
    // The same text without a mark, then as UTF-8, UTF-16 in both byte orders and UTF-32. The
    // UTF-32 mark FF FE 00 00 begins with the UTF-16 one, so it has to be tested first. The
    // literals are split because the letter a would otherwise be read as part of the hex escape,
    // and sv keeps the zero bytes.
    for (const std::string_view bytes : {"a中"sv,
                                         "\xEF\xBB\xBF"
                                         "a中"sv,
                                         "\xFF\xFE"
                                         "a\0\x2D\x4E"sv,
                                         "\xFE\xFF\0a\x4E\x2D"sv, "\xFF\xFE\0\0a\0\0\0\x2D\x4E\0\0"sv})
        EXPECT_EQ(FileUtils::LoadFileText(m_Home.Write("file", bytes)), "a中");
}

TEST_F(FileUtilsTest, EachSourceIsReadAloneAndAMissingOneIsSilent)
{
    // The same relative name gets a different text in each place, so the answer tells which source
    // was read.
    m_Home.Write("Data/Bundle/Resources/t/a.txt", "plain");
    m_Home.Write("Cache/t/a.txt", "cached");
    m_Content.Write("resources/t/a.txt", "built in");
    m_Content.Write("streaming/s.bin", "x");
    SystemSwitch::ReleaseOff();
    // Empties the console so that the check for silence below covers just the reads.
    m_Console.Clear();

    EXPECT_EQ(FileUtils::LoadText("t\\a.txt"), "plain");
    EXPECT_EQ(FileUtils::LoadText(m_Home.Path("Cache/t/a.txt")), "cached");
    EXPECT_EQ(FileUtils::LoadCacheFileText("t/a.txt"), "cached");
    EXPECT_EQ(FileUtils::LoadModeText("t/a.txt"), "built in");
    StepFrames();
    // Resource names go without their extension, unlike the other loaders.
    EXPECT_EQ(FileUtils::LoadResourceText("t/a"), "built in");
    EXPECT_TRUE(FileUtils::StreamAssetExists("s.bin"));
    for (const char* name : {"", "missing"})
    {
        EXPECT_FALSE(FileUtils::LoadBytes(name) || FileUtils::LoadCacheFileBytes(name) ||
                     FileUtils::LoadResourceBytes(name));
        EXPECT_FALSE(FileUtils::StreamAssetExists(name));
    }
    EXPECT_THAT(m_Console.Lines(), testing::IsEmpty());

    EXPECT_EQ(FileUtils::GetStreamPath("s.bin"), "file://" + m_Content.Path("streaming/s.bin"));
    Device::SetPlatform(Platform::Android);
    EXPECT_EQ(FileUtils::GetStreamPath("s.bin"), m_Content.Path("streaming/s.bin"));
}

TEST_F(FileUtilsTest, FoldersAreCopiedSearchedAndCleared)
{
    m_Home.Write("from/a.TXT", "a");
    m_Home.Write("from/sub/b.txt", "b");
    m_Home.Write("from/sub/c.png", "c");
    m_Home.Write("to/stale.txt", "s");
    const std::string to = m_Home.Path("to");

    FileUtils::CopyDirectory(m_Home.Path("from"), to, false);
    EXPECT_TRUE(m_Home.Has("to/stale.txt"));
    // Without the third argument the destination is emptied first, which is why stale.txt is
    // absent from the search result below.
    FileUtils::CopyDirectory(m_Home.Path("from"), to);
    FileUtils::CopyFileToDirectory(m_Home.Path("from/sub/b.txt"), to + "/new");
    // The search goes into subfolders, ignores the case of the extension and returns its hits
    // sorted.
    EXPECT_THAT(*FileUtils::FindFilenameByDirectory(to, {".txt"}),
                ElementsAre(to + "/a.TXT", to + "/new/b.txt", to + "/sub/b.txt"));

    // The folder itself remains, without its content.
    FileUtils::InitDirectory(to);
    EXPECT_TRUE(std::filesystem::is_empty(to));
    FileUtils::CopyFile(to + "/none", to + "/copy");
    EXPECT_FALSE(FileUtils::FindFilenameByDirectory(to + "/none", {".txt"}));
    // Exactly two errors also proves that the successful copies above logged nothing.
    EXPECT_THAT(m_Console.Errors(),
                ElementsAre(StartsWith("Copy file "), StartsWith("Find filename by directory ")));
}

TEST_F(FileUtilsTest, OverlappingFoldersAreNotCopied)
{
    m_Home.Write("a/b/file", "x");
    std::filesystem::create_directory_symlink(m_Home.Path("a"), m_Home.Path("link"));
    // A copy empties its destination first, so copying onto the source or its parent would delete
    // what is to be copied, and copying into a subfolder would feed on itself. The path link/b has
    // no common prefix with a/b but resolves to it, so comparing the spelling is not enough.
    for (const char* destination : {"a/b", "a/b/", "a", "a/b/c", "link/b"})
        FileUtils::CopyDirectory(m_Home.Path("a/b"), m_Home.Path(destination));
    EXPECT_EQ(m_Console.Count("Copy directory "), 5);
    EXPECT_TRUE(m_Home.Has("a/b/file"));
    EXPECT_FALSE(m_Home.Has("a/b/c"));
}

TEST_F(FileUtilsTest, UserFolderStaysInTheCache)
{
    // The folder name contains the current time, so the clock is stopped to make it predictable.
    Clock::Freeze(DateTime(2025, 3, 4, 5, 6, 7, DateTimeKind::Local));
    for (const char* id : {"", "../up", "/root", "a\\b"})
        EXPECT_FALSE(FileUtils::CreateUserFolder(id)) << id;
    // Checked before the valid id is used: a refused id must not even create the cache folder.
    EXPECT_FALSE(m_Home.Has("Cache"));
    EXPECT_THAT(*FileUtils::CreateUserFolder("42"),
                testing::MatchesRegex("[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}"));
    EXPECT_TRUE(m_Home.Has("Cache/42_20250304050607"));
}

TEST_F(FileUtilsTest, IniKeysBelongToTheirSection)
{
    const std::string file =
        m_Home.Write("a.ini", "[one]\r\nexport=1\r\n[net]\r\nhost=a\r\n[two]\r\nport=2\r\n");
    // A new key goes right below its section header, and an existing one is replaced in place. The
    // port in [two] and the text "port=1" inside export must not be taken for it.
    IniUtils::WritePrivateProfileString("net", "port", "80", file);
    IniUtils::WritePrivateProfileString("net", "host", "b", file);
    // The section [net] merely starts with "ne", so a section of its own is added, at the top of
    // the file.
    IniUtils::WritePrivateProfileString("ne", "k", "v", file);
    EXPECT_EQ(m_Home.Read("a.ini"),
              "[ne]\r\nk=v\r\n[one]\r\nexport=1\r\n[net]\r\nport=80\r\nhost=b\r\n[two]\r\nport=2\r\n");

    std::string values;
    // The value is appended to the string and its length returned: "2" gives 1, then the default
    // "none" gives 4.
    EXPECT_EQ(IniUtils::GetPrivateProfileString("two", "port", "-", values, 0, file), 1);
    EXPECT_EQ(IniUtils::GetPrivateProfileString("one", "port", "none", values, 0, file), 4);
    EXPECT_EQ(values, "2none");
    EXPECT_ANY_THROW(IniUtils::WritePrivateProfileString("a", "b", "c", m_Home.Path("missing.ini")));
}

TEST(PathTest, NamesAreCutAndJoined)
{
    // Some results are easy to miss: a name without a folder is its own directory name, "a"
    // matches a whole path segment and not the start of "ab", a rooted second part replaces the
    // first in CombineSlash, and MakeRelative compares without regard to case.
    const std::pair<std::string, const char*> cases[] = {
        {FileUtils::GetParentPath("a/b/c/"), "a/b"},
        {FileUtils::GetDirectoryName("a\\b\\c.txt"), "a/b"},
        {FileUtils::GetDirectoryName("c.txt"), "c.txt"},
        {FileUtils::GetFilenameWithoutExtension("a\\b\\c.d.txt"), "c.d"},
        {FileUtils::GetFileExtension("c.d.txt"), ".txt"},
        {FileUtils::GetFileExtension("c"), ""},
        {FileUtils::GetPathWithoutEnds("a//"), "a"},
        {FileUtils::GetPathWithoutEnds("a/", ""), "a/"},
        {FileUtils::GetRelativePath("x/ab/a/c", "a"), "c"},
        {FileUtils::GetResourcesFilename("/p/Bundle/Resources/UI/Gem.png"), "UI/Gem"},
        {PathUtils::Combine("a/", "/b"), "a/b"},
        {PathUtils::CombineSlash("a", "/b"), "/b"},
        {PathUtils::CombineSlash("a\\", "b"), "a\\b"},
        {PathUtils::FixTrailingDirectorySeparators("a//\\"), "a\\"},
        {PathUtils::MakeRelative("C:/x/y/", "c:\\X\\z\\w"), "../z/w"},
        {PathUtils::FindParentDirectoryWithName("/a/Data/b", "data").value(), "/a/Data"}};
    for (const auto& [result, expected] : cases)
        EXPECT_EQ(result, expected);
}

TEST(PathTest, UnrelatedPathsAndNamesDoNotMatch)
{
    EXPECT_THROW(PathUtils::MakeRelative("C:/x", "D:/y"), std::invalid_argument);
    EXPECT_FALSE(PathUtils::CanMakeRelative("C:/x", "D:/y"));
    EXPECT_FALSE(PathUtils::TryMakeRelative("a/x", "b/x"));
    EXPECT_TRUE(PathUtils::HasSubDirectory("/a/b/", "/a/b/c"));
    // A shared prefix is not enough, because /a/bc is a sibling of /a/b.
    EXPECT_FALSE(PathUtils::HasSubDirectory("/a/b", "/a/bc"));
    // The question mark must take 中 as one character although it is three bytes in UTF-8.
    // Parentheses and dots in the pattern stand for themselves, and case is ignored.
    EXPECT_TRUE(std::regex_match("A(中)x.TXT", PathUtils::WildcardToRegex("a(?)*.txt")));
    EXPECT_FALSE(std::regex_match("a-txt", PathUtils::WildcardToRegex("*.txt")));
}

TEST(CodeUtilsTest, ConvertsBetweenUtf8AndGb18030)
{
    EXPECT_THAT(CodeUtils::ToGBKBytes("a中"), ElementsAre('a', 0xD6, 0xD0));
    // At 7 bytes per repeat this is 14000 bytes of UTF-8, mixing characters that take two and four
    // bytes in GB18030.
    const std::string longText = Join(std::vector<std::string>(2000, "文😀"), "");
    EXPECT_EQ(AsText(CodeUtils::GBKtoUTF8(CodeUtils::UTF8toGBK(AsBytes(longText)))), longText);
    // Starts at byte 1 and takes 3 bytes: D6 D0 is 中, and the lone D6 left over becomes the
    // replacement character.
    EXPECT_EQ(CodeUtils::FromGBKBytes(AsBytes("a\xD6\xD0\xD6"), 1, 3), "中\uFFFD");
    // Offset 1 plus count 2 runs past the two bytes given.
    EXPECT_THROW(CodeUtils::FromUTF8Bytes(AsBytes("ab"), 1, 2), std::out_of_range);
}

} // namespace Orvane::Tests
