/*
 * Measures the round trip to a host with one ICMP echo on a worker thread of its own. The
 * constructor starts the worker, which resolves the name, sends the request and waits for the
 * reply in short slices. The result reaches the caller through atomics: `time` is stored first,
 * then `done`, so whoever sees `done` also finds the time. The destructor sets `abandoned` and
 * joins the worker, so the state outlives the thread's raw pointer to it.
 */
#include "engine/net/Ping.h"

#include "engine/base/Clock.h"

#include <atomic>
#include <thread>

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Orvane::Engine
{
namespace
{

constexpr int PollSliceMilliseconds = 20;
constexpr std::uint16_t Sequence = 1;

/// Closes the socket when it goes out of scope.
struct Socket
{
    int handle = -1;
    ~Socket()
    {
        if (handle >= 0)
            close(handle);
    }
};

std::optional<sockaddr_in> Resolve(const std::string& address)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(address.c_str(), nullptr, &hints, &found) != 0 || !found)
        return std::nullopt;
    sockaddr_in target{};
    // The AF_INET hint makes the result a `sockaddr_in`, so the copy fits. It has to be taken
    // before the list is freed.
    std::memcpy(&target, found->ai_addr, sizeof(target));
    freeaddrinfo(found);
    return target;
}

} // namespace

struct Ping::State
{
    std::atomic<bool> done = false;
    std::atomic<bool> abandoned = false;
    std::atomic<int> time = -1;
    std::thread worker;

    /// The round trip in milliseconds, or -1.
    int Run(const std::string& address) const
    {
        const std::optional<sockaddr_in> target = Resolve(address);
        if (!target)
            return -1;
        // A datagram socket for ICMP needs no privilege where the system allows it; the kernel sets the id.
        Socket socket{::socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP)};
        if (socket.handle < 0)
            return -1;

        icmphdr request{};
        request.type = ICMP_ECHO;
        request.un.echo.sequence = htons(Sequence);
        const double start = Clock::Seconds();
        if (sendto(socket.handle, &request, sizeof(request), 0, reinterpret_cast<const sockaddr*>(&*target),
                   sizeof(*target)) < 0)
            return -1;

        // `abandoned` is looked at between slices: 2000 ms in slices of 20 ms give at most 100
        // rounds.
        for (int waited = 0; waited < mc_TimeoutMilliseconds && !abandoned; waited += PollSliceMilliseconds)
        {
            pollfd readable{.fd = socket.handle, .events = POLLIN, .revents = 0};
            if (poll(&readable, 1, PollSliceMilliseconds) <= 0)
                continue;
            icmphdr reply{};
            // The time is cut to whole milliseconds: 0.0237 s gives 23, and less than 1 ms gives
            // 0, still distinct from -1.
            if (recv(socket.handle, &reply, sizeof(reply), 0) >= ssize_t(sizeof(reply)) &&
                reply.type == ICMP_ECHOREPLY && ntohs(reply.un.echo.sequence) == Sequence)
                return static_cast<int>((Clock::Seconds() - start) * 1000.0);
        }
        return -1;
    }
};

Ping::Ping(std::string address) : m_State(std::make_shared<State>())
{
    State* const state = m_State.get();
    m_State->worker = std::thread([state, address = std::move(address)] {
        state->time = state->Run(address);
        state->done = true;
    });
}

Ping::~Ping()
{
    m_State->abandoned = true;
    m_State->worker.join();
}

bool Ping::IsDone() const
{
    return m_State->done;
}

int Ping::Time() const
{
    return m_State->done ? m_State->time.load() : -1;
}

} // namespace Orvane::Engine
