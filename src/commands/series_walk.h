#pragma once

#include "commands/program.h"

#include <filesystem>

namespace boardmime {

// Checks that `folder` names a folder the program can list, read and write in. Throws UserError
// naming it and saying what is wrong.
void check_folder(const std::filesystem::path& folder);

// After an undo or redo: the series goes on from the snapshot the picture shows, so that the next
// save or step starts there.
void go_on_from_shown(Program& program);

// Makes `folder` the one the program works in and runs start-up there: a recount of the
// picture shown, then the last snapshot of that folder's series. A folder that cannot be used
// throws and changes nothing.
void open_folder(Program& program, const std::filesystem::path& folder);

enum class Step { previous, next };

// Shows the snapshot before or after the series' number within the unbroken series from
// QX001.bmp, as a reload does. Returns false at either end of the series. A snapshot that cannot
// be read throws as show_snapshot does: the picture stays, and the next step goes on past it.
bool step_through_series(Program& program, Step step);

} // namespace boardmime
