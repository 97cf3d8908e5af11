/*
 * Draws and reads the indicators of the side to move: indicators picks one side's places and
 * pictures, draw_turn_indicators paints them, set_turn changes the board's turn through it, and
 * probe_turn reads a side back from one pixel.
 */
#include "board/turn.h"

#include "assets/builtin_pictures.h"
#include "board/layout.h"

namespace boardmime {

namespace {

// One row per side: where its indicators go and which pictures they show.
struct TurnIndicators {
    const layout::TurnIndicatorPlaces& places;
    const Picture& disc;
    const Picture& other_backdrop;
    const Picture& label;
    const Picture& resign_button;
};

TurnIndicators indicators(Turn turn)
{
    const BuiltinPictures& images = builtin_pictures();
    if (turn == Turn::black)
        return {layout::black_turn_places, images.image2, images.image9, images.image7, images.image6};
    return {layout::white_turn_places, images.image3, images.image8, images.image5, images.image4};
}

} // namespace

void draw_turn_indicators(Picture& picture, Colour panel, Turn turn)
{
    const TurnIndicators side = indicators(turn);
    const layout::TurnIndicatorPlaces& at = side.places;
    picture.set_brush_colour(panel);
    // A black pen frames the disc box over a panel-colour fill; with the pen then in the panel
    // colour, the label area is blanked with no visible frame, and pen and brush both stay in the
    // panel colour afterwards.
    picture.set_pen_colour(colours::black);
    picture.rectangle(at.disc_box.left, at.disc_box.top, at.disc_box.right, at.disc_box.bottom);
    picture.draw(at.disc.x, at.disc.y, side.disc);
    picture.draw(at.other_disc_box.x, at.other_disc_box.y, side.other_backdrop);
    picture.set_pen_colour(panel);
    picture.rectangle(at.blanked_label_area.left, at.blanked_label_area.top, at.blanked_label_area.right,
                      at.blanked_label_area.bottom);
    picture.draw(at.label.x, at.label.y, side.label);
    picture.draw(layout::resign_button.x, layout::resign_button.y, side.resign_button);
}

bool set_turn(Board& board, Turn turn)
{
    // Returning early avoids repainting indicators that already show this side.
    if (board.turn == turn)
        return false;
    board.turn = turn;
    draw_turn_indicators(board.picture, board.panel_colour, turn);
    return true;
}

Turn probe_turn(const Picture& picture)
{
    // Only an exactly black pixel reads as Black.
    return picture.pixel(layout::turn_probe.x, layout::turn_probe.y) == colours::black ? Turn::black : Turn::white;
}

} // namespace boardmime
