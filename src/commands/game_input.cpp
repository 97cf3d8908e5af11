#include "commands/game_input.h"

#include "files/atomic_write.h"
#include "files/beside.h"

namespace boardmime {

namespace {

// More than any names file holds: WTHOR.JOU has some thousands of 20-byte names.
constexpr std::uint64_t max_names_size = 16 << 20;

} // namespace

ReadBeside files_beside(std::optional<std::filesystem::path> input)
{
    if (!input)
        return {};
    return [input = std::move(*input)](std::string_view name) -> std::optional<std::string> {
        const auto path = file_beside(input, name);
        if (!path)
            return std::nullopt;
        const std::vector<std::uint8_t> bytes = read_whole_file(*path, max_names_size);
        return std::string(bytes.begin(), bytes.end());
    };
}

} // namespace boardmime
