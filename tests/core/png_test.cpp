// The PNG encoder: read back by a small reader on zlib (independent of the encoder's library),
// every pixel and every chunk checked in every setting, and the sizes against Pillow's of the same
// pixels. tests/render/png_files.sh reads what boardmime-render writes with Pillow itself.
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

struct ReadPng {
    Picture picture;
    int depth = 0;
    int colour_type = 0;
    std::size_t palette_size = 0;
};

// Reads what encode_png promises: 8-bit RGB or a palette of 1, 2, 4 or 8 bits, not interlaced,
// chunks IHDR, PLTE with a palette, IDAT..., IEND with right lengths and CRCs and nothing after.
// Any other file fails the test that reads it.
ReadPng read_png(std::span<const std::uint8_t> file)
{
    // The eight PNG signature bytes. The check uses EXPECT rather than ASSERT, so a wrong
    // signature is reported and the chunks are still walked.
    const Bytes signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(file.size() >= 8 && Bytes(file.begin(), file.begin() + 8) == signature);
    std::vector<std::string> types;
    Bytes ihdr, plte, idat;
    std::size_t at = 8;
    while (at + 12 <= file.size()) {
        const std::uint32_t length = be32(&file[at]);
        if (at + 12 + length > file.size())
            break;
        const std::string type(file.begin() + std::ptrdiff_t(at + 4), file.begin() + std::ptrdiff_t(at + 8));
        const std::uint8_t* data = &file[at + 8];
        // The CRC covers the type and the data but not the length. crc32 started from 0 gives the
        // standard PNG CRC over those 4 + length bytes.
        EXPECT_EQ(be32(data + length), crc32(0, &file[at + 4], 4 + length)) << type << " CRC";
        types.push_back(type);
        if (type == "IHDR")
            ihdr.assign(data, data + length);
        else if (type == "PLTE")
            plte.assign(data, data + length);
        else if (type == "IDAT")
            idat.insert(idat.end(), data, data + length);
        at += 12 + length;
    }
    // This holds only when the whole chunks fill the file exactly, IEND included, with nothing
    // after them.
    EXPECT_EQ(at, file.size()) << "bytes after the last whole chunk";
    // The code throws instead of using EXPECT because the reads of ihdr[8] to ihdr[12] below would
    // run past a shorter buffer.
    if (ihdr.size() != 13)
        throw std::runtime_error("IHDR of " + std::to_string(ihdr.size()) + " bytes");
    ReadPng out;
    // The IHDR layout is: width in bytes 0–3, height in bytes 4–7, bit depth in byte 8, colour
    // type in byte 9, then the compression, filter and interlace methods.
    out.depth = ihdr[8];
    out.colour_type = ihdr[9];
    const bool indexed = out.colour_type == 3;
    // Two forms are accepted: colour type 3 (palette) at 1, 2, 4 or 8 bits, or colour type 2 (RGB)
    // at 8 bits.
    EXPECT_TRUE(indexed ? out.depth == 1 || out.depth == 2 || out.depth == 4 || out.depth == 8
                        : out.depth == 8 && out.colour_type == 2)
        << "depth " << out.depth << ", colour type " << out.colour_type;
    EXPECT_EQ(Bytes(ihdr.begin() + 10, ihdr.end()), (Bytes{0, 0, 0})) << "methods, interlace";
    const std::vector<std::string> data_chunks = indexed ? std::vector<std::string>{"PLTE", "IDAT"}
                                                         : std::vector<std::string>{"IDAT"};
    // The expected list holds IHDR, then PLTE for a palette, then a single IDAT, then IEND. The
    // order must match exactly.
    EXPECT_EQ(types, [&] {
        std::vector<std::string> expected{"IHDR"};
        expected.insert(expected.end(), data_chunks.begin(), data_chunks.end());
        expected.push_back("IEND");
        return expected;
    }());
    out.palette_size = plte.size() / 3;
    // A palette has a whole number of 3-byte entries, at least one, and no more than the depth can
    // index. For example, depth 2 allows at most 4 entries. An RGB file must have no PLTE at all.
    EXPECT_TRUE(indexed ? plte.size() % 3 == 0 && out.palette_size >= 1 &&
                              out.palette_size <= (std::size_t(1) << out.depth)
                        : plte.empty());

    const int width = int(be32(&ihdr[0]));
    const int height = int(be32(&ihdr[4]));
    const std::size_t channels = indexed ? 1 : 3;
    // n is the bytes in one row without its filter byte: the bits per row, rounded up. For
    // example, 9 pixels at 1 bit give (9 + 7) / 8 = 2 bytes, and 7 RGB pixels give 168 bits, which
    // is 21 bytes.
    const std::size_t n = (std::size_t(width) * channels * std::size_t(out.depth) + 7) / 8;
    // left is the distance in bytes to the pixel on the left, as the filters use it. It is 3 for
    // RGB and 1 for any palette depth, because pixels under 8 bits still count as one byte.
    const std::size_t left = std::max<std::size_t>(1, channels * std::size_t(out.depth) / 8);
    // Each row starts with a filter byte, hence n + 1 bytes per row. If the inflated data fills
    // the spare byte too, raw_size equals raw.size() and the check below fails.
    Bytes raw((n + 1) * std::size_t(height) + 1); // one spare byte shows data past the end
    uLongf raw_size = raw.size();
    if (uncompress(raw.data(), &raw_size, idat.data(), idat.size()) != Z_OK || raw_size != raw.size() - 1)
        throw std::runtime_error("the IDAT stream does not inflate to the picture's rows");

    out.picture = Picture(width, height);
    Bytes above(n, 0), row(n);
    // This undoes the row filters. Each byte adds a predictor built from bytes already decoded: a
    // lies left bytes to the left, b is directly above, and c is above and to the left. A byte
    // outside the picture counts as 0, and above starts as all zeros for the first row.
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = &raw[std::size_t(y) * (n + 1)];
        if (in[0] > 4)
            throw std::runtime_error("filter type " + std::to_string(in[0]));
        for (std::size_t i = 0; i < n; ++i) {
            const int a = i >= left ? row[i - left] : 0, b = above[i], c = i >= left ? above[i - left] : 0;
            // Filter types 0 to 4 pick none, sub, up, average and Paeth. The average is floored in
            // int before the sum wraps modulo 256 through the uint8_t cast.
            const int predictors[] = {0, a, b, (a + b) / 2, paeth(a, b, c)};
            row[i] = std::uint8_t(in[1 + i] + predictors[in[0]]);
        }
        for (int x = 0; x < width; ++x) {
            if (!indexed) {
                out.picture.set_pixel(x, y, Colour::rgb(row[3 * x], row[3 * x + 1], row[3 * x + 2]));
                continue;
            }
            const std::size_t bit = std::size_t(x) * std::size_t(out.depth);
            // Palette indices are packed with the most significant bits first. For example, at
            // depth 2, x = 5 is bit 10: byte 1, shifted right by 8 − 2 − 2 = 4, masked with 3.
            const std::size_t index = row[bit / 8] >> (8 - out.depth - int(bit % 8)) & ((1u << out.depth) - 1);
            if (index >= out.palette_size)
                throw std::runtime_error("index " + std::to_string(index) + " past the palette");
            out.picture.set_pixel(x, y, Colour::rgb(plte[3 * index], plte[3 * index + 1], plte[3 * index + 2]));
        }
        // After the swap, the row just decoded becomes above for the next row. The old above row
        // is overwritten as scratch space.
        std::swap(row, above);
    }
    return out;
}

