/*
 * Turns one input stream of any form into named records and user-facing errors. The first next()
 * runs find_form, which pulls bytes one at a time into head_ until detect_form tells the form. It
 * then refuses the input with one error, or hands head_ to a NotationInput or LineReader; WTHOR
 * input keeps head_ as its byte buffer. Later next() calls go to next_text or next_wthor, and the
 * add overloads turn each reader's results into NamedRecord or InputError. The caller calls next()
 * until it gives no value, then finish() once; play() replays a record and checks a WTHOR score.
 */
#include "positions/archive.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace boardmime {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
// ASCII letters only, with no locale, so a byte of a UTF-8 character never counts as a letter.
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Only A to Z are lowered, so that ".WTB" and ".wtb" compare equal while bytes above 0x7F pass
// unchanged.
std::string lower_text(std::string_view text)
{
    std::string lowered(text);
    for (char& c : lowered)
        c = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    return lowered;
}

// Only '/' separates directories here: "data/WTH_2001.wtb" gives "WTH_2001.wtb", and a name
// without a slash is returned whole.
std::string_view base_name(std::string_view file_name)
{
    const std::size_t slash = file_name.find_last_of('/');
    return slash == std::string_view::npos ? file_name : file_name.substr(slash + 1);
}

// An empty name and "-" both mean standard input, which has no name to put in messages or game
// names.
bool is_standard_input(std::string_view file_name) { return file_name.empty() || file_name == "-"; }

// How messages name the input as a whole.
std::string input_label(std::string_view file_name)
{
    return is_standard_input(file_name) ? std::string("the input") : std::string(base_name(file_name));
}

// What game names and places start with: the file's name and a blank, nothing for standard input.
std::string game_prefix(std::string_view file_name)
{
    return is_standard_input(file_name) ? std::string() : std::string(base_name(file_name)) + " ";
}

// The extension must be passed in lower case; the base name is lowered before the comparison, so
// "WTHOR.JOU" matches ".jou".
bool has_extension(std::string_view file_name, std::string_view extension)
{
    return lower_text(base_name(file_name)).ends_with(extension);
}

// A name for a tab-separated list: control bytes become blanks.
std::string cleaned(std::string text)
{
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    return text;
}

// "Black - White" from the names given; empty when neither is.
std::string players(const std::string& black, const std::string& white)
{
    // Returning nothing lets game_name skip the detail; a single missing side shows as "?", as in
    // "Ann - ?".
    if (black.empty() && white.empty())
        return {};
    return (black.empty() ? "?" : black) + " - " + (white.empty() ? "?" : white);
}

// A line counts when, after leading blanks, something remains that is not a '#' or '%' comment;
// blank and comment lines never decide a form.
bool is_significant(std::string_view line)
{
    std::size_t at = 0;
    while (at < line.size() && is_blank(line[at]))
        ++at;
    return at < line.size() && line[at] != '#' && line[at] != '%';
}

bool is_tag_pair(std::string_view line)
{
    std::size_t at = 0;
    while (at < line.size() && is_blank(line[at]))
        ++at;
    // The size check keeps the letter test inside the line; `[Event "x"]` passes, while "[a]"
    // fails for lack of a quote and "[1" fails for its digit.
    return line.substr(at).starts_with('[') && at + 1 < line.size() && is_letter(line[at + 1]) &&
           line.find('"', at) != std::string_view::npos;
}

// A fresh reader is fed the one line, and any Record among its results is enough: a move list that
// happens to hold commas stays notation rather than becoming a CSV header.
bool reads_as_notation(std::string_view line)
{
    NotationReader reader;
    for (const auto& result : reader.feed(line))
        if (std::holds_alternative<Record>(result))
            return true;
    return false;
}

std::string year_of_date(const std::string& date)
{
    if (date.size() >= 4 && std::all_of(date.begin(), date.begin() + 4, is_digit))
        return date.substr(0, 4);
    return {};
}

// A PGN tag's value, empty for PGN's "?" (unknown).
std::string known(std::string value) { return value == "?" ? std::string() : value; }

