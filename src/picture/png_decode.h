#pragma once

#include "picture.h"

#include <cstdint>
#include <span>

namespace boardmime {

// Pictures with more pixels than this are refused before anything is allocated for them: at four
// bytes a pixel that is a quarter of a gigabyte.
inline constexpr std::uint64_t max_png_pixels = std::uint64_t(64) << 20;

struct DecodedPng {
    Picture picture;
    // Whether any pixel is not fully opaque; the picture then holds the colours without their alpha.
    bool see_through = false;
};

// Decodes a whole PNG file held in memory, whatever its colour type, bit depth and interlacing:
// palette, grey and 16-bit samples become 8-bit colours (16-bit samples keep their high byte), and
// the alpha channel is dropped after noting whether it was ever below full. Throws UserError
// saying what is wrong; the caller adds the file's name.
DecodedPng decode_png(std::span<const std::uint8_t> bytes);

// Whether the bytes start with PNG's eight-byte signature.
bool is_png(std::span<const std::uint8_t> bytes);

} // namespace boardmime
