#include "board/banner.h"

#include "assets/builtin_pictures.h"
#include "picture/text.h"

namespace boardmime {

std::string result_text(const BoardState& board_state)
{
    if (board_state.black_count < board_state.white_count)
        return "White Wins!";
    if (board_state.white_count < board_state.black_count)
        return "Black Wins!";
    return "Draw...";
}

void show_result(Picture& picture, const BoardState& board_state)
{
    picture.draw(184, 191, builtin_pictures().image10);
    const std::string text = result_text(board_state);
    picture.set_brush_style(BrushStyle::clear);
    picture.set_font_face("Arial");
    picture.set_font_size(18);
    draw_text(picture, 274 - text_width(picture, text) / 2, 208, text);
}

} // namespace boardmime
