#include "engine/render/DisplayProbe.h"

#include "engine/base/Excerpt.h"
#include "engine/base/Text.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <netdb.h>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace Orvane::Engine
{
namespace
{

constexpr int mc_FirstTcpPort = 6000;
constexpr std::string_view mc_SocketFolder = "/tmp/.X11-unix/X";

constexpr std::uint16_t mc_ProtocolMajor = 11;
constexpr std::string_view mc_CookieName = "MIT-MAGIC-COOKIE-1";

/// The families of the authority file's entries that a connection here can match.
constexpr std::uint16_t mc_FamilyInternet = 0;
constexpr std::uint16_t mc_FamilyInternet6 = 6;
constexpr std::uint16_t mc_FamilyLocal = 256;
constexpr std::uint16_t mc_FamilyWild = 65535;

/// The first byte of the server's answer to the setup request.
enum class SetupStatus : std::uint8_t
{
    Failed = 0,
    Success = 1,
    Authenticate = 2,
};

constexpr std::size_t mc_AnswerHeadSize = 8;
/// More of a reason than this is not read: the line that gives it quotes an excerpt.
constexpr std::size_t mc_ReasonLimit = 512;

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

/// The machine of a connection as the authority file names it.
struct Peer
{
    std::uint16_t family = mc_FamilyLocal;
    std::string address;
};

std::string HostName()
{
    std::array<char, 256> name{};
    if (gethostname(name.data(), name.size() - 1) != 0)
        return {};
    return name.data();
}

Peer LocalPeer()
{
    return {mc_FamilyLocal, HostName()};
}

/// A connection over TCP to this machine counts as a local one, as it does for the window system.
Peer PeerOf(const sockaddr* address)
{
    if (address->sa_family == AF_INET)
    {
        const auto& inet = *reinterpret_cast<const sockaddr_in*>(address);
        const auto* bytes = reinterpret_cast<const char*>(&inet.sin_addr);
        if (static_cast<unsigned char>(bytes[0]) == 127)
            return LocalPeer();
        return {mc_FamilyInternet, std::string(bytes, 4)};
    }
    if (address->sa_family != AF_INET6)
        return LocalPeer();
    const auto& inet6 = *reinterpret_cast<const sockaddr_in6*>(address);
    const auto* bytes = reinterpret_cast<const char*>(&inet6.sin6_addr);
    if (IN6_IS_ADDR_LOOPBACK(&inet6.sin6_addr))
        return LocalPeer();
    if (IN6_IS_ADDR_V4MAPPED(&inet6.sin6_addr))
        return static_cast<unsigned char>(bytes[12]) == 127
                   ? LocalPeer()
                   : Peer{mc_FamilyInternet, std::string(bytes + 12, 4)};
    return {mc_FamilyInternet6, std::string(bytes, 16)};
}

std::uint16_t BigEndian16(std::string_view bytes)
{
    return static_cast<std::uint16_t>((static_cast<unsigned char>(bytes[0]) << 8) |
                                      static_cast<unsigned char>(bytes[1]));
}

std::uint16_t LittleEndian16(std::string_view bytes)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[0]) |
                                      (static_cast<unsigned char>(bytes[1]) << 8));
}

/// Takes a field of the authority file off the front of `bytes`: a 16-bit big-endian length, then as many
/// bytes.
std::optional<std::string_view> TakeCounted(std::string_view& bytes)
{
    if (bytes.size() < 2 || bytes.size() - 2 < BigEndian16(bytes))
        return std::nullopt;
    const std::string_view field = bytes.substr(2, BigEndian16(bytes));
    bytes.remove_prefix(2 + field.size());
    return field;
}

