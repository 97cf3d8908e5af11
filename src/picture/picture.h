#pragma once

#include "colour.h"
#include "drawing_state.h"
#include "geometry.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace boardmime {

// Pixels per metre, as a BMP file carries them; kept so that a save writes back what was loaded.
struct Resolution {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend constexpr bool operator==(Resolution, Resolution) = default;
};

// A raster of 0x00BBGGRR pixels, origin top-left, with its own drawing state.
// Every operation clips to the picture, so callers may pass any coordinates.
class Picture {
public:
    Picture() = default;
    // Precondition: width and height are >= 0.
    Picture(int width, int height, Colour fill = colours::white);
    // Makes this a new `width` x `height` picture in the storage it already has, for a decoder
    // that writes every pixel: the colours are left as they were, not cleared, where the old
    // pixels reach. Precondition: width and height are >= 0.
    void remake(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    Rect bounds() const { return {0, 0, width_, height_}; }

    // The colour at (x, y), or colours::outside when the point is not in the picture.
    Colour pixel(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width_ || y >= height_)
            return colours::outside;
        return pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)];
    }
    void set_pixel(int x, int y, Colour c)
    {
        if (x >= 0 && y >= 0 && x < width_ && y < height_) {
            pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)] = c;
            mark_changed({x, y, x + 1, y + 1});
        }
    }

    // Precondition: 0 <= y < height(). Whoever writes through a row marks what it changed.
    std::span<Colour> row(int y) { return {pixels_.data() + std::size_t(y) * std::size_t(width_), std::size_t(width_)}; }
    std::span<const Colour> row(int y) const
    {
        return {pixels_.data() + std::size_t(y) * std::size_t(width_), std::size_t(width_)};
    }
    std::span<const Colour> pixels() const { return pixels_; }

    // The areas changed since the last take_changed(), so a view can refresh only those.
    // A new picture counts as changed all over. Precondition for mark_changed: `area` lies in bounds().
    void mark_changed(Rect area);
    std::vector<Rect> take_changed();
    // The areas changed since the last take_changed(), left for the view to take.
    const std::vector<Rect>& changed() const { return changed_; }

    // A transparent picture leaves the target's pixels wherever it shows its key colour,
    // the colour of its bottom-left pixel.
    bool transparent = false;
    Resolution resolution;
    DrawingState state;

    // Drawing operations, using and changing only this picture's drawing state.
    void set_pen_colour(Colour c) { state.pen_colour = c; }
    void set_pen_width(int w) { state.pen_width = w; }
    // A brush colour always comes with a solid brush.
    void set_brush_colour(Colour c)
    {
        state.brush_colour = c;
        state.brush_style = BrushStyle::solid;
    }
    void set_brush_style(BrushStyle s) { state.brush_style = s; }
    void set_font_face(std::string_view face) { state.font_face = face; }
    void set_font_size(int points) { state.font_points = points; }

    // Frame in the pen colour on columns x1 and x2 - 1 and rows y1 and y2 - 1, inside filled
    // with the brush when it is solid. Column x2 and row y2 are not touched.
    void rectangle(int x1, int y1, int x2, int y2);
    // Copies `source` with its top-left at (x, y), skipping its key colour when it is transparent.
    void draw(int x, int y, const Picture& source);
    // From (x1, y1) up to but not including (x2, y2), in the pen colour and width.
    void line(int x1, int y1, int x2, int y2);
    // Fills `area` with `c`, ignoring the drawing state.
    void fill(Rect area, Colour c);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Colour> pixels_;
    std::vector<Rect> changed_;
};

// The pixels of `area` as a picture of their own. Precondition: `area` lies in picture.bounds().
Picture cut(const Picture& picture, Rect area);

} // namespace boardmime
