#pragma once

#include "commands/program.h"

namespace boardmime {

// "Save": writes the board picture as the next free snapshot, never over a file.
void save_snapshot(Program& program);

// "Clear 1st 4": paints out the centre discs, writes "QX000W.bmp" with White to move and
// "QX000B.bmp" with Black to move, then runs start-up again.
void make_templates(Program& program);

// "Move Data": writes the picture of the last count as "MoveData.bmp", 32 bits per pixel,
// replacing any file of that name.
void write_move_data(const Program& program);

} // namespace boardmime
