/*
 * Reads one position line into a Position or a reason it is not one, and tells which lines to pass
 * over unread. The checks run in order: leading blank, cell count, each cell, then the side to
 * move. The first fault found is the one reported, and columns in messages count from 1.
 */
#include "render/positions.h"

#include <cstdio>

namespace boardmime {

namespace {

constexpr std::size_t cell_count = 64;

std::string_view without_trailing_blanks(std::string_view line)
{
    const std::size_t end = line.find_last_not_of(" \t\r");
    // An all-blank line becomes empty. is_skipped_line skips it, and parse_position reports it as
    // 0 cells found.
    return end == std::string_view::npos ? std::string_view{} : line.substr(0, end + 1);
}

// A character as messages quote it: control and non-ASCII bytes as \xNN, so a stray byte shows.
std::string quoted(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F)
        return std::string("'") + c + "'";
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "'\\x%02X'", byte);
    return escaped;
}

bool is_side(char c) { return c == 'X' || c == 'O'; }

} // namespace

bool is_skipped_line(std::string_view line)
{
    return without_trailing_blanks(line).empty() || line.front() == '#';
}

std::variant<Position, std::string> parse_position(std::string_view line)
{
    line = without_trailing_blanks(line);
    const std::size_t gap = line.find_first_of(" \t");
    const std::string_view cells = line.substr(0, gap);

    if (gap == 0)
        return std::string("the line starts with a space or tab");
    if (cells.size() != cell_count) {
        // The commonest slip: the side to move written straight after the cells.
        if (gap == std::string_view::npos && cells.size() == cell_count + 1 && is_side(cells.back()))
            return std::string("expected a space before the side to move");
        return "expected 64 cells, found " + std::to_string(cells.size());
    }

    Position position;
    for (std::size_t i = 0; i < cell_count; ++i) {
        CellCode code;
        switch (cells[i]) {
        case 'X': code = CellCode::black; break;
        case 'O': code = CellCode::white; break;
        case '-':
        case '.': code = CellCode::empty; break;
        default:
            return "unknown cell " + quoted(cells[i]) + " at column " + std::to_string(i + 1);
        }
        // Cells are stored by column, then row. The eleventh character, i = 10, goes to
        // cells[2][1], the third column of the second row.
        position.cells[i % 8][i / 8] = code;
    }

    if (gap == std::string_view::npos)
        return std::string("missing the side to move after the cells");
    // Trailing blanks are already gone, so a non-blank character always follows a gap and side is
    // never empty.
    const std::size_t side_at = line.find_first_not_of(" \t", gap);
    const std::string_view side = line.substr(side_at);
    if (!is_side(side.front()))
        return "side to move must be X or O, found " + quoted(side.front()) + " at column " +
               std::to_string(side_at + 1);
    if (side.size() > 1)
        return "unexpected " + quoted(side[1]) + " at column " + std::to_string(side_at + 2) +
               " after the side to move";
    position.to_move = side.front() == 'X' ? Turn::black : Turn::white;
    return position;
}

} // namespace boardmime
