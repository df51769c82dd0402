#include "sample/server/SampleServer.h"
#include "tests/fuzz/targets/Fuzz.h"

#include <array>
#include <cstdlib>
#include <fstream>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{

using namespace Orvane;

Sample::SampleServer* g_Server = nullptr;

constexpr std::string_view mc_Secret = "a file beside the served folder";

/// Sends the request on a connection of its own, ends the sending side, and reads the answer to its end.
std::string Converse(int port, std::string_view request)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        std::abort();
    const timeval patience{.tv_sec = 5, .tv_usec = 0};
    setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    sockaddr_in address{.sin_family = AF_INET,
                        .sin_port = htons(static_cast<std::uint16_t>(port)),
                        .sin_addr = {},
                        .sin_zero = {}};
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string answer;
    if (connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
    {
        // The server may close the connection before everything is written.
        for (std::size_t sent = 0; sent < request.size();)
        {
            const ssize_t count = send(socket, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
            if (count <= 0)
                break;
            sent += static_cast<std::size_t>(count);
        }
        shutdown(socket, SHUT_WR);
        std::array<char, 4096> buffer{};
        for (ssize_t count; (count = recv(socket, buffer.data(), buffer.size(), 0)) > 0;)
            answer.append(buffer.data(), static_cast<std::size_t>(count));
    }
    close(socket);
    return answer;
}

} // namespace

/// The sample server serves a folder with a file and a text; beside the folder lies a file that no request
/// may get.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::Quiet();
    const std::filesystem::path home = Fuzz::Home();
    std::filesystem::create_directories(home / "served" / "content");
    std::ofstream(home / "served" / "content" / "a.bin") << "bytes";
    std::ofstream(home / "served" / "version.txt") << "@HTTP_ROOT@ @SOCKET_HOST@:@SOCKET_PORT@";
    std::ofstream(home / "secret") << mc_Secret;
    g_Server = new Sample::SampleServer({.folder = home / "served"}, {});
    return 0;
}

/// The input is what a client sends on one connection, which then says that it sends no more; what the
/// server answers is read to its end, and never holds the file outside the folder.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string answer = Converse(g_Server->HttpPort(), Fuzz::Text(data, size));
    if (answer.find(mc_Secret) != std::string::npos)
        std::abort();
    return 0;
}