// Counts the distinct colours by sorting the pixel values and counting what std::unique keeps.
std::size_t colour_count(const Picture& picture)
{
    std::vector<std::uint32_t> values;
    for (Colour c : picture.pixels())
        values.push_back(c.value);
    std::sort(values.begin(), values.end());
    return std::size_t(std::unique(values.begin(), values.end()) - values.begin());
}

// Noise reaches every filter and every byte value; odd widths leave no pixel whole-word aligned.
Picture noise(int width, int height, std::uint32_t seed)
{
    // A fixed seed makes the same pixels on every run. The mask keeps 24 bits for the three
    // channels.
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
    // The picture starts green. Each column then gets a colour ramp in its top three rows, or
    // fewer when the picture is shorter, and a white block covers the lower right from a third of
    // the width and half the height.
    Picture picture(width, height, Colour::rgb(0, 128, 0));
    for (int x = 0; x < width; ++x)
        picture.fill({x, 0, x + 1, std::min(height, 3)}, Colour::rgb(std::uint8_t(x * 7), 40, std::uint8_t(255 - x)));
    picture.fill({width / 3, height / 2, width, height}, colours::white);
    return picture;
}

const std::string positions_file = std::string(BOARDMIME_FIXTURES_DIR) + "/png/positions.txt";

