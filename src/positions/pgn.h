#pragma once

#include "positions/rules.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace boardmime {

// One game of a PGN file: its tags and its moves from the standard start.
struct PgnGame {
    // The game's number in the file, from 1, and the line it starts on (its first tag, or its
    // first moves when it has no tags).
    std::size_t number = 0;
    std::size_t line = 0;
    // The tag pairs in file order: {"Black", "Garnier, Luc"}.
    std::vector<std::pair<std::string, std::string>> tags;
    std::vector<Move> moves;
    // The value of a tag; empty when the game has none, or "?" as PGN writes an unknown value.
    std::string tag(std::string_view name) const;
    friend bool operator==(const PgnGame&, const PgnGame&) = default;
};

// A game that cannot be read, with the line where it goes wrong.
struct PgnError {
    std::size_t number = 0;
    std::size_t line = 0;
    std::string reason;
    friend bool operator==(const PgnError&, const PgnError&) = default;
};

using PgnResult = std::variant<PgnGame, PgnError>;

// Reads PGN game files line by line, as Othello programs write them:
//   [Event "Open de Paris"]
//   [Black "Garnier, Luc"]
//   [Result "36-28"]
//
//   1. f5 d6 2. c3 d3 {a comment} 3. c4 ; a comment to the end of the line
//   4. f4 36-28
// Tag pairs "[Name "value"]", then movetext over any number of lines: squares a1 to h8 in either
// case, "pass", "pa" or "--" for a pass, move numbers "1." and "1...", comments {...} (over lines)
// and ;..., variations (...) and annotations ($1, !, ?) skipped, and a result that ends the game:
// 1-0, 0-1, 1/2-1/2, * or a disc score such as 33-31. A game also ends at the next tag section
// and at the end of the input. A game with a bad token or without moves is an error; the games
// around it are still read. A tag FEN or SetUp (a game from a set-up position) is refused.
class PgnReader {
public:
    // Takes the next line, without its '\n', and returns the games it completed.
    std::vector<PgnResult> feed(std::string_view line);
    // The end of the input: the last game, if any.
    std::vector<PgnResult> finish();

private:
    void start_game();
    void end_game(std::vector<PgnResult>& results);
    void fail(std::string reason);
    void read_tags(std::string_view line);
    void read_movetext(std::string_view line, std::vector<PgnResult>& results);

    std::size_t line_number_ = 0;
    std::size_t games_ = 0;
    // The game being read: whether it has begun, and whether its movetext has.
    bool in_game_ = false;
    bool in_movetext_ = false;
    PgnGame game_;
    std::string error_;
    std::size_t error_line_ = 0;
    // A comment {...} or variations (...) that go on past the end of a line.
    bool in_comment_ = false;
    std::size_t comment_line_ = 0;
    int variation_depth_ = 0;
};

} // namespace boardmime