// Reads from `in` until `bytes` holds `size` bytes; false when the input ends first, or reading
// fails (see bad()).
bool fill(std::istream& in, std::string& bytes, std::size_t size)
{
    // Bytes already in `bytes` are used first, which is how WTHOR bytes that find_form read into
    // head_ become part of the first record.
    if (bytes.size() >= size)
        return true;
    std::streambuf* const buffer = in.rdbuf();
    if (!in.good() || buffer == nullptr)
        return false;
    const std::size_t had = bytes.size();
    // Grows the buffer to the full size so sgetn can write straight after the bytes already held;
    // it is shrunk back to what actually arrived.
    bytes.resize(size);
    std::streamsize got = 0;
    try {
        got = buffer->sgetn(bytes.data() + had, std::streamsize(size - had));
    } catch (...) {
        in.setstate(std::ios::badbit);
    }
    bytes.resize(had + std::size_t(std::max<std::streamsize>(got, 0)));
    // A short read marks the end, so the next call stops at the good() test without reading again:
    // with 10 bytes held, 68 asked and 40 got, 50 remain and the result is false.
    if (bytes.size() < size)
        in.setstate(std::ios::eofbit);
    return bytes.size() == size;
}

// Reads `in` to its end; how many bytes it had left.
std::size_t skip_rest(std::istream& in)
{
    std::streambuf* const buffer = in.rdbuf();
    std::size_t count = 0;
    char piece[4096];
    // Reads until a short read sets eofbit or a throw sets badbit; the chunk is discarded and only
    // its length is added.
    while (in.good() && buffer != nullptr) {
        std::streamsize got = 0;
        try {
            got = buffer->sgetn(piece, sizeof piece);
        } catch (...) {
            in.setstate(std::ios::badbit);
        }
        count += std::size_t(std::max<std::streamsize>(got, 0));
        if (got < std::streamsize(sizeof piece))
            in.setstate(std::ios::eofbit);
    }
    return count;
}

} // namespace

std::optional<InputForm> detect_form(std::string_view file_name, std::string_view head, bool complete)
{
    // The name is tried before any content, so a .wtb file is read as WTHOR even when its header
    // looks unusual.
    if (has_extension(file_name, ".wtb"))
        return InputForm::wthor;
    if (has_extension(file_name, ".jou") || has_extension(file_name, ".trn"))
        return InputForm::wthor_names;
    // Text or binary is told by the first 16 bytes, all of them: a first line shorter than that
    // must not make a WTHOR header that holds a '\n' (a month of 10) pass for text.
    const std::string_view start = head.substr(0, wthor_header_size);
    // Fewer than 16 bytes with more to come cannot settle text against binary yet.
    if (start.size() < wthor_header_size && !complete)
        return std::nullopt;
    if (start.find('\0') != std::string_view::npos) {
        // A NUL in an input too short to hold a header can only be binary.
        if (start.size() < wthor_header_size)
            return InputForm::binary;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(start.data());
        return looks_like_wthor_header(std::span<const std::uint8_t, wthor_header_size>(bytes, wthor_header_size))
                   ? InputForm::wthor
                   : InputForm::binary;
    }

    // The first two significant lines, ended as LineReader ends them; the last may be unfinished
    // only when the input is complete.
    std::vector<std::string_view> lines;
    std::string_view rest = head;
    bool first = true;
    for (bool more = true; more && lines.size() < 2;) {
        std::string_view line = take_line(rest, more);
        // A line cut off by the end of `head` is not judged while more input may follow, since its
        // rest could change it.
        if (!more && !complete)
            break;
        // The UTF-8 byte order mark is dropped only from the first line taken, even when that line
        // turns out to be blank.
        if (first && line.starts_with("\xEF\xBB\xBF"))
            line.remove_prefix(3);
        first = false;
        if (is_significant(line))
            lines.push_back(line);
    }
    // With two significant lines in hand, or nothing more to come, no later byte can change the
    // answer.
    const bool all_seen = complete || lines.size() == 2;
    if (lines.empty())
        return complete ? std::optional(InputForm::notation) : std::nullopt;
    if (is_tag_pair(lines[0]))
        return InputForm::pgn;
    const auto separator = csv_separator(lines[0]);
    // No comma, semicolon or tab means no CSV; a line that reads as notation stays notation even
    // when it has a separator.
    if (!separator || reads_as_notation(lines[0]))
        return InputForm::notation;
    const auto header = csv_fields(lines[0], *separator);
    // A header whose quote is never closed, or that has a single field, is not a game list.
    if (!header || header->size() < 2)
        return InputForm::notation;
    // With an empty row only a column named for the moves can be found, which settles the form
    // from the first line alone.
    if (moves_column(*header, {}))
        return InputForm::game_list;
    // An unnamed moves column needs the first data row, so the second significant line must be
    // seen before deciding.
    if (!all_seen)
        return std::nullopt;
    if (lines.size() == 2)
        if (const auto row = csv_fields(lines[1], *separator); row && moves_column(*header, *row))
            return InputForm::game_list;
    return InputForm::notation;
}

