#pragma once

#include "board/window_looks.h"
#include "picture/geometry.h"
#include "picture/picture.h"

#include <optional>

namespace boardmime {

// Where a picture shows the window: its top-left there and its size, the window stretched to it.
struct WindowPlace {
    Point at;
    Size size;
    friend constexpr bool operator==(WindowPlace, WindowPlace) = default;
};

// The largest and smallest stretch the reader looks for.
inline constexpr double smallest_stretch = 1.0;
inline constexpr double largest_stretch = 2.0;

struct FoundWindow {
    WindowPlace place;
    // How far the picture is from the screenshot stretched alike, on the looks' anchors: the root
    // mean square difference of a channel (squares, so that a place a pixel off, whose edges
    // differ much, stands out from the small differences all over that JPEG leaves), leaving out
    // the worst sixteenth of the anchors (what a pointer covers), 0 for a picture whose window
    // was only stretched and moved.
    double difference = 0;
};

// Looks for the window, stretched by 1 to 2, anywhere in the picture: the board's black frame,
// found on a sparse lattice of the picture's pixels, gives the stretch within a few pixels and the
// place within one or two; the sizes and places near those are compared with the screenshot
// stretched alike on a few anchors, the nearest on more. Nothing when no place comes within
// `most_difference`.
std::optional<FoundWindow> find_window(const Picture& picture, const WindowLooks& looks, double most_difference);

// FoundWindow::difference between the picture and the screenshot stretched to the place,
// on every `step`th anchor; nothing when the place reaches past the picture.
std::optional<double> place_difference(const Picture& picture, const WindowLooks& looks, WindowPlace place,
                                       std::size_t step = 1);

} // namespace boardmime
