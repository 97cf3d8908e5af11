#pragma once

#include "board/program_state.h"

namespace boardmime {

// Paints the disc outline of the white disc picture, in the panel colour, over the four centre cells.
void paint_out_centre_discs(Picture& picture, Colour panel);

// "Clear 1st 4": paints out the centre discs, writes "QX000W.bmp" with White to move and
// "QX000B.bmp" with Black to move, then runs start-up again.
void make_templates(ProgramState& state);

} // namespace boardmime
