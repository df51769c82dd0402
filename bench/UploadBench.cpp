/*
 * Times the upload of five files of 8 MiB to a server in the same process, once through the
 * client's upload utilities and once directly with libcurl. Both share one set of files and one
 * server, built on first use, and both are held to three uploads at a time. The utilities also
 * need settings, tables and a routine host, which are set up anew before their run, and they
 * advance as the main loop is stepped.
 */
#include "engine/base/Device.h"
#include "engine/base/Files.h"
#include "engine/content/Catalogs.h"
#include "engine/scene/MainLoop.h"
#include "engine/scene/SceneObject.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/runtime/RoutineHost.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/GlobalSOConfig.h"
#include "kernel/net/NetBytesReceiveManager.h"
#include "kernel/services/upload/UploadUtils.h"
#include "sample/server/LoopbackHttpServer.h"
#include "tools/Packer.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <curl/curl.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace Orvane::Bench
{
namespace
{

using namespace Engine;

constexpr int mc_Files = 5;
constexpr std::size_t mc_FileSize = std::size_t{8} << 20;
constexpr int mc_Concurrent = 3;

/// Made once for the run: five files of 8 MiB, a loopback storage that takes every put and keeps nothing, and
/// the settings that point the uploads at it.
struct UploadServices
{
    // The server is a member with an initializer, so it exists before this body runs and its
    // address can go into the packed settings.
    UploadServices()
    {
        server.Route("/", [](const Sample::ServedRequest&) { return Sample::HttpReply{.status = 200}; });
        std::filesystem::create_directories(folder / "files");
        std::string content(mc_FileSize, '\0');
        for (int index = 0; index < mc_Files; ++index)
        {
            // Marks one byte in every 4096. Since 4096 is a multiple of 256, the cast leaves just
            // the index: file 3 holds a 3 at each mark, and the marks tell the files apart.
            for (std::size_t at = 0; at < content.size(); at += 4096)
                content[at] = static_cast<char>(index + at);
            const std::filesystem::path path = folder / "files" / fmt::format("part{}.bytes", index);
            std::ofstream(path, std::ios::binary) << content;
            files.push_back(path.string());
        }

        Tools::FileSet source;
        const Type& type = TypeOf<Data::GlobalSOConfig>();
        source["bundles/main/" + DataSOManager::ConvertKey(type)] = fmt::format(
            R"({{"$type": "{}", "datas": [{{"id": 1, "ossURL": "{}", "ossKey": "id", "ossSecret": "secret",
                "ossBucket": "bucket", "uploadMaxSize": 64}}]}})",
            type.fullName, server.Url(""));
        Tools::WriteFiles(Tools::PackApplication(source), (folder / "content").string());
    }

    /// Points the process at this content, its settings and a routine host of its own, before each run: a
    /// benchmark that ran in between may have brought up and taken down a driver and the tables.
    void Enter()
    {
        // Order matters here: the folders are set before anything reads from them, the old tables
        // are dropped before the settings are fetched, and the uploads are initialized last, once
        // settings and routine host are in place.
        Device::SetHomeFolder((folder / "home").string());
        Device::SetContentFolder((folder / "content").string());
        Catalogs::Clear();
        LogManager::LevelHideInfo();
        SystemConfig::Initialize();
        AddressManager::Initialize();
        DataSOManager::Exit();
        DataSOManager::Get<Data::GlobalSOConfig>();
        host = SceneObject::Create("~Driver");
        RoutineHost::SetHost(host->AddComponent<NetBytesReceiveManager>());
        UploadUtils::Initialize();
    }

    ~UploadServices()
    {
        DataSOManager::Exit();
        std::filesystem::remove_all(folder);
    }

    // The process id keeps two runs at the same time out of each other's folder.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / fmt::format("orvane-upload-{}", ::getpid());
    Sample::LoopbackHttpServer server{0, false};
    std::vector<std::string> files;
    Ref<SceneObject> host;
};

UploadServices& Services()
{
    // Built on the first call, so a run that filters out the upload benchmarks writes no files. It
    // is destroyed when the process exits, which removes the folder.
    static UploadServices services;
    return services;
}

