/*
 * Drives the upload queue and the log upload end to end against a loopback HTTP server that plays
 * the object storage. A test installs a settings table, queues tasks or clicks the log button,
 * steps until the completion callbacks have run, and then compares the server's contents with the
 * local files. The fixture gathers stored bodies, progress values and error texts, which the
 * failure tests compare. Because UploadUtils is reached through static functions and callbacks,
 * the fixture has to detach itself before it goes.
 */
#include "engine/base/DateTime.h"
#include "engine/ui/Control.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/runtime/RoutineHost.h"
#include "kernel/data/tables/GlobalSOConfig.h"
#include "kernel/net/NetBytesReceiveManager.h"
#include "kernel/services/upload/UISelfLogsUploader.h"
#include "kernel/services/upload/UploadUtils.h"
#include "sample/server/LoopbackHttpServer.h"
#include "tests/support/KernelTest.h"
#include "tests/support/TestTables.h"

#include <filesystem>
#include <fstream>
#include <zip.h>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using Sample::HttpReply;
using Sample::LoopbackHttpServer;
using Sample::ServedRequest;
using testing::ElementsAre;
using testing::HasSubstr;
namespace fs = std::filesystem;

/// The entries of a ZIP archive, by name with their contents; nothing when it cannot be read.
std::optional<std::map<std::string, std::string>> ReadZip(const std::string& bytes)
{
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves ownership of the bytes with the caller. The archive reads them in place, so
    // they must stay alive until zip_close.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (!archive)
    {
        // An opened archive owns its source and frees it on closing, but after a failed open the
        // source still has to be freed here.
        if (source)
            zip_source_free(source);
        return std::nullopt;
    }
    std::map<std::string, std::string> entries;
    for (zip_int64_t index = 0; index < zip_get_num_entries(archive, 0); ++index)
    {
        zip_stat_t stat;
        zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &stat);
        std::string content(stat.size, '\0');
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0);
        zip_fread(file, content.data(), stat.size);
        zip_fclose(file);
        entries[stat.name] = content;
    }
    zip_close(archive);
    return entries;
}

/// A loopback object storage that keeps what it is given, by path.
class UploadTest : public KernelTest
{
protected:
    UploadTest()
    {
        SystemConfig::Initialize();
        const Ref<SceneObject> driver = SceneObject::Create("~Driver");
        RoutineHost::SetHost(driver->AddComponent<NetBytesReceiveManager>());
        // The route "/" also catches deeper paths such as /bucket/app/k/0, while a longer route
        // added by a test takes precedence over it. The lock pairs with the one in Stored(), so
        // the map is not read while a request writes to it.
        m_Server.Route("/", [this](const ServedRequest& request) {
            if (request.method != "PUT")
                return HttpReply{.status = 405};
            const std::lock_guard guard(m_Lock);
            m_Stored[request.target] = request.body;
            return HttpReply{.status = 200};
        });
        UploadUtils::onProgress = [this](float progress) { m_Progress.push_back(progress); };
        UploadUtils::onError = [this](const std::string& error) { m_Errors.push_back(error); };
    }

    ~UploadTest() override
    {
        // The callbacks capture this fixture, so they are removed before its members go; a later
        // call would otherwise reach a destroyed object.
        UploadUtils::Clear();
        UploadUtils::onProgress = nullptr;
        UploadUtils::onError = nullptr;
        UploadUtils::onTasksCompleted = nullptr;
    }

