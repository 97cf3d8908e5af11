#pragma once

#include "picture.h"

#include <string_view>

namespace boardmime {

// Every text call takes the logical resolution (dots per inch) that turns the picture's font size
// in points into pixels; the caller owns it, so two pictures drawn at one resolution agree.

// The em height in pixels of a font of `points` points at `dpi`, rounded to the nearest pixel:
// 11 points give 15 pixels at 96 dpi.
int font_pixel_height(int points, int dpi);

// Draws UTF-8 text in the picture's font and font colour with the top-left of its text box
// at (x, y): the baseline lies at y plus the face's ascent. A solid brush fills the text box
// first; a clear brush paints glyph pixels only, blending their smoothed edges onto the picture.
void draw_text(Picture& picture, int x, int y, std::string_view text, int dpi);

// The advance width in pixels of the text in the picture's current font.
int text_width(const Picture& picture, std::string_view text, int dpi);

// The picture's current font's extent above and below the baseline in whole pixels;
// a text box is ascent + descent high.
struct TextMetrics {
    int ascent = 0;
    int descent = 0;
    int line_height() const { return ascent + descent; }
};
TextMetrics text_metrics(const Picture& picture, int dpi);

} // namespace boardmime
