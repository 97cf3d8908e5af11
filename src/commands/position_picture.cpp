#include "commands/position_picture.h"

#include "board/banner.h"
#include "board/centre_discs.h"
#include "board/placement.h"
#include "board/turn.h"
#include "commands/start_up.h"
#include "picture/error.h"
#include "positions/notation.h"

#include <utility>

namespace boardmime {

// Start-up leaves out the reload: snapshots in an output folder are earlier results, not the
// picture to start from.
Board cleared_start_board(int text_dpi)
{
    Board board = initial_board(text_dpi);
    start_up_without_reload(board);
    paint_out_centre_discs(board.picture, board.panel_colour);
    // "Clear 1st 4" shows White then Black to move for its two templates. Once both indicator
    // sets have been drawn, only the last turn chosen decides their pixels, so the order in
    // which a user picks colours afterwards cannot change the picture.
    set_turn(board, Turn::white);
    set_turn(board, Turn::black);
    start_up_without_reload(board);
    return board;
}

void draw_position(Board& board, const Position& position, Banner banner)
{
    // Discs never overlap each other or the indicators, so stamping one colour at a time gives
    // the pixels of any order of clicks.
    for (const auto& [colour, code] :
         {std::pair{Turn::black, CellCode::black}, std::pair{Turn::white, CellCode::white}}) {
        bool chosen = false;
        for (int row = 0; row < 8; ++row) {
            for (int column = 0; column < 8; ++column) {
                if (position.cells[column][row] != code)
                    continue;
                if (!chosen) {
                    set_turn(board, colour);
                    chosen = true;
                }
                place_disc(board, Cell{column, row});
            }
        }
    }
    set_turn(board, position.to_move);
    if (banner == Banner::stamp)
        show_result(board);
}

} // namespace boardmime

namespace boardmime {

void paste_position(Board& board, std::string_view text)
{
    const auto parsed = parse_single(text);
    if (const auto* reason = std::get_if<std::string>(&parsed))
        throw UserError("The text pasted is no position: " + *reason);
    Board pasted = cleared_start_board(board.text_dpi);
    draw_position(pasted, std::get<Position>(parsed), Banner::none);
    // The series goes on from the snapshot shown before; the picture is no longer that snapshot.
    pasted.shown = {board.shown.number, true};
    board = std::move(pasted);
    // The whole picture is new, so every part of it must reach the screen.
    board.picture.mark_changed(board.picture.bounds());
}

} // namespace boardmime
