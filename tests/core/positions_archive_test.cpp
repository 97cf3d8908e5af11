// Game archives as published: WTHOR game files, PGN, GGF archive lines and CSV game lists, read
// from the small fixtures of tests/fixtures/archives (made by make_fixtures.py there).
#include "positions/archive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace boardmime {
namespace {

// The fixtures macro and the literal join at compile time into one path ending in a slash.
const std::string folder = BOARDMIME_FIXTURES_DIR "/archives/";

// The file is opened in binary mode, so carriage returns and NUL bytes come through unchanged. A
// missing file is reported and read as an empty string.
std::string fixture(const std::string& name)
{
    std::ifstream in(folder + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string moves_text(const std::vector<Move>& moves)
{
    std::string text;
    // Move names are joined with no separator, giving move lists such as "f5d6c3" to compare with
    // the fixture lines.
    for (const Move& move : moves)
        text += move_name(move);
    return text;
}

// Each item as one line: "place | game | outcome" for a record, where the outcome is the number
// of positions or the replay's message, and "error: message" for an error.
std::vector<std::string> summary(const std::vector<InputItem>& items)
{
    std::vector<std::string> lines;
    for (const auto& item : items) {
        if (const auto* error = std::get_if<InputError>(&item)) {
            lines.push_back("error: " + error->message);
            continue;
        }
        // Every item that is not an InputError is taken to be a NamedRecord; any other kind would
        // throw here.
        const auto& named = std::get<NamedRecord>(item);
        // play gives either a message string, when the replay fails, or the positions, whose count
        // goes into the line.
        const auto positions = play(named);
        const auto* message = std::get_if<std::string>(&positions);
        lines.push_back(named.place + " | " + named.game + " | " +
                        (message ? *message : std::to_string(std::get<std::vector<Position>>(positions).size())));
    }
    return lines;
}

// The whole input read as a stream, with files beside it from `beside`.
std::vector<InputItem> read(const std::string& name, const std::string& bytes,
                            const std::map<std::string, std::string>& beside = {},
                            std::size_t max_bytes = max_line_bytes)
{
    std::istringstream in(bytes);
    // The callback answers requests for files beside the input from the map, by exact name. An
    // unknown name gives nullopt.
    InputReader reader(
        in, name,
        [&](std::string_view file) -> std::optional<std::string> {
            const auto found = beside.find(std::string(file));
            return found == beside.end() ? std::nullopt : std::optional(found->second);
        },
        max_bytes);
    std::vector<InputItem> items;
    // next() gives batches of items until it returns an empty optional. finish() then gives
    // whatever is still pending at the end of the input, which would otherwise be lost.
    while (auto more = reader.next())
        for (auto& item : *more)
            items.push_back(std::move(item));
    for (auto& item : reader.finish())
        items.push_back(std::move(item));
    return items;
}

// The moves of the fixtures' four games, one move list a line.
std::vector<std::string> fixture_games()
{
    std::vector<std::string> games;
    std::istringstream lines(fixture("move_lists.txt"));
    for (std::string line; std::getline(lines, line);)
        games.push_back(line);
    return games;
}

std::vector<std::string> game_moves(const std::vector<InputItem>& items)
{
    std::vector<std::string> games;
    for (const auto& item : items)
        if (const auto* named = std::get_if<NamedRecord>(&item))
            games.push_back(moves_text(named->record.moves));
    return games;
}

std::map<std::string, std::string> wthor_names()
{
    // The player and tournament names files, as the reader requests them beside a .wtb file.
    return {{"WTHOR.JOU", fixture("WTHOR.JOU")}, {"WTHOR.TRN", fixture("WTHOR.TRN")}};
}

TEST(PositionsArchive, WthorYearWithItsPlayersAndTournaments)
{
    const std::string wtb = fixture("WTH_2001.wtb");
    // The folder is dropped from the place and the game names. The players and tournaments come
    // from the two names files.
    const auto items = read("some/folder/WTH_2001.wtb", wtb, wthor_names());
    EXPECT_EQ(
        summary(items),
        (std::vector<std::string>{
            "WTH_2001.wtb game 1 | WTH_2001.wtb game 1: Garnier Luc - Okafor Ben, Open de Paris, 2001 | 61",
            "WTH_2001.wtb game 2 | WTH_2001.wtb game 2: Müller Jörg - Šimek Ola, Championnat de France, 2001 | 61",
            "WTH_2001.wtb game 3 | WTH_2001.wtb game 3: Lévy Zoé - Garnier Luc, Open de Paris, 2001 | 61",
            "WTH_2001.wtb game 4 | WTH_2001.wtb game 4: Okafor Ben - Müller Jörg, Championnat de France, 2001 | 61",
            "WTH_2001.wtb game 5 | WTH_2001.wtb game 5: Garnier Luc - Okafor Ben, Open de Paris, 2001 | "
            "WTH_2001.wtb game 5: the moves end with 32 black and 32 white discs, a score of 32 for Black (the "
            "empty squares go to the winner), but the score byte says 34",
            "WTH_2001.wtb game 6 | WTH_2001.wtb game 6: Müller Jörg - Šimek Ola, Championnat de France, 2001 | "
            "WTH_2001.wtb game 6: move 5 (d4): the square is taken",
        }));
    // Games 5 and 6 are games 1 and 2, with the score byte and the fifth move spoilt.
    auto games = fixture_games();
    // Game 5 has the moves of game 1. Game 6 has game 2's moves with the fifth two-character move
    // (characters 8 and 9) replaced by d4.
    games.push_back(games[0]);
    games.push_back(games[1].substr(0, 8) + "d4" + games[1].substr(10));
    EXPECT_EQ(game_moves(items), games);
    EXPECT_EQ(std::get<NamedRecord>(items[3]).record.line, 4u);
    // From standard input, found by its header and named by number.
    const auto piped = summary(read("-", wtb));
    ASSERT_EQ(piped.size(), 6u);
    EXPECT_EQ(piped[0], "game 1 | game 1: player 0 - player 1, tournament 0, 2001 | 61");
}

TEST(PositionsArchive, WthorFaultsAreReportedWithTheFileAndGame)
{
    const std::string wtb = fixture("WTH_2001.wtb");
    const auto with_byte = [&](std::size_t at, char value) {
        std::string bytes = wtb;
        bytes[at] = value;
        return bytes;
    };
    // The header is 16 bytes, records are 68 bytes, and game 1 starts at byte 16 with its moves 8
    // bytes in. So moves1 + 2 is move 3 and game1 + 6 is the score byte.
    const std::size_t game1 = 16, moves1 = game1 + 8;
    const struct {
        const char* name;
        std::string bytes;
        std::size_t records;
        std::vector<std::string> errors;
    } cases[] = {
        {"cut in a record",
         wtb.substr(0, 16 + 68 * 2 + 20),
         2,
         {"error: WTH_2001.wtb: cut short in game 3 of the 6 its header announces: it has 20 of the record's 68 "
          "bytes; the later games are missing"}},
        {"cut after a record",
         wtb.substr(0, 16 + 68 * 5),
         5,
         {"error: WTH_2001.wtb: cut short after game 5 of the 6 its header announces"}},
        {"cut in the header",
         wtb.substr(0, 10),
         0,
         {"error: WTH_2001.wtb: cut short in its 16-byte header (10 bytes); nothing was read"}},
        {"bytes after the games",
         wtb + "12345",
         6,
         {"error: WTH_2001.wtb: 5 bytes follow the 6 games its header announces; they were not read"}},
        {"10 by 10 board",
         with_byte(12, 10),
         0,
         {"error: WTH_2001.wtb: its header gives a board of size 10; only 8 by 8 boards can be drawn; nothing was "
          "read"}},
        {"solitaires",
         with_byte(13, 1),
         0,
         {"error: WTH_2001.wtb: its header marks it as solitaires (type 1), not games; only games are read; nothing "
          "was read"}},
        {"no square",
         with_byte(moves1 + 2, 99),
         5,
         {"error: WTH_2001.wtb game 1: move 3: byte 99 is no square (10 × row + column, both 1 to 8); the game was "
          "not rendered"}},
        {"move after the end",
         with_byte(moves1 + 9, 0),
         5,
         {"error: WTH_2001.wtb game 1: move 11 (byte " + std::to_string(std::uint8_t(wtb[moves1 + 10])) +
          ") follows the end of the game after move 9; the game was not rendered"}},
        {"score over 64",
         with_byte(game1 + 6, 65),
         5,
         {"error: WTH_2001.wtb game 1: the score byte says Black has 65 discs, more than 64; the game was not "
          "rendered"}},
    };
    // Each case counts its error lines, and every other item is a record. For example, a cut in
    // game 3 leaves two records.
    for (const auto& c : cases) {
        const auto items = read("WTH_2001.wtb", c.bytes, wthor_names());
        std::vector<std::string> errors;
        for (const auto& line : summary(items))
            if (line.starts_with("error: "))
                errors.push_back(line);
        EXPECT_EQ(errors, c.errors) << c.name;
        EXPECT_EQ(items.size() - errors.size(), c.records) << c.name;
    }

    // A names file of the wrong size is reported, and the games still read, named by number.
    auto names = wthor_names();
    // Removing one byte makes the names file one byte short of the size its header announces.
    names["WTHOR.JOU"].pop_back();
    const auto items = summary(read("WTH_2001.wtb", wtb, names));
    // One error about the names file comes first, then all six games.
    ASSERT_EQ(items.size(), 7u);
    EXPECT_EQ(items[0], "error: WTHOR.JOU beside WTH_2001.wtb: it holds 115 bytes, but its header announces 5 names "
                        "of 20 bytes (116 bytes in all); the players are named by number");
    EXPECT_EQ(items[1], "WTH_2001.wtb game 1 | WTH_2001.wtb game 1: player 0 - player 1, Open de Paris, 2001 | 61");
    // The names files themselves are no input.
    EXPECT_EQ(summary(read("WTHOR.JOU", fixture("WTHOR.JOU"))),
              std::vector<std::string>{
                  "error: WTHOR.JOU holds the names of a WTHOR database; give one of its .wtb game files"});
}

TEST(PositionsArchive, PgnFileWithTagsCommentsAndMovesOverLines)
{
    const auto items = read("games.pgn", fixture("games.pgn"));
    EXPECT_EQ(summary(items),
              (std::vector<std::string>{
                  "line 1 (game 1) | games.pgn game 1: Garnier Luc - Okafor Ben, Open de Paris, 2001 | 61",
                  "line 14 (game 2) | games.pgn game 2: Müller Jörg - Šimek Ola, Championnat de France, 2001 | 61",
                  "error: line 27 (game 3): a game without moves",
                  "line 34 (game 4) | games.pgn game 4: Lévy Zoé - Garnier Luc, Open de Paris, 2001 | 61",
                  "line 47 (game 5) | games.pgn game 5: Okafor Ben - Müller Jörg, Championnat de France, 2001 | 61",
              }));
    // Game 3 has no moves and gives only an error, so the four records match the four fixture move
    // lists.
    EXPECT_EQ(game_moves(items), fixture_games());
}

TEST(PositionsArchive, PgnMovetext)
{
    const std::string tags = "[Event \"Club night\"]\n[Black \"A\"]\n[White \"?\"]\n[Date \"????.??.??\"]\n\n";
    // Each case is PGN text and its expected games. In the first, the NAG, the "!?", the bracketed
    // variation, the nested brace comment spanning a line and the "3..." move number are all
    // skipped, leaving f5 d6 c3 d3 c4.
    const struct {
        std::string text;
        std::vector<std::string> games; // moves, or "error: ..."
    } cases[] = {
        {tags + "1. f5 $1 d6!? 2. c3 (2. c5 d3) d3 {a {note}\n3... c4 1-0", {"f5d6c3d3c4"}},
        {tags + "1. F5 -- 2. pass d6 *", {"f5passpassd6"}},
        {tags + "f5 d6 33-31 c4 c3", {"f5d6", "c4c3"}},   // moves after a result: another game
        {tags + "f5 d6\n" + tags + "c4", {"f5d6", "c4"}}, // the next tags end a game
        {tags + "1. f5 z9 2. c3 1-0\n" + tags + "e6",
         {"error: line 6 (game 1): unexpected 'z' at column 7 in the moves", "e6"}},
        {tags + "1. f5 {open to the end", {"error: line 6 (game 1): the comment '{' opened on line 6 is not closed"}},
        {"[FEN \"8/8/8/8/8/8/8/8 b\"]\n\nf5 *",
         {"error: line 1 (game 1): the game starts from a set-up position (a FEN "
          "or SetUp tag), which is not read"}},
        {"[Event \"x\"\n\nf5 *", {"error: line 1 (game 1): the tag Event at column 1 has no closing ']'"}},
        {tags + "1. f5 12x", {"error: line 6 (game 1): unexpected 'x' at column 9 after a number"}},
        // Columns count characters, as the notations' do.
        {tags + "1. \xC3\xA9 d6", {"error: line 6 (game 1): unexpected '\xC3\xA9' at column 4 in the moves"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> games;
        // The name "-" makes the reader decide the form from the bytes alone.
        for (const auto& item : read("-", c.text)) {
            if (const auto* error = std::get_if<InputError>(&item)) {
                games.push_back("error: " + error->message);
            } else {
                games.push_back(moves_text(std::get<NamedRecord>(item).record.moves));
            }
        }
        EXPECT_EQ(games, c.games) << c.text;
    }
    // An unknown value ("?") and a date without a year are left out of the name.
    EXPECT_EQ(std::get<NamedRecord>(read("-", tags + "f5").front()).game, "game 1: A - ?, Club night");
}

TEST(PositionsArchive, GgfArchiveLinesWithCountsAndPairs)
{
    const auto items = read("archive.ggf", fixture("archive.ggf"));
    EXPECT_EQ(summary(items), (std::vector<std::string>{
                                  "line 1, game 1 of 2 | archive.ggf game 1: Garnier Luc - Okafor Ben, 2003 | 61",
                                  "line 1, game 2 of 2 | archive.ggf game 2: Müller Jörg - Šimek Ola, 2003 | 61",
                                  "line 2 | archive.ggf game 3: Lévy Zoé - Garnier Luc, 2003 | 61",
                              }));
    auto games = fixture_games();
    games.pop_back();
    EXPECT_EQ(game_moves(items), games);

    const std::string game = "(;GM[Othello]PB[a]PW[b]DT[1041379200]B[f5];)";
    // Each case is one input line and its summary. A single move, B[f5], gives a count of 2. The
    // cases cover a game count that does not match, a bad move inside the second game, and text
    // after the record.
    const struct {
        std::string line;
        std::vector<std::string> items;
    } cases[] = {
        {"2 " + game + game,
         {"line 1, game 1 of 2 | game 1: a - b, 2003 | 2", "line 1, game 2 of 2 | game 2: a - b, 2003 | 2"}},
        {"  3 " + game + " " + game, {"error: line 1: the line starts with 3 (its number of games) but holds 2"}},
        {"2 " + game + " (;GM[Othello]B[z9];)", {"error: line 1: game 2 on the line: unknown move B[z9] at column 61"}},
        {game + " f5", {"error: line 1: unexpected 'f' at column 46 after the game record"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(summary(read("-", c.line)), c.items) << c.line;
}

TEST(PositionsArchive, CsvGameLists)
{
    const auto items = read("games.csv", fixture("games.csv"));
    const auto lines = summary(items);
    // Four lines are read from games.csv, but only the first and third are compared in full here.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "line 2 (id 1021) | games.csv game 1: id 1021, Garnier Luc - Okafor Ben, 2019 | 61");
    EXPECT_EQ(lines[2], "line 4 (id 1023) | games.csv game 3: id 1023, Lévy Zoé - Garnier Luc, 2019 | 61");
    EXPECT_EQ(game_moves(items), fixture_games());

    // The cases cover semicolon fields with CRLF line ends, a moves column found by its content, a
    // quoted field, a quote left open, and a header with no rows.
    const struct {
        std::string text;
        std::vector<std::string> items;
    } cases[] = {
        // The moves column found by its content when no header names it.
        {"game_id;result;record\r\n17;+2;f5d6c3\r\n18;0;\r\n",
         {"line 2 (id 17) | game 1: id 17 | 4", "error: line 3: a game without moves"}},
        {"Moves,Winner\n\"f5 d6\",black\nf5 f5,white\n",
         {"line 2 | game 1 | 3", "line 3 | game 2 | line 3: move 2 (f5): the square is taken"}},
        {"id,moves\n1,f5d6x3\n2,\"f5d6\n",
         {"error: line 2: in the moves field \"moves\": unexpected 'x' at column 5 in the move list",
          "error: line 3: a quote is not closed on the line"}},
        {"id,moves\n", {"error: line 1: a header row without games"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(summary(read("-", c.text)), c.items) << c.text;
}

TEST(PositionsArchive, EveryFormReadsItsLinesAsTheNotationsDo)
{
    // Line ends of old Macs and of Windows read alike in PGN and CSV, and so does the form.
    std::string mac = fixture("games.pgn");
    // Every line feed becomes a carriage return, as in old Mac files, and the summary must not
    // change.
    std::replace(mac.begin(), mac.end(), '\n', '\r');
    EXPECT_EQ(summary(read("games.pgn", mac)), summary(read("games.pgn", fixture("games.pgn"))));
    std::string windows;
    for (const char c : fixture("games.csv"))
        windows += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(summary(read("-", windows)), summary(read("-", fixture("games.csv"))));

    // A line over the bound is reported with its number and skipped; the game around it still reads.
    const std::string pgn = "[Black \"A\"]\n\n1. f5 d6\n{" + std::string(2000, 'x') + "}\n2. c3 *\n";
    const auto items = read("-", pgn, {}, 1000);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(std::get<InputError>(items[0]).message, "line 4: the line is longer than 1 000 bytes; it was not read");
    EXPECT_EQ(moves_text(std::get<NamedRecord>(items[1]).record.moves), "f5d6c3");

    // Notations that turn out to be no text are given up after a few lines, not reported line by line.
    std::string binary = "f5d6\n";
    for (int i = 0; i < 10; ++i)
        binary += std::string("\x01\x02\xFF\x80 junk\n");
    std::string rows = "id,moves\n1,f5d6\n";
    for (int i = 0; i < 10; ++i)
        rows += std::string("\x01\x02,\xFF\x80\n");
    for (const auto& [text, last_line] : {std::pair{binary, 4}, std::pair{rows, 5}}) {
        const auto given_up = summary(read("-", text));
        // Expected: the game on the first line, one error for each binary line allowed, and then
        // one final error giving the line where reading stops.
        ASSERT_EQ(given_up.size(), 1u + NotationInput::binary_lines_allowed + 1) << text;
        EXPECT_EQ(given_up.back(),
                  "error: line " + std::to_string(last_line) + ": " + NotationInput::given_up_reason());
    }
}

TEST(PositionsArchive, TheFormComesFromTheBytesAndTheNameOnlyWhereItMust)
{
    // The first 16 bytes of a WTHOR file, its header.
    std::string header = fixture("WTH_2001.wtb").substr(0, 16);
    // Made on 10 October, 13 December: line ends in the header do not make it text.
    std::string line_ends = header;
    line_ends[2] = '\n';
    line_ends[3] = '\r';
    // Each case gives a name, the first bytes, whether those bytes are the whole input, and the
    // expected form. nullopt means nothing is decided yet.
    const struct {
        const char* name;
        std::string head;
        bool complete;
        std::optional<InputForm> form;
    } cases[] = {
        {"WTH_1999.WTB", "anything", false, InputForm::wthor},
        {"wthor.trn", "", true, InputForm::wthor_names},
        {"-", header, false, InputForm::wthor},
        {"-", line_ends, false, InputForm::wthor},
        {"-", header.substr(0, 8), false, std::nullopt},
        {"-", std::string("\0\0junk that is no header", 24), false, InputForm::binary},
        {"-", "\xEF\xBB\xBF% a comment\n\n[Event \"x\"]\n", false, InputForm::pgn},
        {"-", "id,winner,moves\n", false, InputForm::game_list},
        {"-", "id,winner,record\n", false, std::nullopt},
        {"-", "id,winner,record\n7,black,f5d6\n", false, InputForm::game_list},
        {"-", "id,winner,record\n7,black,60\n", false, InputForm::notation},
        {"games.csv", "f5d6c3d3c4f4f6f3\n", false, InputForm::notation},
        // Under 16 bytes nothing is decided, so that a NUL after a short first line still counts.
        {"-", "f5d6c3\n", false, std::nullopt},
        {"-", std::string("[\n\0Event \"Open\"]\n", 17), false, InputForm::binary},
        {"-", std::string(64, '-') + " X; best: f5, d6\n", false, InputForm::notation},
        {"-", "1 (;GM[Othello]PC[a,b];)\n", false, InputForm::notation},
        {"-", "f5d6", false, std::nullopt},
        {"-", "f5d6", true, InputForm::notation},
    };
    // detect_form sees only the name and the head; the message shows both when a case fails.
    for (const auto& c : cases)
        EXPECT_EQ(detect_form(c.name, c.head, c.complete), c.form) << c.name << " " << c.head;
}

} // namespace
} // namespace boardmime
