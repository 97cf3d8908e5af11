#include "assets/builtin_pictures.h"
#include "board/find_window.h"
#include "commands/variation.h"
#include "picture/jpeg.h"
#include "picture/scale.h"

#include <gtest/gtest.h>


namespace boardmime {
namespace {

const WindowLooks& looks()
{
    static const WindowLooks drawn = window_looks(96);
    return drawn;
}

TEST(FindWindow, FindsTheWindowStretchedAndMovedOnADesktop)
{
    const Picture& screenshot = looks().screenshot;
    const Size window{screenshot.width(), screenshot.height()};
    const struct {
        double scale;
        Point at;
        bool pointer;
        int jpeg;
        Point pointer_in_window = {300, 200}; // the pointer's tip in the window's own pixels
    } cases[] = {
        {1, {0, 0}, false, 0},      {1.25, {31, 17}, false, 0}, {1.5, {400, 120}, true, 0},
        {2, {3, 70}, true, 0},      {1.37, {250, 9}, false, 0}, {1.5, {100, 100}, false, 50},
        {2, {700, 0}, true, 30},    {1, {811, 455}, true, 30},
        // Over the board's right edge, where it covers one of the anchors the search first
        // compares places on: that one alone had outweighed a place a pixel off.
        {1.25, {1031, 24}, true, 0, {417, 125}},
    };
    for (const auto& c : cases) {
        Variation variation;
        variation.scale = c.scale;
        variation.window_at = c.at;
        if (c.pointer)
            variation.pointer_at = Point{c.at.x + int(c.pointer_in_window.x * c.scale),
                                         c.at.y + int(c.pointer_in_window.y * c.scale)};
        Picture picture = show_varied(screenshot, variation, Size{1920, 1080});
        if (c.jpeg)
            picture = decode_jpeg(encode_jpeg(picture, c.jpeg));
        const auto found = find_window(picture, looks(), 24);
        ASSERT_TRUE(found) << c.scale;
        EXPECT_EQ(found->place, (WindowPlace{c.at, scaled_size(window.width, window.height, c.scale)})) << c.scale;
        if (!c.jpeg && !c.pointer) {
            EXPECT_EQ(found->difference, 0) << c.scale << ": a stretch is found exactly";
        }
    }
}

// A desktop without the window, and one with a black square as large as the board's frame.
TEST(FindWindow, FindsNothingWhereTheWindowIsNot)
{
    Picture empty(1280, 900, Colour::rgb(58, 110, 165));
    EXPECT_FALSE(find_window(empty, looks(), 24));
    Picture square = empty;
    square.fill(Rect::from_size(300, 200, 400, 400), colours::black);
    EXPECT_FALSE(find_window(square, looks(), 24));
}

} // namespace
} // namespace boardmime
