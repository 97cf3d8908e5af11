// The text forms of positions and games: position lines, GGF, move lists and the window's board text.
#include "positions/notation.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace boardmime {
namespace {

// Cells run row by row from a1. In start_cells the O is at 27 (d4) and 36 (e5), and the X is at 28
// (e4) and 35 (d5).
const std::string empty_cells(64, '-');
const std::string start_cells = "---------------------------OX------XO---------------------------";

// The cells are taken by value, so each case gets its own copy with the character at index at
// replaced. Messages give that cell as column at + 1.
std::string with_cell(std::string cells, std::size_t at, char c)
{
    cells[at] = c;
    return cells;
}

// The single result of one line: a record, or the error's message.
std::variant<Record, std::string> one(const std::string& line)
{
    // read_all reads the whole text. Getting no result or several is returned as a string too, so
    // a caller's check for a string also catches a wrong count. An error gives its reason, which
    // has no "line N: " prefix, unlike message().
    const std::vector<ReadResult> results = read_all(line);
    if (results.size() != 1)
        return "expected one result, got " + std::to_string(results.size());
    if (const auto* error = std::get_if<NotationError>(&results.front()))
        return error->reason;
    return std::get<Record>(results.front());
}

// Names are joined by single spaces; passes come out as "pass", as MoveLists expects.
std::string moves_text(const std::vector<Move>& moves)
{
    std::string text;
    for (const Move& move : moves)
        text += (text.empty() ? "" : " ") + move_name(move);
    return text;
}

std::string read_fixture(const std::string& name)
{
    // The file is read in binary mode, so its CR and CRLF line ends reach the reader as written.
    std::ifstream in(std::string(BOARDMIME_FIXTURES_DIR) + "/notation/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // An empty text, e.g. from a file that failed to open, fails the test. The empty text is still
    // returned, so the caller goes on with it.
    EXPECT_FALSE(text.str().empty()) << name;
    return text.str();
}

TEST(PositionsNotation, CellsAreReadRowByRowFromTheTopLeft)
{
    // Character i is row i / 8, column i % 8.
    std::string cells(64, '.');
    cells[0] = 'X';  // a1
    cells[7] = 'O';  // h1
    cells[8] = 'O';  // a2
    cells[27] = 'X'; // d4
    cells[63] = 'X'; // h8
    // Any cell character that is not X or O, here '.', reads as empty. The side "O" gives White.
    const auto parsed = one(cells + " O");
    ASSERT_TRUE(std::holds_alternative<Record>(parsed)) << std::get<std::string>(parsed);
    const Position& position = std::get<Record>(parsed).position;
    EXPECT_EQ(position.to_move, Turn::white);
    EXPECT_EQ(count(position, CellCode::black) + count(position, CellCode::white), 5);
    // Position::cells is indexed by column, then row. cells[7][0] is h1 (character 7), and
    // cells[0][1] is a2 (character 8).
    EXPECT_EQ(position.cells[0][0], CellCode::black);
    EXPECT_EQ(position.cells[7][0], CellCode::white);
    EXPECT_EQ(position.cells[0][1], CellCode::white);
    EXPECT_EQ(position.cells[3][3], CellCode::black);
    EXPECT_EQ(position.cells[7][7], CellCode::black);
}

TEST(PositionsNotation, PositionsInEveryPublishedSpelling)
{
    // GGF cells come in eight groups of eight, split by spaces, with '*' for Black. The spaces
    // between groups are not counted as cells.
    const std::string grouped = "-------- -------- -------- ---O*--- ---*O--- -------- -------- --------";
    const struct {
        std::string line;
        std::string cells;
        Turn to_move;
    } cases[] = {
        {start_cells + " X", start_cells, Turn::black},
        {start_cells + " O\r", start_cells, Turn::white},                      // a CRLF file
        {start_cells + "\tO  \t ", start_cells, Turn::white},                  // tab, trailing blanks
        {"  " + start_cells + " X", start_cells, Turn::black},                 // leading blanks
        {start_cells + " x", start_cells, Turn::black},                        // lower-case side
        {grouped + " *", start_cells, Turn::black},                            // GGF cells, groups of 8
        {grouped + "  O", start_cells, Turn::white},
        {"...........................wb......bw........................... B", start_cells, Turn::black},
        {"...........................WB......BW........................... W", start_cells, Turn::white},
        {"...........................ox......xo........................... o", start_cells, Turn::white},
        {start_cells + " X; g4:+2; f5:0;", start_cells, Turn::black},          // an engine suite's fields
        {start_cells + " X;", start_cells, Turn::black},
        {start_cells + " O % after the side", start_cells, Turn::white},
        {start_cells + " O;% both", start_cells, Turn::white},
        {"BO[8 " + grouped + " *]", start_cells, Turn::black},                // a GGF board
        {"BO[8 " + grouped + " O]  % with a comment", start_cells, Turn::white},
        {"BO[8 " + start_cells + " *]", start_cells, Turn::black},
    };
    // Every spelling must give the same start cells. 'X', 'x', '*', 'b' and 'B' mean Black, and
    // 'O', 'o', 'w' and 'W' mean White. Whatever follows a ';' or '%' after the side is ignored,
    // and so are tabs, trailing blanks and a CR.
    for (const auto& c : cases) {
        const auto parsed = one(c.line);
        ASSERT_TRUE(std::holds_alternative<Record>(parsed)) << '"' << c.line << "\": " << std::get<std::string>(parsed);
        const Record& record = std::get<Record>(parsed);
        EXPECT_EQ(record.kind, Record::Kind::position) << c.line;
        EXPECT_EQ(board_cells(record.position), c.cells) << c.line;
        EXPECT_EQ(record.position.to_move, c.to_move) << c.line;
    }
}

TEST(PositionsNotation, BadPositionsSayWhereAndWhy)
{
    const struct {
        std::string line;
        std::string reason;
    } cases[] = {
        {std::string(63, '-') + " X", "expected 64 cells, found 63, the last at column 63"},
        {std::string(65, '-') + " X", "expected 64 cells, found 65; the 65th is at column 65"},
        {"-------- -------- -------- -------- -------- -------- -------- ------- X",
         "expected 64 cells, found 63, the last at column 70"},
        {"-------- -------- -------- -------- -------- -------- -------- -------- -------- X",
         "expected 64 cells, found 72; the 65th is at column 73"},
        {empty_cells + "X", "expected a space before the side to move at column 65"},
        {with_cell(empty_cells, 11, 'Z') + " X", "unknown cell 'Z' at column 12"},
        {with_cell(empty_cells, 40, '0') + " X", "unknown cell '0' at column 41"}, // a digit for a cell
        {"  " + with_cell(empty_cells, 1, '9') + " X", "unknown cell '9' at column 4"},
        {with_cell(empty_cells, 5, '\x01') + " X", "unknown cell '\\x01' at column 6"},
        {with_cell(empty_cells, 5, '\xC3') + " X", "unknown cell '\\xC3' at column 6"},          // no UTF-8
        {"-----\xC3\xA9" + empty_cells.substr(6) + " X", "unknown cell '\xC3\xA9' at column 6"}, // 'é' as such
        {with_cell(empty_cells, 0, '0') + " X", "unknown cell '0' at column 1"}, // no move number starts at 0
        {"Hello, world", "words, not a position or game: \"Hello, world\""},
        {"bad", "words, not a position or game: \"bad\""},
        {"Z" + empty_cells.substr(1) + " X", "unknown cell 'Z' at column 1"}, // a cell, not a word
        {empty_cells, "missing the side to move at column 65, after the cells"},
        {empty_cells + "  \r", "missing the side to move at column 65, after the cells"},
        {empty_cells + " ; g4:+2;", "missing the side to move at column 65, after the cells"},
        {empty_cells + " % no side", "missing the side to move at column 65, after the cells"},
        {empty_cells + "#", "expected a space and the side to move after the cells, found '#' at column 65"},
        {empty_cells + " -", "expected 64 cells, found 65; the 65th is at column 66"},
        {empty_cells + "  Z", "side to move must be X or O, found 'Z' at column 67"},
        {empty_cells + " X 0.5", "unexpected '0' at column 68 after the side to move"},
        {empty_cells + " X # black", "unexpected '#' at column 68 after the side to move"},
        {"BO[8 " + empty_cells + " *", "missing ']' at the end of the board"},
        {"BO[10 " + empty_cells + " *]", "only 8 by 8 boards can be drawn, found size 10 at column 4"},
        {"BO[8 " + empty_cells + " *] X", "unexpected 'X' at column 74 after the board"},
        {"BO[8 " + empty_cells + "]", "missing the side to move at column 70, after the cells"},
        {"X to move", "unknown cell 't' at column 3"}, // no rows before it
    };
    // Columns count characters from 1, blanks included. With seven groups of eight plus seven
    // cells, the groups take 7 × 9 = 63 columns, so the last cell is at 70. With nine groups, the
    // 65th cell starts the ninth group at 8 × 9 + 1 = 73. After "BO[8 ", 64 cells and " *]" (72
    // columns), the stray X sits at 74 past a space. "X to move" is read as cells: 'X' is a cell,
    // the blank is skipped, and 't' fails at column 3.
    for (const auto& c : cases) {
        const auto parsed = one(c.line);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << '"' << c.line << "\" was accepted";
        EXPECT_EQ(std::get<std::string>(parsed), c.reason) << '"' << c.line << '"';
    }
}

TEST(PositionsNotation, MoveLists)
{
    const struct {
        std::string line;
        std::string moves;
    } cases[] = {
        {"f5d6c3d3c4", "f5 d6 c3 d3 c4"},
        {"F5 D6  C3\td3 c4\r", "f5 d6 c3 d3 c4"},
        {"1. f5 d6 2. c3 d3 3. c4", "f5 d6 c3 d3 c4"},
        {"1.f5d6 2.c3", "f5 d6 c3"},
        {"f5 pass d6 PA c3 Pass", "f5 pass d6 pass c3 pass"},
        {"f5pad6", "f5 pass d6"},
        {"f5 d6 % the rest is lost", "f5 d6"},
        {"f5 d6; a comment field", "f5 d6"},
        {"b4", "b4"}, // 'b' is also a black cell: a square wins
    };
    // All of these lines read as a game from the start position. Move numbers such as "1." are
    // skipped, letters may be either case, and "pa", "PA" and "Pass" are passes. A '%' or ';' ends
    // the list. A bare "b4" is a move, not a cell.
    for (const auto& c : cases) {
        const auto parsed = one(c.line);
        ASSERT_TRUE(std::holds_alternative<Record>(parsed)) << '"' << c.line << "\": " << std::get<std::string>(parsed);
        const Record& record = std::get<Record>(parsed);
        EXPECT_EQ(record.kind, Record::Kind::game);
        EXPECT_EQ(record.position, start_position());
        EXPECT_EQ(moves_text(record.moves), c.moves) << c.line;
    }

    const struct {
        std::string line;
        std::string reason;
    } bad[] = {
        {"f5 d6 z3", "unexpected 'z' at column 7 in the move list"},
        {"f5 i1", "unexpected 'i' at column 4 in the move list"},
        {"f5 d9", "unexpected 'd' at column 4 in the move list"},
        {"f5 d", "unexpected 'd' at column 4 in the move list"},
        {"f5 p", "unexpected 'p' at column 4 in the move list"},
        {"1.", "a move list without moves"},
    };
    // An error points at the first letter of the move that fails, not at the bad character. In "f5
    // d9", 'd' at column 4 is named, not '9'. "1." alone has no move to point at and gets its own
    // message.
    for (const auto& c : bad) {
        const auto parsed = one(c.line);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << '"' << c.line << "\" was accepted";
        EXPECT_EQ(std::get<std::string>(parsed), c.reason) << c.line;
    }
}

TEST(PositionsNotation, GgfGameRecords)
{
    const std::string board = "BO[8 -------- -------- -------- ---O*--- ---*O--- -------- -------- -------- *]";
    const std::string head = "(;GM[Othello]PC[here]PB[a]PW[b\\]c]TY[8]RE[?]" + board;
    // An escaped bracket inside PW does not end the value. A move may carry "/.../..." after its
    // square, blanks and either case, and "pa" or "PA" is a pass.
    const auto parsed = one(head + "B[f5//1.2]W[d6/-3.5/0.1]B[ C3 ]W[pa]B[PA];)");
    ASSERT_TRUE(std::holds_alternative<Record>(parsed)) << std::get<std::string>(parsed);
    const Record& record = std::get<Record>(parsed);
    EXPECT_EQ(record.kind, Record::Kind::game);
    EXPECT_EQ(record.position, start_position());
    EXPECT_EQ(moves_text(record.moves), "f5 d6 c3 pass pass");
    // Moves keep the colour of their property: the second is W[d6], and the fifth, B[PA], is a
    // Black pass.
    EXPECT_EQ(record.moves[1].side, Turn::white);
    EXPECT_EQ(record.moves[4].side, Turn::black);

    // From another board: the game starts there.
    const auto other = one("(;GM[Othello]BO[8 " + std::string(63, '-') + "O *]B[a1];)");
    ASSERT_TRUE(std::holds_alternative<Record>(other));
    EXPECT_EQ(board_cells(std::get<Record>(other).position), std::string(63, '-') + "O");

    const struct {
        std::string line;
        std::string reason;
    } bad[] = {
        {head + "B[f5]", "the game record does not end with ';)'"},
        {head + "B[f5", "missing ']' after B[ at column 124"},
        {head + "B[z9];)", "unknown move B[z9] at column 124"},
        {"(;GM[Chess]" + board + ";)", "not an Othello game: GM[Chess] at column 3"},
        // Columns count characters: the accented name is 8 of them, not 10 bytes.
        {"(;GM[Othello]PB[J\xC3\xA9r\xC3\xB4me]" + board + "B[z9];)",
         "unknown move B[z9] at column " + std::to_string(13 + 10 + board.size() + 1)},
        // A huge value is quoted as an excerpt with its length.
        {"(;GM[" + std::string(500000, 'G') + "]" + board + ";)",
         "not an Othello game: GM[" + std::string(40, 'G') + "\xE2\x80\xA6 (500 000 characters)] at column 3"},
        {"(;GM[Othello]BO[" + std::string(100000, '9') + " *];)",
         "only 8 by 8 boards can be drawn, found size 9999999999\xE2\x80\xA6 (100 000 characters) at column 17"},
        {"(;GM[Othello]BO[10 " + empty_cells + " *];)", "only 8 by 8 boards can be drawn, found size 10 at column 17"},
        {head + "b[f5];)", "expected a property such as B[f5] at column 124"},
        {head + ";) (;", "game 2 on the line: the game record does not end with ';)'"},
        {head + ";) x", "unexpected 'x' at column 127 after the game record"},
    };
    // Column 124 is the first column after head, which takes 123: "(;" 2, GM 11, PC 8, PB 5, PW 8
    // (with the escape), TY 5, RE 5, board 79. ";)" then takes 124 and 125, and the stray 'x'
    // after a blank is at 127. GM values are cut to 40 characters, but the BO size is cut to 10.
    // Both excerpts are followed by their length. After "(;GM[Othello]BO[" the size starts at
    // column 17. A lower-case b[ is not taken as a move property.
    for (const auto& c : bad) {
        const auto parsed = one(c.line);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << '"' << c.line << "\" was accepted";
        EXPECT_EQ(std::get<std::string>(parsed), c.reason) << c.line;
    }
}

TEST(PositionsNotation, TheReaderKeepsLineNumbersAcrossForms)
{
    const std::string text = "\xEF\xBB\xBF# a header\r\n"          // 1
                             "\r\n"                                 // 2
                             "% a comment line\n"                   // 3
                             "   # an indented comment\n"           // 4
                             "f5d6\n"                               // 5
                             "--------\n"                           // 6: board text
                             "--------\n"
                             "--------\n"
                             "---OX---\n"
                             "---XO---\n"
                             "# a comment among the rows\n"         // 11
                             "--------\n"
                             "--------\n"
                             "-------X\n"
                             "X to move\n"                          // 15
                             "XXXXXXXX\n"                           // 16: cut short by a position line
                             + start_cells + " O\n"                 // 17
                             + "--------\n"                         // 18: eight rows, no side
                             + "--------\n--------\n--------\n--------\n--------\n--------\n--------\n"
                             + start_cells + " Q\n"                 // 26
                             + "O-------\n";                        // 27: unfinished at the end
    const std::vector<ReadResult> results = read_all(text);
    std::vector<std::string> seen;
    for (const auto& result : results) {
        if (const auto* error = std::get_if<NotationError>(&result))
            seen.push_back(error->message());
        else
            seen.push_back(std::to_string(std::get<Record>(result).line) + " " +
                           board_cells(std::get<Record>(result).position) + " " +
                           side_letter(std::get<Record>(result).position.to_move));
    }
    const std::vector<std::string> expected = {
        "5 " + start_cells + " X",
        "6 " + start_cells.substr(0, 63) + "X X",
        "line 16: the board text has 1 row of 8 cells; expected 8",
        "17 " + start_cells + " O",
        "line 18: the board text has no line 'X to move' or 'O to move' after its rows",
        "line 26: side to move must be X or O, found 'Q' at column 66",
        "line 27: the board text has 1 row of 8 cells; expected 8",
    };
    EXPECT_EQ(seen, expected);
}

TEST(PositionsNotation, TheReaderFedLineByLineGivesWhatEachLineCompletes)
{
    NotationReader reader;
    // feed returns only the results that a line completes. A comment completes nothing, and board
    // rows wait until their side line.
    EXPECT_TRUE(reader.feed("# nothing yet").empty());
    for (int row = 0; row < 8; ++row)
        EXPECT_TRUE(reader.feed("- - - - - - - -").empty());
    const auto done = reader.feed("O to move");
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(std::get<Record>(done.front()).line, 2u);
    EXPECT_EQ(std::get<Record>(done.front()).position.to_move, Turn::white);
    const auto game = reader.feed("f5 d6");
    ASSERT_EQ(game.size(), 1u);
    EXPECT_EQ(std::get<Record>(game.front()).line, 11u);
    // Nothing is left pending after the game, so finish() has nothing to report.
    EXPECT_TRUE(reader.finish().empty());
}

// Published-style files: every line is read, and each game ends with the counts the rules give.
TEST(PositionsNotation, FixtureFilesReadWithoutEditing)
{
    const struct {
        const char* file;
        // Per record: its line, the number of positions, and the last position's counts.
        std::vector<std::tuple<std::size_t, std::size_t, int, int>> records;
    } cases[] = {
        {"games.txt",
         {
             // Nine moves on the four start discs: 13 discs, all black (checked by hand).
             {3, 10, 13, 0},
             // A full board with three passes left out: 60 moves fill the 60 empty squares.
             {5, 61, 54, 10},
             // The same game with its passes written: three more positions, the same end.
             {7, 64, 54, 10},
             // 59 moves and two passes: 4 + 59 = 63 discs, one square left empty.
             {9, 62, 52, 11},
             // 58 moves: 62 discs, two squares left empty.
             {11, 59, 22, 40},
         }},
        {"game.ggf", {{1, 62, 53, 11}}},
        {"suite.txt", {{3, 1, 10, 9}, {4, 1, 11, 10}, {7, 1, 16, 7}, {8, 1, 10, 15}, {9, 1, 9, 23}, {10, 1, 5, 9}}},
        {"board.txt", {{2, 1, 4, 1}}},
    };
    // Each tuple holds a record's line, the number of positions its replay gives, and Black's and
    // White's discs at the end. A game of n moves and passes gives n + 1 positions, e.g. 60 moves
    // give 61. A plain position gives 1.
    for (const auto& c : cases) {
        const std::vector<ReadResult> results = read_all(read_fixture(c.file));
        ASSERT_EQ(results.size(), c.records.size()) << c.file;
        for (std::size_t i = 0; i < results.size(); ++i) {
            const auto* error = std::get_if<NotationError>(&results[i]);
            // The message is built only when the assertion fails, i.e. when error is not null.
            ASSERT_EQ(error, nullptr) << c.file << ": " << error->message();
            const Record& record = std::get<Record>(results[i]);
            const auto& [line, positions, black, white] = c.records[i];
            EXPECT_EQ(record.line, line) << c.file;
            // positions_of replays the record from its position. A move that breaks the rules
            // comes back as a ReplayError, whose message is printed.
            const auto replayed = positions_of(record);
            ASSERT_TRUE(std::holds_alternative<std::vector<Position>>(replayed))
                << c.file << " line " << line << ": " << std::get<ReplayError>(replayed).message();
            const auto& all = std::get<std::vector<Position>>(replayed);
            EXPECT_EQ(all.size(), positions) << c.file << " line " << line;
            // A full board adds up to 64, e.g. 54 + 10. Games that end early add up to 4 plus
            // their moves, e.g. 59 moves give 52 + 11 = 63.
            EXPECT_EQ(count(all.back(), CellCode::black), black) << c.file << " line " << line;
            EXPECT_EQ(count(all.back(), CellCode::white), white) << c.file << " line " << line;
        }
    }
}

TEST(PositionsNotation, ParseSingleTakesOneThingPasted)
{
    const struct {
        std::string text;
        std::string cells; // empty when an error is expected
        std::string message;
    } cases[] = {
        {start_cells + " O", start_cells, ""},
        {"\n  " + start_cells + " O  \n\n", start_cells, ""},
        {"f5", "---------------------------OX------XXX--------------------------", ""}, // a game: its last position
        {"--------\n--------\n--------\n---OX---\n---XO---\n--------\n--------\n--------\nX to move\n", start_cells,
         ""},
        {"", "", "it holds no position or game"},
        {"# only a comment", "", "it holds no position or game"},
        {start_cells + " O\nf5", "", "it holds 2 positions or games; only one can be shown"},
        {"--------\r--------\r--------\r---OX---\r---XO---\r--------\r--------\r--------\rX to move\r", start_cells,
         ""}, // old Mac line ends
        {"f5\r\n" + std::string(max_line_bytes + 1, 'a'), "",
         "line 2: the line is longer than 1 048 576 bytes; it was not read"},
        {"f5 f5", "", "line 1: move 2 (f5): the square is taken"},
        {"hello", "", "line 1: words, not a position or game: \"hello\""},
        {"f5 z", "", "line 1: unexpected 'z' at column 4 in the move list"},
    };
    for (const auto& c : cases) {
        const auto parsed = parse_single(c.text);
        // An empty cells field marks a case that must fail with exactly its message.
        if (c.cells.empty()) {
            ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.text;
            EXPECT_EQ(std::get<std::string>(parsed), c.message);
        } else {
            ASSERT_TRUE(std::holds_alternative<Position>(parsed)) << c.text << ": " << std::get<std::string>(parsed);
            EXPECT_EQ(board_cells(std::get<Position>(parsed)), c.cells) << c.text;
        }
    }
}

} // namespace
} // namespace boardmime
