/*
 * Feeds a bounded log from a clock that the tests make up, so that a minute of writes runs without
 * waiting. Each test gives the log a sink that appends to a local vector, writes lines at chosen
 * times, flushes, and reads the vector back. The log may hold a line back and tell of it later as
 * a count, so the tests add up the counts in the texts as well as the lines themselves. Times
 * passed to one log go forward, for writes and flushes alike.
 */
#include "sample/server/BoundedLog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <limits>
#include <map>
#include <regex>
#include <set>

namespace Orvane::Tests
{
namespace
{

using Sample::BoundedLog;
using Sample::PeerLine;

/// How many writes a line tells: itself and those it says were left out before it, or, for the count that
/// comes once their second is over, those it counts.
std::size_t Told(const std::string& line)
{
    static const std::regex more(R"(\((\d+) more like it(, from \d+ clients?,)? since the last line\)$)");
    static const std::regex last(
        R"(\(the last of (\d+) like it(, from \d+ clients?,)? since the last line\)$)");
    std::smatch match;
    // The two endings cannot be taken for one another: one has a digit right after its bracket,
    // the other has words. "(3 more like it since the last line)" gives 4, as the line itself is a
    // write too; "(the last of 3 like it since the last line)" gives 3, as the line shown is one
    // of those three.
    if (std::regex_search(line, match, last))
        return std::stoul(match[1].str());
    if (std::regex_search(line, match, more))
        return 1 + std::stoul(match[1].str());
    return 1;
}

TEST(BoundedLog, EveryKindOfLineWritesAtMostItsLinesASecondInAllHoweverManyClientsCauseIt)
{
    std::vector<std::string> lines;
    BoundedLog log([&lines](std::string_view line) { lines.emplace_back(line); });
    // 60 clients cause every kind of line 10 times a second each, for a minute of the test's clock; the log
    // is flushed as the server's tick does.
    constexpr int clients = 60;
    constexpr int seconds = 60;
    constexpr int steps = 10;
    constexpr double step = 1.0 / steps;
    std::size_t writes = 0;
    // Which clients the lines of the first second name, by kind.
    std::map<std::string_view, std::vector<int>> firstSecond;
    for (int index = 0; index < seconds * steps; ++index)
    {
        const double now = index * step;
        for (const BoundedLog::Row& row : BoundedLog::mc_Kinds)
        {
            for (int client = 1; client <= clients; ++client)
            {
                // Comparing the size around the write tells whether this very write came out at
                // once. Lines that the flush below adds fall outside the two readings and are
                // credited to no client.
                const std::size_t before = lines.size();
                log.Write(row.kind, fmt::format("{}: client {} did it", row.name, client), now, client);
                ++writes;
                if (now < BoundedLog::mc_Interval && lines.size() > before)
                    firstSecond[row.name].push_back(client);
            }
        }
        // Half a step on, 0.05 s, lies between this round's writes and the next round's, so the
        // log's clock never runs backwards.
        log.Flush(now + step / 2);
    }
    // At an infinite time every second is over, so the counts still held back come out. Without
    // this flush `told` would fall short of `writes` by what the last second left out.
    log.Flush(std::numeric_limits<double>::infinity());

    std::size_t bytes = 0;
    std::size_t told = 0;
    std::map<std::string_view, std::size_t> ofKind;
    for (const std::string& line : lines)
    {
        bytes += line.size() + 1;
        told += Told(line);
        EXPECT_LE(line.size(), BoundedLog::mc_LongestLine) << line;
        for (const BoundedLog::Row& row : BoundedLog::mc_Kinds)
            ofKind[row.name] += line.starts_with(fmt::format("{}:", row.name)) ? 1 : 0;
    }
    EXPECT_EQ(told, writes) << "every line that was left out is counted, once";
    EXPECT_LE(lines.size(), BoundedLog::MostLinesAMinute());
    EXPECT_LE(bytes, BoundedLog::MostBytesAMinute());

    std::set<std::string_view> names;
    for (const BoundedLog::Row& row : BoundedLog::mc_Kinds)
    {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(names.insert(row.name).second) << "each kind has a name of its own";
        // One second more than the minute is allowed: a kind with 3 lines a second may have 3 * 61
        // = 183.
        const auto most = static_cast<std::size_t>(row.lines) * (seconds + 1);
        EXPECT_LE(ofKind[row.name], most);
        EXPECT_GE(ofKind[row.name], static_cast<std::size_t>(seconds))
            << "and a line for each second at least";
        // The first lines of a second name as many clients as they are.
        std::vector<int> named = firstSecond[row.name];
        EXPECT_EQ(named.size(), static_cast<std::size_t>(row.lines));
        EXPECT_EQ(std::set<int>(named.begin(), named.end()).size(), named.size());
    }
    EXPECT_THAT(lines, testing::Contains(testing::HasSubstr(
                           fmt::format("more like it, from {} clients, since the last line)", clients))));
}

TEST(BoundedLog, OneClientHasALineASecondAndTheCountSaysFromHowManyTheRestCame)
{
    std::vector<std::string> lines;
    BoundedLog log([&lines](std::string_view line) { lines.emplace_back(line); });
    const std::string refused = "FieldFeed refused a hit from client 3";
    for (int repeat = 0; repeat < 4; ++repeat)
        log.Write(PeerLine::Refused, refused, 0.25, 3);
    ASSERT_EQ(lines.size(), 1u) << "its repeats in the same second are counted";
    // This line is written in the same second and carries the three repeats left out so far, which
    // sets the count back to none. The repeat at 0.75 is therefore reported as 1 and not as 4. The
    // second runs from the first line at 0.25, so the flush at 1.0 is too early and the one at
    // 1.25 is not.
    log.Write(PeerLine::Refused, "FieldFeed refused a hit from client 4", 0.5, 4);
    ASSERT_EQ(lines.size(), 2u) << "another client still has a line of its own";
    EXPECT_EQ(lines[1],
              "FieldFeed refused a hit from client 4 (3 more like it, from 1 client, since the last line)");
    log.Write(PeerLine::Refused, refused, 0.75, 3);
    log.Flush(1.0);
    ASSERT_EQ(lines.size(), 2u) << "no count before the second is over";
    log.Flush(1.25);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2], refused + " (the last of 1 like it, from 1 client, since the last line)");
    log.Flush(10.0);
    EXPECT_EQ(lines.size(), 3u) << "what was told is not told again";

