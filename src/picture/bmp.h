#pragma once

#include "file_bytes.h"
#include "picture.h"

#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace boardmime {

// Why a BMP could not be decoded. "Too short" (the bytes end early) is kept apart from
// "wrong" (the bytes are there but say something we cannot or will not read).
enum class BmpFault {
    too_short,   // the file ends inside a header, the palette or the pixel rows
    bad_magic,   // does not start with "BM"
    bad_header,  // a header field holds a value no valid file has
    unsupported, // a valid variant this reader does not decode
    too_large,   // larger than the size limit
    bad_data,    // compressed data that runs past the picture or is malformed
};

class BmpError : public std::runtime_error {
public:
    BmpError(BmpFault fault, const std::string& what) : std::runtime_error(what), fault_(fault) {}
    BmpFault fault() const { return fault_; }

private:
    BmpFault fault_;
};

// Pictures larger than this in either direction are refused before anything is allocated.
inline constexpr int max_bmp_side = 16384;

// Decodes a whole BMP file held in memory. The picture keeps the file's resolution fields.
// Throws BmpError; never returns a partial picture.
Picture decode_bmp(std::span<const std::uint8_t> bytes);
// The same into `picture`, reusing its storage, for a loop that decodes many files: uncompressed
// rows need then neither a new megabyte nor one cleared. After a throw its pixels mean nothing.
void decode_bmp(std::span<const std::uint8_t> bytes, Picture& picture);

enum class BmpDepth { palette8 = 8, rgb24 = 24, rgb32 = 32 };

// Encodes an uncompressed, bottom-up BMP with a 40-byte info header. palette8 builds a
// palette from the picture's colours and throws BmpError(unsupported) past 256 of them.
FileBytes encode_bmp(const Picture& picture, BmpDepth depth = BmpDepth::rgb24);

// The same bytes in parts, in order (the headers, then rows some 512 KiB at a time), each handed
// to `sink`: a file can be written without ever being held whole. Throws BmpError before the
// first part.
void encode_bmp_parts(const Picture& picture, BmpDepth depth,
                      const std::function<void(std::span<const std::uint8_t>)>& sink);

} // namespace boardmime
