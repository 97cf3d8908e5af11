// libFuzzer entry point for the readers of positions and games: any bytes, fed line by line or
// pasted whole to the notation reader, and as a whole input (text or binary, its form found from
// its bytes or forced by a .wtb name) to the input reader, must give records and errors; a game
// must replay or say which move is wrong. An exception, a sanitizer report, a hang or a record
// that breaks the readers' promises is a finding.
#include "positions/archive.h"
#include "positions/notation.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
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

// The whole input through InputReader, in one piece or in pieces of `piece` bytes.
std::vector<boardmime::InputItem> read_input(std::string_view bytes, const std::string& name, std::size_t piece)
{
    using namespace boardmime;
    // Beside a .wtb name, the input's own bytes stand in for the players' names.
    const std::string own(bytes);
    InputReader reader(name, [&](std::string_view file) -> std::optional<std::string> {
        if (file == "WTHOR.JOU")
            return own;
        return std::nullopt;
    });
    std::vector<InputItem> items;
    for (std::size_t at = 0; at < bytes.size(); at += piece)
        for (auto& item : reader.feed(bytes.substr(at, piece)))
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

    // As a whole input: the form found from the bytes, the same however the bytes are cut up.
    const auto whole = read_input(text, "-", text.size() + 1);
    check_items(whole);
    if (read_input(text, "-", 1 + (size ? data[0] % 13 : 0)) != whole)
        std::abort();
    // As a .wtb file, which the name alone makes WTHOR.
    check_items(read_input(text, "input.wtb", 4096));
    // The PGN and CSV readers on any text, whatever detection would choose.
    {
        boardmime::PgnReader pgn;
        boardmime::GameListReader list;
        std::string_view rest = text;
        for (;;) {
            const std::size_t newline = rest.find('\n');
            pgn.feed(rest.substr(0, newline));
            list.feed(rest.substr(0, newline));
            if (newline == std::string_view::npos)
                break;
            rest.remove_prefix(newline + 1);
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
