/*
 * Gives a test a uniquely named folder below the system's temporary one, with whole-file reads and
 * writes relative to it.
 */
#include "tests/support/TemporaryFolder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace Orvane::Tests
{

TemporaryFolder::TemporaryFolder()
{
    // mkdtemp replaces the six X in place, so the string then holds the real path.
    std::string pattern = std::filesystem::temp_directory_path() / "orvane-XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw std::system_error(errno, std::generic_category(), pattern);
    m_Path = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    // The overload with an error code does not throw on a failed removal, which would end the
    // program from a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_Path, ignored);
}

std::string TemporaryFolder::Write(std::string_view relative, std::string_view content) const
{
    const std::filesystem::path path = m_Path / relative;
    std::filesystem::create_directories(path.parent_path());
    // The flush brings a failed write to light while the stream can still be tested.
    if (!(std::ofstream(path, std::ios::binary) << content << std::flush))
        throw std::runtime_error("cannot write " + path.string());
    return path;
}

std::string TemporaryFolder::Read(std::string_view relative) const
{
    std::ifstream file(m_Path / relative, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read " + Path(relative));
    return {std::istreambuf_iterator<char>(file), {}};
}

} // namespace Orvane::Tests
