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

namespace {

const char* extension(PictureFormat format) { return format == PictureFormat::png ? ".png" : ".bmp"; }

} // namespace

void append_series_name(std::string& text, std::int32_t n, PictureFormat format, SeriesPart part)
{
    char digits[16];
    const std::size_t count = std::size_t(std::to_chars(digits, digits + sizeof digits, n).ptr - digits);
    text += "QX";
    if (count < 3)
        text.append(3 - count, '0');
    text.append(digits, count);
    if (part == SeriesPart::move_data)
        text += "-move";
    text += extension(format);
}

std::string series_name(std::int32_t n, PictureFormat format, SeriesPart part)
{
    std::string name;
    append_series_name(name, n, format, part);
    return name;
}

bool snapshot_exists(const std::filesystem::path& folder, std::int32_t n, PictureFormat format)
{
    struct stat info {};
    const std::filesystem::path path = folder / series_name(n, format);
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
        throw UserError("Cannot save \"" + display_name(path) +
                        "\": a link of that name to a missing file is in the way");
}

} // namespace

std::int32_t find_last_snapshot(const std::filesystem::path& folder)
{
    // The names are built in one buffer: making a path and its strings for every number cost
    // more than the stat itself.
    std::string path = (folder / "").string();
    const std::size_t stem = path.size();
    struct stat info {};
    std::int32_t n = 1;
    for (;; ++n) {
        path.resize(stem);
        append_series_name(path, n);
        if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            return n - 1;
    }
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
    write_next_snapshot(series, file, PictureFormat::bmp, durability);
}

std::filesystem::path write_next_snapshot(Series& series, std::span<const std::uint8_t> file, PictureFormat format,
                                          Durability durability)
{
    // Another program may take a free name between our check and our write; then we move on.
    // Anything else holding the name stops the save, since skipping it would end the series there.
    for (;;) {
        do
            ++series.number;
        while (snapshot_exists(series.folder, series.number, format));
        std::filesystem::path path = series.folder / series_name(series.number, format);
        refuse_what_is_in_the_way(path);
        if (write_file_atomically(path, file, Placement::only_if_free, durability))
            return path;
        refuse_what_is_in_the_way(path);
    }
}

MoveDataWrite write_move_data_beside(const Series& series, std::span<const std::uint8_t> file, PictureFormat format,
                                     Durability durability)
{
    MoveDataWrite write{series.folder / series_name(series.number, format, SeriesPart::move_data)};
    write.written = write_file_atomically(write.path, file, Placement::only_if_free, durability);
    return write;
}

} // namespace boardmime
