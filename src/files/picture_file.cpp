#include "files/picture_file.h"

#include "picture/error.h"

#include <new>

namespace boardmime {

namespace {

// No picture the decoder accepts needs more: the largest headers and palette, then
// max_bmp_side squared pixels of 4 bytes. Slack covers a gap before the pixel data.
constexpr std::uint64_t largest_bmp_file =
    (std::uint64_t(1) << 20) + std::uint64_t(4) * std::uint64_t(max_bmp_side) * std::uint64_t(max_bmp_side);

} // namespace

Picture load_picture(const std::filesystem::path& path)
{
    const std::vector<std::uint8_t> bytes = read_whole_file(path, largest_bmp_file);
    try {
        return decode_bmp(bytes);
    } catch (const BmpError& e) {
        throw UserError("Cannot load \"" + display_name(path) + "\": " + e.what());
    }
}

bool save_picture(const std::filesystem::path& path, const Picture& picture, BmpDepth depth, Placement placement,
                  Durability durability)
{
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
