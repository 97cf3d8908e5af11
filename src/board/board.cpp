/*
 * Builds the starting board from the built-in screenshot and keeps the shown snapshot's edited
 * flag in step with the picture's changes.
 */
#include "board/board.h"

#include "assets/builtin_pictures.h"

namespace boardmime {

Board initial_board(int text_dpi)
{
    Board board;
    board.picture = builtin_pictures().image1;
    board.text_dpi = text_dpi;
    return board;
}

Colour builtin_panel_colour() { return builtin_pictures().image5.pixel(1, 1); }

void note_edit(Board& board)
{
    // This only sets the flag; an unchanged picture leaves it as it was.
    if (!board.picture.changed().empty())
        board.shown.edited = true;
}

} // namespace boardmime
