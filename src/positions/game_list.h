#pragma once

#include "positions/rules.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace boardmime {

// One row of a CSV game list.
struct ListedGame {
    // The row's number among the list's rows, from 1, and its line.
    std::size_t number = 0;
    std::size_t line = 0;
    std::vector<Move> moves;
    // The row's id, players and year where the list has such columns; empty otherwise.
    std::string id;
    std::string black;
    std::string white;
    std::string year;
    friend bool operator==(const ListedGame&, const ListedGame&) = default;
};

// A row that cannot be read, or a list without a column of moves.
struct ListError {
    std::size_t line = 0;
    std::string reason;
    friend bool operator==(const ListError&, const ListError&) = default;
};

using ListResult = std::variant<ListedGame, ListError>;

// Splits a CSV line at `separator`, outside double quotes; "" inside quotes is one '"'. Nothing
// when a quote is not closed on the line.
std::optional<std::vector<std::string>> csv_fields(std::string_view line, char separator);

// The separator of a header line: the most frequent of ',', ';' and tab; nothing when none occurs.
std::optional<char> csv_separator(std::string_view header);

// Whether a field is a game's moves concatenated or spaced, and nothing else: "f5d6c3d3".
bool is_move_field(std::string_view field);

// The column of moves: by the header's name for it (moves, move_list, transcript, ..., in any
// case), else the first row's field of squares only, the longest. Nothing when neither.
std::optional<std::size_t> moves_column(const std::vector<std::string>& header,
                                        const std::vector<std::string>& first_row);

// Reads a game list line by line: a header row naming the columns, then one game a row. The moves
// column is found by name or content (see moves_column); columns named id (or game_id, ...),
// black and white (or black_player, ...), and year or date give the game's name. Other columns,
// the winner's among them, are not read. Blank lines are skipped.
class GameListReader {
public:
    std::vector<ListResult> feed(std::string_view line);
    std::vector<ListResult> finish();

private:
    std::vector<ListResult> read_row(const std::vector<std::string>& fields);

    std::size_t line_number_ = 0;
    std::size_t rows_ = 0;
    char separator_ = ',';
    std::vector<std::string> header_;
    std::size_t header_line_ = 0;
    std::optional<std::size_t> moves_;
    std::optional<std::size_t> id_, black_, white_, year_;
    // No column of moves: reported once, and no row is read.
    bool refused_ = false;
};

} // namespace boardmime
