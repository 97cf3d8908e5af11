#pragma once

#include "picture.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace boardmime {

// A picture of at most 256 colours as a PNG palette and one index per pixel.
struct IndexedPixels {
    // The colours the picture uses, each once, the most frequent first: small indices then
    // dominate the rows, which deflate's codes favour.
    std::vector<Colour> palette;
    // Row by row, one palette index per pixel.
    std::vector<std::uint8_t> indices;
};

// The picture's pixels as palette indices, or nothing when it uses more than 256 colours.
std::optional<IndexedPixels> index_colours(const Picture& picture);

// The fewest bits per index that hold every index of a palette of `colours` entries: 1, 2, 4 or 8.
int index_bit_depth(std::size_t colours);

// One row of indices packed at `depth` bits each, the first pixel in the high bits of the first
// byte as PNG stores them, into (width * depth + 7) / 8 bytes at `out`.
void pack_indices(const std::uint8_t* indices, std::size_t width, int depth, std::uint8_t* out);

} // namespace boardmime
