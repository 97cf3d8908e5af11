// The pixels of the built-in pictures that the program's logic depends on: the recount, the turn
// probe, the disc stamping and the indicator redraws all read or rely on these exact values.

#include "assets/builtin_pictures.h"
#include "support.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace boardmime {
namespace {

constexpr Colour panel_colour{0x31CEFF};

TEST(BuiltinPictures, HaveTheirSizesAndOnlyTheDiscsAreTransparent)
{
    const auto& b = builtin_pictures();
    struct Expected {
        const Picture* picture;
        int width, height;
        bool transparent;
    };
    const Expected table[] = {
        {&b.image1, 548, 480, false}, {&b.image2, 37, 37, true},  {&b.image3, 37, 37, true},
        {&b.image4, 96, 22, false},   {&b.image5, 108, 24, false}, {&b.image6, 96, 22, false},
        {&b.image7, 108, 24, false},  {&b.image8, 39, 39, false},  {&b.image9, 39, 39, false},
        {&b.image10, 180, 60, false},
    };
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE("Image" + std::to_string(i + 1));
        EXPECT_EQ(table[i].picture->width(), table[i].width);
        EXPECT_EQ(table[i].picture->height(), table[i].height);
        EXPECT_EQ(table[i].picture->transparent, table[i].transparent);
    }
    EXPECT_EQ(b.image1.resolution, (Resolution{11811, 11811}));
    EXPECT_EQ(b.image5.pixel(1, 1), panel_colour);
}

TEST(BuiltinPictures, DiscsShareOneOutlineOnALimeKeyAndShowTheirColourWhereRead)
{
    const auto& b = builtin_pictures();
    const Picture& black = b.image2;
    const Picture& white = b.image3;
    EXPECT_EQ(black.pixel(0, 36), colours::lime);
    EXPECT_EQ(white.pixel(0, 36), colours::lime);
    EXPECT_EQ(black.pixel(19, 19), colours::black);
    EXPECT_EQ(black.pixel(16, 16), colours::black); // what the turn probe reads at (85, 219)
    EXPECT_EQ(white.pixel(19, 19), colours::white);
    for (int y = 0; y < 37; ++y) {
        EXPECT_EQ(white.pixel(36, y), colours::lime) << "row " << y;
        for (int x = 0; x < 37; ++x)
            ASSERT_EQ(black.pixel(x, y) == colours::lime, white.pixel(x, y) == colours::lime)
                << "outlines differ at (" << x << ", " << y << ")";
    }
}

TEST(BuiltinPictures, ScreenshotShowsTheStartingPositionAndBlackToMove)
{
    const Picture& shot = builtin_pictures().image1;
    const std::set<std::pair<int, int>> white_cells{{3, 3}, {4, 4}};
    const std::set<std::pair<int, int>> black_cells{{4, 3}, {3, 4}};
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 8; ++r) {
            const Point p = sample_point(c, r);
            const Colour seen = shot.pixel(p.x, p.y);
            if (white_cells.contains({c, r}))
                EXPECT_EQ(seen, colours::white) << "cell " << c << "," << r;
            else if (black_cells.contains({c, r}))
                EXPECT_EQ(seen, colours::black) << "cell " << c << "," << r;
            else
                EXPECT_TRUE(seen != colours::black && seen != colours::white) << "cell " << c << "," << r;
        }
    EXPECT_EQ(shot.pixel(85, 219), colours::black); // the turn probe finds Black to move
}

TEST(BuiltinPictures, ScreenshotHasBlackGridLinesBetweenTheCells)
{
    const Picture& shot = builtin_pictures().image1;
    for (int k = 1; k < 8; ++k) {
        const int x = 121 + 38 * k; // 159, 197, ... 387
        const int y = 69 + 38 * k;  // 107, 145, ... 335
        for (int along = 72; along < 370; ++along)
            ASSERT_EQ(shot.pixel(x, along), colours::black) << "column " << x << " row " << along;
        for (int along = 124; along < 422; ++along)
            ASSERT_EQ(shot.pixel(along, y), colours::black) << "row " << y << " column " << along;
    }
}

TEST(BuiltinPictures, BackdropPatchesRestoreTheScreenshotUnderTheDiscBoxes)
{
    const auto& b = builtin_pictures();
    for (int y = 0; y < 39; ++y) {
        for (int x = 0; x < 39; ++x)
            // The right box is empty in the screenshot, so its patch is exactly what is there.
            ASSERT_EQ(b.image9.pixel(x, y), b.image1.pixel(440 + x, 202 + y)) << x << "," << y;
        // The left box holds Black's disc; its patch must join the backdrop on both sides
        // without a seam, the backdrop changing only down the window.
        for (int x = 0; x < 39; ++x) {
            ASSERT_EQ(b.image8.pixel(x, y), b.image1.pixel(67, 202 + y)) << x << "," << y;
            ASSERT_EQ(b.image8.pixel(x, y), b.image1.pixel(107, 202 + y)) << x << "," << y;
        }
    }
}

} // namespace
} // namespace boardmime
