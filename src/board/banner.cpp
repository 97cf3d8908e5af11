/*
 * Stamps the result panel picture over the board and writes the winner of the last recount,
 * centred on it, in Arial at the banner size.
 */
#include "board/banner.h"

#include "assets/builtin_pictures.h"
#include "board/layout.h"
#include "picture/text.h"

namespace boardmime {

std::string result_text(const BoardState& count)
{
    if (count.black_count < count.white_count)
        return "White Wins!";
    // Equal counts, including both zero, fall through to "Draw...".
    if (count.white_count < count.black_count)
        return "Black Wins!";
    return "Draw...";
}

void show_result(Board& board)
{
    Picture& picture = board.picture;
    picture.draw(layout::banner.x, layout::banner.y, builtin_pictures().image10);
    const std::string text = result_text(board.last_count);
    picture.set_brush_style(BrushStyle::clear);
    picture.set_font_face("Arial");
    picture.set_font_size(layout::banner_points);
    // Measured at the same resolution it is drawn at, so that starting half the width left of
    // banner_text_centre centres the text.
    const int width = text_width(picture, text, board.text_dpi);
    draw_text(picture, layout::banner_text_centre - width / 2, layout::banner_text_top, text, board.text_dpi);
}

} // namespace boardmime
