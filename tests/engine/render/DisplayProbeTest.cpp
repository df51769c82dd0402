#include "engine/render/DisplayProbe.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace Orvane::Tests
{
namespace
{

using namespace std::chrono_literals;

/// A display server's listening socket that answers the opening of a connection with a refusal, as a
/// server does for a client that brings no authorisation; or that takes the connection and says nothing.
class StandInDisplay
{
public:
    /// `path` is in the abstract namespace when `isAbstract`.
    StandInDisplay(const std::string& path, bool isAbstract, bool answers) : m_Path(path)
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::size_t start = isAbstract ? 1 : 0;
        std::memcpy(address.sun_path + start, path.c_str(), path.size() + 1);
        const auto length = static_cast<socklen_t>(
            isAbstract ? offsetof(sockaddr_un, sun_path) + start + path.size() : sizeof(address));
        m_Listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        m_Listening = m_Listener >= 0 &&
                      bind(m_Listener, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
                      listen(m_Listener, 4) == 0;
        m_IsFile = m_Listening && !isAbstract;
        if (m_Listening)
            m_Server = std::jthread([this, answers] { Serve(answers); });
    }

    StandInDisplay(const StandInDisplay&) = delete;
    StandInDisplay& operator=(const StandInDisplay&) = delete;

    ~StandInDisplay()
    {
        if (m_Listener >= 0)
            shutdown(m_Listener, SHUT_RDWR);
        if (m_Server.joinable())
            m_Server.join();
        if (m_Listener >= 0)
            close(m_Listener);
        if (m_IsFile)
            std::filesystem::remove(m_Path);
    }

    bool Listening() const { return m_Listening; }

private:
    void Serve(bool answers)
    {
        for (int client; (client = accept(m_Listener, nullptr, nullptr)) >= 0;)
        {
            std::array<char, 12> setup{};
            const bool read = recv(client, setup.data(), setup.size(), MSG_WAITALL) == std::ssize(setup);
            // A refusal: status 0, then a reason of no length, for protocol 11.0.
            const std::array<char, 8> refusal = {0, 0, 11, 0, 0, 0, 0, 0};
            if (read && answers)
                send(client, refusal.data(), refusal.size(), MSG_NOSIGNAL);
            else
                recv(client, setup.data(), 1, 0); // until the prober goes away
            close(client);
        }
    }

    std::string m_Path;
    int m_Listener = -1;
    bool m_Listening = false;
    bool m_IsFile = false;
    std::jthread m_Server;
};

/// A display number of this process's own, far above those that servers on the machine take.
int OwnDisplay(int offset)
{
    return 20000 + static_cast<int>(getpid() % 5000) * 4 + offset;
}

TEST(DisplayProbeTest, ALocalDisplayAnswersOnItsAbstractSocketOrItsSocketFile)
{
    const struct
    {
        const char* name;
        bool abstractSocket;
        bool socketFile;
        bool answers;
    } cases[] = {
        {"abstract socket only", true, false, true},
        {"socket file only", false, true, true},
        {"both", true, true, true},
        {"neither", false, false, false},
    };
    // The folder of the display servers' sockets is everyone's, as the servers make it.
    const std::filesystem::path folder = "/tmp/.X11-unix";
    std::error_code ignored;
    if (std::filesystem::create_directory(folder, ignored))
        std::filesystem::permissions(folder, std::filesystem::perms::all | std::filesystem::perms::sticky_bit,
                                     ignored);
    for (int offset = 0; const auto& [name, abstractSocket, socketFile, answers] : cases)
    {
        const int display = OwnDisplay(offset++);
        const std::string path = "/tmp/.X11-unix/X" + std::to_string(display);
        ASSERT_FALSE(std::filesystem::exists(path)) << path;
        std::optional<StandInDisplay> inTheNamespace;
        std::optional<StandInDisplay> inTheFolder;
        if (abstractSocket)
        {
            ASSERT_TRUE(inTheNamespace.emplace(path, true, true).Listening()) << name;
        }
        if (socketFile && !inTheFolder.emplace(path, false, true).Listening())
        {
            ADD_FAILURE() << name << ": cannot listen on " << path;
            continue;
        }
        for (const std::string prefix : {"", "unix"})
        {
            const std::string address = prefix + ":" + std::to_string(display) + ".0";
            EXPECT_EQ(Engine::XDisplayAnswers(address, 10s), answers) << name << " " << address;
        }
    }
}

TEST(DisplayProbeTest, ASocketThatTakesTheConnectionButNeverAnswersIsNoDisplay)
{
    const int display = OwnDisplay(3);
    const StandInDisplay silent("/tmp/.X11-unix/X" + std::to_string(display), true, false);
    ASSERT_TRUE(silent.Listening());
    EXPECT_FALSE(Engine::XDisplayAnswers(":" + std::to_string(display), 300ms));
}

} // namespace
} // namespace Orvane::Tests
