/*
 * Runs the sample server as a command-line program. `Run` checks the options, blocks the quit
 * signals, starts the server and then sleeps in `sigwait` until SIGINT or SIGTERM arrives. The
 * signals have to be blocked before any thread starts, because a new thread inherits the mask of
 * the one that creates it. Log lines go to stdout through `PrintLine`, errors to stderr, and the
 * exit status tells a usage error, a failure and a signal apart.
 */
#include "sample/module/FieldLayout.h"
#include "sample/server/BoundedLog.h"
#include "sample/server/FieldFeed.h"
#include "sample/server/SampleServer.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <limits>
#include <mutex>

namespace
{

using namespace Orvane::Sample;
namespace fs = std::filesystem;

constexpr int mc_LargestPort = 65535;

/// The signals that end the server. They are blocked in every thread, so that only `sigwait` takes them.
sigset_t QuitSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    return signals;
}

/// "http PORT" and "socket PORT" on two lines; the file appears whole, once both ports listen.
void WritePorts(const fs::path& file, const SampleServer& server)
{
    // Written beside the target under another name, "ports.part" for "ports", and then renamed.
    // Both lie in the same folder, so the rename replaces the target in one step and a script that
    // polls for it never reads half of it.
    const fs::path partial = fs::path(file).concat(".part");
    {
        std::ofstream out(partial, std::ios::trunc);
        out << fmt::format("http {}\nsocket {}\n", server.HttpPort(), server.SocketPort());
        // Buffered output may fail only when it is flushed, so the check comes here. The block
        // around it closes the file before the rename.
        if (!out.flush())
            throw std::runtime_error("cannot write " + partial.string());
    }
    fs::rename(partial, file);
}

void PrintLine(const std::string& line)
{
    // One lock for all callers, since lines come from several threads.
    static std::mutex lock;
    const std::scoped_lock hold(lock);
    fmt::print("{}\n", line);
    // Stdout to a pipe or file is buffered in blocks; without the flush a reader would wait long
    // for the ports.
    std::fflush(stdout);
}

