/*
 * Holds a raster with its drawing state and keeps a short list of changed areas for a view to
 * redraw. Every drawing operation clips to the picture, records what it touched through
 * mark_changed, then writes through row(); take_changed hands the list over and empties it. The
 * rectangle and line operations are built from fill, and draw copies another picture, optionally
 * skipping its key colour.
 */
#include "picture/picture.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace boardmime {

Picture::Picture(int width, int height, Colour fill)
    : width_(width), height_(height), pixels_(std::size_t(width) * std::size_t(height))
{
    // Zeroed storage comes cheaply; decoders ask for black and overwrite every pixel anyway.
    if (fill != Colour{})
        std::fill(pixels_.begin(), pixels_.end(), fill);
    mark_changed(bounds());
}

void Picture::remake(int width, int height)
{
    width_ = width;
    height_ = height;
    pixels_.resize(std::size_t(width) * std::size_t(height));
    transparent = false;
    resolution = {};
    state = {};
    // Cleared before marking, so no area of the old size can outlive a shrink and lie outside the
    // new bounds.
    changed_.clear();
    mark_changed(bounds());
}

void Picture::mark_changed(Rect area)
{
    if (area.empty())
        return;
    // A handful of separate areas keeps a click cheap to show (a cell and two counts); past that,
    // one bounding box is as good.
    constexpr std::size_t most_areas = 8;
    // An area already inside a known one adds nothing, so duplicates are dropped; a new area that
    // swallows known ones is still added beside them.
    for (Rect& known : changed_) {
        if (known.intersected(area) == area)
            return;
    }
    if (changed_.size() < most_areas) {
        changed_.push_back(area);
        return;
    }
    // The ninth distinct area collapses all nine into one bounding box, e.g. {0,0,1,1} and
    // {9,9,10,10} become {0,0,10,10}.
    Rect all = area;
    for (const Rect& known : changed_)
        all = {std::min(all.left, known.left), std::min(all.top, known.top), std::max(all.right, known.right),
               std::max(all.bottom, known.bottom)};
    changed_.assign(1, all);
}

std::vector<Rect> Picture::take_changed()
{
    // Leaves changed_ empty, so the next call returns only what changed after this one.
    return std::exchange(changed_, {});
}

void Picture::fill(Rect area, Colour c)
{
    // Clipping first keeps mark_changed's precondition and lets callers pass any rectangle.
    const Rect clipped = area.intersected(bounds());
    if (clipped.empty())
        return;
    mark_changed(clipped);
    for (int y = clipped.top; y < clipped.bottom; ++y) {
        auto r = row(y);
        std::fill(r.begin() + clipped.left, r.begin() + clipped.right, c);
    }
}

void Picture::rectangle(int x1, int y1, int x2, int y2)
{
    const Rect area{x1, y1, x2, y2};
    if (area.empty())
        return;
    // The brush goes first so the frame is drawn over it. The min and max keep each edge inside
    // the area when it is thinner than two pen widths.
    if (state.brush_style == BrushStyle::solid)
        fill(area, state.brush_colour);
    // The frame is pen-width pixels thick, drawn inside the covered area.
    const int w = std::max(1, state.pen_width);
    const Colour pen = state.pen_colour;
    fill({x1, y1, x2, std::min(y2, y1 + w)}, pen);
    fill({x1, std::max(y1, y2 - w), x2, y2}, pen);
    fill({x1, y1, std::min(x2, x1 + w), y2}, pen);
    fill({std::max(x1, x2 - w), y1, x2, y2}, pen);
}

void Picture::draw(int x, int y, const Picture& source)
{
    const Rect target = Rect::from_size(x, y, source.width(), source.height()).intersected(bounds());
    if (target.empty())
        return;
    mark_changed(target);
    const bool keyed = source.transparent;
    const Colour key = source.pixel(0, source.height() - 1);
    for (int ty = target.top; ty < target.bottom; ++ty) {
        // Row ty - y and column target.left - x of the source are what land at (target.left, ty).
        const auto from = source.row(ty - y).subspan(std::size_t(target.left - x), std::size_t(target.width()));
        auto to = row(ty).subspan(std::size_t(target.left), std::size_t(target.width()));
        if (!keyed) {
            std::copy(from.begin(), from.end(), to.begin());
            continue;
        }
        for (std::size_t i = 0; i < from.size(); ++i)
            if (from[i] != key)
                to[i] = from[i];
    }
}

void Picture::line(int x1, int y1, int x2, int y2)
{
    const int w = std::max(1, state.pen_width);
    const int before = (w - 1) / 2; // a wide pen straddles the line, one pixel more below and right
    const Colour pen = state.pen_colour;
    if (y1 == y2) {
        // The end point is excluded whichever way the line runs.
        const int left = x2 >= x1 ? x1 : x2 + 1;
        const int right = x2 >= x1 ? x2 : x1 + 1;
        fill({left, y1 - before, right, y1 - before + w}, pen);
        return;
    }
    if (x1 == x2) {
        const int top = y2 >= y1 ? y1 : y2 + 1;
        const int bottom = y2 >= y1 ? y2 : y1 + 1;
        fill({x1 - before, top, x1 - before + w, bottom}, pen);
        return;
    }
    // Any other direction: Bresenham, stopping before the end point.
    const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    // Each step stamps a w x w square. The loop stops on reaching (x2, y2), so the end point
    // itself is never stamped.
    int err = dx + dy;
    int x = x1, y = y1;
    while (x != x2 || y != y2) {
        fill({x - before, y - before, x - before + w, y - before + w}, pen);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

Picture cut(const Picture& picture, Rect area)
{
    // The constructor already marks the whole part as changed, so the copies below need no marking
    // of their own.
    Picture part(area.width(), area.height());
    for (int y = 0; y < area.height(); ++y) {
        const auto from = picture.row(area.top + y).subspan(std::size_t(area.left), std::size_t(area.width()));
        std::copy(from.begin(), from.end(), part.row(y).begin());
    }
    return part;
}

} // namespace boardmime
