#include "commands/start_up.h"

#include "board/recount.h"
#include "board/turn.h"
#include "files/picture_file.h"
#include "files/temporaries.h"

#include <utility>

namespace boardmime {

void start_up_without_reload(Board& board)
{
    board.panel_colour = builtin_panel_colour();
    board.picture.set_pen_width(1);
    recount(board);
}

void show_snapshot(Program& program, std::int32_t number)
{
    // The series goes on from the number tried even when it cannot be read, so that the next
    // save or step passes it; the picture is built beside the board and swapped in whole, so
    // that what is shown changes only when all of it worked.
    program.series.number = number;
    Board shown = program.board;
    shown.picture = load_picture(program.series.folder / snapshot_name(number));
    recount(shown);
    set_turn(shown, probe_turn(shown.picture));
    shown.shown = {number, false};
    program.board = std::move(shown);
}

void reload_last_snapshot(Program& program)
{
    const std::int32_t last = search_series(program.series);
    program.series.number = last;
    if (last > 0)
        show_snapshot(program, last);
    else
        program.board.shown.number = 0;
}

void start_up(Program& program)
{
    start_up_without_reload(program.board);
    // Before the series is read: a save killed on a mount without an exclusive move is finished here.
    remove_stale_temporaries(program.series.folder);
    reload_last_snapshot(program);
}

} // namespace boardmime
