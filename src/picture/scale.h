#pragma once

#include "picture.h"

namespace boardmime {

// The size a desktop gives a window of `width` x `height` stretched by `factor`: each side times
// the factor, rounded to the nearest pixel (halves away from zero). Precondition: factor > 0.
Size scaled_size(int width, int height, double factor);

// The picture stretched to `width` x `height` with bilinear filtering, as desktops stretch a
// program that does not know the display's scale: each new pixel's centre is mapped onto the old
// picture (centres aligned, so the corners stay the corners), and the four nearest old pixels are
// mixed by their distances, the edge pixels repeating beyond the edge. Integer arithmetic only
// (weights in 1/256 of a pixel), so every machine makes the same pixels.
// Preconditions: picture and target are at least 1 x 1.
Picture scale_bilinear(const Picture& picture, int width, int height);

// Pixel (x, y) of scale_bilinear(picture, target.width, target.height), computed alone: what a
// reader compares a stretched picture with. Precondition: (x, y) lies in the target.
Colour scaled_pixel(const Picture& picture, Size target, int x, int y);

} // namespace boardmime
