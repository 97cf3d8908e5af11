/*
 * Draws a board state as a 304-pixel square picture of disc images on red, and saves that picture
 * as a 32-bit BMP in the program's folder, replacing any earlier one.
 */
#include "files/move_data.h"

#include "assets/builtin_pictures.h"
#include "files/picture_file.h"

namespace boardmime {

Picture render_move_data(const BoardState& board_state)
{
    Picture picture(304, 304);
    picture.set_pen_colour(colours::red);
    picture.set_brush_colour(colours::red);
    picture.rectangle(0, 0, 304, 304);
    const BuiltinPictures& images = builtin_pictures();
    // Each cell is 38 pixels square, so eight cells fill the 304 pixels exactly; cells are indexed
    // column first, and the column gives x.
    for (int column = 0; column < 8; ++column) {
        for (int row = 0; row < 8; ++row) {
            const CellCode code = board_state.cells[column][row];
            // Any other code draws nothing, leaving the red field showing.
            if (code == CellCode::black)
                picture.draw(38 * column, 38 * row, images.image2);
            else if (code == CellCode::white)
                picture.draw(38 * column, 38 * row, images.image3);
        }
    }
    picture.set_pen_colour(colours::black);
    // The two strokes run from 140 to 160 and cross at (151, 151), just short of the middle of the
    // square.
    picture.line(151, 140, 151, 160);
    picture.line(140, 151, 160, 151);
    return picture;
}

void write_move_data(const ProgramState& state)
{
    // The display is true-colour, so the picture is written as a new picture of its format would be.
    save_picture(state.folder / "MoveData.bmp", render_move_data(state.board_state), BmpDepth::rgb32,
                 Placement::replace);
}

} // namespace boardmime