// std::get throws if any entry of the fixture is not a Record, so a fixture line that fails to
// read fails every test that uses it.
std::vector<Position> fixture_positions()
{
    std::ifstream in(positions_file);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    std::vector<Position> positions;
    for (const ReadResult& result : read_all(text))
        positions.push_back(std::get<Record>(result).position);
    return positions;
}

// A picture of exactly `colours` colours in a noisy order. Precondition: colours <= width * height.
Picture few_colours(int width, int height, int colours, std::uint32_t seed)
{
    // Red and green take the low two bytes of k, so every k below 65536 gives its own colour. This
    // covers the 257 used below.
    const auto colour = [](int k) { return Colour::rgb(std::uint8_t(k), std::uint8_t(k >> 8), std::uint8_t(k * 7)); };
    std::mt19937 random(seed);
    Picture picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.set_pixel(x, y, colour(int(random() % unsigned(colours))));
    // Every colour at least once, whatever the order above.
    for (int k = 0; k < colours; ++k)
        picture.set_pixel(k % width, k / width, colour(k));
    return picture;
}

TEST(Png, EveryPixelReadsBackInEverySetting)
{
    const Renderer renderer(".", Banner::stamp);
    // The third fixture position is drawn with its banner.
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
        // Palettes at each bit depth and just past it, on widths that end a row mid-byte.
        {"9x3 two colours", few_colours(9, 3, 2, 5)},
        {"5x4 three colours", few_colours(5, 4, 3, 6)},
        {"7x5 five colours", few_colours(7, 5, 5, 7)},
        {"13x6 sixteen colours", few_colours(13, 6, 16, 8)},
        {"15x7 seventeen colours", few_colours(15, 7, 17, 9)},
        {"31x17 256 colours", few_colours(31, 17, 256, 10)},
        {"31x17 257 colours", few_colours(31, 17, 257, 11)},
        {"screenshot", builtin_pictures().image1},
        {"position with banner", position.picture},
        {"move data", render_move_data(position.last_count)},
        {"empty move data", render_move_data(BoardState{})},
    };
    // Every case is encoded in all four settings: two compressions times two colour choices.
    for (const auto compression : {PngCompression::fast, PngCompression::small}) {
        for (const auto colours : {PngColours::rgb, PngColours::indexed_when_few}) {
            for (const auto& c : cases) {
                const std::string setting = std::string(c.name) +
                                            (compression == PngCompression::fast ? ", fast" : ", small") +
                                            (colours == PngColours::rgb ? ", rgb" : ", indexed");
                const ReadPng png = read_png(encode_png(c.picture, {compression, colours}));
                EXPECT_TRUE(same_pixels(png.picture, c.picture)) << setting;
                const std::size_t used = colour_count(c.picture);
                // An RGB setting, or more than 256 colours even with indexed_when_few, must give
                // colour type 2.
                if (colours == PngColours::rgb || used > 256) {
                    EXPECT_EQ(png.colour_type, 2) << setting;
                    continue;
                }
                // A palette of only the colours used, at the fewest bits that hold it.
                EXPECT_EQ(png.colour_type, 3) << setting;
                EXPECT_EQ(png.palette_size, used) << setting;
                // For example, 3 colours need 2 bits, 16 colours fit in 4, and 17 colours need 8.
                EXPECT_EQ(png.depth, used <= 2 ? 1 : used <= 4 ? 2 : used <= 16 ? 4 : 8) << setting;
            }
        }
    }
}

