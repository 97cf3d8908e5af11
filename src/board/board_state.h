#pragma once

#include <array>
#include <cstdint>

namespace boardmime {

enum class Turn : int { white = 0, black = 1 };

// What a cell holds: the one vocabulary of the picture's recount and of the positions text gives.
enum class CellCode : std::int32_t { empty = 0, black = 1, white = 2 };

// The 64 cells of a board, indexed [column][row], column 0 at the left, row 0 at the top.
using CellGrid = std::array<std::array<CellCode, 8>, 8>;

// What a recount read from the board picture.
struct BoardState {
    CellGrid cells{};
    std::int32_t black_count = 0;
    std::int32_t white_count = 0;
    friend bool operator==(const BoardState&, const BoardState&) = default;
};

} // namespace boardmime
