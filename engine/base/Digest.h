#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct evp_md_ctx_st;

namespace Orvane::Engine
{

// Bytes travel as `std::string`; `AsText` and `AsBytes` convert.

/// Two lower-case digits a byte.
std::string ToHex(std::string_view bytes);
std::optional<std::string> FromHex(std::string_view text);

std::string ToBase64(std::string_view bytes);
/// Padding is required, and white space is skipped.
std::optional<std::string> FromBase64(std::string_view text);

/// A checksum of bytes that arrive in pieces.
class Digest
{
public:
    enum class Algorithm
    {
        Md5,
        Sha256,
    };

    explicit Digest(Algorithm algorithm);

    void Add(std::string_view bytes);

    /// The digest of all that was added; the next `Add` begins a new one.
    std::string Finish();
    std::string FinishHex() { return ToHex(Finish()); }

    static std::string Of(Algorithm algorithm, std::string_view bytes);
    /// Throws when the file cannot be read.
    static std::string OfFile(Algorithm algorithm, const std::filesystem::path& path);

    static std::string Md5Hex(std::string_view bytes) { return ToHex(Of(Algorithm::Md5, bytes)); }
    static std::string Sha256Hex(std::string_view bytes) { return ToHex(Of(Algorithm::Sha256, bytes)); }

private:
    std::unique_ptr<evp_md_ctx_st, void (*)(evp_md_ctx_st*)> m_Context;
};

} // namespace Orvane::Engine
