#pragma once

#include "picture/colour.h"
#include "picture/geometry.h"
#include "picture/picture.h"

#include <array>
#include <cstdint>
#include <filesystem>

namespace boardmime {

enum class Turn : int { white = 0, black = 1 };

enum class CellCode : std::int32_t { empty = 0, black = 1, white = 2 };

// What the last recount read from the board picture.
struct BoardState {
    // Indexed [column][row], column 0 at the left, row 0 at the top.
    std::array<std::array<CellCode, 8>, 8> cells{};
    std::int32_t black_count = 0;
    std::int32_t white_count = 0;
    friend bool operator==(const BoardState&, const BoardState&) = default;
};

// Everything the program knows while it runs; the window owns one.
struct ProgramState {
    Picture board;
    Colour panel_colour = colours::black;
    Point pointer;
    BoardState board_state;
    Turn turn = Turn::black;
    std::int32_t snapshot_number = 0;
    // Where the snapshot, template and move-data files live: the current directory.
    std::filesystem::path folder = ".";
};

// A fresh state on the built-in screenshot, before start-up has run.
ProgramState initial_program_state();

} // namespace boardmime
