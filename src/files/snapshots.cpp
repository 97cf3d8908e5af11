#include "files/snapshots.h"

#include "files/picture_file.h"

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
    std::int32_t n = 0;
    do
        ++n;
    while (snapshot_exists(folder, n));
    return n - 1;
}

void save_next_snapshot(Series& series, const Picture& picture)
{
    // Another program may take a free name between our check and our write; then we move on.
    for (;;) {
        do
            ++series.number;
        while (snapshot_exists(series.folder, series.number));
        if (save_picture(series.folder / snapshot_name(series.number), picture, BmpDepth::rgb24,
                         Placement::only_if_free))
            return;
    }
}

} // namespace boardmime
