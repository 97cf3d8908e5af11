#pragma once

#include "picture/picture.h"

#include <QImage>

namespace boardmime {

// A picture as a Qt image, pixel for pixel, without alpha.
QImage to_image(const Picture& picture);

} // namespace boardmime
