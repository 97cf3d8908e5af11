#pragma once

#include "positions/archive.h"

#include <filesystem>
#include <optional>

namespace boardmime {

// The files an input reader may look for beside `input` (WTHOR's players and tournaments), read
// whole; none for standard input. The reader's errors name a file that is there but cannot be
// read.
ReadBeside files_beside(std::optional<std::filesystem::path> input);

} // namespace boardmime
