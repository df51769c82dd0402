#include "engine/render/DisplayProbe.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace Orvane::Engine
{
namespace
{

constexpr int mc_FirstTcpPort = 6000;
constexpr std::string_view mc_SocketFolder = "/tmp/.X11-unix/X";

/// The first bytes of a connection: little-endian, protocol 11.0, no authorisation. Any answer, a refusal
/// included, shows that the display is there.
constexpr std::array<char, 12> mc_SetupRequest = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};

struct Address
{
    /// Empty, or "unix", for the local socket.
    std::string host;
    int display = 0;
};

std::optional<Address> Parse(std::string_view text)
{
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    Address address{std::string(text.substr(0, colon)), 0};
    const std::string_view number = text.substr(colon + 1);
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), address.display);
    if (error != std::errc() || end == number.data() ||
        (end != number.data() + number.size() && *end != '.') || address.display < 0)
        return std::nullopt;
    return address;
}

class Socket
{
public:
    explicit Socket(int descriptor) : m_Descriptor(descriptor) {}
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    ~Socket()
    {
        if (m_Descriptor >= 0)
            close(m_Descriptor);
    }

    int Get() const { return m_Descriptor; }

private:
    int m_Descriptor;
};

/// Waits for `events` until the deadline; false when it passes or a signal comes first.
bool WaitFor(const Socket& socket, short events, std::chrono::steady_clock::time_point deadline)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd wanted{socket.Get(), events, 0};
    return left.count() > 0 && poll(&wanted, 1, static_cast<int>(left.count())) == 1 &&
           (wanted.revents & (events | POLLHUP | POLLERR)) != 0;
}

/// A connection begun without blocking, and finished within the deadline.
bool Connect(const Socket& socket, const sockaddr* address, socklen_t length,
             std::chrono::steady_clock::time_point deadline)
{
    if (socket.Get() < 0 || fcntl(socket.Get(), F_SETFL, O_NONBLOCK) != 0)
        return false;
    if (connect(socket.Get(), address, length) == 0)
        return true;
    if (errno != EINPROGRESS || !WaitFor(socket, POLLOUT, deadline))
        return false;
    int error = 0;
    socklen_t size = sizeof(error);
    return getsockopt(socket.Get(), SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
}

bool Answers(const Socket& socket, std::chrono::steady_clock::time_point deadline)
{
    if (send(socket.Get(), mc_SetupRequest.data(), mc_SetupRequest.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(mc_SetupRequest.size()))
        return false;
    char answer = 0;
    return WaitFor(socket, POLLIN, deadline) && recv(socket.Get(), &answer, 1, 0) == 1;
}

/// The socket's path, in the abstract namespace (which no file stands for) or in the file system.
bool SocketAnswers(const std::string& path, bool isAbstract, std::chrono::steady_clock::time_point deadline)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t start = isAbstract ? 1 : 0;
    if (start + path.size() >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path + start, path.c_str(), path.size() + 1);
    // An abstract name is as long as the length says, without an end mark.
    const auto length = static_cast<socklen_t>(
        isAbstract ? offsetof(sockaddr_un, sun_path) + start + path.size() : sizeof(address));
    const Socket socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    return Connect(socket, reinterpret_cast<const sockaddr*>(&address), length, deadline) &&
           Answers(socket, deadline);
}

/// A local server listens on the abstract socket of its display, and on the file socket of the same name
/// where it could make that; the abstract one is tried first.
bool LocalAnswers(int display, std::chrono::steady_clock::time_point deadline)
{
    const std::string path = std::string(mc_SocketFolder) + std::to_string(display);
    return SocketAnswers(path, true, deadline) || SocketAnswers(path, false, deadline);
}

bool RemoteAnswers(const Address& display, std::chrono::steady_clock::time_point deadline)
{
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(mc_FirstTcpPort + display.display);
    if (getaddrinfo(display.host.c_str(), port.c_str(), &hints, &found) != 0)
        return false;
    bool answers = false;
    for (const addrinfo* candidate = found; candidate && !answers; candidate = candidate->ai_next)
    {
        const Socket socket(::socket(candidate->ai_family, candidate->ai_socktype | SOCK_CLOEXEC, 0));
        answers =
            Connect(socket, candidate->ai_addr, candidate->ai_addrlen, deadline) && Answers(socket, deadline);
    }
    freeaddrinfo(found);
    return answers;
}

} // namespace

bool XDisplayAnswers(std::string_view text, std::chrono::milliseconds limit)
{
    const std::optional<Address> address = Parse(text);
    if (!address)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    if (address->host.empty() || address->host == "unix")
        return LocalAnswers(address->display, deadline);
    return RemoteAnswers(*address, deadline);
}

} // namespace Orvane::Engine
