// The BMP writer's exact bytes and write/read round trips.
#include "picture/bmp.h"
#include "support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <vector>

namespace boardmime {
namespace {

std::uint32_t u32_at(std::span<const std::uint8_t> b, std::size_t at)
{
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}

std::uint16_t u16_at(std::span<const std::uint8_t> b, std::size_t at) { return std::uint16_t(b[at] | b[at + 1] << 8); }

// Every pixel different from its neighbours, so a swapped channel, row or column shows.
Picture gradient(int width, int height)
{
    Picture p(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.set_pixel(x, y, Colour::rgb(std::uint8_t(x * 5), std::uint8_t(y * 7), std::uint8_t(x * 3 + y)));
    return p;
}

// At most 256 colours, spread over the picture.
Picture few_colours(int width, int height)
{
    Picture p(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.set_pixel(x, y, Colour::rgb(std::uint8_t((x + y) % 16 * 17), std::uint8_t(y % 13 * 19), 200));
    return p;
}

TEST(BmpWriter, Rgb24HeaderBytesAreExact)
{
    Picture p(548, 480, colours::lime);
    p.resolution = {3780, 2835};
    p.set_pixel(0, 479, colours::red); // bottom-left: the first pixel stored
    const auto b = encode_bmp(p, BmpDepth::rgb24);

    ASSERT_EQ(b.size(), 789174u);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(u32_at(b, 2), 789174u);   // file size
    EXPECT_EQ(u32_at(b, 6), 0u);        // reserved
    EXPECT_EQ(u32_at(b, 10), 54u);      // data offset
    EXPECT_EQ(u32_at(b, 14), 40u);      // info header size
    EXPECT_EQ(u32_at(b, 18), 548u);     // width
    EXPECT_EQ(u32_at(b, 22), 480u);     // positive height: bottom row first
    EXPECT_EQ(u16_at(b, 26), 1u);       // planes
    EXPECT_EQ(u16_at(b, 28), 24u);      // bits per pixel
    EXPECT_EQ(u32_at(b, 30), 0u);       // no compression
    EXPECT_EQ(u32_at(b, 34), 789120u);  // image size = 1644 * 480
    EXPECT_EQ(u32_at(b, 38), 3780u);    // x pixels per metre
    EXPECT_EQ(u32_at(b, 42), 2835u);    // y pixels per metre
    EXPECT_EQ(u32_at(b, 46), 0u);       // colours used
    EXPECT_EQ(u32_at(b, 50), 0u);       // colours important
    // Bottom-left pixel first, as B, G, R; then lime.
    EXPECT_EQ(std::vector<std::uint8_t>(b.begin() + 54, b.begin() + 60), (std::vector<std::uint8_t>{0, 0, 255, 0, 255, 0}));

    const Picture back = decode_bmp(b);
    EXPECT_EQ(back.resolution, p.resolution);
    EXPECT_TRUE(same_pixels(back, p));
}

TEST(BmpWriter, Rgb32AndPalette8Layout)
{
    Picture p(304, 304, colours::white);
    const auto b32 = encode_bmp(p, BmpDepth::rgb32);
    ASSERT_EQ(b32.size(), 369718u);
    EXPECT_EQ(u32_at(b32, 2), 369718u);
    EXPECT_EQ(u32_at(b32, 34), 369664u);
    EXPECT_EQ(u16_at(b32, 28), 32u);
    // Each pixel is B, G, R, 0.
    EXPECT_EQ(std::vector<std::uint8_t>(b32.begin() + 54, b32.begin() + 58), (std::vector<std::uint8_t>{255, 255, 255, 0}));

    Picture two(5, 2, colours::black);
    two.set_pixel(4, 0, colours::red);
    const auto b8 = encode_bmp(two, BmpDepth::palette8);
    // 2 palette entries, rows of 5 bytes padded to 8.
    EXPECT_EQ(u32_at(b8, 10), 54u + 2 * 4);
    EXPECT_EQ(u16_at(b8, 28), 8u);
    EXPECT_EQ(u32_at(b8, 34), 16u);
    EXPECT_EQ(u32_at(b8, 46), 2u);
    EXPECT_EQ(b8.size(), 54u + 8 + 16);
    EXPECT_TRUE(same_pixels(decode_bmp(b8), two));
}

TEST(BmpWriter, RoundTripsOddWidthAtEveryDepth)
{
    const struct {
        BmpDepth depth;
        Picture picture;
    } cases[] = {
        {BmpDepth::rgb24, gradient(47, 33)},
        {BmpDepth::rgb32, gradient(47, 33)},
        {BmpDepth::palette8, few_colours(47, 33)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.depth));
        Picture p = c.picture;
        p.resolution = {2835, 1417};
        const Picture back = decode_bmp(encode_bmp(p, c.depth));
        EXPECT_TRUE(same_pixels(back, p));
        EXPECT_EQ(back.resolution, p.resolution);
        EXPECT_FALSE(back.transparent);
        EXPECT_EQ(back.state.pen_colour, DrawingState{}.pen_colour);
    }
}

// Decoding into a picture already used, as the reader does file after file, must leave nothing of
// the one before: neither its size, its pixels, its resolution nor its drawing state.
TEST(BmpReader, DecodesIntoAUsedPictureAsIntoANewOne)
{
    Picture used = gradient(60, 40);
    used.transparent = true;
    used.resolution = {1, 2};
    used.set_pen_colour(colours::red);
    const FileBytes files[] = {
        encode_bmp(gradient(47, 33), BmpDepth::rgb24), // smaller than the picture before
        encode_bmp(gradient(90, 50), BmpDepth::rgb32), // larger
        encode_bmp(few_colours(47, 33), BmpDepth::palette8),
    };
    for (const auto& file : files) {
        decode_bmp(file, used);
        const Picture fresh = decode_bmp(file);
        EXPECT_TRUE(same_pixels(used, fresh));
        EXPECT_EQ(used.resolution, fresh.resolution);
        EXPECT_FALSE(used.transparent);
        EXPECT_EQ(used.state.pen_colour, DrawingState{}.pen_colour);
    }
}

// Saving writes the file in parts; joined, they must be the whole file, whatever the depth, the
// row padding and a last part shorter than the others (the window's picture has 480 rows of
// 1 644 bytes at 24 bits, 318 to a part).
TEST(BmpWriter, PartsJoinedAreTheWholeFile)
{
    const struct {
        BmpDepth depth;
        Picture picture;
    } cases[] = {
        {BmpDepth::rgb24, gradient(548, 480)},
        {BmpDepth::rgb24, gradient(47, 33)},
        {BmpDepth::rgb32, gradient(548, 480)},
        {BmpDepth::palette8, few_colours(47, 33)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.depth));
        FileBytes joined;
        int parts = 0;
        encode_bmp_parts(c.picture, c.depth, [&](std::span<const std::uint8_t> part) {
            joined.insert(joined.end(), part.begin(), part.end());
            ++parts;
        });
        EXPECT_EQ(joined, encode_bmp(c.picture, c.depth));
        EXPECT_GE(parts, 2);
    }
}

TEST(BmpWriter, RefusesWhatItCannotWrite)
{
    try {
        encode_bmp(gradient(47, 33), BmpDepth::palette8);
        FAIL() << "more than 256 colours were written with a palette";
    } catch (const BmpError& e) {
        EXPECT_EQ(e.fault(), BmpFault::unsupported);
    }
    EXPECT_THROW(encode_bmp(Picture(0, 0)), BmpError);
}

} // namespace
} // namespace boardmime
