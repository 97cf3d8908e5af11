#include "commands/series_walk.h"

#include "board/recount.h"
#include "board/turn.h"
#include "commands/start_up.h"
#include "files/folder.h"
#include "files/picture_file.h"

#include <algorithm>

namespace boardmime {

void open_folder(Program& program, const std::filesystem::path& folder)
{
    check_working_folder(folder);
    program.series = Series{folder, 0};
    start_up(program);
}

bool step_through_series(Program& program, Step step)
{
    Series& series = program.series;
    const std::int32_t last = find_last_snapshot(series.folder);
    // After a save past a gap the number may lie beyond the unbroken run; a step back enters it
    // at its end.
    const std::int32_t target = step == Step::previous ? std::min(series.number - 1, last) : series.number + 1;
    if (target < 1 || target > last)
        return false;
    Picture loaded = load_picture(series.folder / snapshot_name(target));
    program.board.picture = std::move(loaded);
    series.number = target;
    recount(program.board);
    set_turn(program.board, probe_turn(program.board.picture));
    return true;
}

} // namespace boardmime
