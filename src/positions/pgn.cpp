/*
 * Reads PGN text line by line with a state machine. feed strips a byte-order mark and carriage
 * return, skips '%' lines and blank lines, then sends tag lines to read_tags and other lines to
 * read_movetext. A game opens with start_game and gathers tags and moves; end_game turns it into a
 * PgnGame or a PgnError when a result token, a new tag section or finish is reached. An open
 * comment, variation depth and game state carry over from one line to the next, and fail keeps
 * only the first error of each game.
 */
#include "positions/pgn.h"

#include "picture/error.h"

#include <optional>

namespace boardmime {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Where text[at] is, counted in characters from 1 as the user sees them, not in bytes.
std::string column(std::string_view text, std::size_t at)
{
    return "column " + std::to_string(characters_before(text, at) + 1);
}

// Whether `word` (lower case) is at `at` in any case and ends there: "f5!" and "pass " do, "f55" does not.
bool word_at(std::string_view text, std::size_t at, std::string_view word)
{
    // Callers pass at < text.size(), so the subtraction cannot wrap; a word too long for the rest
    // of the text is rejected before any character is compared.
    if (text.size() - at < word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (lower(text[at + i]) != word[i])
            return false;
    const std::size_t after = at + word.size();
    // The end test keeps the two pass words apart: "pass" does not match "pa" because an 's'
    // follows.
    return after == text.size() || !(is_letter(text[after]) || is_digit(text[after]));
}

std::optional<Square> square_at(std::string_view text, std::size_t at)
{
    if (text.size() - at < 2)
        return std::nullopt;
    const char file = lower(text[at]);
    const char rank = text[at + 1];
    if (file < 'a' || file > 'h' || rank < '1' || rank > '8')
        return std::nullopt;
    const std::size_t after = at + 2;
    // A square must be followed by the end, a blank or punctuation: "f5!" gives f5, but "f5d6"
    // with no space matches neither square.
    if (after < text.size() && (is_letter(text[after]) || is_digit(text[after])))
        return std::nullopt;
    // "F5" gives column 5, row 4; the file letter is lowered first.
    return Square{file - 'a', rank - '1'};
}

std::size_t digits_end(std::string_view text, std::size_t at)
{
    while (at < text.size() && is_digit(text[at]))
        ++at;
    return at;
}

} // namespace

std::string PgnGame::tag(std::string_view name) const
{
    // When a tag appears twice, the first pair in file order is the one returned.
    for (const auto& [key, value] : tags)
        if (key == name)
            return value;
    return {};
}

void PgnReader::start_game()
{
    // games_ also counts games that end as errors, so the numbers follow file order; the game's
    // line is the line that opened it.
    game_ = PgnGame{++games_, line_number_, {}, {}};
    in_game_ = true;
    in_movetext_ = false;
    error_.clear();
}

void PgnReader::fail(std::string reason)
{
    // The first fault is the one to show; the rest of the game is still read to find its end.
    if (error_.empty()) {
        error_ = std::move(reason);
        error_line_ = line_number_;
    }
}

void PgnReader::end_game(std::vector<PgnResult>& results)
{
    if (!in_game_)
        return;
    in_game_ = false;
    in_movetext_ = false;
    variation_depth_ = 0;
    // This check and the no-moves check only run when no earlier error is held, so a bad token's
    // reason is kept in their place. Both of these errors point to the game's first line.
    if (error_.empty() && (!game_.tag("FEN").empty() || !game_.tag("SetUp").empty())) {
        error_ = "the game starts from a set-up position (a FEN or SetUp tag), which is not read";
        error_line_ = game_.line;
    } else if (error_.empty() && game_.moves.empty()) {
        error_ = "a game without moves";
        error_line_ = game_.line;
    }
    // Built in place: GCC 12 takes a moved temporary variant here for one read uninitialised.
    if (error_.empty())
        results.emplace_back(std::in_place_type<PgnGame>, std::move(game_));
    else
        results.emplace_back(std::in_place_type<PgnError>, PgnError{game_.number, error_line_, error_});
}

void PgnReader::read_tags(std::string_view line)
{
    std::size_t at = 0;
    for (;;) {
        while (at < line.size() && is_blank(line[at]))
            ++at;
        if (at == line.size())
            return;
        // Several tag pairs may share a line, but anything else after a pair fails. fail returns
        // nothing, so `return fail(...)` just drops the rest of the line while the game goes on.
        if (line[at] != '[')
            return fail("unexpected " + quoted_character(line, at) + " at " + column(line, at) + " after a tag pair");
        const std::size_t open = at++;
        const std::size_t name_at = at;
        while (at < line.size() && (is_letter(line[at]) || is_digit(line[at]) || line[at] == '_'))
            ++at;
        const std::string name(line.substr(name_at, at - name_at));
        while (at < line.size() && is_blank(line[at]))
            ++at;
        if (name.empty() || at == line.size() || line[at] != '"')
            return fail("expected a tag pair such as [Event \"...\"] at " + column(line, open));
        std::string value;
        // A backslash copies the next character as it is: the value a\"b reads as a"b and does not
        // end at the escaped quote.
        for (++at; at < line.size() && line[at] != '"'; ++at) {
            // PGN escapes '"' and '\' inside values with a backslash.
            if (line[at] == '\\' && at + 1 < line.size())
                ++at;
            value += line[at];
        }
        if (at == line.size())
            return fail("the value of tag " + excerpt(name, 20) + " at " + column(line, open) + " has no closing '\"'");
        ++at;
        while (at < line.size() && is_blank(line[at]))
            ++at;
        if (at == line.size() || line[at] != ']')
            return fail("the tag " + excerpt(name, 20) + " at " + column(line, open) + " has no closing ']'");
        ++at;
        game_.tags.emplace_back(name, std::move(value));
    }
}

void PgnReader::read_movetext(std::string_view line, std::vector<PgnResult>& results)
{
    std::size_t at = 0;
    while (at < line.size()) {
        const char c = line[at];
        // in_comment_ lasts across feed calls, so a {...} comment may span lines; everything up to
        // and including the '}' is skipped.
        if (in_comment_) {
            in_comment_ = c != '}';
            ++at;
            continue;
        }
        if (is_blank(c)) {
            ++at;
            continue;
        }
        if (c == ';')
            return; // a comment to the end of the line
        if (c == '{') {
            in_comment_ = true;
            comment_line_ = line_number_;
            ++at;
            continue;
        }
        // The '{' check runs before this, so a ')' inside a comment within a variation does not
        // change the depth.
        if (variation_depth_ > 0) {
            // Variations are alternatives to the game's moves, not part of them.
            variation_depth_ += c == '(' ? 1 : c == ')' ? -1 : 0;
            ++at;
            continue;
        }
        // A token after a finished game with no new tags opens a new game, and that game's line is
        // the current line.
        if (!in_game_)
            start_game(); // moves after a result, without tags: another game
        in_movetext_ = true;
        if (c == '(') {
            variation_depth_ = 1;
            ++at;
        } else if (c == '$') {
            at = digits_end(line, at + 1);
        } else if (c == '!' || c == '?') {
            while (at < line.size() && (line[at] == '!' || line[at] == '?'))
                ++at;
        } else if (c == '*') {
            ++at;
            end_game(results);
        } else if (is_digit(c)) {
            const std::size_t end = digits_end(line, at);
            // "12." and "3..." are move numbers; every dot after the digits is skipped.
            if (end < line.size() && line[end] == '.') {
                at = end;
                while (at < line.size() && line[at] == '.')
                    ++at;
            } else if (line.substr(at).starts_with("1/2-1/2")) {
                at += 7;
                end_game(results);
            } else if (end + 1 < line.size() && line[end] == '-' && is_digit(line[end + 1])) {
                // 1-0, 0-1, or the discs of each side: 33-31.
                at = digits_end(line, end + 1);
                end_game(results);
            } else if (end == line.size() || is_blank(line[end])) {
                at = end; // a move number without its dot
            } else {
                fail("unexpected " + quoted_character(line, end) + " at " + column(line, end) + " after a number");
                at = end + 1;
            }
        } else if (const auto square = square_at(line, at)) {
            // PGN gives no colour per move, so side stays empty and replay decides it.
            game_.moves.push_back({square, std::nullopt});
            at += 2;
        } else if (word_at(line, at, "pass") || word_at(line, at, "pa") || line.substr(at).starts_with("--")) {
            game_.moves.push_back({});
            // "pass" moves four characters ahead; "pa" and "--" move two.
            at += word_at(line, at, "pass") ? 4 : 2;
        } else {
            fail("unexpected " + quoted_character(line, at) + " at " + column(line, at) + " in the moves");
            // Skipping to the next blank keeps one bad token from giving an error for each of its
            // characters.
            while (at < line.size() && !is_blank(line[at]))
                ++at;
        }
    }
}

std::vector<PgnResult> PgnReader::feed(std::string_view line)
{
    ++line_number_;
    // The byte-order mark is only removed before the first line.
    if (line_number_ == 1 && line.starts_with("\xEF\xBB\xBF"))
        line.remove_prefix(3);
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    std::vector<PgnResult> results;
    // A '%' in the first column escapes the line from PGN.
    if (!in_comment_ && line.starts_with('%'))
        return results;
    std::size_t first = 0;
    while (first < line.size() && is_blank(line[first]))
        ++first;
    if (first == line.size())
        return results;
    // A '[' only starts tags outside comments and variations; inside them it is skipped by
    // read_movetext.
    if (!in_comment_ && variation_depth_ == 0 && line[first] == '[') {
        // A tag section after moves begins the next game.
        if (in_movetext_)
            end_game(results);
        if (!in_game_)
            start_game();
        read_tags(line);
        return results;
    }
    read_movetext(line, results);
    return results;
}

std::vector<PgnResult> PgnReader::finish()
{
    std::vector<PgnResult> results;
    // An unclosed comment is reported instead of an unclosed variation, and neither is reported
    // when no game is open.
    if (in_comment_ && in_game_)
        fail("the comment '{' opened on line " + std::to_string(comment_line_) + " is not closed");
    else if (variation_depth_ > 0 && in_game_)
        fail("a variation '(' is not closed");
    in_comment_ = false;
    end_game(results);
    return results;
}

} // namespace boardmime