/// The authority file that the window system reads: XAUTHORITY, else .Xauthority in the home folder.
std::string AuthorityFile()
{
    if (const char* const file = std::getenv("XAUTHORITY"); file && *file)
        return file;
    if (const char* const home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.Xauthority";
    return {};
}

/// An entry of the authority file.
struct AuthorityEntry
{
    std::uint16_t family = 0;
    std::string_view address;
    std::string_view number;
    std::string_view name;
    std::string_view data;
};

/// Takes the next entry off the front of `bytes`; none when they hold no whole entry.
std::optional<AuthorityEntry> TakeEntry(std::string_view& bytes)
{
    if (bytes.size() < 2)
        return std::nullopt;
    AuthorityEntry entry{.family = BigEndian16(bytes)};
    bytes.remove_prefix(2);
    for (std::string_view* const field : {&entry.address, &entry.number, &entry.name, &entry.data})
    {
        const std::optional<std::string_view> taken = TakeCounted(bytes);
        if (!taken)
            return std::nullopt;
        *field = *taken;
    }
    return entry;
}

/// The cookie that the authority file holds for the display on `peer`, chosen as the window system chooses
/// it: the first cookie entry for that machine (or for any) and for that display (or for every one). Empty
/// when there is none, or no file that can be read.
std::string CookieFor(const Peer& peer, int display)
{
    const std::string path = AuthorityFile();
    if (path.empty())
        return {};
    std::ifstream file(path, std::ios::binary);
    const std::string content{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const std::string number = std::to_string(display);
    std::string_view entries = content;
    for (;;)
    {
        const std::optional<AuthorityEntry> entry = TakeEntry(entries);
        if (!entry)
            return {};
        const bool machine = entry->family == mc_FamilyWild ||
                             (entry->family == peer.family && entry->address == peer.address);
        if (machine && (entry->number.empty() || entry->number == number) && entry->name == mc_CookieName)
            return std::string(entry->data);
    }
}

void PutLittleEndian16(std::string& bytes, std::size_t at, std::size_t value)
{
    bytes[at] = static_cast<char>(value & 0xff);
    bytes[at + 1] = static_cast<char>((value >> 8) & 0xff);
}

/// The first bytes of a connection: little-endian, protocol 11.0, and the cookie where there is one.
std::string SetupRequest(const std::string& cookie)
{
    const auto pad = [](std::string& bytes) { bytes.resize((bytes.size() + 3) / 4 * 4, '\0'); };
    const std::string_view name = cookie.empty() ? std::string_view() : mc_CookieName;
    std::string request(12, '\0');
    request[0] = 'l';
    PutLittleEndian16(request, 2, mc_ProtocolMajor);
    PutLittleEndian16(request, 6, name.size());
    PutLittleEndian16(request, 8, cookie.size());
    request += name;
    pad(request);
    request += cookie;
    pad(request);
    return request;
}

/// Up to `size` bytes, as many as come before the deadline or the connection's end.
std::string Receive(const Socket& socket, std::size_t size, std::chrono::steady_clock::time_point deadline)
{
    std::string bytes;
    std::array<char, 256> buffer{};
    while (bytes.size() < size && WaitFor(socket, POLLIN, deadline))
    {
        const ssize_t got =
            recv(socket.Get(), buffer.data(), std::min(buffer.size(), size - bytes.size()), 0);
        if (got <= 0)
            break;
        bytes.append(buffer.data(), static_cast<std::size_t>(got));
    }
    return bytes;
}

/// Opens the connection as the window system does, and reads the display's answer: any answer, a refusal
/// included, shows that the display is there; a refusal gives its reason.
XDisplayAnswer Ask(const Socket& socket, const Peer& peer, int display,
                   std::chrono::steady_clock::time_point deadline)
{
    const std::string request = SetupRequest(CookieFor(peer, display));
    if (send(socket.Get(), request.data(), request.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(request.size()))
        return {};
    const std::string head = Receive(socket, mc_AnswerHeadSize, deadline);
    if (head.empty())
        return {};
    XDisplayAnswer answer{.answered = true};
    const auto status = static_cast<SetupStatus>(head[0]);
    if ((status != SetupStatus::Failed && status != SetupStatus::Authenticate) ||
        head.size() < mc_AnswerHeadSize)
        return answer;
    // What follows the head comes in units of four bytes; a failure says how much of it is the reason, and a
    // request for more authentication is the reason whole, padded.
    const std::size_t following =
        4 * static_cast<std::size_t>(LittleEndian16(std::string_view(head).substr(6)));
    const std::size_t length = status == SetupStatus::Failed
                                   ? std::min<std::size_t>(static_cast<unsigned char>(head[1]), following)
                                   : following;
    const std::string reason = Receive(socket, std::min(length, mc_ReasonLimit), deadline);
    answer.refusal = Excerpt(TrimEnd(TrimEnd(reason, std::string_view("\0", 1))));
    return answer;
}

/// The socket's path, in the abstract namespace (which no file stands for) or in the file system.
XDisplayAnswer AskSocket(const std::string& path, bool isAbstract, int display,
                         std::chrono::steady_clock::time_point deadline)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t start = isAbstract ? 1 : 0;
    if (start + path.size() >= sizeof(address.sun_path))
        return {};
    std::memcpy(address.sun_path + start, path.c_str(), path.size() + 1);
    // An abstract name is as long as the length says, without an end mark.
    const auto length = static_cast<socklen_t>(
        isAbstract ? offsetof(sockaddr_un, sun_path) + start + path.size() : sizeof(address));
    const Socket socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!Connect(socket, reinterpret_cast<const sockaddr*>(&address), length, deadline))
        return {};
    return Ask(socket, LocalPeer(), display, deadline);
}

/// A local server listens on the abstract socket of its display, and on the file socket of the same name
/// where it could make that; the abstract one is tried first.
XDisplayAnswer AskLocal(int display, std::chrono::steady_clock::time_point deadline)
{
    const std::string path = std::string(mc_SocketFolder) + std::to_string(display);
    const XDisplayAnswer answer = AskSocket(path, true, display, deadline);
    return answer.answered ? answer : AskSocket(path, false, display, deadline);
}

XDisplayAnswer AskRemote(const Address& display, std::chrono::steady_clock::time_point deadline)
{
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(mc_FirstTcpPort + display.display);
    if (getaddrinfo(display.host.c_str(), port.c_str(), &hints, &found) != 0)
        return {};
    XDisplayAnswer answer;
    for (const addrinfo* candidate = found; candidate && !answer.answered; candidate = candidate->ai_next)
    {
        const Socket socket(::socket(candidate->ai_family, candidate->ai_socktype | SOCK_CLOEXEC, 0));
        if (Connect(socket, candidate->ai_addr, candidate->ai_addrlen, deadline))
            answer = Ask(socket, PeerOf(candidate->ai_addr), display.display, deadline);
    }
    freeaddrinfo(found);
    return answer;
}

} // namespace

XDisplayAnswer AskXDisplay(std::string_view text, std::chrono::milliseconds limit)
{
    const std::optional<Address> address = Parse(text);
    if (!address)
        return {};
    const auto deadline = std::chrono::steady_clock::now() + limit;
    if (address->host.empty() || address->host == "unix")
        return AskLocal(address->display, deadline);
    return AskRemote(*address, deadline);
}

} // namespace Orvane::Engine
