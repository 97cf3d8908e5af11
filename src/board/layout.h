#pragma once

#include "picture/geometry.h"

// Every place on the game window's picture that the board commands draw on or read, named once.
// The rectangles are half-open, as the picture's rectangle operation takes them.
namespace boardmime::layout {

// The whole window's picture, as the built-in screenshot is.
inline constexpr Size window_size{548, 480};

// The 8 x 8 board: cell (column, row) has its top-left at origin + pitch * (column, row).
inline constexpr Point board_origin{122, 70};
inline constexpr int cell_pitch = 38;
inline constexpr int board_cells = 8;

constexpr Point cell_top_left(int column, int row)
{
    return {board_origin.x + cell_pitch * column, board_origin.y + cell_pitch * row};
}

// Where the recount reads a cell: its top-left plus (19, 19).
inline constexpr int sample_offset = 19;
constexpr Point sample_point(int column, int row)
{
    return {cell_top_left(column, row).x + sample_offset, cell_top_left(column, row).y + sample_offset};
}

// A click counts strictly inside the board's outer edges: columns 123 .. 425, rows 71 .. 373.
inline constexpr Rect click_area{board_origin.x + 1, board_origin.y + 1, board_origin.x + cell_pitch* board_cells,
                                 board_origin.y + cell_pitch* board_cells};

// The four centre cells, in the order "Clear 1st 4" paints their runs.
inline constexpr Point centre_cells[] = {cell_top_left(3, 3), cell_top_left(3, 4), cell_top_left(4, 3),
                                         cell_top_left(4, 4)};

// The disc counts under the board: the areas the recount blanks, the centres it writes on, the top.
inline constexpr Rect white_count_area{190, 380, 224, 398};
inline constexpr Rect black_count_area{342, 380, 376, 398};
inline constexpr int white_count_centre = 207;
inline constexpr int black_count_centre = 359;
inline constexpr int count_top = 380;
inline constexpr int count_points = 11;

// The turn indicators of one side: its framed disc box and the disc inside, the other side's
// disc box that gets the backdrop back, the label area it blanks and the label it shows.
struct TurnIndicatorPlaces {
    Rect disc_box;
    Point disc;
    Point other_disc_box;
    Rect blanked_label_area;
    Point label;
};
inline constexpr TurnIndicatorPlaces black_turn_places{
    {68, 202, 107, 241}, {69, 203}, {440, 202}, {428, 351, 544, 375}, {4, 92}};
inline constexpr TurnIndicatorPlaces white_turn_places{
    {440, 202, 479, 241}, {441, 203}, {68, 202}, {4, 92, 118, 116}, {428, 351}};
inline constexpr Point resign_button{438, 276};

// The turn probe reads here, inside the left disc box.
inline constexpr Point turn_probe{85, 219};

// The result banner: the panel's top-left, the text's centre column and top, the font size.
inline constexpr Point banner{184, 191};
inline constexpr int banner_text_centre = 274;
inline constexpr int banner_text_top = 208;
inline constexpr int banner_points = 18;

// The move-data picture: a square of 8 x 8 cells at the board's pitch and a cross at its middle.
inline constexpr int move_data_side = cell_pitch * board_cells;
inline constexpr int move_data_cross_centre = 151;
inline constexpr int move_data_cross_from = 140;
inline constexpr int move_data_cross_to = 160;

} // namespace boardmime::layout
