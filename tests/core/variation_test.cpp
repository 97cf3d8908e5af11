/*
 * Checks how a variation is chosen and applied to each picture. The command line's lists of
 * scales, text dpis and JPEG qualities, and a canvas size, are parsed or refused. choose_variation
 * picks the choices from the seed and the picture number. varied_rect maps the window's rectangles
 * onto the canvas, and show_varied paints the screenshot there, stretched, with a taskbar and an
 * optional pointer.
 */
#include "assets/builtin_pictures.h"
#include "board/layout.h"
#include "commands/variation.h"

#include <gtest/gtest.h>

#include <set>

namespace boardmime {
namespace {

// The window's unscaled size; every choice and mapped rectangle below is worked out for it.
constexpr Size window{548, 480};

// Every axis turned on at once, with a canvas big enough for the largest scale.
VariationChoices every_axis()
{
    VariationChoices choices;
    choices.scales = {1, 1.25, 1.5, 2};
    choices.text_dpis = {96, 120};
    choices.jpeg_qualities = {30, 50, 90};
    choices.canvas = Size{1920, 1080};
    choices.pointer = true;
    choices.seed = 7;
    return choices;
}

// Compares only the chosen fields; two empty optional fields compare equal.
bool same(const Variation& a, const Variation& b)
{
    return a.scale == b.scale && a.text_dpi == b.text_dpi && a.jpeg_quality == b.jpeg_quality &&
           a.window_at == b.window_at && a.pointer_at == b.pointer_at;
}

TEST(Variation, ReadsTheCommandLinesSpellings)
{
    EXPECT_EQ(scales_named("1,1.25,1.5,2"), (std::vector<double>{1, 1.25, 1.5, 2}));
    EXPECT_EQ(text_dpis_named("96,120"), (std::vector<int>{96, 120}));
    EXPECT_EQ(jpeg_qualities_named("30"), (std::vector<int>{30}));
    EXPECT_EQ(canvas_named("1920x1080"), (Size{1920, 1080}));
    // Refused: empty lists and fields, repeats, spaces, non-finite numbers, trailing junk, an
    // explicit plus sign, and values such as 0.5 and 2.5 that lie outside what is accepted.
    const char* refused_scales[] = {"", "0.5", "2.5", "1,,2", "1,", "1.5,1.5", "1 ,2", "nan", "inf", "1e0x", "+1"};
    for (const char* text : refused_scales)
        EXPECT_FALSE(scales_named(text)) << text;
    // Fractions, 144, 0 and a repeated 120 are all refused.
    for (const char* text : {"95.5", "144", "0", "120,96,120"})
        EXPECT_FALSE(text_dpis_named(text)) << text;
    // 0, 101, negative numbers and a percent sign are refused.
    for (const char* text : {"0", "101", "-5", "50%"})
        EXPECT_FALSE(jpeg_qualities_named(text)) << text;
    // The two numbers are joined by a lower-case x with nothing after them, and both must be
    // positive and not as large as 20000.
    for (const char* text : {"1920", "1920x", "x1080", "0x10", "1920X1080", "20000x10", "1920x1080x1"})
        EXPECT_FALSE(canvas_named(text)) << text;
}

// A picture's choices follow from the seed and its number alone, each listed value comes up, and
// an axis added to a run leaves the others' choices as they were.
TEST(Variation, ChoicesFollowFromTheSeedAndNumberAlone)
{
    const VariationChoices choices = every_axis();
    std::set<double> scales;
    std::set<int> qualities;
    // Each number is chosen twice to show nothing but the seed and number count; then a run
    // without pointer and JPEG axes must keep the same scale and window position.
    for (std::uint64_t number = 1; number <= 200; ++number) {
        const Variation variation = choose_variation(choices, window, number);
        EXPECT_TRUE(same(variation, choose_variation(choices, window, number))) << number;
        scales.insert(*variation.scale);
        qualities.insert(*variation.jpeg_quality);
        VariationChoices fewer = choices;
        fewer.pointer = false;
        fewer.jpeg_qualities.clear();
        const Variation without = choose_variation(fewer, window, number);
        EXPECT_EQ(without.scale, variation.scale) << number;
        EXPECT_EQ(without.window_at, variation.window_at) << number;
        EXPECT_FALSE(without.pointer_at) << number;
    }
    // In 200 pictures all 4 listed scales and all 3 qualities come up.
    EXPECT_EQ(scales.size(), 4u);
    EXPECT_EQ(qualities.size(), 3u);
    VariationChoices other = choices;
    other.seed = 8;
    int differ = 0;
    for (std::uint64_t number = 1; number <= 20; ++number)
        differ += !same(choose_variation(other, window, number), choose_variation(choices, window, number));
    // One of the 20 may match by chance; the other 19 must differ under seed 8.
    EXPECT_GE(differ, 19) << "another seed makes other choices";
}

// The window always fits the canvas above the taskbar, and the pointer's tip is over the board.
TEST(Variation, TheWindowFitsTheCanvasAndThePointerIsOverTheBoard)
{
    const VariationChoices choices = every_axis();
    // The board's square in window coordinates: cell pitch times the number of cells, from the
    // layout's origin.
    const int side = layout::cell_pitch * layout::board_cells;
    const Rect board = Rect::from_size(layout::board_origin.x, layout::board_origin.y, side, side);
    for (std::uint64_t number = 1; number <= 300; ++number) {
        const Variation variation = choose_variation(choices, window, number);
        // The whole window, mapped onto the canvas, must lie inside it and above the taskbar,
        // whose height depends on the scale.
        const Rect shown = varied_rect({0, 0, window.width, window.height}, window, variation);
        EXPECT_GE(shown.top, 0) << number;
        EXPECT_GE(shown.left, 0) << number;
        EXPECT_LE(shown.right, 1920) << number;
        EXPECT_LE(shown.bottom, 1080 - taskbar_height(*variation.scale)) << number;
        EXPECT_TRUE(varied_rect(board, window, variation).contains(*variation.pointer_at)) << number;
    }
    VariationChoices small = choices;
    small.canvas = Size{1000, 1000};
    // At scale 2 the 548-pixel window is 1096 pixels wide, more than 1000, so canvas_problem
    // reports it; 1920 leaves room.
    EXPECT_TRUE(canvas_problem(small, window)) << "1096 pixels do not fit in 1000";
    EXPECT_FALSE(canvas_problem(choices, window));
}

TEST(Variation, ShowsTheWindowStretchedOnTheCanvasWhereItsRectanglesSay)
{
    // With no scale set the screenshot is copied pixel for pixel at window_at; sampling every 5th
    // column and 7th row keeps the check short.
    const Picture& screenshot = builtin_pictures().image1;
    Variation variation;
    variation.window_at = {300, 200};
    const Picture placed = show_varied(screenshot, variation, Size{1200, 800});
    ASSERT_EQ(placed.width(), 1200);
    for (int y = 0; y < screenshot.height(); y += 7)
        for (int x = 0; x < screenshot.width(); x += 5)
            ASSERT_EQ(placed.pixel(300 + x, 200 + y), screenshot.pixel(x, y)) << x << ", " << y;
    EXPECT_EQ(placed.pixel(5, 799), Colour::rgb(45, 45, 48)) << "the taskbar";
    // The pixel just left of window_at belongs to the canvas, not the screenshot.
    EXPECT_NE(placed.pixel(299, 200), screenshot.pixel(0, 0));

    variation.scale = 2;
    const Picture doubled = show_varied(screenshot, variation, Size{1500, 1300});
    const Rect cell = Rect::from_size(layout::board_origin.x, layout::board_origin.y, layout::cell_pitch, layout::cell_pitch);
    const Rect shown = varied_rect(cell, window, variation);
    // At scale 2 a cell's pitch shows as 76 pixels, at window_at plus twice the cell's position in
    // the window.
    EXPECT_EQ(shown, Rect::from_size(300 + 2 * cell.left, 200 + 2 * cell.top, 76, 76));
    // A cell's middle is one flat colour, which a stretch keeps.
    const Point middle{cell.left + layout::cell_pitch / 2, cell.top + layout::cell_pitch / 2};
    EXPECT_EQ(doubled.pixel(300 + 2 * middle.x, 200 + 2 * middle.y), screenshot.pixel(middle.x, middle.y));

    variation.pointer_at = Point{400, 300};
    const Picture pointed = show_varied(screenshot, variation, Size{1500, 1300});
    // The pointer's tip is drawn at pointer_at itself, and the arrow's inside lies below and to
    // the right of it.
    EXPECT_EQ(pointed.pixel(400, 300), colours::black) << "the arrow's tip";
    EXPECT_EQ(pointed.pixel(402, 306), colours::white) << "inside the arrow";
}

} // namespace
} // namespace boardmime
