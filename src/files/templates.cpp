#include "files/templates.h"

#include "assets/builtin_pictures.h"
#include "board/turn.h"
#include "files/picture_file.h"
#include "files/start_up.h"

namespace boardmime {

namespace {

// The four centre cells' tops-left, in the order their runs are painted.
constexpr Point centre_cells[] = {{236, 184}, {236, 222}, {274, 184}, {274, 222}};

} // namespace

void paint_out_centre_discs(Picture& picture, Colour panel)
{
    picture.set_pen_colour(panel);
    const Picture& disc = builtin_pictures().image3;
    for (int y = 0; y < disc.height(); ++y) {
        bool in_run = false;
        int start = 0;
        for (int x = 0; x < disc.width(); ++x) {
            const bool outside = disc.pixel(x, y) == colours::lime;
            if (!outside && !in_run) {
                start = x;
                in_run = true;
            }
            if (outside && in_run) {
                in_run = false;
                // A line stops before its end point, so this paints columns start .. x - 1.
                for (const Point cell : centre_cells)
                    picture.line(start + cell.x, y + cell.y, x + cell.x, y + cell.y);
            }
        }
    }
}

void make_templates(ProgramState& state)
{
    paint_out_centre_discs(state.board, state.panel_colour);
    set_turn(state, Turn::white);
    save_picture(state.folder / "QX000W.bmp", state.board, BmpDepth::rgb24, Placement::replace);
    set_turn(state, Turn::black);
    save_picture(state.folder / "QX000B.bmp", state.board, BmpDepth::rgb24, Placement::replace);
    run_start_up(state);
}

} // namespace boardmime