TEST(Png, CompressionIsNamedFastOrSmall)
{
    EXPECT_EQ(png_compression_named("fast"), PngCompression::fast);
    EXPECT_EQ(png_compression_named("small"), PngCompression::small);
    // Only exact, lower-case names count. A capital letter, a trailing space, a longer word or a
    // number gives nullopt.
    for (const char* word : {"", "Fast", "smallest", "fast ", "9"})
        EXPECT_EQ(png_compression_named(word), std::nullopt) << word;
}

TEST(Png, APictureWithNoPixelsIsRefused)
{
    // Both a zero-width picture and a default-built Picture are refused.
    EXPECT_THROW(encode_png(Picture(0, 5)), UserError);
    EXPECT_THROW(encode_png(Picture()), UserError);
}

// pillow-sizes.txt is made by make-pillow-sizes.sh beside it from positions.txt. "small" is no
// larger than Pillow's PNG, "fast" at most 3 % larger; a move-data picture, with its palette, is
// far below either.
TEST(Png, SizesAgainstPillowsPngOfTheSamePixels)
{
    const std::vector<Position> positions = fixture_positions();
    const Renderer renderer(".", Banner::none);
    std::ifstream sizes(std::string(BOARDMIME_FIXTURES_DIR) + "/png/pillow-sizes.txt");
    int checked = 0;
    // Each line holds a name and Pillow's size in bytes. Lines starting with # are skipped.
    for (std::string line; std::getline(sizes, line);) {
        if (line.starts_with("#"))
            continue;
        std::istringstream fields(line);
        std::string name;
        std::size_t pillow = 0;
        fields >> name >> pillow;
        Picture picture;
        PngColours colours = PngColours::rgb;
        if (name == "Image1") {
            picture = builtin_pictures().image1;
        } else {
            // QXnnn and QXnnn-move: the files boardmime-render writes for the nth position.
            const Board state = renderer.draw(positions.at(std::size_t(std::stoi(name.substr(2, 3)) - 1)));
            const bool move_data = name.ends_with("-move");
            picture = move_data ? render_move_data(state.last_count) : state.picture;
            // Only move-data pictures may use a palette, as the files the renderer writes do;
            // snapshots stay RGB.
            colours = move_data ? PngColours::indexed_when_few : PngColours::rgb;
        }
        EXPECT_LE(encode_png(picture, {PngCompression::small, colours}).size(), pillow) << name << ", small";
        EXPECT_LE(double(encode_png(picture, {PngCompression::fast, colours}).size()), 1.03 * double(pillow))
            << name << ", fast";
        ++checked;
    }
    // One Image1 line plus two lines per position. A sizes file that leaves out a position or a
    // picture fails here.
    EXPECT_EQ(checked, 1 + 2 * int(positions.size()));
}

// What --format png writes holds what the BMP run writes for the same positions, pixel for pixel.
TEST(Png, RenderedFilesHoldTheBmpRunsPixels)
{
    for (const auto compression : {PngCompression::fast, PngCompression::small}) {
        // Fresh temporary folders for each compression keep one run's files out of the next.
        TempFolder bmp, png;
        Renderer bmp_renderer(bmp.path(), Banner::stamp),
            png_renderer(png.path(), Banner::stamp, PictureFormat::png, compression);
        for (const Position& position : fixture_positions()) {
            const auto a = bmp_renderer.render(position);
            const auto b = png_renderer.render(position);
            // The PNG run must name each snapshot as the BMP run does, with only the extension
            // changed.
            ASSERT_EQ(a.snapshot.filename().replace_extension(".png"), b.snapshot.filename());
            const ReadPng snapshot = read_png(read_bytes(b.snapshot));
            const ReadPng move_data = read_png(read_bytes(b.move_data.path));
            EXPECT_TRUE(same_pixels(snapshot.picture, read_picture(a.snapshot)));
            EXPECT_TRUE(same_pixels(move_data.picture, read_picture(a.move_data.path)));
            EXPECT_EQ(snapshot.colour_type, 2) << "snapshots stay RGB";
            EXPECT_EQ(move_data.colour_type, 3) << "move data has a palette";
        }
    }
}

} // namespace
} // namespace boardmime
