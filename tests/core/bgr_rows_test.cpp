#include "picture/bgr_rows.h"

#include <gtest/gtest.h>

#include <vector>

namespace boardmime {
namespace {

// Every row length up to a few vector widths, so that each kernel's main loop and every tail run.
TEST(BgrRows, PackAndUnpackMatchTheByteOrderForEveryRowLength)
{
    for (std::size_t count = 0; count <= 70; ++count) {
        std::vector<Colour> pixels(count);
        std::vector<std::uint8_t> expected;
        std::vector<std::uint8_t> expected_rgb;
        for (std::size_t i = 0; i < count; ++i) {
            pixels[i] = Colour::rgb(std::uint8_t(3 * i + 1), std::uint8_t(5 * i + 2), std::uint8_t(7 * i + 3));
            expected.insert(expected.end(), {pixels[i].blue(), pixels[i].green(), pixels[i].red()});
            expected_rgb.insert(expected_rgb.end(), {pixels[i].red(), pixels[i].green(), pixels[i].blue()});
        }
        // A guard byte past the end must survive: packing may not write beyond its 3 * count bytes.
        std::vector<std::uint8_t> packed(3 * count + 1, 0xA5);
        pack_bgr(pixels.data(), count, packed.data());
        EXPECT_EQ(std::vector<std::uint8_t>(packed.begin(), packed.end() - 1), expected) << count << " pixels";
        EXPECT_EQ(packed.back(), 0xA5) << count << " pixels";
        std::vector<std::uint8_t> packed_rgb(3 * count + 1, 0xA5);
        pack_rgb(pixels.data(), count, packed_rgb.data());
        EXPECT_EQ(std::vector<std::uint8_t>(packed_rgb.begin(), packed_rgb.end() - 1), expected_rgb) << count << " pixels";
        EXPECT_EQ(packed_rgb.back(), 0xA5) << count << " pixels";

        std::vector<Colour> unpacked(count + 1, Colour{0x123456});
        unpack_bgr(expected.data(), count, unpacked.data());
        EXPECT_EQ(std::vector<Colour>(unpacked.begin(), unpacked.end() - 1), pixels) << count << " pixels";
        EXPECT_EQ(unpacked.back(), Colour{0x123456}) << count << " pixels";
    }
}

} // namespace
} // namespace boardmime
