/*
 * Converts bytes to and from hexadecimal and Base64 text, and computes MD5 or SHA-256 checksums
 * through OpenSSL. A `Digest` holds one OpenSSL context: the constructor starts it, `Add` feeds
 * it, and `Finish` takes the result and starts it again, so one object can serve several checksums
 * in turn. The decoders answer malformed text with an empty optional, while a failed digest call
 * throws.
 */
#include "engine/base/Digest.h"

#include "engine/base/Files.h"
#include "engine/base/Text.h"

#include <boost/algorithm/hex.hpp>
#include <openssl/evp.h>

#include <stdexcept>

namespace Orvane::Engine
{

namespace
{

void Check(bool succeeded)
{
    if (!succeeded)
        throw std::runtime_error("The digest could not be computed.");
}

unsigned char* Writable(std::string& bytes)
{
    return reinterpret_cast<unsigned char*>(bytes.data());
}

int CheckedSize(std::string_view bytes)
{
    // OpenSSL counts in `int`, and Base64 text is a third longer than its bytes, so half the range
    // leaves room for the result too.
    if (bytes.size() > std::numeric_limits<int>::max() / 2)
        throw std::length_error("Too many bytes for Base64.");
    return static_cast<int>(bytes.size());
}

} // namespace

std::string ToHex(std::string_view bytes)
{
    std::string text;
    boost::algorithm::hex_lower(bytes.begin(), bytes.end(), std::back_inserter(text));
    return text;
}

std::optional<std::string> FromHex(std::string_view text)
{
    try
    {
        // An odd number of digits and a character that is no digit both throw a kind of
        // `hex_decode_error`.
        return boost::algorithm::unhex(std::string(text));
    }
    catch (const boost::algorithm::hex_decode_error&)
    {
        return std::nullopt;
    }
}

std::string ToBase64(std::string_view bytes)
{
    std::string text(EVP_ENCODE_LENGTH(bytes.size()), '\0');
    // `EVP_EncodeBlock` also writes a closing zero that its result does not count; the cut drops
    // it with the spare room.
    text.resize(EVP_EncodeBlock(Writable(text), AsBytes(bytes).data(), CheckedSize(bytes)));
    return text;
}

std::optional<std::string> FromBase64(std::string_view text)
{
    constexpr std::string_view Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const std::string compact = Join(SplitAny(text, " \t\r\n"), "");
    const std::string_view digits = TrimEnd(compact, "=");
    const std::size_t padding = compact.size() - digits.size();
    if (padding > 2 || digits.find_first_not_of(Alphabet) != std::string_view::npos)
        return std::nullopt;

    std::string bytes(compact.size(), '\0');
    const int size = EVP_DecodeBlock(Writable(bytes), AsBytes(compact).data(), CheckedSize(compact));
    if (size < 0)
        return std::nullopt;
    // OpenSSL counts each padding sign as a decoded zero byte: "TQ==" gives 3, and taking off the
    // padding of 2 leaves the one byte "M".
    bytes.resize(size - padding);
    return bytes;
}

Digest::Digest(Algorithm algorithm) : m_Context(EVP_MD_CTX_new(), EVP_MD_CTX_free)
{
    Check(m_Context && EVP_DigestInit_ex(m_Context.get(),
                                         algorithm == Algorithm::Md5 ? EVP_md5() : EVP_sha256(), nullptr));
}

void Digest::Add(std::string_view bytes)
{
    Check(EVP_DigestUpdate(m_Context.get(), bytes.data(), bytes.size()));
}

std::string Digest::Finish()
{
    std::string digest(EVP_MAX_MD_SIZE, '\0');
    unsigned size = 0;
    Check(EVP_DigestFinal_ex(m_Context.get(), Writable(digest), &size));
    // A null algorithm keeps the one that the constructor chose.
    Check(EVP_DigestInit_ex(m_Context.get(), nullptr, nullptr));
    digest.resize(size);
    return digest;
}

std::string Digest::Of(Algorithm algorithm, std::string_view bytes)
{
    Digest digest(algorithm);
    digest.Add(bytes);
    return digest.Finish();
}

std::string Digest::OfFile(Algorithm algorithm, const std::filesystem::path& path)
{
    Digest digest(algorithm);
    Files::ReadInPieces(path, [&](std::string_view piece) { digest.Add(piece); });
    return digest.Finish();
}

} // namespace Orvane::Engine
