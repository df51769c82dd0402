/*
 * Converts between PNG or JPEG files and pixels in memory through the stb libraries. `Decode` runs
 * its checks from cheap to costly: the signature, the chunk lengths, the size in the header, and
 * only then the pixels. Both encoders share `Encode`, which checks the picture and collects the
 * output in a byte list. Rows are flipped on the way in and on the way out. The pixel limit is the
 * only state shared between calls.
 */
#include "engine/render/Picture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <limits>
#include <memory>
#include <stdexcept>

namespace Orvane::Engine
{
namespace
{

using Bytes = std::vector<std::uint8_t>;

constexpr std::array<std::uint8_t, 4> PngSignature = {0x89, 'P', 'N', 'G'};
constexpr std::array<std::uint8_t, 2> JpegSignature = {0xFF, 0xD8};

// Atomic because one thread may change the limit while others decode.
std::atomic<std::int64_t> g_LargestPixels = Picture::mc_DefaultLargestPixels;

bool StartsWith(std::span<const std::uint8_t> file, std::span<const std::uint8_t> signature)
{
    return file.size() >= signature.size() && std::ranges::equal(file.first(signature.size()), signature);
}

/// The decoder sizes its buffer for the compressed data by the lengths of the chunks, so a chunk that claims
/// more than the file holds would cost that much memory.
bool PngChunksFitTheFile(std::span<const std::uint8_t> file)
{
    // The walk starts behind the full signature. A file no longer than that has no chunk to check
    // and passes here; reading its header is left to the decoder.
    constexpr std::size_t SignatureSize = 8;
    constexpr std::size_t ChunkFrame = 12; // length, type and checksum
    for (std::size_t at = SignatureSize; at < file.size();)
    {
        if (file.size() - at < ChunkFrame)
            return false;
        // The length is stored with its highest byte first: 00 00 01 02 gives 258.
        const std::size_t length = std::size_t{file[at]} << 24 | std::size_t{file[at + 1]} << 16 |
                                   std::size_t{file[at + 2]} << 8 | std::size_t{file[at + 3]};
        // Compared by subtraction, which the check above keeps from wrapping; adding a huge length
        // to `at` could overflow where `std::size_t` has 32 bits.
        if (length > file.size() - at - ChunkFrame)
            return false;
        // Never passes the end of the file, so the loop finishes only when the last chunk ends
        // exactly there. Stray bytes behind it make the check fail unless they form chunks too.
        at += ChunkFrame + length;
    }
    return true;
}

/// Files hold the top row first.
Bytes Flipped(const std::uint8_t* pixels, int width, int height)
{
    // Widened before multiplying, so that the sizes and offsets below are not computed in `int`.
    const std::size_t rowSize = static_cast<std::size_t>(width) * Picture::mc_Channels;
    Bytes flipped(rowSize * height);
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels + rowSize * y, rowSize, flipped.data() + rowSize * (height - 1 - y));
    return flipped;
}

// Called back by the stb writers with `file` as their context. The output may arrive in several
// pieces, so each goes at the end.
void Append(void* file, void* data, int size)
{
    const auto* first = static_cast<const std::uint8_t*>(data);
    Bytes& bytes = *static_cast<Bytes*>(file);
    bytes.insert(bytes.end(), first, first + size);
}

// `option` is the last argument of the stb writer: the bytes in a row for PNG, the quality for
// JPEG.
template <class Writer>
Bytes Encode(const Picture& picture, Writer write, int option)
{
    const auto& [width, height, pixels] = picture;
    // The signs are checked first, since a negative side would turn into a huge unsigned number in
    // the product.
    if (width < 1 || height < 1 || pixels.size() != std::size_t{Picture::mc_Channels} * width * height)
        throw std::invalid_argument("the picture's pixels do not fit its size");

    Bytes file;
    const Bytes rows = Flipped(pixels.data(), width, height);
    if (!write(&Append, &file, width, height, Picture::mc_Channels, rows.data(), option))
        throw std::runtime_error("the picture could not be encoded");
    return file;
}

} // namespace

Picture Picture::Decode(std::span<const std::uint8_t> file)
{
    if (!StartsWith(file, PngSignature) && !StartsWith(file, JpegSignature))
        throw std::runtime_error("the picture is neither PNG nor JPEG");

    // The decoder takes the length as an `int`, so it is given no more than the largest `int` of
    // bytes.
    const int size = static_cast<int>(std::min<std::size_t>(file.size(), std::numeric_limits<int>::max()));
    if (StartsWith(file, PngSignature) && !PngChunksFitTheFile(file))
        throw std::runtime_error("a chunk of the picture is longer than the file");
    int width = 0;
    int height = 0;
    // Reads the size from the header without decoding pixels, so the limits below apply before
    // memory is taken for them.
    if (!stbi_info_from_memory(file.data(), size, &width, &height, nullptr))
        throw std::runtime_error("the picture is damaged or cut off");
    // Both limits are needed: 16384 by 16384 passes the first, but its 268 million pixels exceed
    // the default of about 16.8 million. The product is taken in 64 bits.
    if (std::max(width, height) > Picture::mc_LargestSide || std::int64_t{width} * height > LargestPixels())
        throw std::runtime_error("the picture is too large");

    // Asks for four channels whatever the file holds. The pointer frees the decoder's memory even
    // if the copy below throws.
    const std::unique_ptr<stbi_uc, void (*)(void*)> rows(
        stbi_load_from_memory(file.data(), size, &width, &height, nullptr, mc_Channels), &stbi_image_free);
    if (!rows)
        throw std::runtime_error("the picture is damaged or cut off");
    return {width, height, Flipped(rows.get(), width, height)};
}

std::int64_t Picture::LargestPixels()
{
    return g_LargestPixels;
}

void Picture::SetLargestPixels(std::int64_t count)
{
    // A limit of zero or less becomes 1.
    g_LargestPixels = std::max<std::int64_t>(count, 1);
}

Bytes Picture::EncodePng() const
{
    // The rows are packed without padding, so a width of 100 gives a stride of 400 bytes.
    return Encode(*this, &stbi_write_png_to_func, width * mc_Channels);
}

Bytes Picture::EncodeJpeg(int quality) const
{
    return Encode(*this, &stbi_write_jpg_to_func, quality);
}

} // namespace Orvane::Engine