    // Doubled braces are fmt's escape for literal ones, so only the endpoint is filled in. The
    // values decide the stored paths: the remote path k/0 ends up at /bucket/app/k/0, and log
    // archives go below /bucket/logs.
    void Settings(const std::string& endpoint)
    {
        TestTables()
            .Table<GlobalSOConfig>(fmt::format(R"([{{"id": 1, "ossURL": "{}", "ossKey": "KEY-ID",
                "ossSecret": "KEY-SECRET", "ossBucket": "bucket", "ossFolder": "app", "ossDownloadURL": "https://d/",
                "uploadLogFolder": "logs"}}])",
                                               endpoint))
            .Install(m_Content.Path());
    }

    // Fills the file with a pattern that depends on the length of the name: "file0.bytes" has 11
    // characters and starts with the bytes 11, 42, 73. Names of equal length share the pattern, so
    // files that must be told apart need different sizes.
    std::string WriteFile(const std::string& name, std::size_t size)
    {
        std::string content(size, '\0');
        for (std::size_t index = 0; index < size; ++index)
            content[index] = static_cast<char>((index * 31 + name.size()) & 0xFF);
        std::string path = m_Home.Path() + "/" + name;
        // The stream is a temporary, so the file is flushed and closed before the path is
        // returned.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    // Returns a copy taken under the lock, which a test can search while the server goes on
    // storing.
    std::map<std::string, std::string> Stored()
    {
        const std::lock_guard guard(m_Lock);
        return m_Stored;
    }

    LoopbackHttpServer m_Server;
    std::mutex m_Lock;
    std::map<std::string, std::string> m_Stored;
    std::vector<float> m_Progress;
    std::vector<std::string> m_Errors;
};

TEST_F(UploadTest, QueuedUploadsRunThreeAtATimeAndALogUploadLosesNoneOfThem)
{
    Settings(m_Server.Url(""));
    fs::create_directories(SystemConfig::LogsFolder());
    std::ofstream(SystemConfig::LogsFolder() + "Earlier.log") << "an earlier line";

    std::vector<std::shared_ptr<UploadTask>> tasks;
    std::vector<std::string> ended;
    for (int index = 0; index < 5; ++index)
    {
        const std::string name = fmt::format("file{}.bytes", index);
        // The sizes run from 300000 to 300004 bytes. As the names are equally long, this is what
        // makes a body stored under the wrong path show up.
        tasks.push_back(std::make_shared<UploadTask>(
            fmt::format("k/{}", index), WriteFile(name, 300000 + static_cast<std::size_t>(index)),
            std::vector<std::uint8_t>{},
            [&ended](const std::shared_ptr<UploadTask>& task) { ended.push_back(task->remotePath); }));
    }
    UploadUtils::AddUploadTasks(tasks);
    int pumpsEnded = 0;
    UploadUtils::Upload([&] { ++pumpsEnded; });
    // Checked before any frame is stepped: Upload itself starts the first three tasks, and the
    // other two wait for a free place.
    EXPECT_EQ(std::ranges::count(tasks, UploadStatus::Uploading, &UploadTask::status), 3);

    int logsUploaded = 0;
    // The log upload is requested while the five tasks are still under way. Each of the two
    // completion callbacks must then run once, neither replacing the other.
    UploadUtils::UploadLogs("Test", [&] { ++logsUploaded; });
    ASSERT_TRUE(StepUntil([&] { return pumpsEnded == 1 && logsUploaded == 1; }));

    const auto stored = Stored();
    for (int index = 0; index < 5; ++index)
    {
        SCOPED_TRACE(index);
        EXPECT_EQ(tasks[index]->status, UploadStatus::Completed);
        EXPECT_EQ(tasks[index]->url, fmt::format("https://d/app/k/{}", index));
        const auto found = stored.find(fmt::format("/bucket/app/k/{}", index));
        ASSERT_NE(found, stored.end());
        std::ifstream local(tasks[index]->localPath, std::ios::binary);
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing two bodies of 300 KB.
        EXPECT_TRUE(found->second == std::string(std::istreambuf_iterator<char>(local), {}));
    }
    // Only the number of callbacks is checked, since uploads that run side by side may end in any
    // order.
    EXPECT_EQ(ended.size(), 5u);
    EXPECT_EQ(m_Progress.back(), 1.0f);
    EXPECT_TRUE(m_Errors.empty());

    const std::string prefix = "/bucket/logs/Test/" + Engine::DateTime::Now().ToString("yyyyMMdd") + "/Log_";
    // The rest of the archive's name after "Log_" is not predicted, so it is found by its prefix.
    const auto archive =
        std::ranges::find_if(stored, [&](const auto& entry) { return entry.first.starts_with(prefix); });
    ASSERT_NE(archive, stored.end());
    EXPECT_TRUE(archive->first.ends_with(".zip"));
    const auto entries = ReadZip(archive->second);
    ASSERT_TRUE(entries);
    EXPECT_EQ(entries->at("Earlier.log"), "an earlier line");
    // A log archive that was uploaded is removed from the local folder; the failure tests expect
    // it to stay.
    EXPECT_TRUE(fs::is_empty(UploadUtils::GetUploadFolder()));
    for (const std::string& line : m_Console.Lines())
        EXPECT_EQ(line.find("KEY-SECRET"), std::string::npos) << line;
}

