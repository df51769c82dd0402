#include "engine/render/DisplayProbe.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace Orvane::Tests
{
namespace
{

using namespace std::chrono_literals;

/// The head of a display's answer to the opening of a connection, little-endian as it was asked: its status,
/// the length of a failure's reason, protocol 11.0, and how many units of four bytes follow.
std::string AnswerHead(char status, std::size_t reasonLength, std::size_t following)
{
    // The count of units is split low byte first, so 16 becomes 16, 0. The reason's length has a
    // single byte: 200 is kept as a bit pattern, even where char is signed.
    return {status,
            static_cast<char>(reasonLength),
            11,
            0,
            0,
            0,
            static_cast<char>(following & 0xff),
            static_cast<char>(following >> 8)};
}

/// A refusal with its reason, padded to four bytes, as a server turns a client away.
std::string Refusal(std::string_view reason)
{
    // The head counts the reason in units of four bytes, rounded up: 14 characters give (14 + 3) /
    // 4 = 4. As the head itself is eight bytes, rounding the whole answer up, here from 22 to 24,
    // pads the reason by the right amount.
    std::string answer = AnswerHead(0, reason.size(), (reason.size() + 3) / 4) + std::string(reason);
    answer.resize((answer.size() + 3) / 4 * 4, '\0');
    return answer;
}

/// A display server's listening socket that answers the opening of a connection with `answer` (by default a
/// refusal without a reason), or that takes the connection and says nothing. It keeps the authorisation
/// that the last connection brought.
class StandInDisplay
{
public:
    /// `path` is in the abstract namespace when `isAbstract`.
    StandInDisplay(const std::string& path, bool isAbstract, bool answers, std::string answer = Refusal(""))
        : m_Path(path), m_Answer(std::move(answer))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // A zero first byte marks an abstract name. The address is zeroed above, so copying the
        // path in one byte later is enough.
        const std::size_t start = isAbstract ? 1 : 0;
        std::memcpy(address.sun_path + start, path.c_str(), path.size() + 1);
        // Every byte within the length belongs to an abstract name, so the length ends with the
        // path's last character. With sizeof(address) the zeros behind it would make another name,
        // which a prober would not find.
        const auto length = static_cast<socklen_t>(
            isAbstract ? offsetof(sockaddr_un, sun_path) + start + path.size() : sizeof(address));
        m_Listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        m_Listening = m_Listener >= 0 &&
                      bind(m_Listener, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
                      listen(m_Listener, 4) == 0;
        // Set only once the socket listens, so that the destructor does not remove a file that
        // this object did not make.
        m_IsFile = m_Listening && !isAbstract;
        if (m_Listening)
            m_Server = std::jthread([this, answers] { Serve(answers); });
    }

    StandInDisplay(const StandInDisplay&) = delete;
    StandInDisplay& operator=(const StandInDisplay&) = delete;

    // The order matters: shutting the listener down makes the waiting accept fail, which ends the
    // thread's loop, and only then can the join return. The descriptor is closed after the join,
    // so that the thread never uses a number that has been given to something else.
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

    /// The name and the data of the authorisation that the last connection brought.
    std::pair<std::string, std::string> Authorisation() const
    {
        const std::scoped_lock guard(m_Locker);
        return m_Authorisation;
    }

private:
    void Serve(bool answers)
    {
        // Clients are served one after another until accept fails, as it does once the destructor
        // shuts the listener down.
        for (int client; (client = accept(m_Listener, nullptr, nullptr)) >= 0;)
        {
            // The fixed part of an opening request is twelve bytes, with the length of the
            // authorisation's name at byte 6 and that of its data at byte 8.
            std::array<char, 12> setup{};
            const bool read = recv(client, setup.data(), setup.size(), MSG_WAITALL) == std::ssize(setup);
            if (read && answers)
            {
                const auto length = [&](std::size_t at) {
                    return static_cast<std::size_t>(static_cast<unsigned char>(setup[at]) |
                                                    (static_cast<unsigned char>(setup[at + 1]) << 8));
                };
                // Name and data each arrive padded to four bytes: an 18-character name takes 20.
                // The padding has to be read as well, or the data would start in the wrong place;
                // substr cuts it off again below.
                const auto padded = [](std::size_t size) { return (size + 3) / 4 * 4; };
                std::string name(padded(length(6)), '\0');
                std::string data(padded(length(8)), '\0');
                if ((name.empty() ||
                     recv(client, name.data(), name.size(), MSG_WAITALL) == std::ssize(name)) &&
                    (data.empty() || recv(client, data.data(), data.size(), MSG_WAITALL) == std::ssize(data)))
                {
                    // Stored before the answer is sent, so a test whose probe has been answered
                    // finds the authorisation of that very connection.
                    const std::scoped_lock guard(m_Locker);
                    m_Authorisation = {name.substr(0, length(6)), data.substr(0, length(8))};
                }
                // Without MSG_NOSIGNAL, a prober that has already hung up would end the test
                // process with SIGPIPE.
                send(client, m_Answer.data(), m_Answer.size(), MSG_NOSIGNAL);
            }
            else
                recv(client, setup.data(), 1, 0); // until the prober goes away
            close(client);
        }
    }

    std::string m_Path;
    std::string m_Answer;
    int m_Listener = -1;
    bool m_Listening = false;
    bool m_IsFile = false;
    // Guards m_Authorisation, which the server thread writes while a test may read it; mutable so
    // that the const getter can lock it.
    mutable std::mutex m_Locker;
    std::pair<std::string, std::string> m_Authorisation;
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
    // When the folder already exists, create_directory returns false and its permissions are left
    // alone.
    std::error_code ignored;
    if (std::filesystem::create_directory(folder, ignored))
        std::filesystem::permissions(folder, std::filesystem::perms::all | std::filesystem::perms::sticky_bit,
                                     ignored);
    for (int offset = 0; const auto& [name, abstractSocket, socketFile, answers] : cases)
    {
        const int display = OwnDisplay(offset++);
        const std::string path = "/tmp/.X11-unix/X" + std::to_string(display);
        // A file left at this path would block the bind of the socket file and spoil the cases
        // that expect none.
        ASSERT_FALSE(std::filesystem::exists(path)) << path;
        std::optional<StandInDisplay> inTheNamespace;
        std::optional<StandInDisplay> inTheFolder;
        if (abstractSocket)
        {
            ASSERT_TRUE(inTheNamespace.emplace(path, true, true).Listening()) << name;
        }
        // A folder that cannot be written to fails this case alone; the loop goes on with the
        // others.
        if (socketFile && !inTheFolder.emplace(path, false, true).Listening())
        {
            ADD_FAILURE() << name << ": cannot listen on " << path;
            continue;
        }
        // Both spellings mean a display on this machine, and the screen number after the dot must
        // not change which socket is asked.
        for (const std::string prefix : {"", "unix"})
        {
            const std::string address = prefix + ":" + std::to_string(display) + ".0";
            EXPECT_EQ(Engine::AskXDisplay(address, 10s).answered, answers) << name << " " << address;
        }
    }
}

TEST(DisplayProbeTest, ASocketThatTakesTheConnectionButNeverAnswersIsNoDisplay)
{
    const int display = OwnDisplay(3);
    // The connection itself succeeds, so only the missing answer can tell the prober that this is
    // no display. The wait is short because the test has to sit it out in full.
    const StandInDisplay silent("/tmp/.X11-unix/X" + std::to_string(display), true, false);
    ASSERT_TRUE(silent.Listening());
    EXPECT_FALSE(Engine::AskXDisplay(":" + std::to_string(display), 300ms).answered);
}

TEST(DisplayProbeTest, ARefusalGivesTheDisplaysOwnReasonFitForOneLine)
{
    // The length is given because a plain literal would end at its first zero. Fourteen characters
    // and two zeros fill the four units that the head announces, and the head gives no reason
    // length, so the reason has to end at the padding.
    const std::string authenticate = AnswerHead(2, 0, 4) + std::string("Cookie expired\0\0", 16);
    // A refusal still counts as an answer, so each case expects answered to be true. The reason
    // must stay within the bytes that follow, even where the head claims 200 and four arrive;
    // control characters are replaced, and a line break at the end is dropped.
    const struct
    {
        const char* name;
        std::string answer;
        std::string refusal;
    } cases[] = {
        {"taken", AnswerHead(1, 0, 0), ""},
        {"refused", Refusal("Authorization required, but no authorization protocol specified\n"),
         "Authorization required, but no authorization protocol specified"},
        {"more authentication asked for", authenticate, "Cookie expired"},
        {"a reason longer than what follows", AnswerHead(0, 200, 1) + "abcd", "abcd"},
        {"an escape and a line break", Refusal("\x1b[2Jno\nclients"), "\xEF\xBF\xBD[2Jno clients"},
        {"no reason", Refusal(""), ""},
    };
    for (int offset = 4; const auto& [name, answer, refusal] : cases)
    {
        const int display = OwnDisplay(offset++);
        const StandInDisplay server("/tmp/.X11-unix/X" + std::to_string(display), true, true, answer);
        ASSERT_TRUE(server.Listening()) << name;
        const Engine::XDisplayAnswer got = Engine::AskXDisplay(":" + std::to_string(display), 10s);
        EXPECT_TRUE(got.answered) << name;
        EXPECT_EQ(got.refusal, refusal) << name;
    }
}

/// An entry of an authority file: the family, the machine, the display number, the kind and the data.
std::string AuthorityEntry(std::uint16_t family, std::string_view machine, std::string_view number,
                           std::string_view name, std::string_view data)
{
    // Numbers in an authority file are high byte first, unlike those in AnswerHead: family 256
    // becomes 1, 0. The braces make a string of these two characters.
    std::string entry{static_cast<char>(family >> 8), static_cast<char>(family & 0xff)};
    for (const std::string_view field : {machine, number, name, data})
    {
        entry += static_cast<char>(field.size() >> 8);
        entry += static_cast<char>(field.size() & 0xff);
        entry += field;
    }
    return entry;
}

TEST(DisplayProbeTest, TheConnectionBringsTheCookieThatTheAuthorityFileHoldsForTheDisplay)
{
    constexpr std::uint16_t local = 256;
    constexpr std::uint16_t wild = 65535;
    // One byte is held back, so the name ends in a zero even if it was cut.
    std::array<char, 256> host{};
    ASSERT_EQ(gethostname(host.data(), host.size() - 1), 0);
    const int display = OwnDisplay(12);
    const std::string number = std::to_string(display);
    const std::string cookie = "0123456789abcdef";
    const std::string cookieName = "MIT-MAGIC-COOKIE-1";
    // In the second case the entries for another display, machine and kind come before the right
    // one, so taking the first entry would fail. The last case ends within its entry, since the
    // fields after the machine's name alone need more than 30 bytes.
    const struct
    {
        const char* name;
        std::string file;
        std::pair<std::string, std::string> brought;
    } cases[] = {
        {"no file", "", {}},
        {"this machine and display",
         AuthorityEntry(local, host.data(), std::to_string(display + 1), cookieName, "another display") +
             AuthorityEntry(local, "elsewhere", number, cookieName, "another machine") +
             AuthorityEntry(local, host.data(), number, "XDM-AUTHORIZATION-1", "another kind") +
             AuthorityEntry(local, host.data(), number, cookieName, cookie),
         {cookieName, cookie}},
        {"any machine, every display",
         AuthorityEntry(wild, "", "", cookieName, cookie),
         {cookieName, cookie}},
        {"none for it", AuthorityEntry(local, "elsewhere", number, cookieName, cookie), {}},
        {"cut short", AuthorityEntry(local, host.data(), number, cookieName, cookie).substr(0, 30), {}},
    };
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("display-probe-authority-" + std::to_string(getpid()));
    const char* const before = std::getenv("XAUTHORITY");
    // Copied, because the setenv calls below may make the pointer from getenv invalid.
    const std::optional<std::string> kept = before ? std::optional<std::string>(before) : std::nullopt;
    for (const auto& [name, content, brought] : cases)
    {
        std::filesystem::remove(file);
        // The temporary stream is closed at the end of this statement, so the content is on file
        // before the probe reads it. Empty content writes no file at all.
        if (!content.empty())
            std::ofstream(file, std::ios::binary) << content;
        setenv("XAUTHORITY", file.c_str(), 1);
        const StandInDisplay server("/tmp/.X11-unix/X" + number, true, true);
        ASSERT_TRUE(server.Listening()) << name;
        EXPECT_TRUE(Engine::AskXDisplay(":" + number, 10s).answered) << name;
        EXPECT_EQ(server.Authorisation(), brought) << name;
    }
    std::filesystem::remove(file);
    // A variable that was not set before is removed again, not left behind with an empty value.
    if (kept)
        setenv("XAUTHORITY", kept->c_str(), 1);
    else
        unsetenv("XAUTHORITY");
}

} // namespace
} // namespace Orvane::Tests
