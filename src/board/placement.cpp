/*
 * Maps a pointer on the window picture to a board cell and stamps the mover's disc there, then
 * recounts so the read state follows the picture.
 */
#include "board/placement.h"

#include "assets/builtin_pictures.h"
#include "board/layout.h"
#include "board/recount.h"

namespace boardmime {

std::optional<Cell> cell_at(Point pointer)
{
    if (!layout::click_area.contains(pointer))
        return std::nullopt;
    // Integer division by the pitch: pointer (123, 71) gives cell (0, 0), and (425, 373) gives
    // (303 / 38, 303 / 38) = (7, 7).
    return Cell{(pointer.x - layout::board_origin.x) / layout::cell_pitch,
                (pointer.y - layout::board_origin.y) / layout::cell_pitch};
}

void place_disc(Board& board, Cell cell)
{
    const Point at = layout::cell_top_left(cell.column, cell.row);
    const BuiltinPictures& images = builtin_pictures();
    board.picture.draw(at.x, at.y, board.turn == Turn::white ? images.image3 : images.image2);
    recount(board);
}

bool click_board(Board& board, Point pointer)
{
    const std::optional<Cell> cell = cell_at(pointer);
    if (!cell)
        return false;
    place_disc(board, *cell);
    return true;
}

} // namespace boardmime
