#pragma once

#include "picture.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace boardmime {

// How hard the encoder works on the size of a file.
enum class PngCompression {
    // About a quarter of the time of a common PNG writer, for a file up to a few per cent larger
    // than its default: rows unfiltered, a shallower deflate search. For fixtures made in bulk.
    fast,
    // No larger than a common writer's default, at about half its time: each row filtered by the
    // usual heuristic, a deeper search.
    small,
};

// "fast" or "small"; nothing for any other word.
std::optional<PngCompression> png_compression_named(std::string_view name);

// Which colour types the encoder may write.
enum class PngColours {
    // Always 8-bit RGB (colour type 2), what readers of fixtures expect.
    rgb,
    // A palette (colour type 3, 1, 2, 4 or 8 bits per pixel, only the colours used) when the
    // picture has at most 256 colours, 8-bit RGB otherwise.
    indexed_when_few,
};

struct PngSettings {
    PngCompression compression = PngCompression::fast;
    PngColours colours = PngColours::rgb;
};

// Encodes a whole PNG file, not interlaced, one IDAT chunk, decoding to the picture's pixels
// exactly. The rows are compressed with libdeflate. Throws UserError for a picture with no pixels.
std::vector<std::uint8_t> encode_png(const Picture& picture, PngSettings settings = {});

} // namespace boardmime
