/*
 * Tests the JPEG encoder and decoder. Encoding gives the same bytes each time and fewer bytes at
 * lower quality. A decoded picture lands close to the original on average, and files that other
 * programs write also decode. Damaged files, oversized frames and out-of-range qualities throw
 * UserError with a message saying why. The helpers build a sample picture, measure the mean
 * channel difference between two pictures, and rewrite a good file's frame dimensions to make
 * oversized inputs.
 */
#include "picture/error.h"
#include "picture/jpeg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace boardmime {
namespace {

// Smooth colours, as JPEG is made for, with a sharp edge through the middle.
Picture sample_picture()
{
    // Neither 61 nor 37 is a multiple of 8, so JPEG's blocks only partly cover the right and
    // bottom edges.
    Picture picture(61, 37);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.set_pixel(x, y,
                              x < 30 ? Colour::rgb(std::uint8_t(4 * x), std::uint8_t(6 * y), 90)
                                     : Colour::rgb(20, 200, std::uint8_t(250 - 5 * y)));
    return picture;
}

// The mean difference of the channels: JPEG moves colours at sharp edges most, and the colour
// halved both ways spreads them there, so a largest difference says little.
double mean_difference(const Picture& a, const Picture& b)
{
    // At most 3 * 255 per pixel, summed over every pixel.
    long total = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const Colour p = a.pixel(x, y), q = b.pixel(x, y);
            total += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue());
        }
    // The sum is divided by three channels per pixel, giving a mean on the 0 to 255 scale of one
    // channel. b must be at least a's size.
    return double(total) / (3.0 * a.width() * a.height());
}

TEST(Jpeg, EncodesWhatDecodesCloseToThePictureAndSmallerAtLowerQuality)
{
    const Picture picture = sample_picture();
    const FileBytes fine = encode_jpeg(picture, 95);
    const FileBytes coarse = encode_jpeg(picture, 30);
    ASSERT_TRUE(is_jpeg(fine));
    EXPECT_LT(coarse.size(), fine.size());
    // The same picture and quality give the same bytes.
    EXPECT_EQ(encode_jpeg(picture, 95), fine) << "the same picture and quality give the same bytes";

    const Picture decoded = decode_jpeg(fine);
    ASSERT_EQ(decoded.width(), picture.width());
    ASSERT_EQ(decoded.height(), picture.height());
    // The mean error per channel stays below 3 at quality 95.
    EXPECT_LT(mean_difference(decoded, picture), 3);
    // No decoded pixel sets bits above the low 24, so none reads as the out-of-picture value.
    EXPECT_TRUE(std::ranges::all_of(decoded.pixels(), [](Colour c) { return c.value <= 0xFFFFFF; }));
}

std::vector<std::uint8_t> fixture(const std::string& name)
{
    // An input stream that fails to open yields no bytes, so a missing fixture gives an empty
    // vector and the decode then throws.
    std::ifstream in(std::string(BOARDMIME_FIXTURES_DIR) + "/jpeg/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Files other programs write: progressive, grey, and with the colour kept at full resolution.
TEST(Jpeg, DecodesTheKindsOtherProgramsWrite)
{
    const Picture baseline = decode_jpeg(fixture("baseline.jpg"));
    ASSERT_EQ(baseline.width(), 96);
    ASSERT_EQ(baseline.height(), 64);
    // The progressive file must give exactly the same pixels, not just close ones.
    EXPECT_TRUE(std::ranges::equal(decode_jpeg(fixture("progressive.jpg")).pixels(), baseline.pixels()))
        << "a progressive file of the same quality decodes to the same pixels";
    // The file that keeps full-resolution colour decodes differently, so only a mean difference
    // below 6 is asked for.
    EXPECT_LT(mean_difference(decode_jpeg(fixture("unsubsampled.jpg")), baseline), 6);
    const Picture grey = decode_jpeg(fixture("grey.jpg"));
    ASSERT_EQ(grey.width(), 96);
    // A grey file decodes with all three channels equal in every pixel.
    EXPECT_TRUE(std::ranges::all_of(grey.pixels(), [](Colour c) { return c.red() == c.green() && c.green() == c.blue(); }));
}

// The dimensions in the frame header, two bytes each, after the marker, its length and the precision.
void set_frame_size(std::vector<std::uint8_t>& file, int width, int height)
{
    // Starts after the two-byte start marker and looks only for the FF C0 frame marker. i + 9 <
    // size keeps every byte written, up to i + 8, inside the file.
    for (std::size_t i = 2; i + 9 < file.size(); ++i)
        if (file[i] == 0xFF && file[i + 1] == 0xC0) {
            // Big-endian: the high byte first, height before width.
            file[i + 5] = std::uint8_t(height >> 8);
            file[i + 6] = std::uint8_t(height);
            file[i + 7] = std::uint8_t(width >> 8);
            file[i + 8] = std::uint8_t(width);
            return;
        }
    // FAIL returns from this helper only, but the failure is recorded against the test.
    FAIL() << "no frame header";
}

TEST(Jpeg, RefusesDamagedAndOversizedFilesSayingWhy)
{
    const FileBytes file = encode_jpeg(sample_picture(), 80);
    const std::vector<std::uint8_t> good(file.begin(), file.end());
    std::vector<std::uint8_t> huge = good;
    // Dimensions the decoder must refuse from the header alone.
    set_frame_size(huge, 60000, 60000);
    std::vector<std::uint8_t> unbacked = good;
    // A size the decoder refuses because this small file cannot hold that many pixels, with a
    // message naming the dimensions.
    set_frame_size(unbacked, 16128, 4086);
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* says;
    } cases[] = {
        {"empty", {}, "damaged"},
        {"only the start marker", {0xFF, 0xD8, 0xFF}, "damaged"},
        {"cut in half", std::vector<std::uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(good.size() / 2)),
         "damaged"},
        {"60000 x 60000 pixels", huge, "60000 x 60000"},
        {"16128 x 4086 pixels in a small file", unbacked, "cannot hold 16128 x 4086 pixels"},
    };
    for (const auto& c : cases) {
        // Every case must throw UserError. Any other exception escapes the try and fails the test.
        try {
            decode_jpeg(c.bytes);
            ADD_FAILURE() << c.name << ": decoded";
        } catch (const UserError& e) {
            // The message must contain the phrase that says why the file was refused.
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.name << ": " << e.what();
        }
    }
    // 0 and 101 are refused, while the qualities 30, 80 and 95 above are accepted.
    for (int quality : {0, 101})
        EXPECT_THROW(encode_jpeg(sample_picture(), quality), UserError) << quality;
}

} // namespace
} // namespace boardmime
