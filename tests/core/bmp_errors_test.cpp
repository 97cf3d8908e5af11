// The reader's refusals: small valid files, each broken in one named way, and the fault it must give.
#include "picture/bmp.h"
#include "support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace boardmime {
namespace {

using Bytes = std::vector<std::uint8_t>;

void set16(Bytes& b, std::size_t at, std::uint16_t v)
{
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}

void set32(Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = std::uint8_t(v >> (8 * i));
}

// Offsets of the fields that the cases change.
enum Field : std::size_t {
    data_offset = 10,
    header_size = 14,
    width = 18,
    height = 22,
    planes = 26,
    bit_count = 28,
    compression = 30,
    colours_used = 46,
    after_header = 54,
};

// A file with a 40-byte header; `tables` (palette or bit masks) sits between header and pixels.
Bytes bmp_file(int w, int h, std::uint16_t bits, std::uint32_t compr, const Bytes& tables, const Bytes& pixels)
{
    Bytes b(54);
    b[0] = 'B';
    b[1] = 'M';
    set32(b, 2, std::uint32_t(54 + tables.size() + pixels.size()));
    set32(b, data_offset, std::uint32_t(54 + tables.size()));
    set32(b, header_size, 40);
    set32(b, width, std::uint32_t(w));
    set32(b, height, std::uint32_t(h));
    set16(b, planes, 1);
    set16(b, bit_count, bits);
    set32(b, compression, compr);
    set32(b, colours_used, bits <= 8 ? std::uint32_t(tables.size() / 4) : 0);
    b.insert(b.end(), tables.begin(), tables.end());
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

const Bytes black_white = {0, 0, 0, 0, 255, 255, 255, 0};

// 4 x 2, top row black, white, black, black; the rest black. Palette: black, white.
Picture expected_4x2()
{
    Picture p(4, 2, colours::black);
    p.set_pixel(1, 0, colours::white);
    return p;
}

// The same picture written by our own writer: 8 bits, 2-colour table, 70 bytes.
Bytes pal8()
{
    const FileBytes file = encode_bmp(expected_4x2(), BmpDepth::palette8);
    return {file.begin(), file.end()};
}

// The same picture as RLE8 codes, bottom row first.
const Bytes rle8_codes = {4, 0, 0, 0, /* absolute: */ 0, 4, 0, 1, 0, 0, /* end: */ 0, 1};
Bytes rle8(const Bytes& codes = rle8_codes) { return bmp_file(4, 2, 8, 1, black_white, codes); }
Bytes rle4(const Bytes& codes) { return bmp_file(4, 2, 4, 2, black_white, codes); }

// 2 x 1 in 16 bits, 5-6-5 masks: white, red.
const Bytes masks_565 = {0x00, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0};
Bytes rgb565() { return bmp_file(2, 1, 16, 3, masks_565, {0xFF, 0xFF, 0x00, 0xF8}); }

Bytes with(Bytes b, const std::function<void(Bytes&)>& change)
{
    change(b);
    return b;
}

Bytes field32(Bytes b, std::size_t at, std::uint32_t v) { return with(std::move(b), [&](Bytes& x) { set32(x, at, v); }); }
Bytes field16(Bytes b, std::size_t at, std::uint16_t v) { return with(std::move(b), [&](Bytes& x) { set16(x, at, v); }); }
Bytes cut(Bytes b, std::size_t length) { return with(std::move(b), [&](Bytes& x) { x.resize(length); }); }

// The broken files below are only meaningful if the unbroken ones decode.
TEST(BmpReader, SmallFixturesDecode)
{
    EXPECT_TRUE(same_pixels(decode_bmp(pal8()), expected_4x2()));
    EXPECT_TRUE(same_pixels(decode_bmp(rle8()), expected_4x2()));
    // RLE4: a run alternates its two nibbles; a delta skips pixels, which stay colour 0.
    Picture rle4_picture(4, 2, colours::black);
    rle4_picture.set_pixel(0, 1, colours::white);
    rle4_picture.set_pixel(2, 1, colours::white);
    rle4_picture.set_pixel(3, 0, colours::white);
    EXPECT_TRUE(same_pixels(decode_bmp(rle4({4, 0x10, 0, 0, 0, 2, 3, 0, 1, 0x10, 0, 1})), rle4_picture));
    // ImageMagick's RLE8 runs cover each row's padding too; the padding pixels are dropped.
    EXPECT_TRUE(same_pixels(decode_bmp(bmp_file(3, 1, 8, 1, black_white, {4, 1, 0, 1})), Picture(3, 1, colours::white)));
    // A blank area may be skipped by an early end, up to 1024 pixels for each byte of codes.
    EXPECT_TRUE(same_pixels(decode_bmp(bmp_file(64, 32, 8, 1, black_white, {0, 1})), Picture(64, 32, colours::black)));

    const Picture bits = decode_bmp(rgb565());
    EXPECT_EQ(bits.pixel(0, 0), colours::white); // 5- and 6-bit channels widen to full 255
    EXPECT_EQ(bits.pixel(1, 0), colours::red);
    // Top-down rows: negative height.
    Bytes top_down = bmp_file(1, 2, 24, 0, {}, {1, 2, 3, 0, 4, 5, 6, 0});
    set32(top_down, height, std::uint32_t(-2));
    const Picture td = decode_bmp(top_down);
    EXPECT_EQ(td.pixel(0, 0), Colour::rgb(3, 2, 1));
    EXPECT_EQ(td.pixel(0, 1), Colour::rgb(6, 5, 4));
}

struct BrokenCase {
    const char* name;
    Bytes bytes;
    BmpFault fault;
    const char* message; // part of the message
};

const BrokenCase broken_cases[] = {
    {"not BM", with(pal8(), [](Bytes& b) { b[1] = 'A'; }), BmpFault::bad_magic, "\"BM\""},
    {"empty file", {}, BmpFault::too_short, "file header is cut short"},
    {"cut inside the info header", cut(pal8(), 30), BmpFault::too_short, "header is cut short"},
    {"unknown header size", field32(pal8(), header_size, 66), BmpFault::bad_header, "header size 66"},
    {"bit depth 3", field16(pal8(), bit_count, 3), BmpFault::bad_header, "bit depth 3"},
    {"bit depth 64", field16(pal8(), bit_count, 64), BmpFault::unsupported, "unsupported: 64 bits per pixel"},
    {"unknown compression", field32(pal8(), compression, 9), BmpFault::bad_header, "compression method 9"},
    {"embedded JPEG", field32(pal8(), compression, 4), BmpFault::unsupported, "unsupported: embedded JPEG"},
    {"embedded PNG", field32(pal8(), compression, 5), BmpFault::unsupported, "unsupported: embedded PNG"},
    {"RLE4 at 8 bits", field32(pal8(), compression, 2), BmpFault::bad_header, "does not go with 8 bits"},
    {"bit fields at 8 bits", field32(pal8(), compression, 3), BmpFault::bad_header, "does not go with 8 bits"},
    {"width 0", field32(pal8(), width, 0), BmpFault::bad_header, "width 0"},
    {"negative width", field32(pal8(), width, std::uint32_t(-4)), BmpFault::bad_header, "width -4"},
    {"height 0", field32(pal8(), height, 0), BmpFault::bad_header, "height 0"},
    {"height INT32_MIN", field32(pal8(), height, 0x80000000u), BmpFault::bad_header, "height -2147483648"},
    {"planes 0", field16(pal8(), planes, 0), BmpFault::bad_header, "plane count is 0"},
    {"too wide", field32(pal8(), width, max_bmp_side + 1), BmpFault::too_large, "16385 x 2"},
    {"too tall top-down", field32(pal8(), height, std::uint32_t(-max_bmp_side - 1)), BmpFault::too_large, "4 x 16385"},
    // The largest allowed sides, declared in a 70-byte file: refused from the sizes, before allocating.
    {"huge picture in a tiny file", field32(field32(pal8(), width, max_bmp_side), height, max_bmp_side),
     BmpFault::too_short, "needs 268435456 bytes, has 8"},
    {"data offset inside the headers", field32(pal8(), data_offset, 40), BmpFault::bad_header, "inside the headers"},
    {"data offset past the end", field32(pal8(), data_offset, 1000), BmpFault::too_short, "needs 1000 bytes, has 70"},
    {"colour table runs into the pixels", field32(pal8(), colours_used, 3), BmpFault::bad_header, "colour table of 3"},
    {"index past a 1-colour table", field32(pal8(), colours_used, 1), BmpFault::bad_data, "uses colour 1"},
    {"pixel rows one byte short", cut(pal8(), 69), BmpFault::too_short, "needs 8 bytes, has 7"},
    {"cut inside the colour table", cut(pal8(), 58), BmpFault::too_short, "cut short"},

    {"RLE8 run past the row end", rle8({5, 0, 0, 1}), BmpFault::bad_data, "past the edge"},
    {"RLE8 absolute run past the row end", rle8({0, 5, 0, 0, 0, 0, 0, 0, 0, 1}), BmpFault::bad_data, "past the edge"},
    {"RLE8 delta past the right edge", rle8({0, 2, 5, 0, 0, 1}), BmpFault::bad_data, "past the edge"},
    {"RLE8 delta past the top", rle8({0, 2, 0, 3, 0, 1}), BmpFault::bad_data, "past the edge"},
    {"RLE8 end of line past the top", rle8({0, 0, 0, 0, 0, 0, 0, 1}), BmpFault::bad_data, "past the last row"},
    {"RLE8 pixels past the top", rle8({0, 0, 0, 0, 1, 0, 0, 1}), BmpFault::bad_data, "past the edge"},
    {"RLE8 without end of bitmap", rle8({4, 0, 0, 0}), BmpFault::too_short, "compressed pixel data is cut short"},
    {"RLE8 absolute run cut off", rle8({0, 4, 0, 1}), BmpFault::too_short, "compressed pixel data is cut short"},
    {"RLE8 index past the table", rle8({2, 7, 0, 1}), BmpFault::bad_data, "uses colour 7"},
    {"RLE8 stored top-down", field32(rle8(), height, std::uint32_t(-2)), BmpFault::bad_header, "top row first"},
    // Runs may fill a row's padding (4-byte rows: 4 pixels at RLE8 width 3, 8 at RLE4 width 4), not more.
    {"RLE8 run past the row's padding", bmp_file(3, 1, 8, 1, black_white, {5, 1, 0, 1}), BmpFault::bad_data,
     "past the edge"},
    {"RLE4 run past the row's padding", rle4({9, 0x10, 0, 1}), BmpFault::bad_data, "past the edge"},
    {"RLE4 index past the table", rle4({2, 0x20, 0, 1}), BmpFault::bad_data, "uses colour 2"},
    // Run-length files may describe at most 1024 pixels for each byte of codes, so that a few
    // bytes cannot make the reader allocate and fill a huge picture.
    {"RLE8 tiny file for the largest picture", bmp_file(16384, 16384, 8, 1, black_white, {0, 1}),
     BmpFault::too_short, "2 bytes of compressed pixel data cannot describe a 16384 x 16384 picture"},
    {"RLE4 blank picture just past the allowance", bmp_file(683, 3, 4, 2, black_white, {0, 1}),
     BmpFault::too_short, "cannot describe"},
    // Found by fuzzing (a timeout): line ends, then an early end, for a 629 MB picture.
    {"RLE4 fuzz timeout: 5421 bytes for 9599 x 16384",
     bmp_file(9599, 16384, 4, 2, black_white, with(Bytes(5421, 0), [](Bytes& b) { b[5419] = 1; })),
     BmpFault::too_short, "5421 bytes of compressed pixel data cannot describe a 9599 x 16384 picture"},

    {"empty blue mask", with(rgb565(), [](Bytes& b) { set32(b, after_header + 8, 0); }), BmpFault::bad_header,
     "blue bit mask is empty"},
    {"overlapping masks", with(rgb565(), [](Bytes& b) { set32(b, after_header + 4, 0x07F0); }),
     BmpFault::bad_header, "overlap"},
    {"mask with a gap", with(rgb565(), [](Bytes& b) { set32(b, after_header, 0xD800); }), BmpFault::bad_header,
     "red bit mask has gaps"},
    {"mask wider than the pixel", with(rgb565(), [](Bytes& b) { set32(b, after_header, 0x1F800); }),
     BmpFault::bad_header, "outside the pixel"},
    {"masks cut off", cut(rgb565(), 60), BmpFault::too_short, "bit masks are cut short"},
};

TEST(BmpReader, BrokenFilesFailWithTheirFault)
{
    for (const auto& c : broken_cases) {
        SCOPED_TRACE(c.name);
        try {
            decode_bmp(c.bytes);
            ADD_FAILURE() << "decoded";
        } catch (const BmpError& e) {
            EXPECT_EQ(int(e.fault()), int(c.fault)) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

} // namespace
} // namespace boardmime
