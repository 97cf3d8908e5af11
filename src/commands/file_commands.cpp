#include "commands/file_commands.h"

#include "board/centre_discs.h"
#include "board/move_data.h"
#include "board/turn.h"
#include "commands/start_up.h"
#include "files/picture_file.h"

namespace boardmime {

void save_snapshot(Program& program) { save_next_snapshot(program.series, program.board.picture); }

void make_templates(Program& program)
{
    Board& board = program.board;
    const std::filesystem::path& folder = program.series.folder;
    paint_out_centre_discs(board.picture, board.panel_colour);
    set_turn(board, Turn::white);
    save_picture(folder / "QX000W.bmp", board.picture, BmpDepth::rgb24, Placement::replace);
    set_turn(board, Turn::black);
    save_picture(folder / "QX000B.bmp", board.picture, BmpDepth::rgb24, Placement::replace);
    start_up(program);
}

void write_move_data(const Program& program)
{
    // The display is true-colour, so the picture is written as a new picture of its format would be.
    save_picture(program.series.folder / "MoveData.bmp", render_move_data(program.board.last_count), BmpDepth::rgb32,
                 Placement::replace);
}

} // namespace boardmime
