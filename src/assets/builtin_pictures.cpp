/*
 * Decodes the ten BMP files embedded at build time into one BuiltinPictures on the first call to
 * builtin_pictures, and returns that same object on later calls. Pictures 2 and 3 are marked
 * transparent.
 */
#include "assets/builtin_pictures.h"

#include "picture/bmp.h"

#include <cstdint>
#include <span>

namespace boardmime {

namespace embedded {
std::span<const std::uint8_t> image_file(int number);
}

namespace {

Picture decode(int number, bool transparent = false)
{
    Picture picture = decode_bmp(embedded::image_file(number));
    picture.transparent = transparent;
    return picture;
}

} // namespace

const BuiltinPictures& builtin_pictures()
{
    static const BuiltinPictures pictures{
        decode(1),       decode(2, true), decode(3, true), decode(4), decode(5),
        decode(6),       decode(7),       decode(8),       decode(9), decode(10),
    };
    return pictures;
}

} // namespace boardmime
