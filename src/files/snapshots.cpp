#include "files/snapshots.h"

#include "board/recount.h"
#include "board/turn.h"
#include "files/picture_file.h"

#include <charconv>
#include <sys/stat.h>

namespace boardmime {

std::string padded_number(std::int32_t n, int width)
{
    static constexpr std::string_view zeros = "000000";
    const std::string digits = std::to_string(n);
    const int missing = width - int(digits.size());
    if (missing <= 0)
        return digits;
    return std::string(zeros.substr(0, std::size_t(missing))) + digits;
}

std::string snapshot_name(std::int32_t n)
{
    return "QX" + padded_number(n, 3) + ".bmp";
}

bool snapshot_exists(const std::filesystem::path& folder, std::int32_t n)
{
    struct stat info {};
    const std::filesystem::path path = folder / snapshot_name(n);
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::int32_t find_last_snapshot(const std::filesystem::path& folder)
{
    // The names are built in one buffer: making a path and its strings for every number cost
    // more than the stat itself. The names are snapshot_name's.
    std::string path = (folder / "QX").string();
    const std::size_t stem = path.size();
    struct stat info {};
    std::int32_t n = 1;
    for (;; ++n) {
        char digits[16];
        const std::size_t count = std::size_t(std::to_chars(digits, digits + sizeof digits, n).ptr - digits);
        path.resize(stem);
        if (count < 3)
            path.append(3 - count, '0');
        path.append(digits, count);
        path += ".bmp";
        if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            return n - 1;
    }
}

void reload_last_snapshot(ProgramState& state)
{
    state.snapshot_number = find_last_snapshot(state.folder);
    if (state.snapshot_number <= 0)
        return;
    state.board = load_picture(state.folder / snapshot_name(state.snapshot_number));
    recount(state.board, state.panel_colour, state.board_state);
    set_turn(state, probe_turn(state.board));
}

void save_snapshot(ProgramState& state)
{
    // Another program may take a free name between our check and our write; then we move on.
    for (;;) {
        do
            ++state.snapshot_number;
        while (snapshot_exists(state.folder, state.snapshot_number));
        if (save_picture(state.folder / snapshot_name(state.snapshot_number), state.board, BmpDepth::rgb24,
                         Placement::only_if_free))
            return;
    }
}

} // namespace boardmime
