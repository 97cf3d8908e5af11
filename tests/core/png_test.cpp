// The PNG encoder: read back by a small reader on zlib (independent of the encoder's library),
// every pixel and every chunk checked, and each file no larger than Pillow's of the same pixels.
#include "board/move_data.h"
#include "files_support.h"
#include "picture/error.h"
#include "picture/png.h"
#include "positions/notation.h"
#include "commands/render_positions.h"

#include <zlib.h>

#include <random>
#include <sstream>

namespace boardmime {
namespace {

using namespace test;

std::uint32_t be32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

int paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Reads what encode_png promises: 8-bit RGB, not interlaced, chunks IHDR, IDAT..., IEND with
// right lengths and CRCs and nothing after. Any other file fails the test that reads it.
Picture read_png(const Bytes& file)
{
    const Bytes signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(file.size() >= 8 && Bytes(file.begin(), file.begin() + 8) == signature);
    std::vector<std::string> types;
    Bytes ihdr, idat;
    std::size_t at = 8;
    while (at + 12 <= file.size()) {
        const std::uint32_t length = be32(&file[at]);
        if (at + 12 + length > file.size())
            break;
        const std::string type(file.begin() + std::ptrdiff_t(at + 4), file.begin() + std::ptrdiff_t(at + 8));
        const std::uint8_t* data = &file[at + 8];
        EXPECT_EQ(be32(data + length), crc32(0, &file[at + 4], 4 + length)) << type << " CRC";
        types.push_back(type);
        if (type == "IHDR")
            ihdr.assign(data, data + length);
        else if (type == "IDAT")
            idat.insert(idat.end(), data, data + length);
        at += 12 + length;
    }
    EXPECT_EQ(at, file.size()) << "bytes after the last whole chunk";
    EXPECT_TRUE(types.size() >= 3 && types.front() == "IHDR" && types.back() == "IEND" &&
                std::all_of(types.begin() + 1, types.end() - 1, [](const std::string& t) { return t == "IDAT"; }));
    if (ihdr.size() != 13)
        throw std::runtime_error("IHDR of " + std::to_string(ihdr.size()) + " bytes");
    EXPECT_EQ(Bytes(ihdr.begin() + 8, ihdr.end()), (Bytes{8, 2, 0, 0, 0})) << "depth, type, methods, interlace";

    const int width = int(be32(&ihdr[0]));
    const int height = int(be32(&ihdr[4]));
    const std::size_t n = std::size_t(width) * 3;
    Bytes raw((n + 1) * std::size_t(height) + 1); // one spare byte shows data past the end
    uLongf raw_size = raw.size();
    if (uncompress(raw.data(), &raw_size, idat.data(), idat.size()) != Z_OK || raw_size != raw.size() - 1)
        throw std::runtime_error("the IDAT stream does not inflate to the picture's rows");

    Picture picture(width, height);
    Bytes above(n, 0), row(n);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = &raw[std::size_t(y) * (n + 1)];
        for (std::size_t i = 0; i < n; ++i) {
            const int a = i >= 3 ? row[i - 3] : 0, b = above[i], c = i >= 3 ? above[i - 3] : 0;
            const int predictors[] = {0, a, b, (a + b) / 2, paeth(a, b, c)};
            if (in[0] > 4)
                throw std::runtime_error("filter type " + std::to_string(in[0]));
            row[i] = std::uint8_t(in[1 + i] + predictors[in[0]]);
        }
        for (int x = 0; x < width; ++x)
            picture.set_pixel(x, y, Colour::rgb(row[3 * x], row[3 * x + 1], row[3 * x + 2]));
        std::swap(row, above);
    }
    return picture;
}

// Noise reaches every filter and every byte value; odd widths leave no pixel whole-word aligned.
Picture noise(int width, int height, std::uint32_t seed)
{
    std::mt19937 random(seed);
    Picture picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.set_pixel(x, y, Colour{std::uint32_t(random()) & 0xFFFFFF});
    return picture;
}

// Flat areas, a ramp and repeated rows, as in a screenshot, cut to odd sizes.
Picture flat_with_ramp(int width, int height)
{
    Picture picture(width, height, Colour::rgb(0, 128, 0));
    for (int x = 0; x < width; ++x)
        picture.fill({x, 0, x + 1, std::min(height, 3)}, Colour::rgb(std::uint8_t(x * 7), 40, std::uint8_t(255 - x)));
    picture.fill({width / 3, height / 2, width, height}, colours::white);
    return picture;
}

const std::string positions_file = std::string(BOARDMIME_FIXTURES_DIR) + "/png/positions.txt";

std::vector<Position> fixture_positions()
{
    std::ifstream in(positions_file);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    std::vector<Position> positions;
    for (const ReadResult& result : read_all(text))
        positions.push_back(std::get<Record>(result).position);
    return positions;
}

TEST(Png, EveryPixelReadsBack)
{
    const Renderer renderer(".", Banner::stamp);
    const Board position = renderer.draw(fixture_positions().at(2));
    const struct {
        const char* name;
        Picture picture;
    } cases[] = {
        {"1x1", Picture(1, 1, Colour::rgb(1, 2, 3))},
        {"1x7 noise", noise(1, 7, 1)},
        {"7x1 noise", noise(7, 1, 2)},
        {"3x2 noise", noise(3, 2, 3)},
        {"33x17 noise", noise(33, 17, 4)},
        {"101x9 flat", flat_with_ramp(101, 9)},
        {"screenshot", builtin_pictures().image1},
        {"position with banner", position.picture},
        {"move data", render_move_data(position.last_count)},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(same_pixels(read_png(encode_png(c.picture)), c.picture)) << c.name;
}

TEST(Png, APictureWithNoPixelsIsRefused)
{
    EXPECT_THROW(encode_png(Picture(0, 5)), UserError);
    EXPECT_THROW(encode_png(Picture()), UserError);
}

// pillow-sizes.txt is made by make-pillow-sizes.sh beside it from positions.txt.
TEST(Png, NoLargerThanPillowsPngOfTheSamePixels)
{
    const std::vector<Position> positions = fixture_positions();
    const Renderer renderer(".", Banner::none);
    std::ifstream sizes(std::string(BOARDMIME_FIXTURES_DIR) + "/png/pillow-sizes.txt");
    int checked = 0;
    for (std::string line; std::getline(sizes, line);) {
        if (line.starts_with("#"))
            continue;
        std::istringstream fields(line);
        std::string name;
        std::size_t pillow = 0;
        fields >> name >> pillow;
        Picture picture;
        if (name == "Image1") {
            picture = builtin_pictures().image1;
        } else {
            // QXnnn and QXnnn-move: the files boardmime-render writes for the nth position.
            const Board state = renderer.draw(positions.at(std::size_t(std::stoi(name.substr(2, 3)) - 1)));
            picture = name.ends_with("-move") ? render_move_data(state.last_count) : state.picture;
        }
        EXPECT_LE(encode_png(picture).size(), pillow) << name;
        ++checked;
    }
    EXPECT_EQ(checked, 1 + 2 * int(positions.size()));
}

// What --format png writes holds what the BMP run writes for the same positions, pixel for pixel.
TEST(Png, RenderedFilesHoldTheBmpRunsPixels)
{
    TempFolder bmp, png;
    Renderer bmp_renderer(bmp.path(), Banner::stamp), png_renderer(png.path(), Banner::stamp, PictureFormat::png);
    for (const Position& position : fixture_positions()) {
        const auto a = bmp_renderer.render(position);
        const auto b = png_renderer.render(position);
        ASSERT_EQ(a.snapshot.filename().replace_extension(".png"), b.snapshot.filename());
        for (const auto& [bmp_file, png_file] :
             {std::pair{a.snapshot, b.snapshot}, std::pair{a.move_data.path, b.move_data.path}})
            EXPECT_TRUE(same_pixels(read_png(read_bytes(png_file)), read_picture(bmp_file))) << png_file;
    }
}

} // namespace
} // namespace boardmime
