#pragma once

#include "picture/colour.h"
#include "picture/picture.h"

namespace boardmime {

// Paints the disc outline of the white disc picture, in the panel colour, over the four centre
// cells: what "Clear 1st 4" does to empty the starting position.
void paint_out_centre_discs(Picture& picture, Colour panel);

} // namespace boardmime
