#include "commands/series_walk.h"

#include "commands/start_up.h"
#include "files/folder.h"

#include <algorithm>

namespace boardmime {

void check_folder(const std::filesystem::path& folder) { check_working_folder(folder); }

void go_on_from_shown(Program& program) { program.series.number = program.board.shown.number; }

void open_folder(Program& program, const std::filesystem::path& folder)
{
    check_working_folder(folder);
    program.series = Series{folder, 0, 0};
    start_up(program);
}

bool step_through_series(Program& program, Step step)
{
    const std::int32_t last = search_series(program.series);
    const std::int32_t from = program.series.number;
    // After a save past a gap the number may lie beyond the unbroken run; a step back enters it
    // at its end.
    const std::int32_t target = step == Step::previous ? std::min(from - 1, last) : from + 1;
    if (target < 1 || target > last)
        return false;
    show_snapshot(program, target);
    return true;
}

} // namespace boardmime
