/*
 * Value types for picture coordinates: a point, a size and a half-open rectangle, each compared
 * member by member. Rect derives its width, height, emptiness and overlap from its four edges.
 */
#pragma once

#include <algorithm>

namespace boardmime {

struct Point {
    int x = 0;
    int y = 0;
    friend constexpr bool operator==(Point, Point) = default;
};

struct Size {
    int width = 0;
    int height = 0;
    friend constexpr bool operator==(Size, Size) = default;
};

// Half-open: covers columns left .. right - 1 and rows top .. bottom - 1.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    static constexpr Rect from_size(int x, int y, int width, int height) { return {x, y, x + width, y + height}; }

    // This is negative when right < left, which empty() counts as empty.
    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
    constexpr bool empty() const { return right <= left || bottom <= top; }
    constexpr bool contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }

    // Without an overlap the result is inverted but still reports empty(). For example, {0,0,5,5}
    // with {10,10,20,20} gives {10,10,5,5}, with width -5.
    constexpr Rect intersected(Rect other) const
    {
        return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                std::min(bottom, other.bottom)};
    }

    friend constexpr bool operator==(Rect, Rect) = default;
};

} // namespace boardmime
