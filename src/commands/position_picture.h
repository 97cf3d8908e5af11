#pragma once

#include "board/board.h"
#include "positions/position.h"

#include <string_view>

namespace boardmime {

// The board every position starts from: the window's after start-up on the built-in screenshot
// and "Clear 1st 4", with no snapshot reloaded and no template written.
Board cleared_start_board(int text_dpi);

// Whether a position's picture also shows the result, as "Which Wins?" stamps it.
enum class Banner { none, stamp };

// Edits the board as a user of the window would: for each disc, chooses its colour and clicks its
// cell; then chooses the side to move; with Banner::stamp, stamps the result as "Which Wins?" does.
void draw_position(Board& board, const Position& position, Banner banner);

// Paste: the board becomes the picture boardmime-render draws for the position described by
// `text` (a position in any notation it reads, or a game's last position), at the board's own
// text resolution. Text that describes no single position throws UserError and changes nothing.
void paste_position(Board& board, std::string_view text);

} // namespace boardmime
