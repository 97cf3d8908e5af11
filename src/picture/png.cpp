#include "png.h"

#include "error.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

namespace boardmime {
namespace {

using Byte = std::uint8_t;

constexpr std::array<Byte, 8> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t channels = 3;

// Filtered rows of these flat-colour pictures are mostly runs of zeros; from level 7 libdeflate
// searches deep enough past them to find the repeats a row or a cell away. Level 6 gives files a
// quarter larger, level 8 takes three times as long for 5 % less.
constexpr int compression_level = 7;

enum Filter : Byte { none = 0, sub = 1, up = 2, paeth = 4 };

void put_be32(Byte* p, std::uint32_t v)
{
    p[0] = Byte(v >> 24);
    p[1] = Byte(v >> 16);
    p[2] = Byte(v >> 8);
    p[3] = Byte(v);
}

// Appends a chunk of `size` data bytes already written at `out` + 8, filling in its length,
// type and CRC; returns the byte after it.
Byte* finish_chunk(Byte* out, std::string_view type, std::size_t size)
{
    put_be32(out, std::uint32_t(size));
    std::memcpy(out + 4, type.data(), 4);
    put_be32(out + 8 + size, std::uint32_t(libdeflate_crc32(0, out + 4, 4 + size)));
    return out + 12 + size;
}

void to_rgb(std::span<const Colour> row, Byte* out)
{
    for (Colour c : row) {
        out[0] = c.red();
        out[1] = c.green();
        out[2] = c.blue();
        out += channels;
    }
}

// Branch-free, so that the compiler can work on many bytes a step.
Byte paeth_predictor(int a, int b, int c)
{
    const int pa = std::abs(b - c); // |p - a| with p = a + b - c
    const int pb = std::abs(a - c);
    const int pc = std::abs(a + b - 2 * c);
    const int b_or_c = pb <= pc ? b : c;
    return Byte(pa <= pb && pa <= pc ? a : b_or_c);
}

// Writes `row` filtered with `filter` against `above` (zeros for the first row) to `out`.
void apply(Filter filter, const Byte* row, const Byte* above, std::size_t n, Byte* out)
{
    switch (filter) {
    case none:
        std::memcpy(out, row, n);
        return;
    case sub:
        std::memcpy(out, row, std::min(n, channels));
        for (std::size_t i = channels; i < n; ++i)
            out[i] = Byte(row[i] - row[i - channels]);
        return;
    case up:
        for (std::size_t i = 0; i < n; ++i)
            out[i] = Byte(row[i] - above[i]);
        return;
    case paeth:
        for (std::size_t i = 0; i < std::min(n, channels); ++i)
            out[i] = Byte(row[i] - above[i]);
        for (std::size_t i = channels; i < n; ++i)
            out[i] = Byte(row[i] - paeth_predictor(row[i - channels], above[i], above[i - channels]));
        return;
    }
}

// The usual estimate of how well a filtered row compresses: bytes near 0 or 256 are cheap.
std::uint64_t score(const Byte* filtered, std::size_t n)
{
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < n; ++i)
        sum += Byte(filtered[i] < 128 ? filtered[i] : 256 - filtered[i]);
    return sum;
}

// The filter bytes and filtered rows that the IDAT stream compresses.
std::vector<Byte> filtered_rows(const Picture& picture)
{
    const std::size_t n = std::size_t(picture.width()) * channels;
    std::vector<Byte> out((n + 1) * std::size_t(picture.height()));
    std::vector<Byte> rows(2 * n, 0);
    Byte* row = rows.data();
    Byte* above = rows.data() + n;
    std::vector<Byte> scratch(n);
    const std::vector<Byte> zeros(n, 0);
    for (int y = 0; y < picture.height(); ++y) {
        to_rgb(picture.row(y), row);
        Byte* dest = out.data() + std::size_t(y) * (n + 1);
        const Byte* previous = y == 0 ? zeros.data() : above;
        Filter best = up;
        // Flat pictures repeat most rows, and nothing scores below a row of zeros.
        if (y == 0 || std::memcmp(row, previous, n) != 0) {
            std::uint64_t best_score = UINT64_MAX;
            for (Filter filter : {none, sub, up, paeth}) {
                apply(filter, row, previous, n, scratch.data());
                const std::uint64_t s = score(scratch.data(), n);
                if (s < best_score) {
                    best_score = s;
                    best = filter;
                    std::memcpy(dest + 1, scratch.data(), n);
                }
            }
        } else {
            std::memset(dest + 1, 0, n);
        }
        dest[0] = best;
        std::swap(row, above);
    }
    return out;
}

struct CompressorDeleter {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

} // namespace

std::vector<std::uint8_t> encode_png(const Picture& picture)
{
    if (picture.width() <= 0 || picture.height() <= 0)
        throw UserError("a picture with no pixels cannot be saved as PNG");

    // One compressor per thread: allocating one costs about as much as compressing a small picture.
    thread_local const std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(
        libdeflate_alloc_compressor(compression_level));
    if (!compressor)
        throw UserError("not enough memory to compress a PNG file");

    const std::vector<Byte> raw = filtered_rows(picture);
    const std::size_t bound = libdeflate_zlib_compress_bound(compressor.get(), raw.size());
    constexpr std::size_t ihdr_size = 13;
    constexpr std::size_t chunk_overhead = 12;
    std::vector<Byte> out(signature.size() + 3 * chunk_overhead + ihdr_size + bound);
    Byte* at = std::copy(signature.begin(), signature.end(), out.data());

    Byte* ihdr = at + 8;
    put_be32(ihdr, std::uint32_t(picture.width()));
    put_be32(ihdr + 4, std::uint32_t(picture.height()));
    ihdr[8] = 8;  // bits per channel
    ihdr[9] = 2;  // colour type: RGB
    ihdr[10] = 0; // deflate
    ihdr[11] = 0; // adaptive filters
    ihdr[12] = 0; // not interlaced
    at = finish_chunk(at, "IHDR", ihdr_size);

    const std::size_t compressed = libdeflate_zlib_compress(compressor.get(), raw.data(), raw.size(), at + 8, bound);
    if (compressed == 0)
        throw UserError("the picture could not be compressed as PNG");
    at = finish_chunk(at, "IDAT", compressed);
    at = finish_chunk(at, "IEND", 0);
    out.resize(std::size_t(at - out.data()));
    return out;
}

} // namespace boardmime
