/*
 * Writes the files of the file commands into the series' folder: numbered snapshots of the board
 * picture, the two start templates and the picture of the last count.
 */
#include "commands/file_commands.h"

#include "board/centre_discs.h"
#include "board/move_data.h"
#include "board/turn.h"
#include "files/picture_file.h"

namespace boardmime {

std::filesystem::path save_snapshot(Program& program)
{
    // The board then records the snapshot's number as shown and unedited, and the returned path is
    // built from that same number.
    save_next_snapshot(program.series, program.board.picture);
    program.board.shown = {program.series.number, false};
    return program.series.folder / snapshot_name(program.series.number);
}

std::array<std::filesystem::path, 2> write_templates(Program& program)
{
    Board& board = program.board;
    const std::filesystem::path& folder = program.series.folder;
    paint_out_centre_discs(board.picture, board.panel_colour);
    board.shown.edited = true;
    const std::array<std::filesystem::path, 2> written{folder / "QX000W.bmp", folder / "QX000B.bmp"};
    // White is set first, so the board is left with Black to move and the black template's
    // indicators showing.
    set_turn(board, Turn::white);
    save_picture(written[0], board.picture, BmpDepth::rgb24, Placement::replace);
    set_turn(board, Turn::black);
    save_picture(written[1], board.picture, BmpDepth::rgb24, Placement::replace);
    return written;
}

std::filesystem::path write_move_data(const Program& program)
{
    // The display is true-colour, so the picture is written as a new picture of its format would be.
    const std::filesystem::path path = program.series.folder / "MoveData.bmp";
    save_picture(path, render_move_data(program.board.last_count), BmpDepth::rgb32, Placement::replace);
    return path;
}

} // namespace boardmime
