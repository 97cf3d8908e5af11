/*
 * Reads positions and games, one text line at a time, into Records and NotationErrors.
 * NotationReader::feed drops a byte-order mark, a trailing CR and '%' comments, then sorts the
 * line: a row of a board written over several lines, a GGF game line, a GGF BO[...] board, a move
 * list, prose, or else a one-line position. Rows of a board are gathered in rows_ across calls
 * until a line naming the side to move comes, so finish must be called after the last line to
 * report an unfinished board. read_all drives the reader over text in memory, and parse_single
 * asks for exactly one record and replays it to its last position.
 */
#include "positions/notation.h"

#include "picture/error.h"

#include <algorithm>
#include <chrono>

namespace boardmime {

namespace {

// The number of cells on the 8 by 8 board.
constexpr std::size_t cell_count = 64;

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Where text[at] is, counted in characters from 1 as the user sees them, not in bytes.
std::string column(std::string_view text, std::size_t at)
{
    // characters_before counts characters, so a multibyte UTF-8 character before `at` moves the
    // column by one.
    return "column " + std::to_string(characters_before(text, at) + 1);
}

std::size_t skip_blanks(std::string_view text, std::size_t at, std::size_t end)
{
    while (at < end && is_blank(text[at]))
        ++at;
    return at;
}

std::size_t trim_end(std::string_view text, std::size_t begin, std::size_t end)
{
    while (end > begin && is_blank(text[end - 1]))
        --end;
    return end;
}

bool starts_with_nocase(std::string_view text, std::size_t at, std::string_view word)
{
    // Requires at <= text.size(), as the subtraction is unsigned. `word` must be lowercase, since
    // only the text is lowered.
    if (text.size() - at < word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (lower(text[at + i]) != word[i])
            return false;
    return true;
}

std::optional<Square> square_at(std::string_view text, std::size_t at)
{
    // Two characters are needed: a file letter in either case, then a rank from 1 to 8. "D3" gives
    // Square{3, 2}.
    if (at + 1 >= text.size())
        return std::nullopt;
    const char file = lower(text[at]);
    const char rank = text[at + 1];
    if (file < 'a' || file > 'h' || rank < '1' || rank > '8')
        return std::nullopt;
    return Square{file - 'a', rank - '1'};
}

using Parsed = std::variant<Position, std::string>;

// Cells and blanks from `at` to `end`: how many cells, or nothing when another character comes.
std::optional<std::size_t> cells_only(std::string_view text, std::size_t at, std::size_t end)
{
    // Used to tell a wrong number of cells apart from some other bad character.
    std::size_t n = 0;
    for (; at < end; ++at) {
        if (is_blank(text[at]))
            continue;
        if (!cell_code(text[at]))
            return std::nullopt;
        ++n;
    }
    return n;
}

// Why text[begin, end), cells and blanks only, is not 64 cells. A last lone side letter after a
// blank is taken as the side to move, not as a cell.
std::string wrong_count(std::string_view text, std::size_t begin, std::size_t end)
{
    // With 63 cells then " X", the X is dropped here, so the message says 63 cells instead of 64.
    if (end - begin >= 2 && side_code(text[end - 1]) && is_blank(text[end - 2]))
        --end;
    std::size_t cells = 0;
    std::size_t last = begin;
    std::size_t extra = begin;
    for (std::size_t at = begin; at < end; ++at) {
        if (is_blank(text[at]))
            continue;
        // extra keeps the first cell past 64, which is the one the message points at.
        if (++cells == cell_count + 1)
            extra = at;
        last = at;
    }
    const std::string found = "expected 64 cells, found " + std::to_string(cells);
    if (cells > cell_count)
        return found + "; the 65th is at " + column(text, extra);
    if (cells == 0)
        return found;
    return found + ", the last at " + column(text, last);
}

// 64 cells with blanks allowed between them, blanks, the side to move, in text[begin, end).
Parsed parse_board(std::string_view text, std::size_t begin, std::size_t end)
{
    // Trailing blanks are trimmed first, so at == end later means nothing follows the cells.
    end = trim_end(text, begin, end);
    Position position;
    std::size_t at = skip_blanks(text, begin, end);
    std::size_t cells = 0;
    std::size_t last_cell = at;
    // The loop stops right after the 64th cell, and `at` is then just past it.
    for (; at < end && cells < cell_count; ++at) {
        if (is_blank(text[at]))
            continue;
        const auto code = cell_code(text[at]);
        if (!code)
            return "unknown cell " + quoted_character(text, at) + " at " + column(text, at);
        // Cells are read row by row: cell n goes to column n % 8 and row n / 8, so cell 9 is
        // column 1, row 1.
        position.cells[cells % 8][cells / 8] = *code;
        ++cells;
        last_cell = at;
    }
    if (cells < cell_count)
        return wrong_count(text, begin, end);
    // Nothing follows the 64 cells. If the last one read is a side letter after a blank, the text
    // had 63 cells and a side, and it is reported as a count.
    if (at == end) {
        if (side_code(text[last_cell]) && last_cell > begin && is_blank(text[last_cell - 1]))
            return wrong_count(text, begin, end);
        return "missing the side to move at " + column(text, end) + ", after the cells";
    }
    // A character touches the 64th cell. A side letter at the very end only needs a space, and
    // more cells mean too many cells.
    if (!is_blank(text[at])) {
        if (side_code(text[at]) && at + 1 == end)
            return "expected a space before the side to move at " + column(text, at);
        if (cells_only(text, at, end))
            return wrong_count(text, begin, end);
        return "expected a space and the side to move after the cells, found " + quoted_character(text, at) + " at " +
               column(text, at);
    }
    at = skip_blanks(text, at, end);
    const auto side = side_code(text[at]);
    // After the blanks, more cells than a lone side letter means the text had more than 64 cells.
    if (cells_only(text, at, end) && (!side || at + 1 < end))
        return wrong_count(text, begin, end);
    if (!side)
        return "side to move must be X or O, found " + quoted_character(text, at) + " at " + column(text, at);
    const std::size_t after = skip_blanks(text, at + 1, end);
    if (after < end)
        return "unexpected " + quoted_character(text, after) + " at " + column(text, after) + " after the side to move";
    position.to_move = *side;
    return position;
}

std::variant<Record, std::string> position_line(std::string_view line, std::size_t begin, std::size_t end)
{
    // After the side, ';' starts an engine suite's fields: best moves, scores, names.
    const std::size_t fields = line.find(';', begin);
    // find gives npos when there is no ';', and min then keeps `end`.
    const Parsed parsed = parse_board(line, begin, std::min(end, fields));
    if (const auto* reason = std::get_if<std::string>(&parsed))
        return *reason;
    // The line number is set by feed.
    return Record{0, Record::Kind::position, std::get<Position>(parsed), {}, {}};
}

// The inside of BO[...] from `begin` (just after '[') to `close` (the ']').
Parsed ggf_board(std::string_view text, std::size_t begin, std::size_t close)
{
    std::size_t at = skip_blanks(text, begin, close);
    std::size_t digits = at;
    while (digits < close && is_digit(text[digits]))
        ++digits;
    if (digits == at)
        return "expected the board size 8 at " + column(text, at);
    // The size is compared as text, so only exactly "8" passes, and "08" is refused.
    if (text.substr(at, digits - at) != "8")
        return "only 8 by 8 boards can be drawn, found size " + excerpt(text.substr(at, digits - at), 10) + " at " +
               column(text, at);
    // The cells begin right after the size digits.
    return parse_board(text, digits, close);
}

std::variant<Record, std::string> ggf_board_line(std::string_view line, std::size_t begin, std::size_t end)
{
    // The caller has checked that "BO[" starts at `begin`.
    const std::size_t open = begin + 3; // after "BO["
    const std::size_t close = line.find(']', open);
    // A ']' past `end`, in the cut-off comment part, does not close the board.
    if (close == std::string_view::npos || close >= end)
        return std::string("missing ']' at the end of the board");
    const Parsed parsed = ggf_board(line, open, close);
    if (const auto* reason = std::get_if<std::string>(&parsed))
        return *reason;
    const std::size_t after = skip_blanks(line, close + 1, end);
    if (after < end)
        return "unexpected " + quoted_character(line, after) + " at " + column(line, after) + " after the board";
    return Record{0, Record::Kind::position, std::get<Position>(parsed), {}, {}};
}

// One GGF game record from `begin` (its "(;") on; sets `next` just after its ";)".
std::variant<Record, std::string> ggf_game(std::string_view line, std::size_t begin, std::size_t end, std::size_t& next)
{
    // Moves replay from the start position unless a BO property sets another. Because the position
    // is replaced wherever BO comes, it may also come after the moves.
    Record record{0, Record::Kind::game, start_position(), {}, {}};
    std::string black, white, date;
    std::size_t at = begin + 2; // after "(;"
    for (;;) {
        at = skip_blanks(line, at, end);
        if (at >= end)
            return std::string("the game record does not end with ';)'");
        if (line.substr(at, 2) == ";)")
            break;
        const std::size_t name_at = at;
        // Property names are uppercase letters only.
        while (at < end && line[at] >= 'A' && line[at] <= 'Z')
            ++at;
        if (at == name_at || at >= end || line[at] != '[')
            return "expected a property such as B[f5] at " + column(line, at < end && at != name_at ? at : name_at);
        const std::string_view name = line.substr(name_at, at - name_at);
        // value_at is where the raw value starts. BO and the moves parse the line text from there,
        // not the unescaped `value`.
        const std::size_t value_at = ++at;
        std::string value;
        while (at < end && line[at] != ']') {
            // GGF escapes ']' and '\' inside values with a backslash.
            if (line[at] == '\\' && at + 1 < end)
                ++at;
            // C[a\]b] gives the value "a]b".
            value += line[at++];
        }
        if (at >= end)
            return "missing ']' after " + excerpt(name, 20) + "[ at " + column(line, name_at);
        const std::size_t close = at++;

        if (name == "GM") {
            std::string game;
            for (const char c : value)
                game += lower(c);
            if (game != "othello")
                return "not an Othello game: GM[" + excerpt(value) + "] at " + column(line, name_at);
        } else if (name == "BO") {
            const Parsed parsed = ggf_board(line, value_at, close);
            if (const auto* reason = std::get_if<std::string>(&parsed))
                return *reason;
            record.position = std::get<Position>(parsed);
        } else if (name == "B" || name == "W") {
            // The move, then optionally "/evaluation/time".
            const std::size_t move_end = std::min(close, line.find('/', value_at));
            const std::size_t first = skip_blanks(line, value_at, move_end);
            const std::size_t last = trim_end(line, first, move_end);
            const std::string_view move = line.substr(first, last - first);
            // For a pass the square stays empty, and the colour comes from the property's name.
            Move parsed{std::nullopt, name == "B" ? Turn::black : Turn::white};
            if (move.size() == 2 && square_at(move, 0)) {
                parsed.square = square_at(move, 0);
            } else if (!(starts_with_nocase(move, 0, "pass") && move.size() == 4) &&
                       !(starts_with_nocase(move, 0, "pa") && move.size() == 2)) {
                return "unknown move " + std::string(name) + "[" + excerpt(move) + "] at " + column(line, name_at);
            }
            record.moves.push_back(parsed);
        } else if (name == "PB") {
            black = value;
        } else if (name == "PW") {
            white = value;
        } else if (name == "DT") {
            // Other properties are read past and ignored.
            date = value;
        }
    }
    // Just after ";)", where the caller's loop goes on.
    next = at + 2;
    // "black - white", then ", year" when the date gives one, or the year alone when neither
    // player is named.
    record.about = black.empty() && white.empty() ? std::string() : black + " - " + white;
    if (const std::string year = ggf_year(date); !year.empty())
        record.about += (record.about.empty() ? "" : ", ") + year;
    return record;
}

// A GGF archive line: optionally the number of games on it, then the games. A bad game makes the
// whole line an error, so that no part of a synchro pair is drawn without the other.
std::variant<std::vector<Record>, std::string> ggf_games_line(std::string_view line, std::size_t begin, std::size_t end)
{
    std::optional<std::size_t> announced;
    std::size_t at = begin;
    // begin < end holds here, because feed returns earlier on empty lines.
    if (is_digit(line[at])) {
        std::size_t count = 0;
        while (at < end && is_digit(line[at])) {
            // More games than fit on any line: kept at a bound, so that it cannot overflow.
            count = std::min<std::size_t>(count * 10 + std::size_t(line[at] - '0'), 1'000'000);
            ++at;
        }
        announced = count;
        at = skip_blanks(line, at, end);
    }
    std::vector<Record> games;
    while ((at = skip_blanks(line, at, end)) < end) {
        if (line.substr(at, 2) != "(;")
            return "unexpected " + quoted_character(line, at) + " at " + column(line, at) + " after the game record";
        // ggf_game moves `at` past this game's ";)".
        auto game = ggf_game(line, at, end, at);
        if (auto* reason = std::get_if<std::string>(&game)) {
            // The game's number is added only when the line holds, or announces, more than one
            // game.
            if (games.empty() && announced.value_or(1) == 1)
                return *reason;
            return "game " + std::to_string(games.size() + 1) + " on the line: " + *reason;
        }
        games.push_back(std::move(std::get<Record>(game)));
    }
    // A count that differs from the games read fails the whole line.
    if (announced && *announced != games.size())
        return "the line starts with " + std::to_string(*announced) + " (its number of games) but holds " +
               std::to_string(games.size());
    return games;
}

// "(;" or the number of games, blanks and "(;": a line of GGF game records.
bool starts_ggf_games(std::string_view line, std::size_t at)
{
    // With no digits this just tests for "(;" after blanks.
    while (at < line.size() && is_digit(line[at]))
        ++at;
    return line.substr(skip_blanks(line, at, line.size())).starts_with("(;");
}

bool starts_move_list(std::string_view line, std::size_t at)
{
    // Move numbers start at 1: a leading '0' is a position with a wrong first cell.
    return (is_digit(line[at]) && line[at] != '0') || square_at(line, at) || starts_with_nocase(line, at, "pa");
}

// The moves of text[begin, end): squares, passes and move numbers.
std::variant<std::vector<Move>, std::string> parse_moves(std::string_view line, std::size_t begin, std::size_t end)
{
    // Cutting at `end` keeps square_at and the "pass" test from matching across the ';' that ends
    // the list.
    line = line.substr(0, end);
    std::vector<Move> moves;
    std::size_t at = begin;
    while ((at = skip_blanks(line, at, end)) < end) {
        // "1. f5 d6 2... c3" gives three moves, and the numbers and dots are dropped.
        if (is_digit(line[at])) {
            // A move number: "1." or "1..." before Black's or White's move.
            while (at < end && is_digit(line[at]))
                ++at;
            while (at < end && line[at] == '.')
                ++at;
        } else if (at + 1 < end && square_at(line, at)) {
            // The side is left empty on listed moves.
            moves.push_back({square_at(line, at), std::nullopt});
            at += 2;
        } else if (starts_with_nocase(line, at, "pass")) {
            moves.push_back({});
            at += 4;
        } else if (starts_with_nocase(line, at, "pa")) {
            moves.push_back({});
            at += 2;
        } else {
            return "unexpected " + quoted_character(line, at) + " at " + column(line, at) + " in the move list";
        }
    }
    // A line of move numbers only, such as "1.", is refused.
    if (moves.empty())
        return std::string("a move list without moves");
    return moves;
}

std::variant<Record, std::string> move_list_line(std::string_view line, std::size_t begin, std::size_t end)
{
    // A ';' ends the list, as it does on position lines.
    auto moves = parse_moves(line, begin, std::min(end, line.find(';', begin)));
    if (auto* reason = std::get_if<std::string>(&moves))
        return std::move(*reason);
    return Record{0, Record::Kind::game, start_position(), std::move(std::get<std::vector<Move>>(moves)), {}};
}

// Whether the line starts with a word, letters with one at least that is no cell, as prose does:
// it is then no position with a bad first cell.
bool starts_with_word(std::string_view text, std::size_t begin)
{
    std::size_t end = begin;
    // The word ends at the first blank, with trailing punctuation dropped, so "Hello," is read as
    // "Hello".
    while (end < text.size() && !is_blank(text[end]))
        ++end;
    while (end > begin && std::string_view(",.;:!?'\")").find(text[end - 1]) != std::string_view::npos)
        --end;
    bool other_than_cells = false;
    for (std::size_t at = begin; at < end; ++at) {
        const char c = text[at];
        // Bytes from 0x80 count as letters, so accented words are prose too.
        const bool letter = (lower(c) >= 'a' && lower(c) <= 'z') || static_cast<unsigned char>(c) >= 0x80;
        if (!letter)
            return false;
        other_than_cells = other_than_cells || !cell_code(c);
    }
    // A single letter, or a word of cell letters only, is left to parse_board to report.
    return end - begin >= 2 && other_than_cells;
}

bool is_row(std::string_view text)
{
    // Exactly 8 cells, with blanks allowed anywhere.
    std::size_t cells = 0;
    for (const char c : text) {
        if (is_blank(c))
            continue;
        if (!cell_code(c))
            return false;
        ++cells;
    }
    return cells == 8;
}

std::optional<Turn> side_line(std::string_view text)
{
    const std::size_t at = skip_blanks(text, 0, text.size());
    if (at >= text.size() || !side_code(text[at]))
        return std::nullopt;
    const std::size_t word = skip_blanks(text, at + 1, text.size());
    // The side letter, at least one blank, then exactly side_to_move_words, with trailing blanks
    // allowed.
    if (word == at + 1 || text.substr(word, trim_end(text, word, text.size()) - word) != side_to_move_words)
        return std::nullopt;
    return side_code(text[at]);
}

} // namespace

std::string NotationError::message() const { return "line " + std::to_string(line) + ": " + reason; }

std::vector<ReadResult> NotationReader::feed(std::string_view line)
{
    ++line_number_;
    // Editors on some systems start a UTF-8 file with a byte-order mark.
    if (line_number_ == 1 && line.starts_with("\xEF\xBB\xBF"))
        line.remove_prefix(3);
    // Drops a CR left behind by a reader that split lines only at LF.
    if (line.ends_with('\r'))
        line.remove_suffix(1);

    const std::size_t begin = skip_blanks(line, 0, line.size());
    const bool ggf_game = starts_ggf_games(line, begin);
    std::size_t end = line.size();
    // Outside GGF game lines, '%' starts a comment that runs to the end of the line; on those
    // lines it stays part of the game text.
    if (!ggf_game)
        end = std::min(end, line.find('%'));
    end = trim_end(line, begin, end);
    // Blank lines and '#' lines give nothing and leave a board in progress untouched.
    if (begin == end || line[begin] == '#')
        return {};
    const std::string_view text = line.substr(0, end);

    std::vector<ReadResult> results;
    if (!rows_.empty()) {
        // A board in progress takes up to 8 row lines, and the one after must name the side to
        // move.
        if (rows_.size() < 8 && is_row(text.substr(begin))) {
            rows_.emplace_back(text);
            return results;
        }
        if (rows_.size() == 8) {
            if (const auto side = side_line(text)) {
                Record record{rows_line_, Record::Kind::position, {}, {}, {}};
                for (std::size_t row = 0; row < 8; ++row) {
                    std::size_t column = 0;
                    // Rows keep their blanks, and column counts cells only; is_row has ensured
                    // there are 8 per row.
                    for (const char c : rows_[row])
                        if (!is_blank(c))
                            record.position.cells[column++][row] = *cell_code(c);
                }
                record.position.to_move = *side;
                rows_.clear();
                results.push_back(record);
                return results;
            }
        }
        // Any other line ends the board in progress with an error, then is read as a line of its
        // own below.
        results.push_back(finish().front());
    }
    // A row starts a new board, whose first line is kept for its messages.
    if (!ggf_game && is_row(text.substr(begin))) {
        rows_.emplace_back(text);
        rows_line_ = line_number_;
        return results;
    }

    if (ggf_game) {
        auto games = ggf_games_line(line, begin, end);
        if (auto* reason = std::get_if<std::string>(&games)) {
            results.push_back(NotationError{line_number_, std::move(*reason)});
        } else {
            for (auto& game : std::get<std::vector<Record>>(games)) {
                game.line = line_number_;
                results.push_back(std::move(game));
            }
        }
        return results;
    }
    std::variant<Record, std::string> parsed;
    // The order matters: moves before words, and words before a position, so that prose is not
    // reported as unknown cells.
    if (text.substr(begin).starts_with("BO["))
        parsed = ggf_board_line(line, begin, end);
    else if (starts_move_list(text, begin))
        parsed = move_list_line(line, begin, end);
    else if (starts_with_word(text, begin))
        parsed = "words, not a position or game: " + quoted_excerpt(text.substr(begin));
    else
        parsed = position_line(line, begin, end);
    if (auto* record = std::get_if<Record>(&parsed)) {
        record->line = line_number_;
        results.push_back(std::move(*record));
    } else {
        results.push_back(NotationError{line_number_, std::get<std::string>(parsed)});
    }
    return results;
}

std::vector<ReadResult> NotationReader::finish()
{
    if (rows_.empty())
        return {};
    const std::size_t rows = rows_.size();
    rows_.clear();
    // Eight rows with no side line after them.
    if (rows == 8)
        return {NotationError{rows_line_, "the board text has no line 'X to move' or 'O to move' after its rows"}};
    return {NotationError{rows_line_, "the board text has " + std::to_string(rows) + (rows == 1 ? " row" : " rows") +
                                          " of 8 cells; expected 8"}};
}

std::vector<ReadResult> NotationReader::skip(std::string reason)
{
    // The skipped line is still counted, so later line numbers stay right.
    ++line_number_;
    std::vector<ReadResult> results;
    if (!rows_.empty())
        results.push_back(finish().front());
    results.push_back(NotationError{line_number_, std::move(reason)});
    return results;
}

std::string too_long_reason(std::size_t max_bytes)
{
    return "the line is longer than " + grouped_number(max_bytes) + " bytes; it was not read";
}

std::vector<ReadResult> read_all(std::string_view text)
{
    NotationReader reader;
    std::vector<ReadResult> results;
    // take_line clears `more` at the last piece; text ending in a line end yields a last empty
    // line, which feed skips.
    for (bool more = true; more;) {
        const std::string_view line = take_line(text, more);
        // Lines over the bound are reported without being read, as LineReader does for streams.
        for (auto& result :
             line.size() > max_line_bytes ? reader.skip(too_long_reason(max_line_bytes)) : reader.feed(line))
            results.push_back(std::move(result));
    }
    for (auto& result : reader.finish())
        results.push_back(std::move(result));
    return results;
}

std::variant<std::vector<Move>, std::string> parse_move_list(std::string_view text)
{
    return parse_moves(text, 0, text.size());
}

std::string ggf_year(std::string_view date)
{
    std::size_t digits = 0;
    while (digits < date.size() && is_digit(date[digits]))
        ++digits;
    // Four digits followed by more text give those four digits, while four digits alone give
    // nothing.
    if (digits == 4 && date.size() > 4)
        return std::string(date.substr(0, 4));
    // Seconds since 1970, as some servers write it: at least 9 digits puts it after 1973.
    if (digits == date.size() && digits >= 9 && digits <= 11) {
        long long seconds = 0;
        for (const char c : date)
            seconds = seconds * 10 + (c - '0');
        // Integer division by 86400, the seconds in a day, drops the time of day.
        const std::chrono::sys_days day{std::chrono::days(seconds / 86400)};
        return std::to_string(int(std::chrono::year_month_day(day).year()));
    }
    return {};
}

std::variant<std::vector<Position>, ReplayError> positions_of(const Record& record)
{
    if (record.kind == Record::Kind::position)
        return std::vector<Position>{record.position};
    // A game gives every position of its replay from its starting position.
    return replay(record.position, record.moves);
}

std::variant<Position, std::string> parse_single(std::string_view text)
{
    const std::vector<ReadResult> results = read_all(text);
    std::vector<const Record*> records;
    for (const auto& result : results) {
        // The first error fails the whole text with that error's message.
        if (const auto* error = std::get_if<NotationError>(&result))
            return error->message();
        records.push_back(&std::get<Record>(result));
    }
    if (records.empty())
        return std::string("it holds no position or game");
    if (records.size() > 1)
        return "it holds " + std::to_string(records.size()) + " positions or games; only one can be shown";
    const auto positions = positions_of(*records.front());
    if (const auto* error = std::get_if<ReplayError>(&positions))
        return "line " + std::to_string(records.front()->line) + ": " + error->message();
    // The last position, where the game or the listed moves end.
    return std::get<std::vector<Position>>(positions).back();
}

} // namespace boardmime
