/*
 * Tests a reader for position lines. is_skipped_line picks out blank and comment lines.
 * parse_position turns 64 cells and a side to move into a Position, or into a reason string when
 * the line is bad. The cases pin down the cell order: row by row from the top-left, stored as
 * cells[column][row]. They also fix the blanks accepted around the side and the exact wording of
 * each reason, whose columns count characters from 1.
 */
#include "render/positions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace boardmime {
namespace {

// A board with every cell empty in the '-' spelling; the cases build on it.
const std::string empty_cells(64, '-');

// Takes the cells by value, so each case changes its own copy. The index must be below the
// string's size.
std::string with_cell(std::string cells, std::size_t at, char c)
{
    cells[at] = c;
    return cells;
}

// A '#' only makes a comment at the very start of a line, even when a valid position follows it;
// blanks before it make the line one to parse.
TEST(RenderPositions, SkippedLines)
{
    for (const std::string& line : std::vector<std::string>{"", " ", "\t", "\r", "  \r", "#", "# a comment", "#" + empty_cells + " X"})
        EXPECT_TRUE(is_skipped_line(line)) << '"' << line << '"';
    // A position, a comment after leading blanks and a stray word are lines to parse and report.
    for (const std::string& line : std::vector<std::string>{empty_cells + " X", " # indented", "x"})
        EXPECT_FALSE(is_skipped_line(line)) << '"' << line << '"';
}

TEST(RenderPositions, CellsAreReadRowByRowFromTheTopLeft)
{
    // Character i is row i / 8, column i % 8; both spellings of empty are accepted.
    std::string cells(64, '.');
    cells[0] = 'X';  // row 0, column 0
    cells[7] = 'O';  // row 0, column 7
    cells[8] = 'O';  // row 1, column 0
    cells[27] = 'X'; // row 3, column 3
    cells[63] = 'X'; // row 7, column 7
    cells[62] = '-';
    const auto parsed = parse_position(cells + " O");
    // The message is built only when the check fails, so the reason is read only from a rejected
    // line.
    ASSERT_TRUE(std::holds_alternative<Position>(parsed)) << std::get<std::string>(parsed);
    const Position& position = std::get<Position>(parsed);
    EXPECT_EQ(position.to_move, Turn::white);
    // Counts the non-empty cells. Five discs were set; cell 62 is '-' among the '.' cells, and
    // both spellings count as empty.
    int discs = 0;
    for (int column = 0; column < 8; ++column)
        for (int row = 0; row < 8; ++row)
            discs += position.cells[column][row] != CellCode::empty;
    EXPECT_EQ(discs, 5);
    EXPECT_EQ(position.cells[0][0], CellCode::black);
    // Cells are indexed [column][row], so character 7 (row 0, column 7) is cells[7][0].
    EXPECT_EQ(position.cells[7][0], CellCode::white);
    EXPECT_EQ(position.cells[0][1], CellCode::white);
    EXPECT_EQ(position.cells[3][3], CellCode::black);
    EXPECT_EQ(position.cells[7][7], CellCode::black);
}

TEST(RenderPositions, GoodLines)
{
    const struct {
        std::string line;
        Turn to_move;
    } cases[] = {
        {empty_cells + " X", Turn::black},
        {empty_cells + " O", Turn::white},
        {empty_cells + " X\r", Turn::black},        // a CRLF file
        {empty_cells + " O  \t \r", Turn::white},   // trailing blanks
        {empty_cells + "   X", Turn::black},        // several spaces
        {empty_cells + "\tO", Turn::white},         // a tab
        {std::string(64, 'X') + " O", Turn::white}, // a full board
    };
    for (const auto& c : cases) {
        const auto parsed = parse_position(c.line);
        ASSERT_TRUE(std::holds_alternative<Position>(parsed)) << '"' << c.line << "\": " << std::get<std::string>(parsed);
        EXPECT_EQ(std::get<Position>(parsed).to_move, c.to_move) << c.line;
    }
}

// Reasons count columns from 1. The cell at index 11 is column 12, and a side after the 64 cells
// and one space is column 66. An upper-case X straight after the cells is reported as a missing
// space, but a lower-case x is counted as a 65th cell. Bytes that are not printable appear as hex
// escapes. Anything after the side, even a space before a comment, is rejected.
TEST(RenderPositions, BadLinesSayWhy)
{
    const struct {
        std::string line;
        std::string reason;
    } cases[] = {
        {std::string(63, '-') + " X", "expected 64 cells, found 63"},
        {std::string(65, '-') + " X", "expected 64 cells, found 65"},
        {"", "expected 64 cells, found 0"},
        {" " + empty_cells + " X", "the line starts with a space or tab"},
        {"\t# indented comment", "the line starts with a space or tab"},
        {"-------- -------- -------- -------- -------- -------- -------- -------- X", "expected 64 cells, found 8"},
        {empty_cells + "X", "expected a space before the side to move"},
        {empty_cells + "x", "expected 64 cells, found 65"},
        {with_cell(empty_cells, 11, 'Z') + " X", "unknown cell 'Z' at column 12"},
        {with_cell(empty_cells, 0, 'x') + " X", "unknown cell 'x' at column 1"},
        {with_cell(empty_cells, 0, 'o') + " X", "unknown cell 'o' at column 1"},
        {with_cell(empty_cells, 63, '0') + " X", "unknown cell '0' at column 64"},
        {with_cell(empty_cells, 5, '\x01') + " X", "unknown cell '\\x01' at column 6"},
        {with_cell(empty_cells, 5, '\xC3') + " X", "unknown cell '\\xC3' at column 6"},
        {empty_cells, "missing the side to move after the cells"},
        {empty_cells + "  \r", "missing the side to move after the cells"},
        {empty_cells + " x", "side to move must be X or O, found 'x' at column 66"},
        {empty_cells + " -", "side to move must be X or O, found '-' at column 66"},
        {empty_cells + "  W", "side to move must be X or O, found 'W' at column 67"},
        {empty_cells + " XO", "unexpected 'O' at column 67 after the side to move"},
        {empty_cells + " X # black", "unexpected ' ' at column 67 after the side to move"},
    };
    for (const auto& c : cases) {
        const auto parsed = parse_position(c.line);
        // A fatal check, so an accepted line stops the case before std::get of the reason could
        // throw.
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << '"' << c.line << "\" was accepted";
        EXPECT_EQ(std::get<std::string>(parsed), c.reason) << '"' << c.line << '"';
    }
}

} // namespace
} // namespace boardmime
