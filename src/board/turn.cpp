#include "board/turn.h"

#include "assets/builtin_pictures.h"

namespace boardmime {

void draw_black_turn_indicators(Picture& picture, Colour panel)
{
    const BuiltinPictures& images = builtin_pictures();
    picture.set_brush_colour(panel);
    picture.set_pen_colour(colours::black);
    picture.rectangle(68, 202, 107, 241);
    picture.draw(69, 203, images.image2);
    picture.draw(440, 202, images.image9);
    picture.set_pen_colour(panel);
    picture.rectangle(428, 351, 544, 375);
    picture.draw(4, 92, images.image7);
    picture.draw(438, 276, images.image6);
}

void draw_white_turn_indicators(Picture& picture, Colour panel)
{
    const BuiltinPictures& images = builtin_pictures();
    picture.set_brush_colour(panel);
    picture.set_pen_colour(colours::black);
    picture.rectangle(440, 202, 479, 241);
    picture.draw(441, 203, images.image3);
    picture.draw(68, 202, images.image8);
    picture.set_pen_colour(panel);
    picture.rectangle(4, 92, 118, 116);
    picture.draw(428, 351, images.image5);
    picture.draw(438, 276, images.image4);
}

void on_turn_changed(ProgramState& state)
{
    if (state.turn == Turn::white)
        draw_white_turn_indicators(state.board, state.panel_colour);
    else
        draw_black_turn_indicators(state.board, state.panel_colour);
}

bool set_turn(ProgramState& state, Turn turn)
{
    if (state.turn == turn)
        return false;
    state.turn = turn;
    on_turn_changed(state);
    return true;
}

Turn probe_turn(const Picture& picture)
{
    return picture.pixel(85, 219) == colours::black ? Turn::black : Turn::white;
}

} // namespace boardmime
