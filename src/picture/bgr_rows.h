#pragma once

#include "colour.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace boardmime {

// Conversions between 0x00BBGGRR pixels and a BMP file's blue, green, red byte triples, and from
// them to a PNG file's red, green, blue: the inner loops of loading and saving.

// 0x00BBGGRR and the little-endian word of the bytes B, G, R are each other's red-blue swap.
constexpr std::uint32_t swap_red_blue(std::uint32_t v)
{
    return (v & 0x0000FF00u) | (v & 0xFFu) << 16 | (v >> 16 & 0xFFu);
}

inline std::uint32_t load_word(const std::uint8_t* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v; // the host is little-endian, as the file is
}

inline void store_word(std::uint8_t* p, std::uint32_t v)
{
    std::memcpy(p, &v, 4);
}

// Precondition: `out` has room for 3 * count bytes.
void pack_bgr(const Colour* in, std::size_t count, std::uint8_t* out);

// Precondition: `out` has room for 3 * count bytes.
void pack_rgb(const Colour* in, std::size_t count, std::uint8_t* out);

// Precondition: `in` holds 3 * count bytes.
void unpack_bgr(const std::uint8_t* in, std::size_t count, Colour* out);

} // namespace boardmime
