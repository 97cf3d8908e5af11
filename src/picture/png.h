#pragma once

#include "file_bytes.h"
#include "picture.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace boardmime {

// How hard the encoder works on the size of an RGB file; palette files are made the same way in both.
enum class PngCompression {
    // About 0.3 of the time of a common PNG writer (Qt's, Pillow's default), for a file up to 3 %
    // larger: rows unfiltered, so there is no filtering pass and deflate's search ends sooner. For
    // fixtures made in bulk.
    fast,
    // No larger than a common writer's default, at about half its time: each row takes the filter
    // with the smallest sum of absolute residuals, the usual heuristic.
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
FileBytes encode_png(const Picture& picture, PngSettings settings = {});

} // namespace boardmime
