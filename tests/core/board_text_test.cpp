/*
 * Tests board_text, which turns a recount's BoardState and a Turn into eight text rows, top row
 * first, plus a line naming the side to move. The first test starts a program and places discs,
 * then reads state.board.last_count, so the recount must follow each placement. The second test
 * fills a BoardState by hand to show that only the cells given are printed. In the expected text,
 * '-' is an empty cell, 'O' is White and 'X' is Black.
 */
#include "assets/builtin_pictures.h"
#include "board/placement.h"
#include "board/recount.h"
#include "positions/board_text.h"
#include "support.h"

#include <gtest/gtest.h>

namespace boardmime {
namespace {

TEST(BoardText, ReadsTheLastRecountTopRowFirstWithTheSideToMove)
{
    Program state = started_program(".");
    // The starting position is the four centre discs, and Black is to move.
    EXPECT_EQ(board_text(state.board.last_count, Turn::black), "--------\n"
                                                          "--------\n"
                                                          "--------\n"
                                                          "---OX---\n"
                                                          "---XO---\n"
                                                          "--------\n"
                                                          "--------\n"
                                                          "--------\n"
                                                          "X to move\n");

    // Corners tell columns from rows: (7, 0) is the top row's last cell, (0, 7) the bottom row's first.
    state.board.turn = Turn::white;
    place_disc(state.board, {7, 0});
    state.board.turn = Turn::black;
    place_disc(state.board, {0, 7});
    // last_count is read here without any recount being called, so the O in the top row and the X
    // in the bottom row show that place_disc itself updated it.
    EXPECT_EQ(board_text(state.board.last_count, Turn::white), "-------O\n"
                                                          "--------\n"
                                                          "--------\n"
                                                          "---OX---\n"
                                                          "---XO---\n"
                                                          "--------\n"
                                                          "--------\n"
                                                          "X-------\n"
                                                          "O to move\n");
}

TEST(BoardText, ShowsWhatTheRecountReadNotThePicture)
{
    // A default BoardState prints as all '-', so only the two cells set below show.
    BoardState read;
    // cells is indexed [column][row]: cells[2][5] prints in the sixth line (row 5) as its third
    // character, "--O-----", and cells[5][2] as "-----X--" in the third line.
    read.cells[2][5] = CellCode::white;
    read.cells[5][2] = CellCode::black;
    EXPECT_EQ(board_text(read, Turn::black), "--------\n"
                                             "--------\n"
                                             "-----X--\n"
                                             "--------\n"
                                             "--------\n"
                                             "--O-----\n"
                                             "--------\n"
                                             "--------\n"
                                             "X to move\n");
}

} // namespace
} // namespace boardmime
