#include "png_palette.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>

namespace boardmime {
namespace {

// Open addressing over twice the largest palette, so a probe ends soon at a free slot.
class ColourTable {
public:
    static constexpr std::size_t max_colours = 256;

    ColourTable() { keys.fill(empty); }

    // The colour's index in order of first use, or max_colours when the table is already full.
    // Only red, green and blue count, as in the file.
    std::size_t find_or_add(Colour c)
    {
        const std::uint32_t key = c.value & 0xFFFFFF;
        std::size_t slot = hash(key);
        while (keys[slot] != key) {
            if (keys[slot] == empty) {
                if (colours.size() == max_colours)
                    return max_colours;
                keys[slot] = key;
                indices[slot] = std::uint8_t(colours.size());
                colours.push_back(Colour{key});
                return colours.size() - 1;
            }
            slot = (slot + 1) % keys.size();
        }
        return indices[slot];
    }

    std::vector<Colour> colours;

private:
    static constexpr std::uint32_t empty = 0xFFFFFFFF; // no key: keys have 24 bits
    static std::size_t hash(std::uint32_t key) { return (key * 0x9E3779B1u) >> 23; } // 9 bits: 512 slots

    std::array<std::uint32_t, 2 * max_colours> keys;
    std::array<std::uint8_t, 2 * max_colours> indices{};
    static_assert(2 * max_colours == 1 << 9, "hash() gives 9 bits");
};

} // namespace

std::optional<IndexedPixels> index_colours(const Picture& picture)
{
    ColourTable table;
    IndexedPixels out;
    out.indices.resize(picture.pixels().size());
    std::array<std::size_t, ColourTable::max_colours> counts{};
    std::uint8_t* at = out.indices.data();
    // Pictures here are mostly runs of one colour: the previous pixel answers most look-ups.
    Colour last = picture.pixels().empty() ? Colour{} : Colour{~picture.pixels()[0].value};
    std::size_t last_index = 0;
    for (Colour c : picture.pixels()) {
        if (c != last) {
            last_index = table.find_or_add(c);
            if (last_index == ColourTable::max_colours)
                return std::nullopt;
            last = c;
        }
        ++counts[last_index];
        *at++ = std::uint8_t(last_index);
    }

    // Most frequent first; equal counts keep the order of first use, so the result is the same everywhere.
    std::vector<std::uint8_t> order(table.colours.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::uint8_t a, std::uint8_t b) { return counts[a] > counts[b]; });
    std::array<std::uint8_t, ColourTable::max_colours> renumber{};
    out.palette.reserve(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        renumber[order[i]] = std::uint8_t(i);
        out.palette.push_back(table.colours[order[i]]);
    }
    for (std::uint8_t& index : out.indices)
        index = renumber[index];
    return out;
}

int index_bit_depth(std::size_t colours)
{
    if (colours <= 2)
        return 1;
    if (colours <= 4)
        return 2;
    if (colours <= 16)
        return 4;
    return 8;
}

void pack_indices(const std::uint8_t* indices, std::size_t width, int depth, std::uint8_t* out)
{
    if (depth == 8) {
        std::memcpy(out, indices, width);
        return;
    }
    const std::size_t per_byte = std::size_t(8 / depth);
    for (std::size_t x = 0; x < width; x += per_byte) {
        std::uint8_t byte = 0;
        const std::size_t n = std::min(per_byte, width - x);
        for (std::size_t k = 0; k < n; ++k)
            byte |= std::uint8_t(indices[x + k] << (8 - depth * int(k + 1)));
        *out++ = byte;
    }
}

} // namespace boardmime
