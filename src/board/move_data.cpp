/*
 * Draws a board state as a square picture: a red field, the black or white disc picture at each
 * occupied cell, and a black cross at the middle.
 */
#include "board/move_data.h"

#include "assets/builtin_pictures.h"
#include "board/layout.h"

namespace boardmime {

Picture render_move_data(const BoardState& count)
{
    using namespace layout;
    Picture picture(move_data_side, move_data_side);
    picture.set_pen_colour(colours::red);
    picture.set_brush_colour(colours::red);
    // The red fill covers the whole square, so empty cells stay red.
    picture.rectangle(0, 0, move_data_side, move_data_side);
    const BuiltinPictures& images = builtin_pictures();
    for (int column = 0; column < board_cells; ++column) {
        for (int row = 0; row < board_cells; ++row) {
            // Cells sit at pitch multiples with no board origin, so column 7 starts at x = 266.
            const CellCode code = count.cells[column][row];
            if (code == CellCode::black)
                picture.draw(cell_pitch * column, cell_pitch * row, images.image2);
            else if (code == CellCode::white)
                picture.draw(cell_pitch * column, cell_pitch * row, images.image3);
        }
    }
    picture.set_pen_colour(colours::black);
    // A vertical then a horizontal stroke through (151, 151), each from 140 to 160.
    picture.line(move_data_cross_centre, move_data_cross_from, move_data_cross_centre, move_data_cross_to);
    picture.line(move_data_cross_from, move_data_cross_centre, move_data_cross_to, move_data_cross_centre);
    return picture;
}

} // namespace boardmime
