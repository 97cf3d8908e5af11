/*
 * Reads CSV game lists. csv_separator picks the separator from the header line, csv_fields splits
 * a line with quoting, and moves_column finds the moves column by name or by the first row's
 * content. GameListReader::feed takes one line per call: the first non-blank line becomes the
 * header and fixes the separator and named columns, the first data row fixes the moves column, and
 * each row then becomes a ListedGame or a ListError. Once the reader refuses, later lines are
 * ignored; finish() reports a header that had no games.
 */
#include "positions/game_list.h"

#include "picture/error.h"
#include "positions/notation.h"

#include <algorithm>
#include <array>

namespace boardmime {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimmed(std::string_view text)
{
    // Only spaces and tabs are trimmed, on both ends.
    while (!text.empty() && is_blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// A header's name as it is compared: lower case, without blanks, '_', '-' or '.'.
std::string normal_name(std::string_view name)
{
    std::string normal;
    for (const char c : name) {
        if (is_blank(c) || c == '_' || c == '-' || c == '.')
            continue;
        normal += c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    }
    return normal;
}

// Names are tried in list order before columns, so the earlier name wins: in a header {"move",
// "moves"}, "moves" comes first in the list and gives column 1.
template <std::size_t n>
std::optional<std::size_t> column_named(const std::vector<std::string>& header, const std::array<const char*, n>& names)
{
    for (const char* name : names)
        for (std::size_t i = 0; i < header.size(); ++i)
            if (normal_name(header[i]) == name)
                return i;
    return std::nullopt;
}

std::optional<std::size_t> id_column(const std::vector<std::string>& header)
{
    // "game" and "#" count as id columns too; failing all of these, the first column whose name
    // ends in "id", such as "Match ID", is used.
    if (auto named = column_named(header, std::array{"id", "gameid", "game", "no", "number", "#"}))
        return named;
    for (std::size_t i = 0; i < header.size(); ++i)
        if (normal_name(header[i]).ends_with("id"))
            return i;
    return std::nullopt;
}

// The first run of exactly four digits: the year of "2019-05-04", "04/05/2019" or "2019".
std::string year_of(std::string_view date)
{
    for (std::size_t at = 0; at < date.size();) {
        std::size_t end = at;
        while (end < date.size() && is_digit(date[end]))
            ++end;
        if (end - at == 4)
            return std::string(date.substr(at, 4));
        // A non-digit advances one byte and a digit run is skipped whole, so "20190504" (eight
        // digits) gives no year rather than "2019".
        at = std::max(end, at + 1);
    }
    return {};
}

} // namespace

std::optional<std::vector<std::string>> csv_fields(std::string_view line, char separator)
{
    // Starts with one empty field, so an empty line gives one empty field rather than none.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t at = 0; at < line.size(); ++at) {
        const char c = line[at];
        if (quoted) {
            // Inside quotes "" is a literal quote; a quote anywhere else opens quoting, and
            // `a,"b,""c"""` gives {a, b,"c"}.
            if (c == '"' && at + 1 < line.size() && line[at + 1] == '"')
                fields.back() += line[++at];
            else if (c == '"')
                quoted = false;
            else
                fields.back() += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == separator) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    // An unclosed quote rejects the whole line instead of running a field to the line's end.
    if (quoted)
        return std::nullopt;
    for (auto& field : fields)
        field = std::string(trimmed(field));
    return fields;
}

std::optional<char> csv_separator(std::string_view header)
{
    std::optional<char> best;
    std::ptrdiff_t most = 0;
    for (const char separator : {',', ';', '\t'}) {
        const auto n = std::count(header.begin(), header.end(), separator);
        // Only a strictly larger count replaces the choice, so ties go to the earlier of comma,
        // semicolon and tab: "a;b;c,d" gives ';'. A line with none of them gives nothing.
        if (n > most) {
            most = n;
            best = separator;
        }
    }
    return best;
}

bool is_move_field(std::string_view field)
{
    std::size_t squares = 0;
    for (std::size_t at = 0; at < field.size();) {
        if (is_blank(field[at])) {
            ++at;
            continue;
        }
        // The 0x20 bit lowers A to H, so "F5D6" and "f5 d6" both pass, with blanks allowed
        // anywhere between squares.
        const char file = char(field[at] | 0x20);
        if (at + 1 >= field.size() || file < 'a' || file > 'h' || field[at + 1] < '1' || field[at + 1] > '8')
            return false;
        ++squares;
        at += 2;
    }
    // A field of blanks only has no squares and is not a move field.
    return squares > 0;
}

std::optional<std::size_t> moves_column(const std::vector<std::string>& header,
                                        const std::vector<std::string>& first_row)
{
    if (auto named = column_named(header, std::array{"moves", "move", "movelist", "moveslist", "gamemoves",
                                                     "transcript", "movesequence", "movetext"}))
        return named;
    // Without a named column the longest field of squares in the first row wins, and ties keep the
    // earlier field; with an empty row, as detect_form passes, only names count.
    std::optional<std::size_t> longest;
    for (std::size_t i = 0; i < first_row.size(); ++i)
        if (is_move_field(first_row[i]) && (!longest || first_row[i].size() > first_row[*longest].size()))
            longest = i;
    return longest;
}

std::vector<ListResult> GameListReader::feed(std::string_view line)
{
    ++line_number_;
    // Blank lines and the header are counted too, so messages give the file's own line numbers.
    if (line_number_ == 1 && line.starts_with("\xEF\xBB\xBF"))
        line.remove_prefix(3);
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    if (refused_ || trimmed(line).empty())
        return {};
    if (header_.empty()) {
        // A header with no separator is one column split at commas.
        separator_ = csv_separator(line).value_or(',');
        auto header = csv_fields(line, separator_);
        if (!header) {
            refused_ = true;
            return {ListError{line_number_, "a quote in the header row is not closed; no row was read"}};
        }
        header_ = std::move(*header);
        header_line_ = line_number_;
        id_ = id_column(header_);
        black_ = column_named(header_, std::array{"black", "blackplayer", "playerblack", "blackname"});
        white_ = column_named(header_, std::array{"white", "whiteplayer", "playerwhite", "whitename"});
        year_ = column_named(header_, std::array{"year", "date", "gameyear", "played"});
        return {};
    }
    const auto fields = csv_fields(line, separator_);
    if (!fields) {
        // A row with an unclosed quote still counts as a row, so finish() does not also report a
        // header without games.
        ++rows_;
        return {ListError{line_number_, "a quote is not closed on the line"}};
    }
    // The moves column is settled on the first data row and kept; failing there refuses the whole
    // list, reported at the header's line.
    if (!moves_) {
        moves_ = moves_column(header_, *fields);
        if (!moves_) {
            refused_ = true;
            return {ListError{header_line_, "no column of moves: the header names none (such as moves or transcript) "
                                            "and line " +
                                                std::to_string(line_number_) +
                                                " has no field of squares only; no row was read"}};
        }
    }
    return read_row(*fields);
}

std::vector<ListResult> GameListReader::read_row(const std::vector<std::string>& fields)
{
    // Every row reaching here counts, failed or not, and gives the game its number, so a list's
    // games keep their row numbers.
    ++rows_;
    if (*moves_ >= fields.size())
        return {ListError{line_number_, "the row has " + std::to_string(fields.size()) +
                                            " fields; the moves are in field " + std::to_string(*moves_ + 1)}};
    ListedGame game{rows_, line_number_, {}, {}, {}, {}, {}};
    const auto field = [&](const std::optional<std::size_t>& column) {
        // A short row leaves the optional columns empty; only the moves field is required.
        return column && *column < fields.size() ? fields[*column] : std::string();
    };
    const std::string& text = fields[*moves_];
    if (text.empty())
        return {ListError{line_number_, "a game without moves"}};
    auto moves = parse_move_list(text);
    if (auto* reason = std::get_if<std::string>(&moves))
        return {ListError{line_number_, "in the moves field " +
                                            quoted_excerpt(*moves_ < header_.size() ? header_[*moves_]
                                                                                    : std::to_string(*moves_ + 1)) +
                                            ": " + *reason}};
    game.moves = std::move(std::get<std::vector<Move>>(moves));
    game.id = field(id_);
    game.black = field(black_);
    game.white = field(white_);
    // The year column may hold a full date; only its four-digit year is kept.
    game.year = year_of(field(year_));
    return {std::move(game)};
}

std::vector<ListResult> GameListReader::finish()
{
    // Only a list that got its header, was not refused and saw no row at all is reported.
    if (!refused_ && !header_.empty() && rows_ == 0)
        return {ListError{header_line_, "a header row without games"}};
    return {};
}

} // namespace boardmime
