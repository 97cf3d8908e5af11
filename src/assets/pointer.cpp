#include "assets/pointer.h"

#include <array>
#include <cmath>
#include <string_view>

namespace boardmime {

namespace {

// B black, W white, anything else shows what is under the pointer.
constexpr std::array<std::string_view, 19> arrow = {
    "B",          "BB",          "BWB",          "BWWB",       "BWWWB",      "BWWWWB",     "BWWWWWB",
    "BWWWWWWB",   "BWWWWWWWB",   "BWWWWWWWWB",   "BWWWWWWWWWB", "BWWWWWWBBBBB", "BWWWBWWB",  "BWWBBWWB",
    "BWB  BWWB",  "BB   BWWB",   "B     BWWB",   "      BWWB",  "       BB",
};
constexpr int arrow_width = 12;

// Magenta appears nowhere in the arrow.
constexpr Colour key{0xFF00FF};

} // namespace

Picture arrow_pointer(double scale)
{
    const int width = int(std::lround(arrow_width * scale));
    const int height = int(std::lround(int(arrow.size()) * scale));
    // The bottom-left pixel is the key: the arrow leaves that corner empty at every scale.
    Picture pointer(width, height, key);
    pointer.transparent = true;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::string_view row = arrow[std::size_t(std::floor(y / scale))];
            const std::size_t column = std::size_t(std::floor(x / scale));
            if (column >= row.size())
                continue;
            if (row[column] == 'B')
                pointer.set_pixel(x, y, colours::black);
            else if (row[column] == 'W')
                pointer.set_pixel(x, y, colours::white);
        }
    return pointer;
}

} // namespace boardmime
