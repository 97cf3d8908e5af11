#include "board/placement.h"

#include "assets/builtin_pictures.h"
#include "board/recount.h"
#include "picture/board_geometry.h"

namespace boardmime {

std::optional<Cell> cell_at(Point pointer)
{
    if (pointer.x <= 122 || pointer.x >= 426 || pointer.y <= 70 || pointer.y >= 374)
        return std::nullopt;
    return Cell{(pointer.x - board_geometry::origin.x) / board_geometry::pitch,
                (pointer.y - board_geometry::origin.y) / board_geometry::pitch};
}

void place_disc(ProgramState& state, Cell cell)
{
    const Point at = board_geometry::cell_top_left(cell.column, cell.row);
    const BuiltinPictures& images = builtin_pictures();
    state.board.draw(at.x, at.y, state.turn == Turn::white ? images.image3 : images.image2);
    recount(state.board, state.panel_colour, state.board_state);
}

bool click_board(ProgramState& state)
{
    const std::optional<Cell> cell = cell_at(state.pointer);
    if (!cell)
        return false;
    place_disc(state, *cell);
    return true;
}

} // namespace boardmime
