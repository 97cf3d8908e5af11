/*
 * Checks text measuring and drawing on a picture filled with one background colour: pixel heights
 * from points and dpi, widths as sums of advances, the box metrics of the default face, where ink
 * and brush land, clipping at the picture's edges and the baseline of digits. Every pixel that
 * differs from the background was painted. The canvas helper sets face and size before each check.
 * blend and is_blend recognise an antialiased edge pixel as one coverage of the ink over what lay
 * beneath.
 */
#include "picture/text.h"

#include <gtest/gtest.h>

#include <string>

namespace boardmime {
namespace {

// No ink or brush in these tests uses this colour, so any pixel that still has it was left
// untouched.
constexpr Colour background = Colour::rgb(10, 200, 30);

// The measuring calls below take the picture, so its face and point size must be set before they
// are called.
Picture canvas(int w, int h, const char* face = "Arial", int points = 11)
{
    Picture p(w, h, background);
    p.set_font_face(face);
    p.set_font_size(points);
    return p;
}

// Rounds to the nearest value by adding 127 before dividing: fg 200, bg 30 and a 128 give (25600 +
// 3810 + 127) / 255 = 115.
std::uint8_t blend(std::uint8_t fg, std::uint8_t bg, unsigned a)
{
    return std::uint8_t((fg * a + bg * (255 - a) + 127) / 255);
}

// Whether `c` is what some partial coverage of `fg` over `bg` gives, with one coverage for all
// three channels.
bool is_blend(Colour c, Colour fg, Colour bg)
{
    // Coverage 0 is skipped because it gives the background itself, which the callers test on its
    // own; coverage 255 gives fg exactly.
    for (unsigned a = 1; a <= 255; ++a)
        if (c == Colour::rgb(blend(fg.red(), bg.red(), a), blend(fg.green(), bg.green(), a),
                             blend(fg.blue(), bg.blue(), a)))
            return true;
    return false;
}

// Every case equals points × dpi / 72 rounded to the nearest pixel: 11 pt at 96 dpi is 14.67, so
// 15; 8 pt is 10.67, so 11; at 72 dpi points and pixels match.
TEST(Text, FontPixelHeightRoundsPointsAtTheDpi)
{
    struct Case {
        int dpi, points, px;
    };
    for (Case c : {Case{96, 11, 15}, Case{96, 18, 24}, Case{96, 8, 11}, Case{120, 11, 18}, Case{144, 11, 22},
                   Case{72, 11, 11}}) {
        EXPECT_EQ(font_pixel_height(c.points, c.dpi), c.px) << c.points << " pt at " << c.dpi << " dpi";
    }
}

TEST(Text, WidthIsTheSumOfAdvancesForBothFaces)
{
    for (const char* face : {"Arial", "Sans"}) {
        for (int points : {11, 18}) {
            const Picture p = canvas(1, 1, face, points);
            const int w64 = text_width(p, "64", 96);
            EXPECT_GT(w64, 0) << face;
            // Equality holds only if "64" is measured as plain advances, with no adjustment
            // between the two digits.
            EXPECT_EQ(w64, text_width(p, "6", 96) + text_width(p, "4", 96)) << face;
            EXPECT_EQ(text_width(p, "", 96), 0);
            // Invalid and truncated UTF-8 bytes are skipped.
            EXPECT_EQ(text_width(p, "6\xFF\x80"
                                    "4\xC3", 96),
                      w64);
            // "é" as one code point, not as the two Latin-1 letters of its bytes.
            EXPECT_EQ(text_width(p, "\xC3\xA9", 96), text_width(p, "e", 96)) << face;
        }
    }
    // The default face of a fresh picture works too.
    EXPECT_GT(text_width(Picture(1, 1), "2", 96), 0);
}

// Exact pixel values at 96 dpi, so a different font behind "Arial" fails here before it shifts any
// layout.
TEST(Text, ArialBoxMatchesLiberationSansMetrics)
{
    // Pictures are laid out with these boxes; fontconfig gives Liberation Sans for "Arial".
    struct Case {
        int points, ascent, descent;
    };
    for (Case c : {Case{11, 14, 4}, Case{18, 22, 6}}) {
        const TextMetrics m = text_metrics(canvas(1, 1, "Arial", c.points), 96);
        EXPECT_EQ(m.ascent, c.ascent) << c.points;
        EXPECT_EQ(m.descent, c.descent) << c.points;
    }
}

TEST(Text, ClearBrushPaintsGlyphPixelsOnlyInsideTheTextBox)
{
    // A black ink and one whose channels differ, so a blend that used different coverages per
    // channel fails is_blend.
    for (Colour ink : {colours::black, Colour::rgb(200, 40, 120)}) {
        Picture p = canvas(60, 40);
        p.set_brush_style(BrushStyle::clear);
        p.state.font_colour = ink;
        const int x = 7, y = 5;
        draw_text(p, x, y, "8", 96);
        // The box is the drawing point plus the string's width and the line height; nothing may be
        // painted outside it.
        const Rect box = Rect::from_size(x, y, text_width(p, "8", 96), text_metrics(p, 96).line_height());
        int full = 0, partial = 0;
        for (int py = 0; py < p.height(); ++py)
            for (int px = 0; px < p.width(); ++px) {
                const Colour c = p.pixel(px, py);
                if (!box.contains({px, py})) {
                    ASSERT_EQ(c, background) << px << "," << py;
                } else if (c == ink) {
                    ++full;
                } else if (c != background) {
                    ASSERT_TRUE(is_blend(c, ink, background)) << px << "," << py;
                    ++partial;
                }
            }
        // Both counts must be positive, so the glyph has solid ink and antialiased edges.
        EXPECT_GT(full, 0);
        EXPECT_GT(partial, 0);
    }
}

// The accepted ink is black because this test never sets the font colour, and edges blend black
// over the lime brush.
TEST(Text, SolidBrushFillsTheTextBoxWhereThereIsNoInk)
{
    Picture p = canvas(60, 40, "Arial", 18);
    p.set_brush_colour(colours::lime);
    const int x = 3, y = 4;
    draw_text(p, x, y, "2", 96);
    const Rect box = Rect::from_size(x, y, text_width(p, "2", 96), text_metrics(p, 96).line_height());
    for (int py = 0; py < p.height(); ++py)
        for (int px = 0; px < p.width(); ++px) {
            const Colour c = p.pixel(px, py);
            if (!box.contains({px, py}))
                ASSERT_EQ(c, background) << px << "," << py;
            else
                ASSERT_TRUE(c == colours::lime || c == colours::black || is_blend(c, colours::black, colours::lime))
                    << px << "," << py;
        }
    // The corners of the box lie outside the glyph.
    EXPECT_EQ(p.pixel(box.left, box.top), colours::lime);
    // right and bottom are one past the box, as the loops' < comparisons show, so the last pixel
    // inside is at right - 1, bottom - 1.
    EXPECT_EQ(p.pixel(box.right - 1, box.bottom - 1), colours::lime);
}

TEST(Text, DrawingClipsToThePicture)
{
    // A clipped drawing shows exactly the matching part of the same text drawn unclipped.
    const char* text = "White Wins!";
    // With a 200-pixel margin on every side, positions such as (-5, -5) or (15, 2) land fully
    // inside the big canvas, so it shows what the small one clips.
    const int margin = 200;
    struct Case {
        int x, y;
    };
    for (BrushStyle brush : {BrushStyle::solid, BrushStyle::clear}) {
        // (-1000, -1000) and (1000, 1000) put the text wholly outside the small canvas; the
        // matching region of the big one must then be blank as well.
        for (Case c : {Case{-5, -5}, Case{-40, 3}, Case{15, 2}, Case{2, 6}, Case{-1000, -1000}, Case{1000, 1000},
                       Case{20, -30}}) {
            Picture small = canvas(30, 12, "Arial", 18);
            Picture big = canvas(30 + 2 * margin, 12 + 2 * margin, "Arial", 18);
            for (Picture* p : {&small, &big}) {
                p->set_brush_colour(colours::lime);
                p->set_brush_style(brush);
            }
            draw_text(small, c.x, c.y, text, 96);
            draw_text(big, c.x + margin, c.y + margin, text, 96);
            for (int py = 0; py < small.height(); ++py)
                for (int px = 0; px < small.width(); ++px)
                    ASSERT_EQ(small.pixel(px, py), big.pixel(px + margin, py + margin))
                        << "text at " << c.x << "," << c.y << " pixel " << px << "," << py;
        }
    }
}

TEST(Text, DigitsSitOnTheBaseline)
{
    for (int points : {11, 18}) {
        Picture p = canvas(60, 60, "Arial", points);
        p.set_brush_style(BrushStyle::clear);
        const int y = 10;
        draw_text(p, 4, y, "2", 96);
        int top = -1, bottom = -1;
        for (int py = 0; py < p.height(); ++py)
            for (int px = 0; px < p.width(); ++px)
                if (p.pixel(px, py) != background) {
                    if (top < 0)
                        top = py;
                    bottom = py;
                }
        // Digits have no descender, so the lowest painted row is expected one above y + ascent,
        // with one pixel of tolerance for antialiasing.
        const int baseline = y + text_metrics(p, 96).ascent;
        EXPECT_GE(top, y) << points;
        EXPECT_NEAR(bottom, baseline - 1, 1) << points;
    }
}

} // namespace
} // namespace boardmime
