#pragma once

#include "positions/game_list.h"
#include "positions/lines.h"
#include "positions/notation.h"
#include "positions/notation_input.h"
#include "positions/pgn.h"
#include "positions/wthor.h"

#include <cstddef>
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace boardmime {

// The forms a whole input can take. The notations of NotationReader (positions, move lists, GGF
// records and archives, the board text) mix freely line by line; the others fill a file alone.
enum class InputForm {
    notation,
    pgn,
    game_list,   // CSV with a header row
    wthor,       // a binary .wtb game file
    wthor_names, // WTHOR.JOU or WTHOR.TRN: names only, refused
    binary,      // bytes that are not text and no WTHOR game file, refused
};

// The form of an input from its name ("-" for standard input) and its first bytes, or nothing
// while `head` is too short to tell (under 16 bytes, or lines still to come that decide) and
// `complete` says more may come. Lines end at LF, CR or CRLF. The name decides only
// where the content has no mark of its own: `.wtb` (and WTHOR.JOU and .TRN) in any case. Else a
// NUL in the first 16 bytes means binary, which is WTHOR when its header holds plausible values;
// a first line (after blank and comment lines) that is a PGN tag pair means PGN; a first line
// that no notation reads, split by commas, semicolons or tabs, with a column named for the moves
// or followed by a row with a field of squares only, means a CSV game list; anything else is
// the notations.
std::optional<InputForm> detect_form(std::string_view file_name, std::string_view head, bool complete);

// A position or game of an input, named for the manifest.
struct NamedRecord {
    // Its `line` is the line it starts on; for a WTHOR game, its number in the file.
    Record record;
    // What finds the game again: "WTH_2001.wtb game 12: Garnier Luc - Okafor Ben, Open de Paris,
    // 2001", "games.pgn game 3: Black - White, 2019", "game 4" from standard input. Empty for a
    // position. Never holds a tab or a line break.
    std::string game;
    // Where messages about it point: "line 12", "line 4, game 2 of 2", "line 9 (game 3)",
    // "WTH_2001.wtb game 12".
    std::string place;
    // Black's final count as the archive publishes it, empty squares to the winner (WTHOR's real
    // score); checked against the replay.
    std::optional<int> black_score;
    friend bool operator==(const NamedRecord&, const NamedRecord&) = default;
};

// What an input holds that cannot be read, said for the user with its place: "line 7: ...",
// "WTH_2001.wtb: cut short in game 1234 of 2000 (20 of its 68 bytes)".
struct InputError {
    std::string message;
    friend bool operator==(const InputError&, const InputError&) = default;
};

using InputItem = std::variant<NamedRecord, InputError>;

// The bytes of a file beside the input, found by its name in any case ("WTHOR.JOU"); nothing
// when there is none. May throw UserError when it is there but cannot be read.
using ReadBeside = std::function<std::optional<std::string>(std::string_view name)>;

// Reads an input of any form from a stream and gives its records, named, and its errors, in
// input order. The form is chosen from the first bytes (see detect_form). Text of every form is
// read by lines as NotationInput reads it: LF, CR or CRLF ends them, a line over the bound is
// reported and skipped, and notations or CSV rows that turn out to be no text are given up.
class InputReader {
public:
    // `file_name`: the input's name as given, "-" for standard input; its last part names the
    // games. `read_beside` gives WTHOR's players and tournaments. `in` must outlive the reader.
    InputReader(std::istream& in, std::string file_name, ReadBeside read_beside = {},
                std::size_t max_bytes = max_line_bytes);

    // What the next line or WTHOR record completed, often nothing; no value at the end of the
    // input, or once the input was refused or given up. The caller checks the stream's bad() for
    // a read failure.
    std::optional<std::vector<InputItem>> next();
    // The end of the input: a game still open, a file cut short.
    std::vector<InputItem> finish();

    // The form read, once the first bytes have told it.
    std::optional<InputForm> form() const { return form_; }

private:
    void find_form();
    std::optional<std::vector<InputItem>> next_text();
    std::optional<std::vector<InputItem>> next_wthor();
    void add(std::vector<ReadResult> results, std::vector<InputItem>& items);
    void add(std::vector<PgnResult> results, std::vector<InputItem>& items) const;
    void add(std::vector<ListResult> results, std::vector<InputItem>& items) const;
    void wthor_end(std::vector<InputItem>& items);
    void load_wthor_names(std::vector<InputItem>& items);
    std::string game_name(std::size_t number, const std::vector<std::string>& details) const;

    std::istream& in_;
    std::string file_name_;
    ReadBeside read_beside_;
    std::size_t max_bytes_;
    std::optional<InputForm> form_;
    // The bytes read to find the form, then WTHOR bytes not yet read as a record.
    std::string head_;
    // Text: the notations' reader, or the lines of PGN and CSV.
    std::optional<NotationInput> notation_;
    std::optional<LineReader> lines_;
    std::string line_;
    std::size_t line_number_ = 0;
    int binary_lines_ = 0;
    PgnReader pgn_;
    GameListReader list_;
    std::size_t games_ = 0;
    // WTHOR: the header once read, the players' and tournaments' names.
    std::optional<WthorHeader> wthor_header_;
    std::vector<std::string> players_;
    std::vector<std::string> tournaments_;
    // Bytes after the games its header announces.
    std::size_t trailing_ = 0;
    // The input has ended, or was refused (then nothing of it is read, nor reported at its end).
    bool ended_ = false;
    bool refused_ = false;
};

// The positions of a record, its published score checked: a game's from its start to its last
// move. Or the message naming its place and its move: "WTH_2001.wtb game 12: move 23 (b7): the
// square is taken".
std::variant<std::vector<Position>, std::string> play(const NamedRecord& named);

} // namespace boardmime
