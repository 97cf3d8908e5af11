#include "files/snapshots.h"

#include "board/recount.h"
#include "board/turn.h"
#include "files/picture_file.h"
#include "picture/error.h"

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

namespace {

// Throws when the name is held by something that is no snapshot; a regular file, or nothing, passes.
void refuse_what_is_in_the_way(const std::filesystem::path& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        if (S_ISREG(info.st_mode))
            return;
        const char* what = S_ISDIR(info.st_mode) ? "a folder of that name is in the way"
                                                 : "something of that name that is not a file is in the way";
        throw UserError("Cannot save \"" + display_name(path) + "\": " + what);
    }
    if (::lstat(path.c_str(), &info) == 0)
        throw UserError("Cannot save \"" + display_name(path) + "\": a link of that name to a missing file is in the way");
}

} // namespace

std::int32_t find_last_snapshot(const std::filesystem::path& folder)
{
    std::int32_t n = 0;
    do
        ++n;
    while (snapshot_exists(folder, n));
    return n - 1;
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

void save_snapshot(ProgramState& state, Durability durability)
{
    // Another program may take a free name between our check and our write; then we move on.
    // Anything else holding the name stops the save, since skipping it would end the series there.
    for (;;) {
        do
            ++state.snapshot_number;
        while (snapshot_exists(state.folder, state.snapshot_number));
        const std::filesystem::path path = state.folder / snapshot_name(state.snapshot_number);
        refuse_what_is_in_the_way(path);
        if (save_picture(path, state.board, BmpDepth::rgb24, Placement::only_if_free, durability))
            return;
        refuse_what_is_in_the_way(path);
    }
}

} // namespace boardmime