double SecondsNow()
{
    // The steady clock does not jump when the system time is set. Its values are good only for
    // comparing with each other.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

constexpr int mc_UsageError = 2;
constexpr int mc_SignalExitBase = 128;

int Run(int argumentCount, char** arguments)
{
    SampleServer::Settings settings;
    fs::path portsFile;
    CLI::App commandLine("The sample's update and game server, on 127.0.0.1 only.", "orvane-sample-server");
    // Anything else on the line is kept back, so that an unknown option is named rather than taken for a
    // missing folder; the folder is checked after that, since the value that follows an unknown option is
    // taken for it.
    commandLine.allow_extras();
    // Not required here, so that a missing folder is reported below, after the unknown options.
    commandLine.add_option("folder", settings.folder, "The folder whose files are served over HTTP")
        ->required(false);
    commandLine.add_option("--http-port", settings.httpPort, "The HTTP port; by default any free one")
        ->check(CLI::Range(0, mc_LargestPort));
    commandLine.add_option("--socket-port", settings.socketPort, "The socket port; by default any free one")
        ->check(CLI::Range(0, mc_LargestPort));
    int pieceDelay = 0;
    commandLine
        .add_option("--piece-size", settings.pieceSize,
                    "Sends every file in pieces of this many bytes, as a slow network does")
        ->check(CLI::PositiveNumber);
    commandLine.add_option("--piece-delay", pieceDelay, "Waits this many milliseconds before each piece")
        ->check(CLI::NonNegativeNumber);
    commandLine.add_option("--ports-file", portsFile, "Writes the ports there once the server listens")
        ->option_text("FILE");
    int units = FieldLayout::mc_DefaultUnits;
    commandLine
        .add_option(
            "--units", units,
            fmt::format("The number of units on the play field, the players' included; {} by default, "
                        "{} at most",
                        FieldLayout::mc_DefaultUnits, FieldLayout::mc_MostUnits))
        ->check(CLI::Range(1, FieldLayout::mc_MostUnits))
        ->option_text("N");
    try
    {
        // `CLI::Success`, which --help throws, derives from `CLI::ParseError`, so it has to be
        // caught first; otherwise asking for help would end as a usage error.
        commandLine.parse(argumentCount, arguments);
    }
    catch (const CLI::Success& help)
    {
        return commandLine.exit(help);
    }
    catch (const CLI::ParseError& error)
    {
        fmt::print(stderr, "orvane-sample-server: {}\n", error.what());
        return mc_UsageError;
    }
    // Only the first leftover is named. With "site other", `site` is the folder and `other` is one
    // too many; with "--fast site", `site` is the folder and the message names `--fast`.
    if (const std::vector<std::string> extras = commandLine.remaining(); !extras.empty())
    {
        const std::string& extra = extras.front();
        fmt::print(stderr, "orvane-sample-server: {}; --help lists the options\n",
                   extra.starts_with('-') ? fmt::format("there is no option {}", extra)
                                          : fmt::format("the argument {} is one too many", extra));
        return mc_UsageError;
    }
    if (settings.folder.empty())
    {
        fmt::print(stderr,
                   "orvane-sample-server: the folder to serve is required; --help lists the options\n");
        return mc_UsageError;
    }
    // The validator returns an empty string for a folder that exists, and the error text
    // otherwise.
    if (const std::string missing = CLI::ExistingDirectory(settings.folder.string()); !missing.empty())
    {
        fmt::print(stderr, "orvane-sample-server: folder: {}\n", missing);
        return mc_UsageError;
    }
    // Parsed as a plain number, since the option counts milliseconds; negative ones were refused
    // by its check.
    settings.pieceDelay = std::chrono::milliseconds(pieceDelay);
    settings.socket.log = [](std::string_view line) { PrintLine(std::string(line)); };

    // A shell starts background programs with SIGINT ignored, and an ignored signal never reaches sigwait.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    const sigset_t signals = QuitSignals();
    // Has to come before the services and the server are made. A thread started earlier would
    // leave the signals unblocked, and one delivered there would end the process by its default
    // action, without the orderly stop below.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    int received = 0;
    try
    {
        // The game's services join here, each with its own messages.
        SocketPort::Services services;
        services.push_back(std::make_unique<FieldFeed>(FieldFeed::Settings{
            .units = units, .log = [](std::string_view line) { PrintLine(std::string(line)); }}));
        // Declared before the server, whose request log refers to it: locals are destroyed in
        // reverse order, so the server is gone before the log is.
        BoundedLog requests([](std::string_view line) { PrintLine(std::string(line)); });
        const SampleServer server(
            std::move(settings), std::move(services),
            [&requests](const std::string& line) { requests.Write(PeerLine::Request, line, SecondsNow()); });
        // The constructor has returned, so these are the ports really taken, even where 0 was
        // asked for.
        PrintLine(fmt::format("http {}", server.HttpRoot()));
        PrintLine(fmt::format("socket {}:{}", SampleServer::mc_Host, server.SocketPort()));
        if (!portsFile.empty())
            WritePorts(portsFile, server);

        // A signal that came during the start has stayed pending since it was blocked, and ends
        // this wait at once.
        sigwait(&signals, &received);
        // Infinity lies after every time that `SecondsNow` gave to the log. The flush comes before
        // the stop line, which is to be the last of the two.
        requests.Flush(std::numeric_limits<double>::infinity());
        PrintLine(fmt::format("stopping on signal {}", received));
    }
    catch (const std::exception& error)
    {
        fmt::print(stderr, "orvane-sample-server: {}\n", error.what());
        return EXIT_FAILURE;
    }
    // Stopped by a signal, the server ends as a shell expects of a program that the signal ended.
    return mc_SignalExitBase + received;
}

} // namespace

int main(int argumentCount, char** arguments)
{
    // Catches what `Run` lets out: errors from outside its own try blocks, and exceptions that do
    // not derive from `std::exception`. Both handlers fall through to the failure status below.
    try
    {
        return Run(argumentCount, arguments);
    }
    catch (const std::exception& error)
    {
        fmt::print(stderr, "orvane-sample-server: {}\n", error.what());
    }
    catch (...)
    {
        fmt::print(stderr, "orvane-sample-server: stopped by an unknown error\n");
    }
    return EXIT_FAILURE;
}
