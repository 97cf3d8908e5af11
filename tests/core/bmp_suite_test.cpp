// The reader against the public BMP suite (test data only, read in place): our outcome for
// every file it lists, and every cut-off prefix of the good files.
#include "picture/bmp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace boardmime {
namespace {

namespace fs = std::filesystem;

// `BOARDMIME_FIXTURES_DIR` comes from the build. The suite is laid out in the folders g, q and b,
// which `suite_files` lists.
const fs::path suite_dir = fs::path(BOARDMIME_FIXTURES_DIR) / "bmpsuite";
// Holds `<reference>.ppm` for each decoded file and, where the reference has transparency,
// `<reference>-alpha.pgm`.
const fs::path reference_dir = fs::path(BOARDMIME_FIXTURES_DIR) / "bmpsuite-ref";

std::vector<std::uint8_t> read_bytes(const fs::path& path)
{
    // Binary mode passes every byte through unchanged. A missing file throws instead of decoding
    // an empty vector.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + path.string());
    return {std::istreambuf_iterator<char>(in), {}};
}

// A binary PPM (P6, 3 channels) or PGM (P5, 1 channel) with maxval 255, as make-refs.sh writes them.
struct Netpbm {
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<std::uint8_t> samples;

    // Samples are row-major, `channels` per pixel: x = 2, y = 1, width 4, channels 3 gives offset
    // (4 + 2) * 3 = 18. There is no bounds check, so x and y must lie within `width` and `height`.
    const std::uint8_t* at(int x, int y) const { return &samples[(std::size_t(y) * width + x) * channels]; }
};

Netpbm read_netpbm(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    Netpbm image;
    in >> magic >> image.width >> image.height >> maxval;
    // Without this `get`, the whitespace byte would be read as the first sample and every sample
    // after it would shift by one.
    in.get(); // the single whitespace before the samples
    // Checked after the `get`, so a failed extraction of any field is caught along with a wrong
    // magic or maxval.
    if (!in || (magic != "P6" && magic != "P5") || maxval != 255)
        throw std::runtime_error("not a binary PPM/PGM with maxval 255: " + path.string());
    image.channels = magic == "P6" ? 3 : 1;
    // With maxval 255 each sample is one byte, so the sample count is width × height × channels.
    image.samples.resize(std::size_t(image.width) * image.height * image.channels);
    in.read(reinterpret_cast<char*>(image.samples.data()), std::streamsize(image.samples.size()));
    // A short read sets the stream's failbit, so a truncated reference throws here.
    if (!in)
        throw std::runtime_error("cut short: " + path.string());
    return image;
}

enum class Outcome {
    decodes,          // compared with the reference within `tolerance` per channel
    fails,
};

// `reference` and `tolerance` are read only for `decodes`, and `fault` and `message` only for
// `fails`. The `bad_header` default matters only when a `fails` row leaves the fault unset.
struct Expected {
    const char* file;
    Outcome outcome;
    const char* reference = nullptr; // under tests/fixtures/bmpsuite-ref, without ".ppm"
    int tolerance = 0;
    BmpFault fault = BmpFault::bad_header;
    const char* message = nullptr; // part of the error message
};

// Short names keep each table row on a single line.
constexpr auto ok = Outcome::decodes;
constexpr auto bad = Outcome::fails;

// Our outcome for every suite file the project carries. Skipped RLE pixels are palette colour 0,
// so the "-0" references apply. Alpha is ignored: where a reference has transparency, only its
// visible pixels are compared.
const Expected expectations[] = {
    {"g/pal1.bmp", ok, "pal1"},
    {"g/pal1bg.bmp", ok, "pal1bg"},
    {"g/pal1wb.bmp", ok, "pal1"},
    {"g/pal4.bmp", ok, "pal4"},
    {"g/pal4gs.bmp", ok, "pal4gs"},
    {"g/pal4rle.bmp", ok, "pal4"},
    {"g/pal8-0.bmp", ok, "pal8"},
    {"g/pal8.bmp", ok, "pal8"},
    {"g/pal8gs.bmp", ok, "pal8gs"},
    {"g/pal8nonsquare.bmp", ok, "pal8nonsquare-e"},
    {"g/pal8os2.bmp", ok, "pal8"},
    {"g/pal8rle.bmp", ok, "pal8"},
    {"g/pal8topdown.bmp", ok, "pal8"},
    {"g/pal8v4.bmp", ok, "pal8"},
    {"g/pal8v5.bmp", ok, "pal8"},
    {"g/pal8w124.bmp", ok, "pal8w124"},
    {"g/pal8w125.bmp", ok, "pal8w125"},
    {"g/pal8w126.bmp", ok, "pal8w126"},
    {"g/rgb16-565.bmp", ok, "rgb16-565"},
    {"g/rgb16-565pal.bmp", ok, "rgb16-565"},
    {"g/rgb16.bmp", ok, "rgb16"},
    {"g/rgb16bfdef.bmp", ok, "rgb16"},
    {"g/rgb24.bmp", ok, "rgb24"},
    {"g/rgb24pal.bmp", ok, "rgb24"},
    {"g/rgb32.bmp", ok, "rgb24"},
    {"g/rgb32bf.bmp", ok, "rgb24"},
    {"g/rgb32bfdef.bmp", ok, "rgb24"},

    {"q/pal1huffmsb.bmp", bad, nullptr, 0, BmpFault::unsupported, "OS/2 Huffman"},
    {"q/pal1p1.bmp", ok, "pal1p1"},
    {"q/pal2.bmp", ok, "pal2"},
    {"q/pal2color.bmp", ok, "pal2color"},
    {"q/pal4rlecut.bmp", ok, "pal4rlecut-0"},
    {"q/pal4rletrns.bmp", ok, "pal4rletrns-0"},
    {"q/pal8offs.bmp", ok, "pal8"},
    {"q/pal8os2-hs.bmp", ok, "pal8"},
    {"q/pal8os2-sz.bmp", ok, "pal8"},
    {"q/pal8os2sp.bmp", ok, "pal8"},
    {"q/pal8os2v2-16.bmp", ok, "pal8"},
    {"q/pal8os2v2-40sz.bmp", ok, "pal8"},
    {"q/pal8os2v2-sz.bmp", ok, "pal8"},
    {"q/pal8os2v2.bmp", ok, "pal8"},
    {"q/pal8oversizepal.bmp", ok, "pal8"},
    {"q/pal8rlecut.bmp", ok, "pal8rlecut-0"},
    {"q/pal8rletrns.bmp", ok, "pal8rletrns-0"},
    {"q/rgb16-231.bmp", ok, "rgb16-231"},
    {"q/rgb16-3103.bmp", ok, "rgb16-3103"},
    {"q/rgb16faketrns.bmp", ok, "rgb16"},
    {"q/rgb24jpeg.bmp", bad, nullptr, 0, BmpFault::unsupported, "embedded JPEG"},
    {"q/rgb24largepal.bmp", ok, "rgb24"},
    {"q/rgb24lprof.bmp", ok, "rgb24"},
    {"q/rgb24png.bmp", bad, nullptr, 0, BmpFault::unsupported, "embedded PNG"},
    {"q/rgb24rle24.bmp", bad, nullptr, 0, BmpFault::unsupported, "RLE24"},
    {"q/rgb32-111110.bmp", ok, "rgb24", 1},
    {"q/rgb32-7187.bmp", ok, "rgb32-7187", 1},
    {"q/rgb32-xbgr.bmp", ok, "rgb24"},
    {"q/rgb32fakealpha.bmp", ok, "rgb24"},
    {"q/rgb32h52.bmp", ok, "rgb24"},
    {"q/rgba16-1924.bmp", ok, "rgba16-1924"},
    {"q/rgba16-4444.bmp", ok, "rgba16-4444"},
    {"q/rgba16-5551.bmp", ok, "rgba16-5551"},
    {"q/rgba32-1.bmp", ok, "rgba32"},
    {"q/rgba32-1010102.bmp", ok, "rgba32-1010102"},
    {"q/rgba32-2.bmp", ok, "rgba32"},
    {"q/rgba32-61754.bmp", ok, "rgba32-61754", 1},
    {"q/rgba32-81284.bmp", ok, "rgba32-81284", 1},
    {"q/rgba32abf.bmp", ok, "rgba32"},
    {"q/rgba32h56.bmp", ok, "rgba32"},
    {"q/rgba64.bmp", bad, nullptr, 0, BmpFault::unsupported, "64 bits"},

    {"b/badbitcount.bmp", bad, nullptr, 0, BmpFault::bad_header, "bit depth 30000"},
    {"b/badbitssize.bmp", ok, "pal1"}, // the image-size field is not trusted
    {"b/baddens1.bmp", ok, "pal1"},    // nor the density
    {"b/baddens2.bmp", ok, "pal1"},
    {"b/badfilesize.bmp", ok, "pal1"}, // nor the file-size field
    {"b/badheadersize.bmp", bad, nullptr, 0, BmpFault::bad_header, "header size 66"},
    {"b/badpalettesize.bmp", bad, nullptr, 0, BmpFault::bad_header, "colour table"},
    {"b/badplanes.bmp", bad, nullptr, 0, BmpFault::bad_header, "plane count"},
    {"b/badrle.bmp", bad, nullptr, 0, BmpFault::bad_data, "past the edge"},
    {"b/badrle4.bmp", bad, nullptr, 0, BmpFault::bad_data, "past the edge"},
    {"b/badrle4bis.bmp", bad, nullptr, 0, BmpFault::bad_data, "past the edge"},
    {"b/badrle4ter.bmp", bad, nullptr, 0, BmpFault::bad_data, "past the edge"},
    {"b/badrlebis.bmp", bad, nullptr, 0, BmpFault::bad_data, "past the edge"},
    {"b/badrleter.bmp", bad, nullptr, 0, BmpFault::bad_data, "past the edge"},
    {"b/badwidth.bmp", bad, nullptr, 0, BmpFault::bad_header, "width -127"},
    {"b/pal8badindex.bmp", bad, nullptr, 0, BmpFault::bad_data, "the 101-colour table"},
    {"b/reallybig.bmp", bad, nullptr, 0, BmpFault::too_large, "3000000 x 2000000"},
    {"b/rgb16-880.bmp", bad, nullptr, 0, BmpFault::bad_header, "blue bit mask is empty"},
    {"b/rletopdown.bmp", bad, nullptr, 0, BmpFault::bad_header, "top row first"},
    {"b/shortfile.bmp", bad, nullptr, 0, BmpFault::too_short, "needs 1024 bytes, has 211"},
};

// Every suite file the project carries, as "g/pal1.bmp".
std::vector<std::string> suite_files()
{
    std::vector<std::string> files;
    // Entries come in directory-iteration order, which is unspecified. The test therefore looks
    // each file up by name and never relies on its position.
    for (const char* folder : {"g", "q", "b"})
        for (const auto& entry : fs::directory_iterator(suite_dir / folder))
            files.push_back(std::string(folder) + "/" + entry.path().filename().string());
    return files;
}

// A linear search over the table by exact relative path. It returns a pointer into the static
// table, or `nullptr` when the file has no row.
const Expected* expectation_for(const std::string& file)
{
    for (const auto& e : expectations)
        if (file == e.file)
            return &e;
    return nullptr;
}

// Returns an empty string when the picture matches, else where it first differs.
std::string compare(const Picture& picture, const Expected& e)
{
    // Throws `std::runtime_error` if the reference is missing. That is not a `BmpError`, so the
    // catch in the test does not absorb it.
    const Netpbm colour = read_netpbm(reference_dir / (std::string(e.reference) + ".ppm"));
    std::optional<Netpbm> alpha;
    if (const auto path = reference_dir / (std::string(e.reference) + "-alpha.pgm"); fs::exists(path))
        alpha = read_netpbm(path);
    // Size is checked first, so the pixel loops never index past the decoded picture or the
    // reference.
    if (picture.width() != colour.width || picture.height() != colour.height)
        return "size " + std::to_string(picture.width()) + "x" + std::to_string(picture.height());

    for (int y = 0; y < colour.height; ++y)
        for (int x = 0; x < colour.width; ++x) {
            if (alpha && alpha->at(x, y)[0] == 0)
                continue; // fully transparent: its colour means nothing
            const std::uint8_t* want = colour.at(x, y);
            const Colour got = picture.pixel(x, y);
            const int r = got.red(), g = got.green();
            // `uint8_t` samples promote to `int` before subtracting. With tolerance 1, 127 against
            // 128 passes but 126 against 128 fails.
            if (std::abs(r - want[0]) > e.tolerance || std::abs(g - want[1]) > e.tolerance ||
                std::abs(got.blue() - want[2]) > e.tolerance) {
                std::ostringstream where;
                where << "at " << x << "," << y << ": got " << r << "," << g << "," << int(got.blue())
                      << " want " << int(want[0]) << "," << int(want[1]) << "," << int(want[2]);
                // Only the first differing pixel is reported, so one bad row does not flood the
                // output.
                return where.str();
            }
        }
    return {};
}

TEST(BmpSuite, EveryFileHasItsExpectedOutcome)
{
    const auto files = suite_files();
    // Equal counts, together with every file finding its row below, mean that no table row lacks a
    // file, as long as the table names each file once.
    ASSERT_EQ(files.size(), std::size(expectations)) << "the fixtures and our table list different files";
    for (const auto& file : files) {
        SCOPED_TRACE(file);
        const Expected* e = expectation_for(file);
        // `ASSERT` ends the whole test at the first unlisted file, rather than going on to decode
        // it.
        ASSERT_NE(e, nullptr) << "no expected outcome for " << file;
        const auto bytes = read_bytes(suite_dir / file);
        // A `fails` row must throw a `BmpError` with the listed fault and a message containing the
        // listed text. `continue` skips the decode checks.
        if (e->outcome == Outcome::fails) {
            try {
                decode_bmp(bytes);
                ADD_FAILURE() << "decoded, but should fail";
            } catch (const BmpError& error) {
                EXPECT_EQ(error.fault(), e->fault) << error.what();
                EXPECT_NE(std::string(error.what()).find(e->message), std::string::npos) << error.what();
            }
            continue;
        }
        try {
            const Picture picture = decode_bmp(bytes);
            EXPECT_EQ(compare(picture, *e), "");
            // Alpha is ignored, so every picture that decodes must come out opaque, even where the
            // file carries an alpha mask.
            EXPECT_FALSE(picture.transparent);
        } catch (const BmpError& error) {
            // Only `BmpError` is caught here; other exceptions escape the loop and end the test.
            ADD_FAILURE() << "failed: " << error.what();
        }
    }
}

TEST(BmpSuite, DecodedPictureKeepsTheFileResolution)
{
    // X density is twice Y in this one (72 and 36 dots per inch, in pixels per metre).
    const Picture p = decode_bmp(read_bytes(suite_dir / "g/pal8nonsquare.bmp"));
    // The header's pixels-per-metre values, x first: 72 dpi rounds to 2835 and 36 dpi to 1417.
    EXPECT_EQ(p.resolution, (Resolution{2835, 1417}));
}

// Whatever the cut, the reader sees that bytes are missing: no picture, no other fault, no crash.
TEST(BmpSuite, EveryCutOffGoodFileFailsAsTooShort)
{
    // Only the g folder is cut, since its files are the ones that decode whole.
    for (const auto& entry : fs::directory_iterator(suite_dir / "g")) {
        const auto bytes = read_bytes(entry.path());
        SCOPED_TRACE(entry.path().filename().string());
        std::size_t wrong = 0;
        std::string first_wrong;
        // Every proper prefix from 0 bytes up to one byte short of the file. Decoding the full
        // file is covered by the test above.
        for (std::size_t length = 0; length < bytes.size(); ++length) {
            std::string what = "decoded";
            try {
                decode_bmp(std::span(bytes.data(), length));
            } catch (const BmpError& e) {
                // `too_short` is the only accepted outcome; any other fault, or a successful
                // decode, counts as wrong.
                if (e.fault() == BmpFault::too_short)
                    continue;
                // A successful decode leaves `what` as "decoded", and a wrong fault replaces it
                // with that fault's message.
                what = e.what();
            }
            // Every wrong length is counted, but only the first is described, to keep the failure
            // message short.
            if (wrong++ == 0)
                first_wrong = std::to_string(length) + " bytes: " + what;
        }
        EXPECT_EQ(wrong, 0u) << "the first at " << first_wrong;
    }
}

} // namespace
} // namespace boardmime
