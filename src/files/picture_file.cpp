#include "files/picture_file.h"

#include "picture/error.h"

namespace boardmime {

Picture load_picture(const std::filesystem::path& path)
{
    const std::vector<std::uint8_t> bytes = read_whole_file(path);
    try {
        return decode_bmp(bytes);
    } catch (const BmpError& e) {
        throw UserError("\"" + display_name(path) + "\" is not a valid bitmap: " + e.what());
    }
}

bool save_picture(const std::filesystem::path& path, const Picture& picture, BmpDepth depth, Placement placement)
{
    return write_file_atomically(path, encode_bmp(picture, depth), placement);
}

} // namespace boardmime