TEST_F(UploadTest, FilesAreCheckedByTypeAndSize)
{
    std::optional<std::string> error;
    EXPECT_EQ(UploadUtils::MaxSize(), 52428800);
    // 52428800 is 50 * 1024 * 1024. A file of exactly that size passes, so the limit is inclusive,
    // and the upper-case extension is accepted too.
    const std::vector<std::uint8_t> exact(52428800, 1);
    EXPECT_TRUE(UploadUtils::ValidateFile("a.JPG", exact, false, error));
    std::vector<std::uint8_t> over = exact;
    over.push_back(1);
    EXPECT_FALSE(UploadUtils::ValidateFile("dir/a.jpg", over, false, error));
    // Sizes are printed in whole megabytes, so one byte over the limit still reads as 50MB on both
    // sides.
    EXPECT_EQ(error, "The upload file( dir/a.jpg ) is too large: 50MB > 50MB");
    // With the third argument true, the same oversized content passes.
    EXPECT_TRUE(UploadUtils::ValidateFile("a.zip", over, true, error));
    EXPECT_FALSE(UploadUtils::ValidateFile("noextension", {1}, false, error));
    EXPECT_EQ(error, "Unsupported upload file type: ");
    // With no bytes handed over, the path has to lead to a readable file.
    EXPECT_FALSE(UploadUtils::ValidateFile(m_Home.Path() + "/missing.txt", {}, false, error));
    EXPECT_EQ(error, "Upload file access failed");

    // 20971520 is 20 * 1024 * 1024. Unlike the general limit this one is exclusive: the exact size
    // is refused, one byte less passes, and so does not an empty picture.
    EXPECT_FALSE(UploadUtils::ValidatePictureFileSize(20971520));
    EXPECT_FALSE(UploadUtils::ValidatePictureFileSize(0));
    EXPECT_TRUE(UploadUtils::ValidatePictureFileSize(20971519));
    // The path is eight digits, a slash, a version 4 UUID and the bare file name with nothing
    // between the last two. The backslash directories are dropped. An empty result becomes "" and
    // fails the match.
    EXPECT_THAT(UploadUtils::GenerateRemotePath("C:\\photos\\cat.png").value_or(""),
                testing::MatchesRegex(
                    "[0-9]{8}/[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}cat\\.png"));
}

TEST_F(UploadTest, LargeSizeSettingsAreCountedInSixtyFourBits)
{
    // Both settings are in megabytes. 4096 << 20 is 2^32, which would be 0 in 32 bits, and 2048 <<
    // 20 is 2^31, one more than a signed 32-bit integer holds.
    TestTables()
        .Table<GlobalSOConfig>(R"([{"id": 1, "uploadMaxSize": 4096, "pictureFileMaxSize": 2048}])")
        .Install(m_Content.Path());
    UploadUtils::Initialize();
    // The new limits need not be there when Initialize returns, so frames are stepped until the
    // default of 50 MB has gone.
    PumpUntil([] { return UploadUtils::MaxSize() != 52428800; }, [] { StepFrames(); });
    EXPECT_EQ(UploadUtils::MaxSize(), std::int64_t{4096} << 20);
    EXPECT_EQ(UploadUtils::MaxPicSize(), std::int64_t{2048} << 20);
}

TEST_F(UploadTest, FailedUploadsReportTheirErrorAndTheLogArchiveIsKept)
{
    // Nobody listens at this endpoint.
    Settings("http://127.0.0.1:1");
    fs::create_directories(SystemConfig::LogsFolder());
    std::ofstream(SystemConfig::LogsFolder() + "Kept.log") << "only copy";
    const auto task = std::make_shared<UploadTask>("x.txt", WriteFile("x.txt", 10));
    UploadUtils::AddUploadTask(task);
    bool pumped = false;
    UploadUtils::Upload([&] { pumped = true; });
    bool logged = false;
    UploadUtils::UploadLogs("", [&] { logged = true; });
    // Both completion callbacks run even though every upload fails; callers can rely on them to
    // learn that the work has ended.
    ASSERT_TRUE(StepUntil([&] { return pumped && logged; }));
    EXPECT_EQ(task->status, UploadStatus::Failed);
    // One error comes from the task and one from the log archive.
    ASSERT_EQ(m_Errors.size(), 2u);
    EXPECT_THAT(m_Errors[0], HasSubstr("Upload failed: "));
    // The {} is a default-constructed end iterator, so this counts the folder's entries: the
    // archive that could not be sent is still there.
    EXPECT_EQ(std::distance(fs::directory_iterator(UploadUtils::GetUploadFolder()), {}), 1);
}

