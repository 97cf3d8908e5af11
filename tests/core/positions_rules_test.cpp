// The rules engine behind games: flips, passes, the end of a game and replays.
#include "positions/rules.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace boardmime {
namespace {

// Eight rows of eight cells, top row first, then the side to move: the test's own picture of a board.
Position board(const std::string& rows, Turn to_move)
{
    Position position;
    std::size_t i = 0;
    for (const char c : rows) {
        if (c == ' ' || c == '\n')
            continue;
        position.cells[i % 8][i / 8] = c == 'X' ? CellCode::black : c == 'O' ? CellCode::white : CellCode::empty;
        ++i;
    }
    EXPECT_EQ(i, 64u);
    position.to_move = to_move;
    return position;
}

Square at(const char* name) { return {name[0] - 'a', name[1] - '1'}; }

std::string names(std::vector<Square> squares)
{
    std::sort(squares.begin(), squares.end(),
              [](Square a, Square b) { return square_name(a) < square_name(b); });
    std::string text;
    for (const Square s : squares)
        text += (text.empty() ? "" : " ") + square_name(s);
    return text;
}

TEST(PositionsRules, StartPosition)
{
    const Position start = start_position();
    EXPECT_EQ(board_cells(start), "---------------------------OX------XO---------------------------");
    EXPECT_EQ(start.to_move, Turn::black);
    EXPECT_EQ(names(legal_moves(start, Turn::black)), "c4 d3 e6 f5");
    EXPECT_EQ(names(legal_moves(start, Turn::white)), "c5 d6 e3 f4");
}

TEST(PositionsRules, FlipsInEveryDirectionAndOnlyClosedRuns)
{
    // Black plays d4 (the middle, row 4). Each direction has its own run:
    //   up (d3 d2, closed at d1), down (d5, closed at d6), left (c4 b4, closed at a4),
    //   right (e4 f4 g4 h4: never closed, reaches the edge), up-left (c3, closed at b2),
    //   up-right (e3 f2, closed at g1), down-left (c5, then an empty b6: open),
    //   down-right (e5 f6 g7, closed at h8).
    const Position position = board("---X--X-"  // row 1: d1 X, g1 X
                                    "-X-O-O--"  // row 2: b2 X, d2 O, f2 O
                                    "--OOO---"  // row 3: c3 O, d3 O, e3 O
                                    "XOO-OOOO"  // row 4: a4 X, b4 c4 O, d4 empty, e4-h4 O
                                    "--OOO---"  // row 5: c5 O, d5 O, e5 O
                                    "---X-O--"  // row 6: d6 X, f6 O
                                    "------O-"  // row 7: g7 O
                                    "-------X", // row 8: h8 X
                                    Turn::black);
    EXPECT_EQ(names(flips(position, Turn::black, at("d4"))), "b4 c3 c4 d2 d3 d5 e3 e5 f2 f6 g7");
    // A taken square flips nothing, whatever surrounds it.
    EXPECT_TRUE(flips(position, Turn::black, at("c4")).empty());
    const Position after = play(position, at("d4"));
    EXPECT_EQ(count(after, CellCode::black), count(position, CellCode::black) + 12);
    EXPECT_EQ(after.cells[4][3], CellCode::white); // e4: the open run to the edge stays
    EXPECT_EQ(after.cells[2][4], CellCode::white); // c5: open towards b6
}

TEST(PositionsRules, EdgesAndCorners)
{
    const struct {
        const char* name;
        std::string rows;
        const char* square;
        const char* flipped;
    } cases[] = {
        {"corner along the top edge", "-OOOOOOX" + std::string(56, '-'), "a1", "b1 c1 d1 e1 f1 g1"},
        {"corner down the left edge", "--------O-------O-------X-------", "a1", "a2 a3"},
        {"corner diagonal", std::string(8, '-') + "-O------" "--O-----" "---X----" + std::string(32, '-'),
         "a1", "b2 c3"},
        {"a run that reaches the edge flips nothing", "OOOOOOO-" + std::string(56, '-'), "h1", ""},
        {"bottom-right corner, up the right edge",
         std::string(32, '-') + "-------X" "-------O" "-------O" "--------", "h8", "h6 h7"},
        {"no wrap from the right edge onto the next row", "-------O" "X-------" + std::string(48, '-'), "g1", ""},
    };
    for (const auto& c : cases) {
        std::string rows = c.rows;
        rows.erase(std::remove(rows.begin(), rows.end(), ' '), rows.end());
        rows.resize(64, '-');
        EXPECT_EQ(names(flips(board(rows, Turn::black), Turn::black, at(c.square))), c.flipped) << c.name;
    }
}

// The number of move paths from the start, as published for the first depths.
TEST(PositionsRules, PerftFromTheStart)
{
    const std::uint64_t expected[] = {1, 4, 12, 56, 244, 1396, 8200, 55092};
    for (int depth = 0; depth < 8; ++depth)
        EXPECT_EQ(perft(start_position(), depth), expected[depth]) << "depth " << depth;
}

// After Black's a1 White has no move, but Black has c8: Black moves again.
Position white_stuck_after_a1()
{
    return board("-OX-----" + std::string(48, '-') + "XO------", Turn::black);
}

TEST(PositionsRules, SideToMoveAfterAMove)
{
    // Black takes White's only disc: the game is over, and White is shown to move.
    const Position lone = board("XO------" + std::string(56, '-'), Turn::black);
    EXPECT_TRUE(can_move(lone, Turn::black));
    EXPECT_FALSE(can_move(lone, Turn::white));
    const Position taken = play(lone, at("c1"));
    EXPECT_TRUE(is_game_over(taken));
    EXPECT_EQ(taken.to_move, Turn::white);
    EXPECT_EQ(count(taken, CellCode::black), 3);

    const Position again = play(white_stuck_after_a1(), at("a1"));
    EXPECT_EQ(board_cells(again).substr(0, 8), "XXX-----");
    EXPECT_FALSE(can_move(again, Turn::white));
    EXPECT_EQ(names(legal_moves(again, Turn::black)), "c8");
    EXPECT_EQ(again.to_move, Turn::black);

    // The opponent moves whenever it can.
    EXPECT_EQ(play(start_position(), at("f5")).to_move, Turn::white);
}

TEST(PositionsRules, ReplayGivesEveryPositionWithTheSideToMoveNext)
{
    // The shortest game: Black wipes White out in nine moves.
    const std::vector<Move> game = [] {
        std::vector<Move> moves;
        for (const char* m : {"e6", "f4", "e3", "f6", "g5", "d6", "e7", "f5", "c5"})
            moves.push_back({at(m), std::nullopt});
        return moves;
    }();
    const auto replayed = replay(start_position(), game);
    ASSERT_TRUE(std::holds_alternative<std::vector<Position>>(replayed)) << std::get<ReplayError>(replayed).message();
    const auto& positions = std::get<std::vector<Position>>(replayed);
    ASSERT_EQ(positions.size(), 10u);
    EXPECT_EQ(positions[0], start_position());
    EXPECT_EQ(positions[1].to_move, Turn::white);
    EXPECT_EQ(positions[2].to_move, Turn::black);
    EXPECT_EQ(count(positions[9], CellCode::black), 13);
    EXPECT_EQ(count(positions[9], CellCode::white), 0);
    EXPECT_TRUE(is_game_over(positions[9]));
    EXPECT_EQ(positions[9].to_move, Turn::white);

    // A move after the end is refused with its number.
    std::vector<Move> longer = game;
    longer.push_back({at("a1"), std::nullopt});
    const auto over = replay(start_position(), longer);
    ASSERT_TRUE(std::holds_alternative<ReplayError>(over));
    EXPECT_EQ(std::get<ReplayError>(over).message(), "move 10 (a1): the game is already over");
}

TEST(PositionsRules, PassesWrittenOrLeftOut)
{
    // After Black's a1 White cannot move: Black plays on. A record may say so with a pass.
    const Position start = white_stuck_after_a1();
    const Move a1{at("a1"), std::nullopt};
    const Move pass{};
    const Move a3{at("a3"), std::nullopt};
    const Square next = at("c8");
    const Move black_again{next, std::nullopt};

    const auto implicit = replay(start, {a1, black_again});
    ASSERT_TRUE(std::holds_alternative<std::vector<Position>>(implicit)) << std::get<ReplayError>(implicit).message();
    const auto written = replay(start, {a1, pass, black_again});
    ASSERT_TRUE(std::holds_alternative<std::vector<Position>>(written)) << std::get<ReplayError>(written).message();
    const auto& with_pass = std::get<std::vector<Position>>(written);
    ASSERT_EQ(with_pass.size(), 4u);
    EXPECT_EQ(with_pass[2], with_pass[1]); // the pass repeats the position
    EXPECT_EQ(with_pass[3], std::get<std::vector<Position>>(implicit)[2]);
    // With colours, as GGF writes them: Black, White passes, Black.
    const auto coloured = replay(start, {{at("a1"), Turn::black}, {std::nullopt, Turn::white}, {next, Turn::black}});
    EXPECT_TRUE(std::holds_alternative<std::vector<Position>>(coloured));

    const struct {
        std::vector<Move> moves;
        std::string message;
    } bad[] = {
        {{pass}, "move 1 (pass): a pass, but Black can move"},
        {{a1, {std::nullopt, Turn::black}}, "move 2 (pass): a pass, but Black can move"},
        {{{at("a1"), Turn::white}}, "move 1 (a1): it is Black's move, not White's"},
        {{a1, {next, Turn::white}}, "move 2 (" + square_name(next) + "): it is Black's move, not White's"},
        {{a1, {at("b1"), std::nullopt}}, "move 2 (b1): the square is taken"},
        {{a3}, "move 1 (a3): a Black disc there flips nothing"},
    };
    for (const auto& c : bad) {
        const auto replayed = replay(start, c.moves);
        ASSERT_TRUE(std::holds_alternative<ReplayError>(replayed)) << c.message;
        EXPECT_EQ(std::get<ReplayError>(replayed).message(), c.message);
    }
}

TEST(PositionsRules, AStartWhoseSideCannotMovePasses)
{
    // Black to move has nothing; White takes b1 with c1 and the game is over.
    const Position stuck = board("OX------" + std::string(56, '-'), Turn::black);
    const Move c1{at("c1"), std::nullopt};
    for (const auto& moves : {std::vector<Move>{c1}, std::vector<Move>{{}, c1}}) {
        const auto replayed = replay(stuck, moves);
        ASSERT_TRUE(std::holds_alternative<std::vector<Position>>(replayed)) << std::get<ReplayError>(replayed).message();
        const auto& positions = std::get<std::vector<Position>>(replayed);
        EXPECT_EQ(positions.size(), moves.size() + 1);
        EXPECT_EQ(board_cells(positions.back()).substr(0, 3), "OOO");
        EXPECT_TRUE(is_game_over(positions.back()));
    }
}

} // namespace
} // namespace boardmime
