#pragma once

#include <array>
#include <cstdint>

namespace boardmime {

enum class Turn : int { white = 0, black = 1 };

enum class CellCode : std::int32_t { empty = 0, black = 1, white = 2 };

// What a recount read from the board picture.
struct BoardState {
    // Indexed [column][row], column 0 at the left, row 0 at the top.
    std::array<std::array<CellCode, 8>, 8> cells{};
    std::int32_t black_count = 0;
    std::int32_t white_count = 0;
    friend bool operator==(const BoardState&, const BoardState&) = default;
};

} // namespace boardmime
