// Serves the sample's field on 127.0.0.1 with a server that destroys 16 turrets and makes them again under
// the same unique ids twice a second (with --over, makes them again over the standing ones), runs one client
// on that field and samples, every `--every` cycles, the client's peak and current resident memory and how
// many building reports it sent since the last sample.
//
//   orvane-id-reuse CLIENT CONTENT SERVED [--cycles 80] [--every 20] [--units 200] [--over] [--home DIR]
//
// CLIENT is the app, CONTENT its shipped content and SERVED the folder that the sample server serves. The
// client draws offscreen and logs into its home; the run ends the client once the cycles are done, and ends
// by itself if the client never joins.

#include "kernel/net/NetDataWrapper.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "sample/module/FieldLayout.h"
#include "sample/server/FieldFeed.h"
#include "sample/server/FieldFeedShared.h"
#include "sample/server/MatchContent.h"
#include "sample/server/SampleServer.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace
{

using namespace Orvane;
using namespace Orvane::Sample;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int mc_Turrets = 16;
constexpr std::uint32_t mc_FirstID = 900'001;
constexpr double mc_CyclePeriod = 0.5;
/// How far from the middle the turrets stand, in a ring.
constexpr float mc_RingRadius = 9.0f;
/// How long the client may take to join the field before the run gives up.
constexpr auto mc_JoinLimit = 120s;

/// Destroys its turrets and makes them again, every half second, for every client that joined, and counts
/// the building reports that the clients send.
class Reuse final : public SocketService
{
public:
    Reuse()
    {
        for (int index = 0; index < mc_Turrets; ++index)
        {
            const auto id = mc_FirstID + static_cast<std::uint32_t>(index);
            const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(index) / mc_Turrets;
            m_Destroy.add_buildings(id);
            msg::NetMsgBuilding& building = *m_Create.add_buildings();
            building.set_uniqueid(id);
            const bool blue = index % 2 == 0;
            building.set_buildingid(blue ? MatchContent::mc_BlueTurret : MatchContent::mc_RedTurret);
            building.set_buildinglevel(1);
            building.set_influence(blue ? 1 : 2);
            building.mutable_gridpos()->set_x(FieldLayout::CellOf(mc_RingRadius * std::cos(angle)));
            building.mutable_gridpos()->set_y(FieldLayout::CellOf(mc_RingRadius * std::sin(angle)));
            building.mutable_rotation()->set_w(1.0f);
        }
    }

    std::atomic<int> cycles{0};
    std::atomic<std::int64_t> reports{0};
    std::atomic<bool> joined{false};

    void Connected(int client, Send send, Close /*close*/) override
    {
        send(FeedShared::ToFrame(msg::ID_CreateBuildings_S2C, m_Create));
        m_Clients.emplace(client, std::move(send));
        joined = true;
    }

    void Disconnected(int client) override { m_Clients.erase(client); }

    void Received(int /*client*/, std::span<const std::uint8_t> frame) override
    {
        std::uint16_t netID = 0;
        if (NetDataWrapper::DecodeNetID(frame, netID, false) && netID == msg::ID_SyncBuildingBehavior_C2S)
            ++reports;
    }

    void Tick(double seconds) override
    {
        if (m_Clients.empty() || m_Limit <= cycles)
            return;
        if (!m_Next)
            m_Next = seconds + mc_CyclePeriod;
        if (seconds < *m_Next)
            return;
        m_Next = *m_Next + mc_CyclePeriod;
        for (const auto& [client, send] : m_Clients)
        {
            if (!m_Over)
                send(FeedShared::ToFrame(msg::ID_DestroyBuildings_S2C, m_Destroy));
            send(FeedShared::ToFrame(msg::ID_CreateBuildings_S2C, m_Create));
        }
        ++cycles;
    }

    void Limit(int cycleCount) { m_Limit = cycleCount; }

    /// Makes the turrets again over the standing ones, with no word of their end.
    void MakeOver() { m_Over = true; }

private:
    msg::DestroyBuildings_S2C m_Destroy;
    msg::CreateBuildings_S2C m_Create;
    std::map<int, Send> m_Clients;
    std::optional<double> m_Next;
    int m_Limit = 0;
    bool m_Over = false;
};

/// A field of /proc/PID/status in KiB; -1 once the process is gone.
long StatusKiB(pid_t pid, std::string_view field)
{
    std::ifstream status(fmt::format("/proc/{}/status", pid));
    std::string line;
    while (std::getline(status, line))
    {
        if (line.starts_with(field))
            return std::strtol(line.c_str() + field.size(), nullptr, 10);
    }
    return -1;
}

int Run(int argumentCount, char** arguments)
{
    fs::path client;
    fs::path content;
    fs::path served;
    fs::path home;
    int cycles = 80;
    int every = 20;
    int units = FieldLayout::mc_DefaultUnits;
    CLI::App commandLine("Runs the client on a field whose server makes the same ids again and again.",
                         "orvane-id-reuse");
    commandLine.add_option("client", client, "The app")->required()->check(CLI::ExistingFile);
    commandLine.add_option("content", content, "The app's content")
        ->required()
        ->check(CLI::ExistingDirectory);
    commandLine.add_option("served", served, "The folder that the server serves")
        ->required()
        ->check(CLI::ExistingDirectory);
    commandLine.add_option("--cycles", cycles, "How many times the ids are made again")
        ->check(CLI::Range(1, 10'000));
    commandLine.add_option("--every", every, "Samples the client after this many cycles")
        ->check(CLI::Range(1, 10'000));
    commandLine.add_option("--units", units, "The number of units on the field")
        ->check(CLI::Range(1, FieldLayout::mc_MostUnits));
    bool over = false;
    commandLine.add_flag("--over", over,
                         "Makes the turrets again over the standing ones, without destroying them");
    commandLine.add_option("--home", home, "The client's home; by default a new temporary folder");
    CLI11_PARSE(commandLine, argumentCount, arguments);

    if (home.empty())
    {
        std::string pattern = (fs::temp_directory_path() / "orvane-id-reuse.XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a temporary home");
        home = pattern;
    }

    auto reuse = std::make_unique<Reuse>();
    Reuse& counts = *reuse;
    counts.Limit(cycles);
    if (over)
        counts.MakeOver();
    SocketPort::Services services;
    services.push_back(std::make_unique<FieldFeed>(FieldFeed::Settings{.units = units}));
    services.push_back(std::move(reuse));
    // The client is read as fast as it sends, so that what is counted is what it sent.
    SampleServer::Settings settings{.folder = served};
    settings.socket.framesPerSecond = 1e9;
    settings.socket.burstFrames = 1e9;
    const SampleServer server(std::move(settings), std::move(services));

    const std::string url = server.HttpRoot();
    std::vector<std::string> words{
        client.string(), "--content", content.string(), "--control-url",       url,          "--home",
        home.string(),   "--field",   "--units",        std::to_string(units), "--language", "en"};
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string log = (home / "client-output.txt").string();
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error(fmt::format("cannot start {}", client.string()));

    fmt::print("client {} on {}, home {}\n", pid, url, home.string());
    const auto start = std::chrono::steady_clock::now();
    int sampled = 0;
    std::int64_t lastReports = 0;
    auto lastAt = start;
    int status = 0;
    bool ended = false;
    while (sampled < cycles)
    {
        std::this_thread::sleep_for(50ms);
        if (waitpid(pid, &status, WNOHANG) == pid)
        {
            ended = true;
            break;
        }
        if (!counts.joined && std::chrono::steady_clock::now() - start > mc_JoinLimit)
            break;
        const int done = counts.cycles;
        if (done < sampled + every && done < cycles)
            continue;
        const auto now = std::chrono::steady_clock::now();
        const std::int64_t reports = counts.reports;
        const double seconds = std::chrono::duration<double>(now - lastAt).count();
        fmt::print(
            "after {:4} cycles: peak {:7.1f} MiB, resident {:7.1f} MiB, {:8} building reports in {:5.1f} s "
            "({:9.1f} a second), {} in all\n",
            done, StatusKiB(pid, "VmHWM:") / 1024.0, StatusKiB(pid, "VmRSS:") / 1024.0, reports - lastReports,
            seconds, static_cast<double>(reports - lastReports) / seconds, reports);
        std::fflush(stdout);
        sampled = done;
        lastReports = reports;
        lastAt = now;
    }
    if (!ended)
    {
        kill(pid, SIGTERM);
        waitpid(pid, &status, 0);
    }
    if (!counts.joined || sampled < cycles)
    {
        fmt::print(stderr, "orvane-id-reuse: the client {}; its output is in {}\n",
                   ended ? "ended early" : "did not join the field", log);
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}

} // namespace

int main(int argumentCount, char** arguments)
{
    try
    {
        return Run(argumentCount, arguments);
    }
    catch (const std::exception& error)
    {
        fmt::print(stderr, "orvane-id-reuse: {}\n", error.what());
        return EXIT_FAILURE;
    }
}
