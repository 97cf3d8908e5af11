#include "commands/start_up.h"

#include "board/recount.h"
#include "board/turn.h"
#include "files/picture_file.h"
#include "files/temporaries.h"

namespace boardmime {

void start_up_without_reload(Board& board)
{
    board.panel_colour = builtin_panel_colour();
    board.picture.set_pen_width(1);
    recount(board);
}

void reload_last_snapshot(Program& program)
{
    Series& series = program.series;
    series.number = find_last_snapshot(series.folder);
    if (series.number <= 0)
        return;
    program.board.picture = load_picture(series.folder / snapshot_name(series.number));
    recount(program.board);
    set_turn(program.board, probe_turn(program.board.picture));
}

void start_up(Program& program)
{
    start_up_without_reload(program.board);
    // Before the series is read: a save killed on a mount without an exclusive move is finished here.
    remove_stale_temporaries(program.series.folder);
    reload_last_snapshot(program);
}

} // namespace boardmime