TEST_F(UploadTest, TheLogButtonUploadsUnderTest)
{
    Settings(m_Server.Url(""));
    fs::create_directories(SystemConfig::LogsFolder());
    std::ofstream(SystemConfig::LogsFolder() + "Button.log") << "pressed";
    const Ref<SceneObject> object = SceneObject::Create("Logs");
    const Ref<Engine::Button> button = object->AddComponent<Engine::Button>();
    object->AddComponent<UISelfLogsUploader>();
    button->Click();
    // Nothing else uploads in this test, so whatever arrives comes from the click.
    ASSERT_TRUE(StepUntil([&] { return !Stored().empty(); }));
    EXPECT_TRUE(Stored().begin()->first.starts_with("/bucket/logs/Test/"));
}

TEST_F(UploadTest, ARefusalCarriesTheServicesCode)
{
    Settings(m_Server.Url(""));
    // This route is more specific than the fixture's "/", so the server refuses this one path. The
    // status and the body of the reply both reappear in the error text.
    m_Server.Route("/bucket/app/denied",
                   [](const ServedRequest&) { return HttpReply{.status = 403, .body = "AccessDenied"}; });
    const auto task = std::make_shared<UploadTask>("denied", WriteFile("denied.txt", 10));
    UploadUtils::AddUploadTask(task);
    bool pumped = false;
    UploadUtils::Upload([&] { pumped = true; });
    ASSERT_TRUE(StepUntil([&] { return pumped; }));
    EXPECT_THAT(m_Errors, ElementsAre("Upload failed: OssException: [403] AccessDenied"));
    EXPECT_EQ(task->status, UploadStatus::Failed);
}

TEST_F(UploadTest, AnEndpointThatIsNoWebAddressGivesNoClient)
{
    // The endpoint has no scheme. The settings are found, but no client can be made from them,
    // which gives a different error from missing settings.
    Settings("storage.invalid");
    const auto task = std::make_shared<UploadTask>("z.json", WriteFile("z.json", 10));
    UploadUtils::AddUploadTask(task);
    bool pumped = false;
    UploadUtils::Upload([&] { pumped = true; });
    ASSERT_TRUE(StepUntil([&] { return pumped; }));
    EXPECT_THAT(m_Errors, ElementsAre("Failed to get oss client"));
}

TEST_F(UploadTest, WithoutStorageSettingsATaskFailsAndTheLogUploadStillEnds)
{
    // The row exists but has none of the storage fields.
    TestTables().Table<GlobalSOConfig>(R"([{"id": 1}])").Install(m_Content.Path());
    const auto task = std::make_shared<UploadTask>("y.txt", WriteFile("y.txt", 10));
    UploadUtils::AddUploadTask(task, true);
    bool pumped = false;
    UploadUtils::Upload([&] { pumped = true; });
    bool logged = false;
    UploadUtils::UploadLogs("Test", [&] { logged = true; });
    ASSERT_TRUE(StepUntil([&] { return pumped && logged; }));
    EXPECT_EQ(task->status, UploadStatus::Failed);
    // The task and the log upload each report the missing settings once.
    EXPECT_THAT(m_Errors, ElementsAre("Failed to get oss config", "Failed to get oss config"));
    EXPECT_TRUE(Stored().empty());
    // A failed task does not stay in the queue, whereas the log archive stays on disk.
    EXPECT_FALSE(UploadUtils::ExistTask());
    EXPECT_EQ(std::distance(fs::directory_iterator(UploadUtils::GetUploadFolder()), {}), 1);
}

} // namespace
} // namespace Orvane::Tests
