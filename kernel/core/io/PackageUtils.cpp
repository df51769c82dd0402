#include "kernel/core/io/PackageUtils.h"

#include "engine/base/Digest.h"
#include "engine/base/Files.h"
#include "engine/base/Text.h"
#include "kernel/core/io/BinaryStream.h"
#include "kernel/core/log/LogManager.h"

#include <boost/numeric/conversion/cast.hpp>

extern "C"
{
#include <lzf.h>
}

namespace Orvane
{

using namespace Engine;

namespace
{

unsigned SizeOf(std::string_view bytes)
{
    return boost::numeric_cast<unsigned>(bytes.size());
}

std::string CompressLzf(std::string_view input)
{
    // What cannot be compressed grows by one byte in 32, and the compressor wants some room at the end.
    constexpr std::size_t headroom = 64;
    std::string output(input.size() + input.size() / 16 + headroom, '\0');
    output.resize(lzf_compress(input.data(), SizeOf(input), output.data(), SizeOf(output)));
    if (output.empty())
        throw std::runtime_error("The text cannot be compressed.");
    return output;
}

/// The format does not say how long its content is, so the room doubles until it suffices.
std::string DecompressLzf(std::string_view input)
{
    for (std::string output(input.size() * 2, '\0');; output.resize(output.size() * 2))
    {
        if (const unsigned size = lzf_decompress(input.data(), SizeOf(input), output.data(), SizeOf(output)))
            return output.erase(size);
        if (errno != E2BIG)
            throw std::invalid_argument("The data is not in the LZF format.");
    }
}

} // namespace

PackageUtils::HeaderData PackageUtils::HeaderData::Generate(std::string_view content)
{
    return {boost::numeric_cast<int>(content.size())};
}

PackageUtils::HeaderData PackageUtils::HeaderData::Parse(std::string_view header)
{
    if (header.empty())
        return {};
    if (const auto length = ParseNumber<int>(header.substr(0, header.find(mc_Separator))))
        return {*length};
    throw std::invalid_argument("The header holds no length.");
}

std::string PackageUtils::HeaderData::ToString() const
{
    return fmt::format("FILE HEADER\nlength: {}\n", length);
}

std::vector<std::uint8_t> PackageUtils::FileData::Pack(FileType fileType, std::string_view headerContent,
                                                       std::string_view dataContent)
{
    BinaryWriter writer;
    writer.Write(static_cast<std::uint8_t>(fileType));
    writer.WriteShortText(headerContent);
    writer.WriteText(dataContent);
    return writer.Written();
}

PackageUtils::FileData PackageUtils::FileData::Parse(ByteView input)
{
    BinaryReader reader(input);
    FileData file;
    file.type = static_cast<FileType>(reader.Read<std::uint8_t>());
    file.header = HeaderParse(Decompress(reader.ReadShortText()));
    file.data = Decompress(reader.ReadText(file.header.length));
    return file;
}

std::vector<std::uint8_t> PackageUtils::Save(std::string_view fullFilePath, FileType fileType,
                                             std::string_view content)
{
    const std::string body = Compress(content);
    std::vector<std::uint8_t> record = FileData::Pack(fileType, Compress(HeaderPack(body)), body);
    Files::WriteAtomically(fullFilePath, record);
    return record;
}

std::vector<std::uint8_t> PackageUtils::Save(std::string_view path, std::string_view filename,
                                             FileType fileType, std::string_view content)
{
    return Save(std::string(path).append(filename), fileType, content);
}

bool PackageUtils::Load(ByteView loadBytes, FileData& fileData)
{
    try
    {
        fileData = FileData::Parse(loadBytes);
        return true;
    }
    catch (const std::exception& error)
    {
        LogManager::FormatWarning("PackageUtils load file data exception: {0}", Describe(error));
        fileData = {};
        return false;
    }
}

bool PackageUtils::Load(std::string_view fullFilePath, FileData& fileData)
{
    return Load(AsBytes(Files::Read(fullFilePath)), fileData);
}

bool PackageUtils::Load(std::string_view path, std::string_view filename, FileData& fileData)
{
    return Load(std::string(path).append(filename), fileData);
}

std::string PackageUtils::Compress(std::string_view input)
{
    return input.empty() ? "" : ToBase64(CompressLzf(input));
}

std::string PackageUtils::Decompress(std::string_view input)
{
    const std::optional<std::string> compressed = FromBase64(input);
    if (!compressed)
        throw std::invalid_argument("The text is not Base64.");
    return compressed->empty() ? "" : DecompressLzf(*compressed);
}

} // namespace Orvane
