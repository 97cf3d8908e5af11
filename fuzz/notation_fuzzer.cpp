// libFuzzer entry point for the notation reader: any text, fed line by line or pasted whole, must
// give records and errors; a game must replay or say which move is wrong. An exception, a
// sanitizer report, a hang or a record that breaks the reader's promises is a finding.
#include "positions/notation.h"
#include "positions/notation_input.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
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

    // The paste path reads the same text whole.
    const auto single = boardmime::parse_single(text);
    if (const auto* message = std::get_if<std::string>(&single); message && message->empty())
        std::abort();
    return 0;
}
