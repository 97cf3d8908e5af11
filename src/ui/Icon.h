#pragma once

#include "picture/picture.h"

#include <QImage>

namespace boardmime {

// A picture as a Qt image, pixel for pixel, without alpha.
QImage to_image(const Picture& picture);

// The program's icon at side x side pixels: the built-in screenshot scaled down smoothly, 32 bits
// per pixel. The window and the installed icon files both come from here, so they match.
QImage miniature(int side);

} // namespace boardmime
