#include "scale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace boardmime {

namespace {

constexpr int weight_bits = 8;
constexpr int one = 1 << weight_bits;

// Where a new pixel's centre falls on one axis of the old picture: the old pixel before it, the
// one after it (the same one at the edges) and the weight of the one after, in 1/256.
StretchTap tap_at(int from, int to, int i)
{
    // The centre (i + 1/2) * from / to - 1/2, in 1/256 of an old pixel, rounded down.
    const std::int64_t numerator = (2 * std::int64_t(i) + 1) * from * one - std::int64_t(to) * one;
    const std::int64_t denominator = 2 * std::int64_t(to);
    // Divided as doubles, several times faster than as 64-bit integers and the same: both are
    // whole numbers below 2^53, so a quotient that is no whole number lies at least 1/denominator
    // from one, far more than the division's rounding.
    const double quotient = double(numerator) / double(denominator);
    std::int64_t at = std::int64_t(quotient); // towards zero, then down
    if (double(at) > quotient)
        --at;
    if (at <= 0)
        return {0, 0, 0};
    if (at >= std::int64_t(from - 1) * one)
        return {from - 1, from - 1, 0};
    const int before = int(at >> weight_bits);
    return {before, before + 1, int(at & (one - 1))};
}

// Two pixels mixed with the weight of the second, each channel times 256.
std::uint32_t mix_channel(std::uint32_t a, std::uint32_t b, const StretchTap& tap, std::uint32_t shift)
{
    return (a >> shift & 0xFF) * std::uint32_t(one - tap.weight) + (b >> shift & 0xFF) * std::uint32_t(tap.weight);
}

// One old row stretched across the new width: each channel times 256, before the vertical mix.
void stretch_row(std::span<const Colour> row, const std::vector<StretchTap>& columns, std::vector<std::uint32_t>& out)
{
    for (std::size_t x = 0; x < columns.size(); ++x) {
        const StretchTap& tap = columns[x];
        const std::uint32_t a = row[std::size_t(tap.before)].value;
        const std::uint32_t b = row[std::size_t(tap.after)].value;
        for (std::size_t channel = 0; channel < 3; ++channel)
            out[3 * x + channel] = mix_channel(a, b, tap, 8 * std::uint32_t(channel));
    }
}

} // namespace

Size scaled_size(int width, int height, double factor)
{
    return {int(std::lround(width * factor)), int(std::lround(height * factor))};
}

std::vector<StretchTap> stretch_taps(int from, int to)
{
    std::vector<StretchTap> result;
    result.reserve(static_cast<std::size_t>(to));
    for (int i = 0; i < to; ++i)
        result.push_back(tap_at(from, to, i));
    return result;
}

Colour scaled_piece_pixel(const Picture& piece, Point piece_at, Size whole, Size target, int x, int y)
{
    const StretchTap column = tap_at(whole.width, target.width, x);
    const StretchTap row = tap_at(whole.height, target.height, y);
    const auto at = [&](int tx, int ty) { return piece.row(ty - piece_at.y)[std::size_t(tx - piece_at.x)]; };
    return mix_taps(at(column.before, row.before), at(column.after, row.before), at(column.before, row.after),
                    at(column.after, row.after), column, row);
}

Colour scaled_pixel(const Picture& picture, Size target, int x, int y)
{
    return scaled_piece_pixel(picture, {0, 0}, {picture.width(), picture.height()}, target, x, y);
}

TargetSpan target_span(int from, int to, int first, int last)
{
    // The taps only grow along the axis: search from the edges' estimates outwards.
    TargetSpan span{std::max(0, int(std::int64_t(first) * to / from) - 2), 0};
    while (span.first < to && tap_at(from, to, span.first).before < first)
        ++span.first;
    span.last = std::min(to, int(std::int64_t(last) * to / from) + 2);
    while (span.last > span.first && tap_at(from, to, span.last - 1).after > last - 1)
        --span.last;
    return span;
}

Picture scale_bilinear(const Picture& picture, int width, int height)
{
    const std::vector<StretchTap> columns = stretch_taps(picture.width(), width);
    const std::vector<StretchTap> rows = stretch_taps(picture.height(), height);
    Picture result(width, height);
    // The two old rows the current new row mixes, stretched, and which rows they are.
    std::vector<std::uint32_t> stretched[2] = {std::vector<std::uint32_t>(3 * std::size_t(width)),
                                               std::vector<std::uint32_t>(3 * std::size_t(width))};
    int held[2] = {-1, -1};
    for (int y = 0; y < height; ++y) {
        const StretchTap& tap = rows[std::size_t(y)];
        const int wanted[2] = {tap.before, tap.after};
        if (held[0] != wanted[0] && held[1] == wanted[0]) {
            // Stepping down a row: the old row below becomes the one above.
            std::swap(stretched[0], stretched[1]);
            std::swap(held[0], held[1]);
        }
        for (int k = 0; k < 2; ++k)
            if (held[k] != wanted[k]) {
                stretch_row(picture.row(wanted[k]), columns, stretched[k]);
                held[k] = wanted[k];
            }
        const std::uint32_t wa = std::uint32_t(one - tap.weight), wb = std::uint32_t(tap.weight);
        const std::span<Colour> out = result.row(y);
        for (std::size_t x = 0; x < out.size(); ++x) {
            std::uint32_t value = 0;
            for (std::size_t channel = 0; channel < 3; ++channel) {
                const std::uint32_t mixed = stretched[0][3 * x + channel] * wa + stretched[1][3 * x + channel] * wb;
                value |= ((mixed + (1u << 15)) >> 16) << (8 * channel);
            }
            out[x] = Colour{value};
        }
    }
    return result;
}

} // namespace boardmime
