#include "board/recount.h"

#include "board/layout.h"
#include "picture/text.h"

#include <algorithm>
#include <string>

namespace boardmime {

namespace {

// The count is drawn clipped to the area the recount blanks: at 144 dpi and above its digits are
// larger than the area, and pixels left outside it would pile up with each recount. The text keeps
// the window's resolution, so a count that fits is drawn as before, only cut at the area's edges.
void write_count_centred(Picture& picture, Rect count_area, int centre_x, std::int32_t count, int dpi)
{
    const std::string digits = std::to_string(count);
    // A loaded picture may be smaller than the window's.
    const Rect area = count_area.intersected(picture.bounds());
    if (area.empty())
        return;
    Picture clipped(area.right - area.left, area.bottom - area.top);
    clipped.state = picture.state;
    for (int y = 0; y < clipped.height(); ++y) {
        const auto from = picture.row(area.top + y).subspan(std::size_t(area.left), std::size_t(clipped.width()));
        std::copy(from.begin(), from.end(), clipped.row(y).begin());
    }
    draw_text(clipped, centre_x - text_width(picture, digits, dpi) / 2 - area.left, layout::count_top - area.top,
              digits, dpi);
    picture.draw(area.left, area.top, clipped);
}

void blank(Picture& picture, Rect area) { picture.rectangle(area.left, area.top, area.right, area.bottom); }

} // namespace

void recount(Board& board)
{
    Picture& picture = board.picture;
    BoardState read;
    picture.set_brush_colour(board.panel_colour);
    picture.set_pen_colour(board.panel_colour);
    blank(picture, layout::white_count_area);
    blank(picture, layout::black_count_area);
    picture.set_font_face("Arial");
    picture.set_font_size(layout::count_points);

    for (int column = 0; column < layout::board_cells; ++column) {
        for (int row = 0; row < layout::board_cells; ++row) {
            const Point p = layout::sample_point(column, row);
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
    write_count_centred(picture, layout::white_count_area, layout::white_count_centre, read.white_count,
                        board.text_dpi);
    write_count_centred(picture, layout::black_count_area, layout::black_count_centre, read.black_count,
                        board.text_dpi);
    // Kept only once both numbers are drawn, so a failing font leaves the last count as it was.
    board.last_count = read;
}

} // namespace boardmime
