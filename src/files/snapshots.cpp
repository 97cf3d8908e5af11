#include "files/snapshots.h"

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

void save_next_snapshot(Series& series, const Picture& picture, Durability durability)
{
    // Another program may take a free name between our check and our write; then we move on.
    // Anything else holding the name stops the save, since skipping it would end the series there.
    for (;;) {
        do
            ++series.number;
        while (snapshot_exists(series.folder, series.number));
        const std::filesystem::path path = series.folder / snapshot_name(series.number);
        refuse_what_is_in_the_way(path);
        if (save_picture(path, picture, BmpDepth::rgb24, Placement::only_if_free, durability))
            return;
        refuse_what_is_in_the_way(path);
    }
}

} // namespace boardmime