// Reads nothing; the form is found on the first next().
InputReader::InputReader(std::istream& in, std::string file_name, ReadBeside read_beside, std::size_t max_bytes)
    : in_(in), file_name_(std::move(file_name)), read_beside_(std::move(read_beside)), max_bytes_(max_bytes)
{
}

void InputReader::find_form()
{
    // With an empty head and more to come, only the name can decide here, so a .wtb or .jou file
    // is settled before any byte is read.
    form_ = detect_form(file_name_, {}, false);
    std::streambuf* const buffer = in_.rdbuf();
    using Traits = std::streambuf::traits_type;
    // A byte at a time, and looked at again only where the form can change (a significant line's
    // end, the header's 16th byte), so that what a terminal gives is taken as soon as it tells.
    std::size_t line_start = 0;
    while (!form_) {
        int c = Traits::eof();
        if (in_.good() && buffer != nullptr) {
            try {
                c = buffer->sbumpc();
            } catch (...) {
                // A throwing buffer is recorded as badbit; c stays at eof, so the form is then
                // decided on the bytes read so far.
                in_.setstate(std::ios::badbit);
            }
        }
        if (c == Traits::eof()) {
            in_.setstate(std::ios::eofbit);
            form_ = detect_form(file_name_, head_, true);
            break;
        }
        head_ += Traits::to_char_type(c);
        bool significant_end = false;
        if (c == '\n' || c == '\r') {
            // The line ends before its terminator; after a CRLF the '\n' closes an empty line that
            // is not significant, so it causes no second look.
            significant_end = is_significant(std::string_view(head_).substr(line_start, head_.size() - 1 - line_start));
            line_start = head_.size();
        }
        // detect_form can still return nothing after a line ends, for instance a CSV header
        // without a named moves column, and reading then goes on to the next line.
        if (significant_end || head_.size() == wthor_header_size)
            form_ = detect_form(file_name_, head_, false);
        else if (head_.size() > max_bytes_)
            // Lines that long are not read anyway; what the head holds decides.
            form_ = detect_form(file_name_, head_, true);
    }
}

std::optional<std::vector<InputItem>> InputReader::next()
{
    if (ended_)
        return std::nullopt;
    // After the first call the form is known and each call goes straight to the form's reader.
    if (form_)
        return *form_ == InputForm::wthor ? next_wthor() : next_text();
    // find_form always leaves a form, because detect_form called with `complete` set always gives
    // one, so *form_ below holds a value.
    find_form();
    std::vector<InputItem> items;
    switch (*form_) {
    case InputForm::wthor_names:
        // Setting both flags makes every later next() give no value and finish() give nothing, so
        // the refusal is the only message.
        refused_ = ended_ = true;
        items.push_back(InputError{input_label(file_name_) +
                                   " holds the names of a WTHOR database; give one of its .wtb game files"});
        break;
    case InputForm::binary:
        refused_ = ended_ = true;
        items.push_back(InputError{input_label(file_name_) +
                                   " is neither text nor a WTHOR game file (one whose header is unusual is read "
                                   "when named *.wtb); nothing was read"});
        break;
    case InputForm::wthor:
        // head_ is kept: any bytes find_form read become the start of the header for next_wthor.
        break;
    case InputForm::notation:
        // The bytes read to find the form move into the reader and head_ is left empty, so no byte
        // is read twice or lost.
        notation_.emplace(in_, max_bytes_, std::exchange(head_, {}));
        break;
    // Both PGN and CSV game lists read plain lines here, each through its own reader fed line by
    // line.
    default:
        lines_.emplace(in_, max_bytes_, std::exchange(head_, {}));
        break;
    }
    // The first call consumes no line of its own and may return an empty list; the caller keeps
    // calling until no value comes.
    return items;
}

