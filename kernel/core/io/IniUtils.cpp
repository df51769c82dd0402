#include "kernel/core/io/IniUtils.h"

#include "engine/base/Files.h"
#include "engine/base/Text.h"
#include "kernel/core/io/CodeUtils.h"

#include <algorithm>

namespace Orvane
{

using namespace Engine;

namespace
{

using Lines = std::vector<std::string>;

constexpr std::string_view LineEnd = "\r\n";

Lines ReadLines(std::string_view filename)
{
    return SplitLines(CodeUtils::FromUnicodeBytes(AsBytes(Files::Read(filename))));
}

bool IsHeader(std::string_view line)
{
    return line.starts_with('[') && line.ends_with(']');
}

std::string HeaderOf(std::string_view section)
{
    return fmt::format("[{}]", section);
}

/// The line of the key, or null.
std::string* FindKey(Lines& lines, std::string_view section, std::string_view key)
{
    const std::string header = HeaderOf(section);
    const std::string start = fmt::format("{}=", key);
    bool inSection = false;
    for (std::string& line : lines)
    {
        if (IsHeader(line))
            inSection = line == header;
        else if (inSection && line.starts_with(start))
            return &line;
    }
    return nullptr;
}

std::string& InsertLine(Lines& lines, std::string_view section)
{
    const std::string header = HeaderOf(section);
    auto found = std::ranges::find(lines, header);
    // Keys that stand before every header must not fall into the new section.
    if (found == lines.end())
        found = lines.insert(std::ranges::find_if(lines, IsHeader), header);
    return *lines.emplace(std::next(found));
}

} // namespace

int IniUtils::WritePrivateProfileString(std::string_view section, std::string_view key,
                                        std::string_view value, std::string_view filename)
{
    Lines lines = ReadLines(filename);
    std::string* line = FindKey(lines, section, key);
    (line ? *line : InsertLine(lines, section)) = fmt::format("{}={}", key, value);
    Files::WriteAtomically(filename, AsBytes(Join(lines, LineEnd).append(LineEnd)));
    return 1;
}

int IniUtils::GetPrivateProfileString(std::string_view section, std::string_view key,
                                      std::string_view defaultValue, std::string& retval, int,
                                      std::string_view filename)
{
    Lines lines = ReadLines(filename);
    const std::string* line = FindKey(lines, section, key);
    const std::string_view value = line ? std::string_view(*line).substr(key.size() + 1) : defaultValue;
    retval += value;
    return Utf16Length(value);
}

} // namespace Orvane