    // A kind that names no client counts without them.
    for (int join = 0; join < BoundedLog::RowOf(PeerLine::Join).lines + 3; ++join)
        log.Write(PeerLine::Join, fmt::format("join {}", join), 20.0);
    log.Write(PeerLine::Join, "the next join", 21.0);
    EXPECT_EQ(lines.back(), "the next join (3 more like it since the last line)");
}

TEST(BoundedLog, ALongLineIsCutWhereACharacterBeginsAndKeepsItsCount)
{
    std::vector<std::string> lines;
    BoundedLog log([&lines](std::string_view line) { lines.emplace_back(line); });
    // Two bytes a character, so that a cut at an odd place would split one.
    std::string line;
    for (int character = 0; character < 400; ++character)
        line += "\u00e9";
    // The single "x" puts the start of each two-byte character at an odd offset: 1, 3, 5 and so
    // on. A cut between characters therefore leaves `cut - 1` even, which the loop below checks.
    log.Write(PeerLine::Request, "x" + line, 0.0, 1);
    for (int client = 2; client < 60; ++client)
        log.Write(PeerLine::Request, "x" + line, 0.1, client);
    log.Flush(1.5);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(BoundedLog::RowOf(PeerLine::Request).lines) + 1);
    for (const std::string& written : lines)
    {
        EXPECT_LE(written.size(), BoundedLog::mc_LongestLine);
        const std::size_t cut = written.find("\u2026");
        ASSERT_NE(cut, std::string::npos);
        EXPECT_EQ((cut - 1) % 2, 0u) << "no character is split";
    }
    EXPECT_THAT(lines.back(),
                testing::EndsWith(fmt::format("\u2026 (the last of {0} like it, from {0} clients, "
                                              "since the last line)",
                                              59 - BoundedLog::RowOf(PeerLine::Request).lines)));
}

} // namespace
} // namespace Orvane::Tests
