/*
 * Tests Picture's drawing rules pixel by pixel. A rectangle frames its first and last covered rows
 * and columns with the pen and fills the inside only with a solid brush. A line paints from its
 * start up to, but not including, its end point. A draw copies its source, and when the source is
 * transparent it skips the source's bottom-left colour. Reads outside the picture give 0xFFFFFFFF,
 * and every operation reports the areas it changed. canvas provides a background with distinct pen
 * and brush colours, and expect_every_pixel compares the whole picture with a rule, so any stray
 * pixel fails.
 */
#include "picture/picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace boardmime {
namespace {

// Three distinct colours, so any pixel shows which of the three painted it.
constexpr Colour background{0x123456};
constexpr Colour pen{0x0000AA};
constexpr Colour brush{0x00BB00};

// Checks every pixel of the picture against the colour a rule expects there.
void expect_every_pixel(const Picture& picture, const std::function<Colour(int, int)>& expected)
{
    // ASSERT stops at the first wrong pixel and returns from this helper, so one fault gives one
    // message instead of hundreds.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ASSERT_EQ(picture.pixel(x, y).value, expected(x, y).value) << "at (" << x << ", " << y << ")";
}

Picture canvas(int width = 20, int height = 16)
{
    // Pen and brush are set to colours unlike the background, so both show up in the checks.
    Picture picture(width, height, background);
    picture.set_pen_colour(pen);
    picture.set_brush_colour(brush);
    return picture;
}

// The name becomes the suffix of the parameterised test's name.
struct RectangleCase {
    std::string name;
    Rect area;
    BrushStyle style;
};

class RectangleRule : public testing::TestWithParam<RectangleCase> {};

TEST_P(RectangleRule, FramesOnTheFirstAndLastCoveredLinesAndFillsTheInside)
{
    const RectangleCase& c = GetParam();
    Picture picture = canvas();
    picture.set_brush_style(c.style);
    // Rect is left, top, right, bottom, with right and bottom excluded, as contains below treats
    // it.
    picture.rectangle(c.area.left, c.area.top, c.area.right, c.area.bottom);
    const Rect a = c.area;
    expect_every_pixel(picture, [&](int x, int y) {
        if (!a.contains({x, y}))
            return background;
        // The frame follows the rectangle's own edges, not the clip edges. So {-4, -3, 5, 6} shows
        // only its right and bottom frame, at x = 4 and y = 5, with brush fill from the picture's
        // edge up to them.
        if (x == a.left || x == a.right - 1 || y == a.top || y == a.bottom - 1)
            return pen;
        // A clear brush leaves the inside as the background.
        return c.style == BrushStyle::solid ? brush : background;
    });
}

// In one_pixel the single pixel is frame, so it is pen. The reversed case expects nothing painted
// at all.
INSTANTIATE_TEST_SUITE_P(
    Picture, RectangleRule,
    testing::Values(RectangleCase{"solid", {3, 2, 12, 9}, BrushStyle::solid},
                    RectangleCase{"clear_brush_keeps_the_inside", {3, 2, 12, 9}, BrushStyle::clear},
                    RectangleCase{"clipped_at_the_top_left", {-4, -3, 5, 6}, BrushStyle::solid},
                    RectangleCase{"clipped_at_the_bottom_right", {15, 10, 30, 40}, BrushStyle::solid},
                    RectangleCase{"one_pixel", {7, 7, 8, 8}, BrushStyle::solid},
                    RectangleCase{"empty_when_reversed", {9, 9, 4, 4}, BrushStyle::solid}),
    [](const auto& info) { return info.param.name; });

TEST(Picture, DiscBoxRectangleCoversThirtyNineByThirtyNine)
{
    Picture picture(548, 480, background);
    picture.set_pen_colour(colours::black);
    picture.set_brush_colour(brush);
    // Right and bottom are excluded, so 107 - 68 = 39 and 241 - 202 = 39 pixels are covered,
    // ending at (106, 240).
    picture.rectangle(68, 202, 107, 241);
    EXPECT_EQ(picture.pixel(68, 202), colours::black);
    EXPECT_EQ(picture.pixel(106, 240), colours::black);
    EXPECT_EQ(picture.pixel(107, 240), background);
    EXPECT_EQ(picture.pixel(106, 241), background);
    // Just inside the frame's corner: brush.
    EXPECT_EQ(picture.pixel(69, 203), brush);
}

struct LineCase {
    std::string name;
    Point from;
    Point to;
    Rect painted; // the pixels the line must paint, nothing else
};

class LineRule : public testing::TestWithParam<LineCase> {};

// The start is painted and the end is not, so direction matters. From 10 to 14 paints 10 to 13,
// while from 14 to 10 paints 11 to 14.
TEST_P(LineRule, PaintsUpToButNotIncludingTheEndPoint)
{
    const LineCase& c = GetParam();
    Picture picture = canvas();
    picture.line(c.from.x, c.from.y, c.to.x, c.to.y);
    expect_every_pixel(picture, [&](int x, int y) { return c.painted.contains({x, y}) ? pen : background; });
}

INSTANTIATE_TEST_SUITE_P(
    Picture, LineRule,
    testing::Values(LineCase{"rightwards", {10, 5}, {14, 5}, {10, 5, 14, 6}},
                    LineCase{"leftwards", {14, 5}, {10, 5}, {11, 5, 15, 6}},
                    LineCase{"downwards", {3, 2}, {3, 9}, {3, 2, 4, 9}},
                    LineCase{"upwards", {3, 9}, {3, 2}, {3, 3, 4, 10}},
                    LineCase{"zero_length_paints_nothing", {6, 6}, {6, 6}, {}},
                    LineCase{"clipped_on_both_ends", {-5, 0}, {40, 0}, {0, 0, 20, 1}},
                    LineCase{"outside_the_picture", {0, -1}, {10, -1}, {}}),
    [](const auto& info) { return info.param.name; });

Picture keyed_source()
{
    // 3 x 2, key colour (bottom-left) lime; one lime pixel inside must be skipped too.
    Picture source(3, 2, colours::lime);
    source.set_pixel(0, 0, colours::black);
    source.set_pixel(1, 0, colours::white);
    // Near black. Only an exact colour comparison tells it apart, and it must be copied unchanged.
    source.set_pixel(2, 1, Colour{0x010101});
    source.transparent = true;
    return source;
}

TEST(Picture, TransparentDrawSkipsTheKeyColourAndCopiesTheRestExactly)
{
    Picture picture = canvas(6, 5);
    // Source (0, 0) lands on (2, 1), (1, 0) on (3, 1) and (2, 1) on (4, 2). The lime pixels leave
    // the canvas's background showing.
    picture.draw(2, 1, keyed_source());
    expect_every_pixel(picture, [](int x, int y) {
        if (x == 2 && y == 1)
            return colours::black;
        if (x == 3 && y == 1)
            return colours::white;
        if (x == 4 && y == 2)
            return Colour{0x010101};
        return background;
    });
}

TEST(Picture, OpaqueDrawCopiesEveryPixelAndClips)
{
    Picture source = keyed_source();
    source.transparent = false;
    Picture picture = canvas(4, 4);
    // At (-1, 3) only source row 0 fits, at canvas row 3. Source column 0 falls left of the
    // canvas, so source columns 1 and 2 land at x = 0 and 1.
    picture.draw(-1, 3, source);
    expect_every_pixel(picture, [&](int x, int y) { return y == 3 && x < 2 ? source.pixel(x + 1, 0) : background; });
}

TEST(Picture, KeyColourIsTheBottomLeftPixel)
{
    Picture source(2, 2, Colour{0x0000FF});
    // The key is whatever colour is in the bottom-left pixel, not a fixed colour.
    source.set_pixel(0, 1, colours::white); // now white is the key, red is drawn
    source.transparent = true;
    Picture picture = canvas(2, 2);
    picture.draw(0, 0, source);
    expect_every_pixel(picture, [](int x, int y) { return x == 0 && y == 1 ? background : Colour{0x0000FF}; });
}

TEST(Picture, PixelReadsAreExactAndOutsideIsNoColour)
{
    Picture picture(4, 3, Colour{0x101010});
    // 0x101010 reads back exactly, not rounded to black.
    EXPECT_NE(picture.pixel(0, 0), colours::black);
    EXPECT_EQ(picture.pixel(3, 2), Colour{0x101010});
    for (const Point p : {Point{-1, 0}, Point{4, 0}, Point{0, -1}, Point{0, 3}}) {
        // Any read outside the picture gives all 32 bits set, which is not white.
        EXPECT_EQ(picture.pixel(p.x, p.y).value, 0xFFFFFFFFu);
        EXPECT_NE(picture.pixel(p.x, p.y), colours::white);
    }
}

TEST(Picture, SettingABrushColourMakesTheBrushSolid)
{
    Picture picture(1, 1);
    EXPECT_EQ(picture.state.brush_style, BrushStyle::solid);
    picture.set_brush_style(BrushStyle::clear);
    // Setting a brush colour turns a clear brush back to solid.
    picture.set_brush_colour(colours::white);
    EXPECT_EQ(picture.state.brush_style, BrushStyle::solid);
}

TEST(Picture, NewPictureHasTheDefaultDrawingState)
{
    const Picture picture(2, 2);
    EXPECT_EQ(picture.pixel(1, 1), colours::white);
    EXPECT_EQ(picture.state.pen_colour, colours::black);
    EXPECT_EQ(picture.state.pen_width, 1);
    EXPECT_EQ(picture.state.brush_colour, colours::white);
    EXPECT_EQ(picture.state.font_colour, colours::black);
    EXPECT_FALSE(picture.transparent);
}

TEST(Picture, ReportsTheAreasItsOperationsChanged)
{
    Picture picture = canvas(40, 30);
    // A new picture reports its whole area once. The second take returns nothing because taking
    // clears the list.
    EXPECT_EQ(picture.take_changed(), std::vector<Rect>{picture.bounds()}); // new: changed all over
    EXPECT_TRUE(picture.take_changed().empty());

    // The rectangle is clipped to {0, 0, 4, 3}. The 3 x 2 draw reports its whole box {30, 25, 33,
    // 27}, skipped key pixels included. The two writes to (39, 0) make one area.
    picture.rectangle(-5, -5, 4, 3);
    picture.draw(30, 25, keyed_source());
    picture.line(10, 10, 10, 10); // paints nothing
    picture.set_pixel(39, 0, colours::black);
    picture.set_pixel(39, 0, colours::white); // already known
    EXPECT_EQ(picture.take_changed(), (std::vector<Rect>{{0, 0, 4, 3}, {30, 25, 33, 27}, {39, 0, 40, 1}}));

    // Past a handful of areas they merge, still covering every change.
    for (int i = 0; i < 20; ++i)
        picture.set_pixel(2 * i, i, colours::black);
    const std::vector<Rect> merged = picture.take_changed();
    // After merging at most eight areas remain, yet each changed pixel is still inside one of
    // them.
    EXPECT_LE(merged.size(), 8u);
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(std::any_of(merged.begin(), merged.end(), [i](Rect r) { return r.contains({2 * i, i}); })) << i;
}

} // namespace
} // namespace boardmime
