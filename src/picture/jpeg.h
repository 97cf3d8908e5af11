#pragma once

#include "file_bytes.h"
#include "picture.h"

#include <cstdint>
#include <span>
#include <vector>

namespace boardmime {

// The picture as a baseline JFIF file at `quality` (1-100), with libjpeg's usual choices: YCbCr
// with the colour halved both ways (4:2:0) and the standard tables scaled by the quality, as
// cameras, browsers and chat programs write it. The same library version gives the same bytes.
// Throws UserError for a quality outside 1-100 or a picture no JPEG can hold.
FileBytes encode_jpeg(const Picture& picture, int quality);

// Pictures with more pixels than this are refused before anything is allocated for them.
inline constexpr std::uint64_t max_jpeg_pixels = std::uint64_t(64) << 20;

// Decodes a whole JPEG file held in memory (baseline or progressive, colour or grey) to its colours.
// Throws UserError saying what is wrong; the caller adds the file's name.
Picture decode_jpeg(std::span<const std::uint8_t> bytes);

// Whether the bytes start with a JPEG's start-of-image marker.
bool is_jpeg(std::span<const std::uint8_t> bytes);

} // namespace boardmime
