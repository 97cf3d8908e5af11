#include "png.h"

#include "bgr_rows.h"
#include "error.h"
#include "png_palette.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace boardmime {
namespace {

using Byte = std::uint8_t;

constexpr std::array<Byte, 8> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t channels = 3;

// Levels of libdeflate, measured on the screenshot and the fixture positions (docs/performance.md).
// Filtered rows are mostly runs of zeros, and only from level 7 does libdeflate search deep enough
// past them to find the repeats a row or a cell away: level 6 gives files a quarter larger, level 8
// takes three times as long for 5 % less. Unfiltered rows need no filtering pass and compress in
// half the time; at level 6 their files are up to 3.6 % larger than a common writer's default, at
// level 7 up to 2.6 %.
constexpr int filtered_rgb_level = 7;
constexpr int unfiltered_rgb_level = 7;
// Palette rows, in either setting: the move-data pictures come out 6-15 % under optipng -o2 in
// a fraction of a millisecond. Levels 8 and 9 take three times as long and are not smaller on
// every picture; 10-12 take 10-200 ms.
constexpr int indexed_level = 7;
constexpr int max_level = 12;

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

// A buffer kept for the thread, grown when a picture needs more and never zeroed: each use writes
// every byte it reads. A fresh vector would clear up to a megabyte for each picture.
class Scratch {
public:
    std::span<Byte> take(std::size_t size)
    {
        if (size > size_) {
            data_.reset(new Byte[size]);
            size_ = size;
        }
        return {data_.get(), size};
    }

private:
    std::unique_ptr<Byte[]> data_;
    std::size_t size_ = 0;
};

void to_rgb(std::span<const Colour> row, Byte* out) { pack_rgb(row.data(), row.size(), out); }

Byte paeth_predictor(int a, int b, int c)
{
    const int pa = std::abs(b - c); // |p - a| with p = a + b - c
    const int pb = std::abs(a - c);
    const int pc = std::abs(a + b - 2 * c);
    if (pa <= pb && pa <= pc)
        return Byte(a);
    return Byte(pb <= pc ? b : c);
}

// Each filter writes the residuals of `row` against `above` (zeros for the first row) to `out`;
// the first pixel has no left neighbour, so its left and upper-left bytes count as zero.
void residuals_none(const Byte* row, const Byte*, std::size_t n, Byte* out) { std::memcpy(out, row, n); }

void residuals_sub(const Byte* row, const Byte*, std::size_t n, Byte* out)
{
    std::memcpy(out, row, std::min(n, channels));
    for (std::size_t i = channels; i < n; ++i)
        out[i] = Byte(row[i] - row[i - channels]);
}

void residuals_up(const Byte* row, const Byte* above, std::size_t n, Byte* out)
{
    for (std::size_t i = 0; i < n; ++i)
        out[i] = Byte(row[i] - above[i]);
}

#if defined(__SSE2__)
// Paeth on eight bytes in 16-bit lanes: the predictor's branches become masks.
__m128i paeth_residuals8(__m128i x, __m128i a, __m128i b, __m128i c)
{
    const __m128i zero = _mm_setzero_si128();
    const auto abs16 = [&](__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(zero, v)); };
    const __m128i pa = abs16(_mm_sub_epi16(b, c));
    const __m128i pb = abs16(_mm_sub_epi16(a, c));
    const __m128i pc = abs16(_mm_sub_epi16(_mm_add_epi16(a, b), _mm_add_epi16(c, c)));
    const __m128i use_a = _mm_cmpeq_epi16(pa, _mm_min_epi16(pa, _mm_min_epi16(pb, pc)));
    const __m128i use_b = _mm_cmpeq_epi16(pb, _mm_min_epi16(pb, pc));
    const __m128i b_or_c = _mm_or_si128(_mm_and_si128(use_b, b), _mm_andnot_si128(use_b, c));
    const __m128i predicted = _mm_or_si128(_mm_and_si128(use_a, a), _mm_andnot_si128(use_a, b_or_c));
    return _mm_and_si128(_mm_sub_epi16(x, predicted), _mm_set1_epi16(0xFF));
}

__m128i widen8(const Byte* p)
{
    return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), _mm_setzero_si128());
}
#endif

