#pragma once

#include "kernel/core/io/CodeUtils.h"

namespace Orvane
{

/// Package records: a type byte, the 16-bit little-endian length of the header, the header and the body.
/// Header and body are compressed texts, and the header holds the length of the compressed body.
class PackageUtils
{
public:
    using ByteView = std::span<const std::uint8_t>;

    static constexpr char VERSION[] = "1.00";
    static constexpr char VERSION_DATE[] = "2025-05-01";

    enum class FileType
    {
        Animation = 0,
    };

    struct HeaderData
    {
        static constexpr char mc_Separator[] = "#HEADER#";

        int length = 0;

        static HeaderData Generate(std::string_view content);
        static std::string Pack(std::string_view content) { return Pack(Generate(content)); }
        static std::string Pack(HeaderData data) { return std::to_string(data.length); }

        /// Reads the first field, and throws when that is no number. The empty text gives 0.
        static HeaderData Parse(std::string_view header);
        std::string ToString() const;
    };

    struct FileData
    {
        FileType type = FileType::Animation;
        HeaderData header;
        std::string data; ///< Decompressed.

        /// Takes texts that are compressed already.
        static std::vector<std::uint8_t> Pack(FileType fileType, std::string_view headerContent,
                                              std::string_view dataContent);

        /// Throws for a damaged record; ignores what follows a whole one.
        static FileData Parse(ByteView input);
    };

    static constexpr TextEncoding Encoding() { return CodeUtils::GetUTF8Encoding(); }

    /// Returns the record that was written, and throws when the file cannot be.
    static std::vector<std::uint8_t> Save(std::string_view fullFilePath, FileType fileType,
                                          std::string_view content);
    static std::vector<std::uint8_t> Save(std::string_view path, std::string_view filename, FileType fileType,
                                          std::string_view content);

    /// A damaged record is logged, clears `fileData` and gives false. A file that cannot be read throws.
    static bool Load(ByteView loadBytes, FileData& fileData);
    static bool Load(std::string_view fullFilePath, FileData& fileData);
    static bool Load(std::string_view path, std::string_view filename, FileData& fileData);

    /// LZF, then Base64. The empty text stays empty. `Decompress` throws for damaged input.
    static std::string Compress(std::string_view input);
    static std::string Decompress(std::string_view input);

    static std::string HeaderPack(std::string_view content) { return HeaderData::Pack(content); }
    static HeaderData HeaderParse(std::string_view header) { return HeaderData::Parse(header); }
};

} // namespace Orvane
