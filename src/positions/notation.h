#pragma once

#include "positions/lines.h"
#include "positions/position.h"
#include "positions/rules.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace boardmime {

// What one stretch of input describes: a position, or a game from its start position.
struct Record {
    enum class Kind { position, game };
    // The line it starts on, from 1.
    std::size_t line = 0;
    Kind kind = Kind::position;
    // The position itself, or the game's start.
    Position position;
    // A game's moves, in order; empty for a position.
    std::vector<Move> moves;
    // Who played and when, as the record gives them: "Alice - Bob, 2003"; empty when it does not.
    std::string about;
    friend bool operator==(const Record&, const Record&) = default;
};

// A line that is none of the forms, with where it goes wrong.
struct NotationError {
    std::size_t line = 0;
    // "expected 64 cells, found 63", "unknown cell 'Z' at column 12"
    std::string reason;
    // "line 7: expected 64 cells, found 63"
    std::string message() const;
};

using ReadResult = std::variant<Record, NotationError>;

// Why a line longer than `max_bytes` was not read.
std::string too_long_reason(std::size_t max_bytes);

// Reads the text forms of positions and games line by line:
//  - a position line: 64 cells row by row from the top-left (black X x B b *, white O o W w,
//    empty - .), spaces and tabs between them allowed, then blanks and the side to move in the
//    same letters; after the side, ';' starts fields that are ignored;
//  - a GGF board BO[8 <cells> <side>];
//  - a move list from the standard start: squares a1 to h8 in either case, with or without
//    spaces, move numbers such as "1." ignored, "pa" or "pass" an explicit pass;
//  - a GGF game record on one line, (;GM[Othello]...BO[...]...B[f5]W[d6//1.2]...;), with PA a pass;
//    an archive line may start with the number of games on it and hold several, one record each,
//    all with the line's number; a bad game makes the whole line an error;
//  - the window's board text: eight lines of eight cells, then "X to move" or "O to move".
// '%' starts a comment to the end of the line (outside GGF records); blank lines and lines
// starting with '#' are skipped; a byte-order mark before the first line and a carriage return at
// the end of each line are ignored. Columns in reasons count the line's characters from 1, and a
// value quoted from the line is cut to a short excerpt with its length.
class NotationReader {
public:
    // Takes the next line, without its '\n', and returns what it completed: usually nothing or one
    // result, two when it cuts a board text short and is itself a record or an error.
    std::vector<ReadResult> feed(std::string_view line);
    // The end of the input: a board text still waiting for rows or its side is an error.
    std::vector<ReadResult> finish();
    // Takes a line that was not read (longer than the bound, say) and returns `reason` as its error,
    // after what the line cut short.
    std::vector<ReadResult> skip(std::string reason);

private:
    std::size_t line_number_ = 0;
    // The rows of a board text read so far, and the line of its first row.
    std::vector<std::string> rows_;
    std::size_t rows_line_ = 0;
};

// The moves of a move list such as "f5d6c3" or "1. F5 d6 2. c3 pass", or why it is none; columns
// in the reason count from the start of `text`.
std::variant<std::vector<Move>, std::string> parse_move_list(std::string_view text);

// The year a GGF date DT[...] gives, "2003.01.12_11:19:08.GMT" or seconds since 1970; empty when
// neither.
std::string ggf_year(std::string_view date);

// Everything in `text`, split into lines at LF, CR or CRLF; a line longer than max_line_bytes is an
// error of its own.
std::vector<ReadResult> read_all(std::string_view text);

// The one position a pasted text describes: a position, or a game's last position. Anything
// else, two records or none included, gives the message to show.
std::variant<Position, std::string> parse_single(std::string_view text);

// The positions a record stands for: itself, or every position of its game.
std::variant<std::vector<Position>, ReplayError> positions_of(const Record& record);

} // namespace boardmime
