#include "board/recount.h"

#include "picture/board_geometry.h"
#include "picture/text.h"

#include <string>

namespace boardmime {

namespace {

void write_count_centred(Picture& picture, int centre_x, std::int32_t count)
{
    const std::string digits = std::to_string(count);
    draw_text(picture, centre_x - text_width(picture, digits) / 2, 380, digits);
}

} // namespace

void recount(Picture& picture, Colour panel, BoardState& board_state)
{
    BoardState read;
    picture.set_brush_colour(panel);
    picture.set_pen_colour(panel);
    picture.rectangle(190, 380, 224, 398);
    picture.rectangle(342, 380, 376, 398);
    picture.set_font_face("Arial");
    picture.set_font_size(11);

    for (int column = 0; column < board_geometry::cells; ++column) {
        for (int row = 0; row < board_geometry::cells; ++row) {
            const Point p = board_geometry::sample_point(column, row);
            const Colour c = picture.pixel(p.x, p.y);
            if (c == colours::black) {
                read.cells[column][row] = CellCode::black;
                ++read.black_count;
            } else if (c == colours::white) {
                read.cells[column][row] = CellCode::white;
                ++read.white_count;
            }
        }
    }

    picture.set_brush_style(BrushStyle::clear);
    write_count_centred(picture, 207, read.white_count);
    write_count_centred(picture, 359, read.black_count);
    board_state = read;
}

} // namespace boardmime