void UploadThroughUtils(benchmark::State& state)
{
    UploadServices& services = Services();
    services.Enter();
    UploadUtils::SetMaxConcurrent(mc_Concurrent);
    std::vector<std::shared_ptr<UploadTask>> tasks;
    for ([[maybe_unused]] auto _ : state)
    {
        // Tasks are made anew for each iteration, and those of the last one stay in the list for
        // the check after the loop.
        tasks.clear();
        for (int index = 0; index < mc_Files; ++index)
            UploadUtils::AddUploadTask(tasks.emplace_back(std::make_shared<UploadTask>(
                                           fmt::format("bench/{}", index), services.files[index])),
                                       true);
        bool done = false;
        UploadUtils::Upload([&done] { done = true; });
        // Each iteration gets its own minute of real time, whatever time the steps below pass to
        // the main loop.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!done && std::chrono::steady_clock::now() < deadline)
            MainLoop::Step(0.001);
        if (!done)
        {
            state.SkipWithError("the uploads did not end within a minute");
            break;
        }
    }
    for (const auto& task : tasks)
    {
        if (task->status != UploadStatus::Completed)
            state.SkipWithError(task->error.value_or("an upload did not complete").c_str());
    }
    state.SetBytesProcessed(state.iterations() * mc_Files * static_cast<std::int64_t>(mc_FileSize));
}

/// The same puts made directly with libcurl's multi interface, three at a time.
void UploadWithCurlMulti(benchmark::State& state)
{
    const UploadServices& services = Services();
    for ([[maybe_unused]] auto _ : state)
    {
        CURLM* multi = curl_multi_init();
        // All five transfers are added at once, and libcurl holds back those beyond the third
        // until a connection is free.
        curl_multi_setopt(multi, CURLMOPT_MAX_TOTAL_CONNECTIONS, static_cast<long>(mc_Concurrent));
        std::vector<std::FILE*> streams;
        // As the client does: no waiting for a "100 Continue" that the server need not send.
        curl_slist* headers = curl_slist_append(nullptr, "Expect:");
        for (int index = 0; index < mc_Files; ++index)
        {
            std::FILE* stream = std::fopen(services.files[index].c_str(), "rb");
            streams.push_back(stream);
            CURL* easy = curl_easy_init();
            const std::string url = services.server.Url(fmt::format("/bucket/bench/{}", index));
            // libcurl copies the URL, so the local string may go. It does not copy the header list
            // or the stream, which must both last until the transfers are over.
            curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
            curl_easy_setopt(easy, CURLOPT_UPLOAD, 1L);
            curl_easy_setopt(easy, CURLOPT_READDATA, stream);
            // With the size known in advance, the put announces its length instead of being sent
            // in chunks.
            curl_easy_setopt(easy, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(mc_FileSize));
            curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
            // Drops the reply's body. libcurl passes an element size of 1 and then the byte count,
            // which must be returned in full or the transfer fails. The plus makes the lambda a
            // plain function pointer, as a variadic call needs.
            curl_easy_setopt(
                easy, CURLOPT_WRITEFUNCTION,
                +[](char*, std::size_t, std::size_t size, void*) { return size; });
            curl_multi_add_handle(multi, easy);
        }
        int running = 0;
        do
        {
            curl_multi_perform(multi, &running);
            // Waits for activity for at most a millisecond, so the loop does not spin.
            curl_multi_poll(multi, nullptr, 0, 1, nullptr);
        } while (running > 0);
        while (CURLMsg* message = curl_multi_info_read(multi, &running))
        {
            curl_multi_remove_handle(multi, message->easy_handle);
            curl_easy_cleanup(message->easy_handle);
        }
        curl_multi_cleanup(multi);
        curl_slist_free_all(headers);
        for (std::FILE* stream : streams)
            std::fclose(stream);
    }
    state.SetBytesProcessed(state.iterations() * mc_Files * static_cast<std::int64_t>(mc_FileSize));
}

// Wall time, because an upload mostly waits on the connection, which CPU time would not show.
BENCHMARK(UploadThroughUtils)->Name("Uploads/Throughput")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(UploadWithCurlMulti)
    ->Name("Uploads/Throughput/Baseline")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Orvane::Bench