std::optional<std::vector<InputItem>> InputReader::next_text()
{
    std::vector<InputItem> items;
    if (notation_) {
        auto results = notation_->next();
        if (!results) {
            ended_ = true;
            return std::nullopt;
        }
        add(std::move(*results), items);
        return items;
    }
    // lines_ is set whenever notation_ is not, because next() creates one of the two for every
    // text form it accepts.
    if (!lines_->next(line_)) {
        ended_ = true;
        return std::nullopt;
    }
    // Counts lines as LineReader delivers them, for messages about lines that are too long or
    // binary.
    ++line_number_;
    // The line is still counted by the form's reader, as a blank one.
    if (lines_->too_long())
        items.push_back(InputError{"line " + std::to_string(line_number_) + ": " + too_long_reason(max_bytes_)});
    if (*form_ == InputForm::pgn) {
        add(pgn_.feed(line_), items);
        return items;
    }
    // A CSV list's rows fail one by one; rows of bytes no text has give the input up, as the
    // notations do. (PGN fails a game at a time, and its Latin-1 files are no binary.)
    const std::size_t before = items.size();
    add(list_.feed(line_), items);
    const bool failed = items.size() > before && std::holds_alternative<InputError>(items.back());
    // The counter advances only for rows that both failed and look binary; reaching the notation
    // reader's own limit gives up the whole input, as refused_ then also silences finish().
    if (failed && looks_binary(line_) && ++binary_lines_ == NotationInput::binary_lines_allowed) {
        ended_ = refused_ = true;
        items.push_back(InputError{"line " + std::to_string(line_number_) + ": " + NotationInput::given_up_reason()});
    }
    return items;
}

std::vector<InputItem> InputReader::finish()
{
    std::vector<InputItem> items;
    // Nothing is reported when next() was never called, or once the input was refused or given up.
    if (!form_ || refused_)
        return items;
    if (*form_ == InputForm::wthor)
        wthor_end(items);
    else if (notation_)
        add(notation_->finish(), items);
    else if (*form_ == InputForm::pgn)
        add(pgn_.finish(), items);
    else
        add(list_.finish(), items);
    return items;
}

// Joins the non-empty details after the number, the first with ": " and the rest with ", ": prefix
// "games.pgn ", number 3 and details {"Black - White", "", "2019"} give "games.pgn game 3: Black -
// White, 2019". The whole name, file name included, loses its control bytes.
std::string InputReader::game_name(std::size_t number, const std::vector<std::string>& details) const
{
    std::string name = game_prefix(file_name_) + "game " + std::to_string(number);
    std::string separator = ": ";
    for (const auto& detail : details) {
        if (detail.empty())
            continue;
        name += separator + detail;
        separator = ", ";
    }
    return cleaned(std::move(name));
}

void InputReader::add(std::vector<PgnResult> results, std::vector<InputItem>& items) const
{
    for (auto& result : results) {
        // A PGN error already carries its line and game number, so the message can point to both.
        if (const auto* error = std::get_if<PgnError>(&result)) {
            items.push_back(InputError{"line " + std::to_string(error->line) + " (game " +
                                       std::to_string(error->number) + "): " + error->reason});
            continue;
        }
        auto& game = std::get<PgnGame>(result);
        NamedRecord named;
        // PGN and CSV games are replayed from the start position; the record's line is the line
        // the game starts on.
        named.record = Record{game.line, Record::Kind::game, start_position(), std::move(game.moves), {}};
        // "?" tags count as unknown, so a game tagged "?" on both sides shows no players at all.
        named.game = game_name(game.number, {players(known(game.tag("Black")), known(game.tag("White"))),
                                             known(game.tag("Event")), year_of_date(game.tag("Date"))});
        named.place = "line " + std::to_string(game.line) + " (game " + std::to_string(game.number) + ")";
        items.push_back(std::move(named));
    }
}

void InputReader::add(std::vector<ListResult> results, std::vector<InputItem>& items) const
{
    for (auto& result : results) {
        if (const auto* error = std::get_if<ListError>(&result)) {
            items.push_back(InputError{"line " + std::to_string(error->line) + ": " + error->reason});
            continue;
        }
        auto& game = std::get<ListedGame>(result);
        NamedRecord named;
        named.record = Record{game.line, Record::Kind::game, start_position(), std::move(game.moves), {}};
        // An id becomes "id 17" before the players and year, and the place gains " (id 17)" so the
        // row can be found by either.
        named.game = game_name(game.number, {game.id.empty() ? std::string() : "id " + game.id,
                                             players(game.black, game.white), game.year});
        named.place = "line " + std::to_string(game.line) + (game.id.empty() ? "" : " (id " + cleaned(game.id) + ")");
        items.push_back(std::move(named));
    }
}

