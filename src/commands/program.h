#pragma once

#include "board/board.h"
#include "files/snapshots.h"

#include <filesystem>

namespace boardmime {

// What the program's commands work on: the board the window shows and the snapshot series in
// the folder it works in. The pointer belongs to the window.
struct Program {
    Board board;
    Series series;
    // Whether the folder held PNG pictures of a series (QX001.png …) and no BMP series when it was
    // last searched: the window opens only BMP files, and says so.
    bool png_series_only = false;
};

// The built-in screenshot, with the series in `folder`, before start-up has run.
Program initial_program(int text_dpi, std::filesystem::path folder = ".");

} // namespace boardmime
