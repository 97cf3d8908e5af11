// libFuzzer entry point for the readers of positions and games: any bytes, fed line by line or
// pasted whole to the notation reader, and as a whole input (text or binary, its form found from
// its bytes or forced by a .wtb name) to the input reader, must give records and errors; a game
// must replay or say which move is wrong. An exception, a sanitizer report, a hang or a record
// that breaks the readers' promises is a finding.
#include "positions/archive.h"
#include "positions/notation.h"
#include "positions/notation_input.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <istream>
#include <span>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>

namespace {

void check(const boardmime::ReadResult& result, std::size_t& last_line, std::size_t lines)
{
    using namespace boardmime;
    const std::size_t line =
        std::holds_alternative<Record>(result) ? std::get<Record>(result).line : std::get<NotationError>(result).line;
    if (line == 0 || line > lines)
        std::abort();
    if (const auto* record = std::get_if<Record>(&result)) {
        // Records come out in the order of their first lines.
        if (line < last_line)
            std::abort();
        last_line = line;
        const auto positions = positions_of(*record);
        if (const auto* all = std::get_if<std::vector<Position>>(&positions)) {
            if (all->size() != record->moves.size() + 1 || board_cells(all->back()).size() != 64)
                std::abort();
        } else if (std::get<ReplayError>(positions).move_number == 0 ||
                   std::get<ReplayError>(positions).move_number > record->moves.size()) {
            std::abort();
        }
    } else if (std::get<NotationError>(result).reason.empty()) {
        std::abort();
    }
}

void check_items(const std::vector<boardmime::InputItem>& items)
{
    using namespace boardmime;
    for (const auto& item : items) {
        if (const auto* error = std::get_if<InputError>(&item)) {
            if (error->message.empty())
                std::abort();
            continue;
        }
        const auto& named = std::get<NamedRecord>(item);
        if (named.record.line == 0 || named.place.empty())
            std::abort();
        // A game is named, a position is not, and a name fits in a tab-separated list.
        if (named.game.empty() != (named.record.kind == Record::Kind::position))
            std::abort();
        for (const char c : named.game)
            if (static_cast<unsigned char>(c) < 0x20)
                std::abort();
        const auto positions = play(named);
        if (const auto* all = std::get_if<std::vector<Position>>(&positions)) {
            if (all->size() != named.record.moves.size() + 1)
                std::abort();
        } else if (!std::get<std::string>(positions).starts_with(named.place + ": ")) {
            std::abort();
        }
    }
}

// A stream buffer that hands its bytes out `piece` at a time, as a pipe may.
class PieceBuffer : public std::streambuf {
public:
    PieceBuffer(std::string_view bytes, std::size_t piece) : bytes_(bytes), piece_(piece) {}

protected:
    int_type underflow() override
    {
        if (at_ == bytes_.size())
            return traits_type::eof();
        const std::size_t size = std::min(piece_, bytes_.size() - at_);
        setg(bytes_.data() + at_, bytes_.data() + at_, bytes_.data() + at_ + size);
        at_ += size;
        return traits_type::to_int_type(*gptr());
    }

private:
    std::string bytes_;
    std::size_t piece_;
    std::size_t at_ = 0;
};

// The whole input through InputReader, handed out `piece` bytes at a time.
std::vector<boardmime::InputItem> read_input(std::string_view bytes, const std::string& name, std::size_t piece,
                                             std::size_t max_bytes = boardmime::max_line_bytes)
{
    using namespace boardmime;
    // Beside a .wtb name, the input's own bytes stand in for the players' names.
    const std::string own(bytes);
    PieceBuffer buffer(bytes, piece);
    std::istream in(&buffer);
    InputReader reader(
        in, name,
        [&](std::string_view file) -> std::optional<std::string> {
            if (file == "WTHOR.JOU")
                return own;
            return std::nullopt;
        },
        max_bytes);
    std::vector<InputItem> items;
    while (auto more = reader.next())
        for (auto& item : *more)
            items.push_back(std::move(item));
    for (auto& item : reader.finish())
        items.push_back(std::move(item));
    return items;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    boardmime::NotationReader reader;
    std::size_t lines = 0;
    std::size_t last_line = 0;
    std::string_view rest = text;
    for (;;) {
        const std::size_t newline = rest.find('\n');
        ++lines;
        for (const auto& result : reader.feed(rest.substr(0, newline)))
            check(result, last_line, lines);
        if (newline == std::string_view::npos)
            break;
        rest.remove_prefix(newline + 1);
    }
    for (const auto& result : reader.finish())
        check(result, last_line, lines);

    // The renderer's path: a stream whose lines end in LF, CR or CRLF, with a small bound so that
    // lines past it come often. It must end, and no line number may pass the lines there are.
    std::size_t any_end_lines = 0;
    std::string_view left = text;
    for (bool more = true; more; ++any_end_lines)
        boardmime::take_line(left, more);
    std::istringstream in{std::string(text)};
    boardmime::NotationInput input(in, 64);
    last_line = 0;
    while (const auto results = input.next())
        for (const auto& result : *results)
            check(result, last_line, any_end_lines);
    for (const auto& result : input.finish())
        check(result, last_line, any_end_lines);

    // As a whole input: the form found from the bytes, the same however the bytes come in.
    const auto whole = read_input(text, "-", text.size() + 1);
    check_items(whole);
    if (read_input(text, "-", 1 + (size ? data[0] % 13 : 0)) != whole)
        std::abort();
    // With a small bound, so that lines past it come often; and as a .wtb file, which the name
    // alone makes WTHOR.
    check_items(read_input(text, "-", 4096, 64));
    check_items(read_input(text, "input.wtb", 4096));
    // The PGN and CSV readers on any text, whatever detection would choose.
    {
        boardmime::PgnReader pgn;
        boardmime::GameListReader list;
        std::string_view remaining = text;
        for (bool more = true; more;) {
            const std::string_view line = boardmime::take_line(remaining, more);
            pgn.feed(line);
            list.feed(line);
        }
        pgn.finish();
        list.finish();
    }
    const std::span<const std::uint8_t> bytes(data, size);
    boardmime::read_wthor_names(bytes, boardmime::wthor_player_size);

    // The paste path reads the same text whole.
    const auto single = boardmime::parse_single(text);
    if (const auto* message = std::get_if<std::string>(&single); message && message->empty())
        std::abort();
    return 0;
}