void InputReader::add(std::vector<ReadResult> results, std::vector<InputItem>& items)
{
    for (std::size_t i = 0; i < results.size(); ++i) {
        if (const auto* error = std::get_if<NotationError>(&results[i])) {
            items.push_back(InputError{error->message()});
            continue;
        }
        // Several games on one line (a GGF archive's synchro pairs) are told apart by their order.
        const std::size_t line = std::get<Record>(results[i]).line;
        const auto same_line = [&](const ReadResult& other) {
            const auto* game = std::get_if<Record>(&other);
            return game && game->line == line;
        };
        const auto on_line = std::size_t(std::count_if(results.begin(), results.end(), same_line));
        const auto index = std::size_t(std::count_if(results.begin(), results.begin() + std::ptrdiff_t(i), same_line));
        auto& record = std::get<Record>(results[i]);
        NamedRecord named;
        named.place = "line " + std::to_string(line);
        if (on_line > 1)
            named.place += ", game " + std::to_string(index + 1) + " of " + std::to_string(on_line);
        // Only games get a name and advance the game counter; positions keep an empty name, so
        // game numbers run without gaps.
        if (record.kind == Record::Kind::game)
            named.game = game_name(++games_, {record.about});
        named.record = std::move(record);
        items.push_back(std::move(named));
    }
}

void InputReader::load_wthor_names(std::vector<InputItem>& items)
{
    // Without a way to read beside files, players and tournaments are named by number.
    if (!read_beside_)
        return;
    const auto load = [&](const char* name, std::size_t record_size, const char* what,
                          std::vector<std::string>& names) {
        try {
            // The two files load independently: an absent file is skipped silently, and an
            // unreadable or malformed one adds an error. Either way its list stays empty, so
            // name_of falls back to "player 7" or "tournament 3".
            const auto bytes = read_beside_(name);
            if (!bytes)
                return;
            auto read =
                read_wthor_names({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()}, record_size);
            if (auto* reason = std::get_if<std::string>(&read))
                items.push_back(InputError{std::string(name) + " beside " + input_label(file_name_) + ": " + *reason +
                                           "; the " + what + " are named by number"});
            else
                names = std::move(std::get<std::vector<std::string>>(read));
        } catch (const std::exception& e) {
            // An exception from read_beside is turned into an input error here rather than ending
            // the read.
            items.push_back(InputError{std::string(e.what()) + "; the " + what + " are named by number"});
        }
    };
    load("WTHOR.JOU", wthor_player_size, "players", players_);
    load("WTHOR.TRN", wthor_tournament_size, "tournaments", tournaments_);
}

