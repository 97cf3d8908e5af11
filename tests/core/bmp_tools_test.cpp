// Files written by the tools users edit snapshots with (made by
// tests/fixtures/tools/make-fixtures.sh) must decode to exactly the pixels each
// tool reads back from its own file. Alpha is ignored.
#include "picture/bmp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace boardmime {
namespace {

const std::string tools_dir = std::string(BOARDMIME_FIXTURES_DIR) + "/tools/";

std::vector<std::uint8_t> read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << "cannot open " << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A binary PPM with 8-bit samples, as all three tools write it.
Picture read_ppm(const std::string& path)
{
    const std::vector<std::uint8_t> bytes = read_file(path);
    std::istringstream header(std::string(bytes.begin(), bytes.end()));
    std::string magic;
    int width = 0, height = 0, max = 0;
    header >> magic >> width >> height >> max;
    EXPECT_EQ(magic, "P6");
    EXPECT_EQ(max, 255);
    const std::size_t start = std::size_t(header.tellg()) + 1; // one whitespace byte ends the header
    EXPECT_EQ(bytes.size(), start + std::size_t(width) * std::size_t(height) * 3) << path;
    Picture picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = bytes.data() + start + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3;
            picture.set_pixel(x, y, Colour::rgb(p[0], p[1], p[2]));
        }
    return picture;
}

struct ToolFile {
    const char* name; // the fixture's file name without .bmp / .ppm
    const char* kind; // what the tool wrote, as a reminder of what the file exercises
};

const ToolFile tool_files[] = {
    {"im-bmp", "ImageMagick BMP: V5 header, 24 bits"},
    {"im-bmp3", "ImageMagick BMP3: 40-byte header, 24 bits"},
    {"im-rle8", "ImageMagick BMP3 of a palette image with RLE compression"},
    {"im-bmp-alpha", "ImageMagick BMP: with alpha: V5 header, 32-bit bit fields"},
    {"pil-rgb", "Pillow RGB: 24 bits"},
    {"pil-p", "Pillow palette image: 8 bits"},
    {"pil-rgba", "Pillow RGBA: 32 bits"},
    {"qt-rgb32", "QImage::save of an RGB32 image"},
    {"qt-indexed8", "QImage::save of an 8-bit indexed image"},
    {"qt-mono", "QImage::save of a 1-bit image"},
};

TEST(BmpToolFiles, DecodeAsTheirToolReadsThem)
{
    for (const auto& f : tool_files) {
        SCOPED_TRACE(std::string(f.name) + " (" + f.kind + ")");
        const Picture want = read_ppm(tools_dir + f.name + ".ppm");
        Picture got;
        try {
            got = decode_bmp(read_file(tools_dir + f.name + ".bmp"));
        } catch (const BmpError& e) {
            ADD_FAILURE() << e.what();
            continue;
        }
        ASSERT_EQ(got.width(), 13);
        ASSERT_EQ(got.height(), 7);
        ASSERT_EQ(want.width(), 13);
        ASSERT_EQ(want.height(), 7);
        int wrong = 0;
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 13; ++x)
                if (got.pixel(x, y).value != want.pixel(x, y).value && ++wrong <= 5)
                    ADD_FAILURE() << "at " << x << "," << y << ": got 0x" << std::hex << got.pixel(x, y).value
                                  << ", the tool reads 0x" << want.pixel(x, y).value;
        EXPECT_EQ(wrong, 0);
    }
}

} // namespace
} // namespace boardmime