void residuals_paeth(const Byte* row, const Byte* above, std::size_t n, Byte* out)
{
    std::size_t i = 0;
    for (; i < std::min(n, channels); ++i)
        out[i] = Byte(row[i] - above[i]); // with a = c = 0 the predictor is b
#if defined(__SSE2__)
    for (; i + 8 <= n; i += 8) {
        const __m128i r = paeth_residuals8(widen8(row + i), widen8(row + i - channels), widen8(above + i),
                                           widen8(above + i - channels));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(r, r));
    }
#endif
    for (; i < n; ++i)
        out[i] = Byte(row[i] - paeth_predictor(row[i - channels], above[i], above[i - channels]));
}

// The usual estimate of how well filtered bytes compress: the sum of their distances from zero,
// taken as signed bytes.
std::uint64_t score(const Byte* d, std::size_t n)
{
    std::uint64_t sum = 0;
    std::size_t i = 0;
#if defined(__SSE2__)
    __m128i sums = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const __m128i distance = _mm_min_epu8(v, _mm_sub_epi8(_mm_setzero_si128(), v));
        sums = _mm_add_epi64(sums, _mm_sad_epu8(distance, _mm_setzero_si128()));
    }
    sum = std::uint64_t(_mm_cvtsi128_si64(sums)) + std::uint64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
#endif
    for (; i < n; ++i)
        sum += std::min<unsigned>(d[i], Byte(-d[i]));
    return sum;
}

// The filter bytes and filtered rows that the IDAT stream compresses, in `scratch`. Each row takes
// the filter whose residuals score lowest.
std::span<const Byte> filtered_rows(const Picture& picture, Scratch& scratch)
{
    using Residuals = void (*)(const Byte*, const Byte*, std::size_t, Byte*);
    constexpr std::array<std::pair<Filter, Residuals>, 4> filters = {
        {{none, residuals_none}, {sub, residuals_sub}, {up, residuals_up}, {paeth, residuals_paeth}}};

    const std::size_t n = std::size_t(picture.width()) * channels;
    const std::span<Byte> out = scratch.take((n + 1) * std::size_t(picture.height()));
    std::vector<Byte> rows(2 * n, 0); // the row above the first is zeros
    std::vector<Byte> candidate(n);
    Byte* row = rows.data();
    Byte* above = rows.data() + n;
    for (int y = 0; y < picture.height(); ++y) {
        to_rgb(picture.row(y), row);
        Byte* dest = out.data() + std::size_t(y) * (n + 1);
        if (y > 0 && std::memcmp(row, above, n) == 0) {
            // Flat pictures repeat rows, and nothing scores below a row of zeros.
            dest[0] = up;
            std::memset(dest + 1, 0, n);
        } else {
            std::uint64_t best = UINT64_MAX;
            for (const auto& [filter, residuals] : filters) {
                residuals(row, above, n, candidate.data());
                const std::uint64_t s = score(candidate.data(), n);
                if (s < best) {
                    best = s;
                    dest[0] = filter;
                    std::memcpy(dest + 1, candidate.data(), n);
                }
            }
        }
        std::swap(row, above);
    }
    return out;
}

// Each row as it is, behind filter byte None.
std::span<const Byte> unfiltered_rows(const Picture& picture, Scratch& scratch)
{
    const std::size_t n = std::size_t(picture.width()) * channels;
    const std::span<Byte> out = scratch.take((n + 1) * std::size_t(picture.height()));
    for (int y = 0; y < picture.height(); ++y) {
        Byte* dest = out.data() + std::size_t(y) * (n + 1);
        dest[0] = none;
        to_rgb(picture.row(y), dest + 1);
    }
    return out;
}

// Palette rows stay unfiltered: the indices of neighbours are no nearer in value than their
// colours are, so a filter only hides the repeats deflate finds (smaller in every measurement).
std::span<const Byte> indexed_rows(const IndexedPixels& pixels, std::size_t width, int depth, Scratch& scratch)
{
    const std::size_t n = (width * std::size_t(depth) + 7) / 8;
    const std::size_t height = pixels.indices.size() / width;
    const std::span<Byte> out = scratch.take((n + 1) * height);
    for (std::size_t y = 0; y < height; ++y) {
        Byte* dest = out.data() + y * (n + 1);
        dest[0] = none;
        pack_indices(pixels.indices.data() + y * width, width, depth, dest + 1);
    }
    return out;
}