std::optional<std::vector<InputItem>> InputReader::next_wthor()
{
    const std::string file = input_label(file_name_);
    std::vector<InputItem> items;
    // The first call reads only the header and the names; its errors come out before any game.
    if (!wthor_header_) {
        if (!fill(in_, head_, wthor_header_size)) {
            // A header cut short ends the input here, and finish() reports how many header bytes
            // came, from head_.
            ended_ = true;
            return std::nullopt;
        }
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(head_.data());
        wthor_header_ = read_wthor_header(std::span<const std::uint8_t, wthor_header_size>(bytes, wthor_header_size));
        // Only the header is erased, so bytes of the first record that find_form may already have
        // read stay in head_.
        head_.erase(0, wthor_header_size);
        if (const std::string refusal = wthor_games_refusal(*wthor_header_); !refusal.empty()) {
            refused_ = ended_ = true;
            items.push_back(InputError{file + ": " + refusal + "; nothing was read"});
            return items;
        }
        load_wthor_names(items);
        return items;
    }
    // Once the announced count is reached, the rest of the stream, plus any bytes still in head_,
    // is counted for finish() and thrown away.
    if (games_ == wthor_header_->games) {
        // Whatever follows the games is counted for the message, not kept.
        trailing_ = head_.size() + skip_rest(in_);
        head_.clear();
        ended_ = true;
        return std::nullopt;
    }
    // A partial record ends the input but stays in head_, so wthor_end can say how many of its
    // bytes came.
    if (!fill(in_, head_, wthor_game_size)) {
        ended_ = true;
        return std::nullopt;
    }
    const auto name_of = [](const std::vector<std::string>& names, int number, const char* what) {
        // The number is used as an index; a negative number converts to a huge index, so it too
        // falls back to the numbered name.
        const auto at = std::size_t(number);
        return at < names.size() && !names[at].empty() ? names[at] : what + std::to_string(number);
    };
    // The count advances before the record is parsed, so a bad record still takes its number and
    // later games keep theirs.
    const std::size_t number = ++games_;
    const std::string place = game_prefix(file_name_) + "game " + std::to_string(number);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(head_.data());
    auto read = read_wthor_game(std::span<const std::uint8_t, wthor_game_size>(bytes, wthor_game_size));
    // The record's bytes are dropped whether it parses or not, so a bad record is reported and
    // reading goes on to the next one.
    head_.erase(0, wthor_game_size);
    if (const auto* reason = std::get_if<std::string>(&read)) {
        items.push_back(InputError{place + ": " + *reason + "; the game was not rendered"});
        return items;
    }
    auto& game = std::get<WthorGame>(read);
    NamedRecord named;
    // The WTHOR game's number in the file stands in for its line.
    named.record = Record{number, Record::Kind::game, start_position(), std::move(game.moves), {}};
    named.game =
        game_name(number, {name_of(players_, game.black, "player ") + " - " + name_of(players_, game.white, "player "),
                           name_of(tournaments_, game.tournament, "tournament "),
                           wthor_header_->game_year ? std::to_string(wthor_header_->game_year) : std::string()});
    named.place = place;
    // Only WTHOR games carry a score; play() compares it with the replay.
    named.black_score = game.black_score;
    items.push_back(std::move(named));
    return items;
}

void InputReader::wthor_end(std::vector<InputItem>& items)
{
    const std::string file = input_label(file_name_);
    if (!wthor_header_) {
        items.push_back(InputError{file + ": cut short in its 16-byte header (" + std::to_string(head_.size()) +
                                   " bytes); nothing was read"});
        return;
    }
    const std::uint32_t announced = wthor_header_->games;
    const std::string of = " of the " + std::to_string(announced) + " its header announces";
    // Example: a header announcing 2000 games, 1233 read and 20 bytes left gives "cut short in
    // game 1234 of the 2000 its header announces: it has 20 of the record's 68 bytes; the later
    // games are missing".
    if (games_ < announced && !head_.empty())
        items.push_back(InputError{file + ": cut short in game " + std::to_string(games_ + 1) + of + ": it has " +
                                   std::to_string(head_.size()) + " of the record's 68 bytes" +
                                   (games_ + 1 < announced ? "; the later games are missing" : "")});
    else if (games_ < announced)
        items.push_back(InputError{file + ": cut short after game " + std::to_string(games_) + of});
    else if (trailing_ > 0)
        items.push_back(InputError{file + ": " + std::to_string(trailing_) + " bytes follow the " +
                                   std::to_string(announced) + " games its header announces; they were not read"});
}

std::variant<std::vector<Position>, std::string> play(const NamedRecord& named)
{
    auto positions = positions_of(named.record);
    // The replay's message is prefixed with the record's place, so the user sees which game and
    // line it is about.
    if (const auto* error = std::get_if<ReplayError>(&positions))
        return named.place + ": " + error->message();
    auto& all = std::get<std::vector<Position>>(positions);
    // Only records that carry a published score are checked; positions and games from text have
    // none.
    if (named.black_score) {
        const Position& last = all.back();
        const int black = count(last, CellCode::black);
        const int white = count(last, CellCode::white);
        // The score gives the empty squares to the winner, so it can differ from the black disc
        // count shown beside it in the message.
        const int score = wthor_black_score(last);
        if (score != *named.black_score)
            return named.place + ": the moves end with " + std::to_string(black) + " black and " +
                   std::to_string(white) + " white discs, a score of " + std::to_string(score) +
                   " for Black (the empty squares go to the winner), but the score byte says " +
                   std::to_string(*named.black_score);
    }
    return std::move(all);
}

} // namespace boardmime
