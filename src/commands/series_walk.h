#pragma once

#include "commands/program.h"

#include <filesystem>

namespace boardmime {

// Makes `folder` the one the program works in and runs start-up there: a recount of the
// picture shown, then the last snapshot of that folder's series. A folder that cannot be used
// throws and changes nothing.
void open_folder(Program& program, const std::filesystem::path& folder);

enum class Step { previous, next };

// Loads the snapshot before or after the current number within the unbroken series from
// QX001.bmp, recounts and sets the turn from it, as a reload does, and moves the number there.
// Returns false at either end of the series. A snapshot that cannot be read throws; the
// picture and the number stay.
bool step_through_series(Program& program, Step step);

} // namespace boardmime