struct CompressorDeleter {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

// One compressor per thread and level: allocating one costs about as much as compressing a small picture.
libdeflate_compressor& compressor(int level)
{
    thread_local std::array<std::unique_ptr<libdeflate_compressor, CompressorDeleter>, max_level + 1> compressors;
    auto& c = compressors.at(std::size_t(level));
    if (!c)
        c.reset(libdeflate_alloc_compressor(level));
    if (!c)
        throw UserError("not enough memory to compress a PNG file");
    return *c;
}

struct Header {
    int bit_depth = 8;
    Byte colour_type = 2; // RGB; 3 is a palette
};

// The file around the compressed rows: IHDR, a PLTE chunk when there is a palette, IDAT, IEND.
FileBytes png_file(const Picture& picture, Header header, std::span<const Colour> palette,
                   std::span<const Byte> raw, int level)
{
    libdeflate_compressor& c = compressor(level);
    // Compressed into a buffer kept for the thread, then copied once into a file of the right size:
    // the bound is the size of the rows, some twenty times the file.
    thread_local Scratch scratch;
    const std::span<Byte> compressed = scratch.take(libdeflate_zlib_compress_bound(&c, raw.size()));
    const std::size_t idat_size = libdeflate_zlib_compress(&c, raw.data(), raw.size(), compressed.data(), compressed.size());
    if (idat_size == 0 || idat_size > 0x7FFFFFFF) // a chunk holds less than 2 GiB
        throw UserError("the picture is too large to save as PNG");

    constexpr std::size_t ihdr_size = 13;
    constexpr std::size_t chunk_overhead = 12;
    const std::size_t plte_size = palette.size() * 3;
    const std::size_t chunks = palette.empty() ? 3 : 4;
    FileBytes out(signature.size() + chunks * chunk_overhead + ihdr_size + plte_size + idat_size);
    Byte* at = std::copy(signature.begin(), signature.end(), out.data());

    Byte* ihdr = at + 8;
    put_be32(ihdr, std::uint32_t(picture.width()));
    put_be32(ihdr + 4, std::uint32_t(picture.height()));
    ihdr[8] = Byte(header.bit_depth);
    ihdr[9] = header.colour_type;
    ihdr[10] = 0; // deflate
    ihdr[11] = 0; // adaptive filters
    ihdr[12] = 0; // not interlaced
    at = finish_chunk(at, "IHDR", ihdr_size);

    if (!palette.empty()) {
        Byte* entry = at + 8;
        for (Colour colour : palette) {
            entry[0] = colour.red();
            entry[1] = colour.green();
            entry[2] = colour.blue();
            entry += 3;
        }
        at = finish_chunk(at, "PLTE", plte_size);
    }

    std::memcpy(at + 8, compressed.data(), idat_size);
    at = finish_chunk(at, "IDAT", idat_size);
    at = finish_chunk(at, "IEND", 0);
    return out;
}

} // namespace

std::optional<PngCompression> png_compression_named(std::string_view name)
{
    if (name == "fast")
        return PngCompression::fast;
    if (name == "small")
        return PngCompression::small;
    return std::nullopt;
}

FileBytes encode_png(const Picture& picture, PngSettings settings)
{
    if (picture.width() <= 0 || picture.height() <= 0)
        throw UserError("a picture with no pixels cannot be saved as PNG");

    const bool fast = settings.compression == PngCompression::fast;
    // The filter bytes and rows that IDAT compresses.
    thread_local Scratch rows;
    if (settings.colours == PngColours::indexed_when_few) {
        if (const std::optional<IndexedPixels> indexed = index_colours(picture)) {
            const int depth = index_bit_depth(indexed->palette.size());
            return png_file(picture, {depth, 3}, indexed->palette,
                            indexed_rows(*indexed, std::size_t(picture.width()), depth, rows), indexed_level);
        }
    }
    if (fast)
        return png_file(picture, {}, {}, unfiltered_rows(picture, rows), unfiltered_rgb_level);
    return png_file(picture, {}, {}, filtered_rows(picture, rows), filtered_rgb_level);
}

} // namespace boardmime
