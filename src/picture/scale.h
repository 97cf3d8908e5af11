#pragma once

#include "picture.h"

#include <cstdint>
#include <vector>

namespace boardmime {

// The size a desktop gives a window of `width` x `height` stretched by `factor`: each side times
// the factor, rounded to the nearest pixel (halves away from zero). Precondition: factor > 0.
Size scaled_size(int width, int height, double factor);

// The picture stretched to `width` x `height` with bilinear filtering, as desktops stretch a
// program that does not know the display's scale: each new pixel's centre is mapped onto the old
// picture (centres aligned, so the corners stay the corners), and the four nearest old pixels are
// mixed by their distances, the edge pixels repeating beyond the edge. Integer arithmetic only
// (weights in 1/256 of a pixel), so every machine makes the same pixels.
// Preconditions: picture and target are at least 1 x 1.
Picture scale_bilinear(const Picture& picture, int width, int height);

// Pixel (x, y) of scale_bilinear(picture, target.width, target.height), computed alone: what a
// reader compares a stretched picture with. Precondition: (x, y) lies in the target.
Colour scaled_pixel(const Picture& picture, Size target, int x, int y);

// The same pixel of a stretch of a `whole`-sized picture of which `piece` is the part at
// `piece_at`: for comparing what a part of a stretched picture shows with a part that may show.
// Precondition: the pixels the target pixel mixes lie in the piece.
Colour scaled_piece_pixel(const Picture& piece, Point piece_at, Size whole, Size target, int x, int y);

// The first and one past the last target column (or row) whose mixes take only old pixels from
// `first` to `last` - 1, of an axis stretched from `from` to `to` pixels.
struct TargetSpan {
    int first = 0;
    int last = 0;
};
TargetSpan target_span(int from, int to, int first, int last);

// Where each target column (or row) of an axis stretched from `from` to `to` pixels takes its old
// pixels: the one before its centre, the one after and the after's weight in 1/256. Computed once
// for a stretch, they make each of its pixels four reads and a mix: for a reader comparing many
// pixels of one stretch.
struct StretchTap {
    int before = 0;
    int after = 0;
    int weight = 0;
};
std::vector<StretchTap> stretch_taps(int from, int to);

// The stretched pixel that mixes the four old pixels (above, before and after; below, before and
// after) with these taps: the same pixel as scale_bilinear's. Blue and red are mixed side by side
// in one 64-bit number, a channel in each half, as no channel's sum reaches 2^32.
inline Colour mix_taps(Colour above_before, Colour above_after, Colour below_before, Colour below_after,
                       StretchTap column, StretchTap row)
{
    const auto spread = [](Colour c) {
        return std::uint64_t(c.value & 0xFFu) | std::uint64_t(c.value & 0xFF0000u) << 16;
    };
    const std::uint64_t column_before = std::uint64_t(256 - column.weight), column_after = std::uint64_t(column.weight);
    const std::uint64_t row_above = std::uint64_t(256 - row.weight), row_below = std::uint64_t(row.weight);
    const std::uint64_t outer =
        (spread(above_before) * column_before + spread(above_after) * column_after) * row_above +
        (spread(below_before) * column_before + spread(below_after) * column_after) * row_below +
        (std::uint64_t(1) << 15 | std::uint64_t(1) << 47);
    const auto green = [](Colour c) { return (c.value >> 8) & 0xFFu; };
    const std::uint32_t middle =
        (green(above_before) * std::uint32_t(column_before) + green(above_after) * std::uint32_t(column_after)) *
            std::uint32_t(row_above) +
        (green(below_before) * std::uint32_t(column_before) + green(below_after) * std::uint32_t(column_after)) *
            std::uint32_t(row_below) +
        (1u << 15);
    return Colour{std::uint32_t(outer >> 16 & 0xFFu) | (middle >> 16) << 8 | std::uint32_t(outer >> 48 & 0xFFu) << 16};
}

} // namespace boardmime
