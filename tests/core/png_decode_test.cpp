// The PNG decoder: every kind of PNG other tools write comes back as its exact pixels, our own
// encoder's files round-trip, and files that would need huge pictures are refused first.
#include "picture/png.h"
#include "picture/png_decode.h"
#include "files_support.h"
#include "support.h"

#include <sstream>
#include <zlib.h>

namespace boardmime {
namespace {

using namespace test;

const fs::path fixtures = fs::path(BOARDMIME_FIXTURES_DIR) / "png-read";

// A binary PPM (P6) or PGM (P5) of maxval 255, as the reference pictures are written.
Picture read_pnm(const fs::path& path)
{
    const Bytes bytes = read_bytes(path);
    std::string header(bytes.begin(), bytes.begin() + std::min<std::size_t>(bytes.size(), 20));
    std::istringstream in(header);
    std::string magic;
    int width = 0, height = 0, maxval = 0;
    in >> magic >> width >> height >> maxval;
    const std::size_t start = std::size_t(in.tellg()) + 1;
    const int channels = magic == "P6" ? 3 : 1;
    Picture picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = bytes.data() + start + std::size_t((y * width + x) * channels);
            picture.set_pixel(x, y, channels == 3 ? Colour::rgb(p[0], p[1], p[2]) : Colour::rgb(p[0], p[0], p[0]));
        }
    return picture;
}

TEST(PngDecode, DecodesEveryKindToItsExactPixels)
{
    const struct {
        const char* file;
        const char* reference;
        bool see_through;
    } cases[] = {
        {"rgb8.png", "colour.ppm", false},          {"rgb16.png", "colour.ppm", false},
        {"rgb8-interlaced.png", "colour.ppm", false}, {"rgba-opaque.png", "colour.ppm", false},
        {"rgba-see-through.png", "colour.ppm", true}, {"palette.png", "colour.ppm", false},
        {"grey8.png", "grey.pgm", false},           {"grey16.png", "grey.pgm", false},
        {"grey-alpha.png", "grey.pgm", false},      {"grey1.png", "grey1.pgm", false},
    };
    for (const auto& c : cases) {
        const DecodedPng png = decode_png(read_bytes(fixtures / c.file));
        EXPECT_TRUE(same_pixels(png.picture, read_pnm(fixtures / c.reference))) << c.file;
        EXPECT_EQ(png.see_through, c.see_through) << c.file;
    }
}

TEST(PngDecode, ReadsBackWhatOurEncoderWrites)
{
    Picture picture(47, 33);
    for (int y = 0; y < 33; ++y)
        for (int x = 0; x < 47; ++x)
            picture.set_pixel(x, y, Colour{std::uint32_t(x * 5417 + y * 91) & 0xFFFFFF});
    EXPECT_TRUE(same_pixels(decode_png(encode_png(picture)).picture, picture));
}

void put32(Bytes& bytes, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(std::uint8_t(v >> shift));
}

// A PNG of only a signature, a header chunk with a right checksum and the given size, and a
// few bytes of image data.
Bytes png_header_only(std::uint32_t width, std::uint32_t height)
{
    Bytes bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes chunk{'I', 'H', 'D', 'R'};
    put32(chunk, width);
    put32(chunk, height);
    chunk.insert(chunk.end(), {8, 2, 0, 0, 0});
    put32(bytes, 13);
    bytes.insert(bytes.end(), chunk.begin(), chunk.end());
    put32(bytes, std::uint32_t(crc32(0, chunk.data(), uInt(chunk.size()))));
    const Bytes data{'I', 'D', 'A', 'T', 0x78, 0x9C, 0x03, 0x00};
    put32(bytes, 4);
    bytes.insert(bytes.end(), data.begin(), data.end());
    put32(bytes, std::uint32_t(crc32(0, data.data(), uInt(data.size()))));
    return bytes;
}

TEST(PngDecode, RefusesWhatItCannotRead)
{
    Bytes cut = read_bytes(fixtures / "rgb8.png");
    cut.resize(cut.size() - 30);
    Bytes bad_checksum = read_bytes(fixtures / "rgb8.png");
    bad_checksum[30] ^= 1;
    const struct {
        const char* name;
        Bytes bytes;
        const char* says;
    } cases[] = {
        {"a BMP", Bytes{'B', 'M', 0, 0}, "not a PNG"},
        {"cut short", cut, "PNG file that can be read"},
        {"a header checksum off", bad_checksum, "PNG file that can be read"},
        // 60000 x 60000 would take 14 GB; refused before anything that size is allocated.
        {"huge within libpng's limits", png_header_only(60000, 60000), "more than"},
        {"beyond libpng's limits", png_header_only(3000000, 2), "PNG file that can be read"},
        {"no pixels", png_header_only(0, 5), "PNG file that can be read"},
        // Found by the fuzzer: libpng set 1.7 GB aside for a text chunk of a 130-byte file.
        {"a chunk longer than the file", [] {
             Bytes bytes = png_header_only(13, 7);
             bytes.insert(bytes.end() - 16, {0x69, 0x3E, 0x25, 0x74, 't', 'E', 'X', 't', 'd', 'a', 't', 'e'});
             return bytes;
         }(), "a chunk of 1765680500 bytes runs past the end"},
    };
    for (const auto& c : cases) {
        try {
            decode_png(c.bytes);
            ADD_FAILURE() << c.name << " decoded";
        } catch (const UserError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

} // namespace
} // namespace boardmime
