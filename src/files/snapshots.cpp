#include "files/snapshots.h"

#include "files/picture_file.h"
#include "picture/error.h"

#include <charconv>
#include <new>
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

std::int32_t search_series(Series& series)
{
    series.length = find_last_snapshot(series.folder);
    return series.length;
}

void save_next_snapshot(Series& series, const Picture& picture, Durability durability)
{
    std::vector<std::uint8_t> file;
    try {
        file = encode_bmp(picture, BmpDepth::rgb24);
    } catch (const BmpError& e) {
        throw UserError("Cannot write \"" + display_name(series.folder / snapshot_name(series.number + 1)) +
                        "\": " + e.what());
    } catch (const std::bad_alloc&) {
        throw UserError("Cannot write \"" + display_name(series.folder / snapshot_name(series.number + 1)) +
                        "\": there is not enough memory to encode the picture");
    }
    write_next_snapshot(series, file, durability);
}

void write_next_snapshot(Series& series, std::span<const std::uint8_t> file, Durability durability)
{
    // Another program may take a free name between our check and our write; then we move on.
    // Anything else holding the name stops the save, since skipping it would end the series there.
    for (;;) {
        do
            ++series.number;
        while (snapshot_exists(series.folder, series.number));
        const std::filesystem::path path = series.folder / snapshot_name(series.number);
        refuse_what_is_in_the_way(path);
        if (write_file_atomically(path, file, Placement::only_if_free, durability))
            break;
        refuse_what_is_in_the_way(path);
    }
    // The run as last searched reaches up to the new file: follow it past any that came meanwhile.
    if (series.number == series.length + 1)
        while (snapshot_exists(series.folder, series.length + 1))
            ++series.length;
}

} // namespace boardmime
