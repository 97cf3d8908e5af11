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

const char* extension(PictureFormat format)
{
    switch (format) {
    case PictureFormat::png:
        return ".png";
    case PictureFormat::jpeg:
        return ".jpg";
    case PictureFormat::bmp:
        break;
    }
    return ".bmp";
}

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

std::int32_t find_last_snapshot(const std::filesystem::path& folder, PictureFormat format)
{
    // The names are built in one buffer: making a path and its strings for every number cost
    // more than the stat itself.
    std::string path = (folder / "").string();
    const std::size_t stem = path.size();
    struct stat info {};
    std::int32_t n = 1;
    for (;; ++n) {
        path.resize(stem);
        append_series_name(path, n, format);
        if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            return n - 1;
    }
}

std::int32_t search_series(Series& series)
{
    series.length = find_last_snapshot(series.folder);
    return series.length;
}

namespace {

// Another program may take a free name between our check and our write; then we move on.
// Anything else holding the name stops the save, since skipping it would end the series there.
std::filesystem::path write_next(Series& series, const std::function<void(const ByteSink&)>& produce,
                                 PictureFormat format, Durability durability)
{
    std::filesystem::path path;
    for (;;) {
        do
            ++series.number;
        while (snapshot_exists(series.folder, series.number, format));
        path = series.folder / series_name(series.number, format);
        refuse_what_is_in_the_way(path);
        if (write_file_atomically(path, produce, Placement::only_if_free, durability))
            break;
        refuse_what_is_in_the_way(path);
    }
    // The run as last searched reaches up to the new file: follow it past any that came meanwhile.
    if (series.number == series.length + 1)
        while (snapshot_exists(series.folder, series.length + 1, format))
            ++series.length;
    return path;
}

} // namespace

void save_next_snapshot(Series& series, const Picture& picture, Durability durability)
{
    // Encoded in parts straight into the file, so a save never holds the whole file as well as the picture.
    try {
        write_next(
            series, [&](const ByteSink& sink) { encode_bmp_parts(picture, BmpDepth::rgb24, sink); },
            PictureFormat::bmp, durability);
    } catch (const BmpError& e) {
        throw UserError("Cannot write \"" + display_name(series.folder / snapshot_name(series.number)) + "\": " +
                        e.what());
    } catch (const std::bad_alloc&) {
        throw UserError("Cannot write \"" + display_name(series.folder / snapshot_name(series.number)) +
                        "\": there is not enough memory to encode the picture");
    }
}

std::filesystem::path write_next_snapshot(Series& series, std::span<const std::uint8_t> file, PictureFormat format,
                                          Durability durability)
{
    return write_next(series, [file](const ByteSink& sink) { sink(file); }, format, durability);
}

MoveDataWrite write_move_data_beside(const Series& series, std::span<const std::uint8_t> file, PictureFormat format,
                                     Durability durability)
{
    MoveDataWrite write{series.folder / series_name(series.number, format, SeriesPart::move_data)};
    write.written = write_file_atomically(write.path, file, Placement::only_if_free, durability);
    return write;
}

BesideWrite write_beside(const Series& series, std::span<const std::uint8_t> file, std::string_view suffix,
                         Durability durability)
{
    // The snapshot's own spelling, with the suffix for its extension.
    std::filesystem::path name = series_name(series.number);
    name.replace_extension(suffix);
    BesideWrite write{series.folder / name};
    write.written = write_file_atomically(write.path, file, Placement::only_if_free, durability);
    return write;
}

} // namespace boardmime
