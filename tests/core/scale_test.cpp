#include "picture/scale.h"

#include <gtest/gtest.h>

namespace boardmime {
namespace {

TEST(Scale, SizesAreEachSideTimesTheFactorRounded)
{
    const struct {
        double factor;
        Size size;
    } cases[] = {{1, {548, 480}}, {1.25, {685, 600}}, {1.5, {822, 720}}, {1.75, {959, 840}}, {2, {1096, 960}},
                 {1.001, {549, 480}}};
    for (const auto& c : cases)
        EXPECT_EQ(scaled_size(548, 480, c.factor), c.size) << c.factor;
}

TEST(Scale, TheSameSizeGivesTheSamePixels)
{
    Picture picture(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            picture.set_pixel(x, y, Colour::rgb(std::uint8_t(40 * x), std::uint8_t(80 * y), std::uint8_t(x * y)));
    const Picture same = scale_bilinear(picture, 5, 3);
    EXPECT_TRUE(std::ranges::equal(same.pixels(), picture.pixels()));
}

// Centres aligned: at twice the size, the new centres fall a quarter of a pixel either side of the
// old ones, and past the outer centres the edge pixel repeats.
TEST(Scale, DoublingMixesNeighboursAQuarterAndThreeQuarters)
{
    Picture picture(2, 1, colours::black);
    picture.set_pixel(1, 0, Colour::rgb(255, 255, 255));
    const Picture twice = scale_bilinear(picture, 4, 2);
    const std::uint8_t expected[] = {0, 64, 191, 255};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(twice.pixel(x, y), Colour::rgb(expected[x], expected[x], expected[x])) << x << ", " << y;
}

// A flat colour stays exactly that colour at any factor: the weights of each mix add up to one.
TEST(Scale, AFlatColourStaysFlat)
{
    const Colour colour = Colour::rgb(17, 130, 251);
    const Picture picture(7, 5, colour);
    for (const Size size : {Size{9, 6}, Size{10, 7}, Size{14, 10}, Size{13, 9}}) {
        const Picture scaled = scale_bilinear(picture, size.width, size.height);
        EXPECT_TRUE(std::ranges::all_of(scaled.pixels(), [&](Colour c) { return c == colour; }))
            << size.width << " x " << size.height;
    }
}

// A reader computes single pixels of a stretch; they must be the stretch's own, at every factor.
TEST(Scale, APixelAloneIsThePixelOfTheWholeStretch)
{
    Picture picture(23, 17);
    std::uint32_t state = 12345;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            state = state * 1103515245u + 12345u;
            picture.set_pixel(x, y, Colour{state >> 8 & 0xFFFFFF});
        }
    for (const Size size : {Size{23, 17}, Size{29, 21}, Size{34, 26}, Size{46, 34}, Size{40, 30}}) {
        const Picture whole = scale_bilinear(picture, size.width, size.height);
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x)
                ASSERT_EQ(scaled_pixel(picture, size, x, y), whole.pixel(x, y))
                    << size.width << " x " << size.height << " at " << x << ", " << y;
    }
}

} // namespace
} // namespace boardmime
