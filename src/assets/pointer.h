#pragma once

#include "picture/picture.h"

namespace boardmime {

// The arrow a desktop's mouse pointer shows: black outline, white inside, its tip at the top-left
// pixel. A transparent picture (its key colour, the bottom-left pixel, shows nothing), `scale`
// times its 12 x 19 pixels, each pixel of the arrow repeated as a desktop enlarges its pointer.
// Precondition: 1 <= scale <= 4.
Picture arrow_pointer(double scale);

} // namespace boardmime
