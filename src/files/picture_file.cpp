/*
 * Loads and saves BMP pictures. Loading reads the whole file under a size cap, then decodes it.
 * Decoder failures become a UserError whose message names the file and says first what kind of
 * trouble it is. Saving encodes the picture in parts straight into an atomic write, so encoding
 * failures and lack of memory are reported against the file's name too.
 */
#include "files/picture_file.h"

#include "picture/error.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <span>
#include <string>
#include <string_view>

namespace boardmime {

namespace {

// No picture the decoder accepts needs more: the largest headers and palette, then
// max_bmp_side squared pixels of 4 bytes. Slack covers a gap before the pixel data.
constexpr std::uint64_t largest_bmp_file =
    (std::uint64_t(1) << 20) + std::uint64_t(4) * std::uint64_t(max_bmp_side) * std::uint64_t(max_bmp_side);

// Stripped from the decoder's detail, so that the message does not repeat what its own opening
// already says.
constexpr std::string_view invalid_prefix = "the bitmap is not valid: ";
// PNG files are recognised only to tell the user why they will not open.
constexpr std::uint8_t png_signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// What a file that does not decode means to the user first, then the decoder's detail.
std::string damage_message(const std::string& name, std::span<const std::uint8_t> bytes, const BmpError& e)
{
    const std::string file = "\"" + name + "\"";
    // Checked before the fault, since "holds no picture" is clearer than any complaint about a
    // missing header.
    if (bytes.empty())
        return file + " is empty: it holds no picture";
    std::string_view detail = e.what();
    if (detail.starts_with(invalid_prefix))
        detail.remove_prefix(invalid_prefix.size());
    switch (e.fault()) {
    // Bytes starting with the eight-byte PNG signature get the PNG message; anything shorter or
    // different gets the "BM" message.
    case BmpFault::bad_magic:
        if (bytes.size() >= sizeof png_signature &&
            std::equal(std::begin(png_signature), std::end(png_signature), bytes.begin()))
            return file + " is not a BMP picture but a PNG picture, which this program does not open";
        return file + " is not a BMP picture: it does not start with \"BM\"";
    case BmpFault::unsupported:
        return file + " is a BMP picture of a kind this program cannot open: " + std::string(detail);
    case BmpFault::too_large:
        return file + " is too large a picture to open: " + std::string(detail);
    default:
        return file + " is a damaged BMP picture: " + std::string(detail);
    }
}

} // namespace

Picture load_picture(const std::filesystem::path& path)
{
    // The cap makes read_whole_file refuse an oversized file as "too large" before allocating room
    // for it.
    const std::vector<std::uint8_t> bytes = read_whole_file(path, largest_bmp_file);
    try {
        return decode_bmp(bytes);
    } catch (const BmpError& e) {
        throw UserError(damage_message(display_name(path), bytes, e));
    }
}

bool save_picture(const std::filesystem::path& path, const Picture& picture, BmpDepth depth, Placement placement,
                  Durability durability)
{
    // An exception thrown while encoding leaves write_file_atomically through the producer, and
    // the temporary file is removed before it reaches these handlers.
    try {
        return write_file_atomically(
            path, [&](const ByteSink& sink) { encode_bmp_parts(picture, depth, sink); }, placement, durability);
    } catch (const BmpError& e) {
        throw UserError("Cannot write \"" + display_name(path) + "\": " + e.what());
    } catch (const std::bad_alloc&) {
        throw UserError("Cannot write \"" + display_name(path) + "\": there is not enough memory to encode the picture");
    }
}

} // namespace boardmime
