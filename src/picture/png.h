#pragma once

#include "picture.h"

#include <cstdint>
#include <vector>

namespace boardmime {

// Encodes a whole PNG file: 8-bit RGB (colour type 2), not interlaced, the picture's pixels
// exactly. Each row takes the filter that scores lowest on the usual sum of absolute byte values
// (a row equal to the one above is always "Up"), and the rows are compressed with libdeflate.
// Throws UserError for a picture with no pixels.
std::vector<std::uint8_t> encode_png(const Picture& picture);

} // namespace boardmime
