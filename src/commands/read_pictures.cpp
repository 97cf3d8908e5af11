#include "commands/read_pictures.h"

#include "board/find_window.h"
#include "board/read_placed.h"
#include "files/atomic_write.h"
#include "files/picture_file.h"
#include "files/snapshots.h"
#include "picture/bmp.h"
#include "picture/error.h"
#include "picture/jpeg.h"
#include "picture/png_decode.h"

#include <algorithm>
#include <fstream>
#include <future>
#include <sstream>

namespace boardmime {

namespace {

// No picture either decoder accepts comes from a larger file: BMP's largest allows 4 bytes for
// each of 16384 x 16384 pixels, and PNG's pixel limit is smaller than that.
constexpr std::uint64_t largest_picture_file = (std::uint64_t(1) << 30) + (std::uint64_t(1) << 20);

// A name between double quotes, appended in turn: GCC 12 warns falsely (-Wrestrict) of the
// same built with operator+ from a literal.
std::string in_quotes(const std::string& name)
{
    std::string quoted = "\"";
    quoted += name;
    quoted += '"';
    return quoted;
}

bool is_bmp(std::span<const std::uint8_t> bytes) { return bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M'; }

std::string count_text(const std::optional<int>& count) { return count ? std::to_string(*count) : "?"; }

std::string verdict_name(Verdict verdict)
{
    switch (verdict) {
    case Verdict::exact: return "exact";
    case Verdict::warned: return "warned";
    case Verdict::inconsistent: return "inconsistent";
    case Verdict::rejected: return "rejected";
    }
    return "?";
}

std::string board_text_of(const WindowReading& reading)
{
    std::string text;
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column)
            text += reading.cells[std::size_t(column)][std::size_t(row)];
    return text;
}

char side_text(const std::optional<Turn>& side)
{
    if (!side)
        return '?';
    return *side == Turn::black ? 'X' : 'O';
}

std::vector<std::string> split_tabs(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

bool is_count(const std::string& text)
{
    if (text == "?")
        return true;
    if (text.empty() || text.size() > 2)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return std::stoi(text) <= 64;
}

// How far a found window may be from the screenshot stretched alike (a root mean square of a
// channel): JPEG down to quality 30 with a pointer over the board stays well within it.
constexpr double most_place_difference = 24;

// The signs a reading could not read: its unknown cells, side and counts.
int unread_signs(const WindowReading& reading)
{
    int unread = int(!reading.side) + int(!reading.black_count) + int(!reading.white_count);
    for (const auto& column : reading.cells)
        unread += int(std::ranges::count(column, '?'));
    return unread;
}

// Whether `reading` is surer than `than`: a surer verdict, or the same with fewer signs unread, so
// that an inconsistent picture is described by the looks that read the most of it (a window
// whose text is drawn at 120 dpi reads no count at all with the looks at 96).
bool surer(const WindowReading& reading, const WindowReading& than)
{
    if (reading.verdict != than.verdict)
        return int(reading.verdict) < int(than.verdict);
    return unread_signs(reading) < unread_signs(than);
}

// Reads the picture with `read` at each text resolution's looks until one reads it exactly.
template <typename Read>
WindowReading best_reading(std::span<const WindowLooks> looks, Read read)
{
    WindowReading best = read(looks.front());
    for (const WindowLooks& other : looks.subspan(1)) {
        if (best.verdict == Verdict::exact)
            break;
        // The surer reading wins; on a tie, the earlier looks.
        WindowReading reading = read(other);
        if (surer(reading, best))
            best = std::move(reading);
    }
    return best;
}

// The exact reading of a picture of the window as it is; when that refuses the picture, the
// window stretched and moved within it, read with a tolerance. The window's fixed parts, which
// tell where it is, are the same at every text resolution.
WindowReading read_any_window(const Picture& picture, std::span<const WindowLooks> all_looks)
{
    const WindowLooks& looks = all_looks.front();
    WindowReading reading = read_window(picture, looks);
    const auto tolerant = [&](const FoundWindow& place) {
        return best_reading(all_looks, [&](const WindowLooks& at) { return read_placed_window(picture, at, place); });
    };
    if (reading.verdict != Verdict::rejected) {
        WindowReading best = best_reading(all_looks, [&](const WindowLooks& at) {
            return &at == &looks ? std::move(reading) : read_window(picture, at);
        });
        if (best.verdict != Verdict::inconsistent)
            return best;
        // A pointer over a cell makes the exact reading inconsistent; the tolerant one sees past
        // a little drawn over the window, and still finds a picture inconsistent in itself.
        if (const auto found = find_window(picture, looks, most_place_difference)) {
            WindowReading second = tolerant(*found);
            if (surer(second, best))
                return second;
        }
        return best;
    }
    if (const auto found = find_window(picture, looks, most_place_difference))
        return tolerant(*found);
    if (picture.width() != looks.screenshot.width() || picture.height() != looks.screenshot.height())
        reading.detail = "the window, stretched by " + std::to_string(int(smallest_stretch)) + " to " +
                         std::to_string(int(largest_stretch)) + ", is nowhere in the picture's " +
                         std::to_string(picture.width()) + " x " + std::to_string(picture.height()) + " pixels";
    return reading;
}

} // namespace

namespace {

// A decoder's refusal as the user reads it: "… is a damaged PNG picture: …" when the decoder found
// the data damaged (its message starts with `damaged`), "… cannot be opened: …" otherwise.
[[noreturn]] void refuse_decoded(const std::string& file, const UserError& e, std::string_view damaged,
                                 const char* format)
{
    std::string_view detail = e.what();
    if (!detail.starts_with(damaged))
        throw UserError(file + " cannot be opened: " + std::string(detail));
    detail.remove_prefix(damaged.size());
    throw UserError(file + " is a damaged " + format + " picture: " + std::string(detail));
}

// What the bytes of a file show, or a UserError saying first what is wrong with the file as a user
// sees it ("… is empty", "… is not a picture"), then the decoder's detail. `file` is the file as
// messages show it.
WindowReading read_named(const std::string& file, std::span<const std::uint8_t> bytes,
                         std::span<const WindowLooks> looks, Picture& bmp)
{
    if (bytes.empty())
        throw UserError(file + " is empty: it holds no picture");
    if (is_png(bytes)) {
        std::optional<DecodedPng> png;
        try {
            png = decode_png(bytes);
        } catch (const UserError& e) {
            refuse_decoded(file, e, "it is not a PNG file that can be read: ", "PNG");
        }
        if (png->see_through) {
            WindowReading reading;
            reading.detail = "the picture has see-through pixels, which no picture of the window has";
            return reading;
        }
        return read_any_window(png->picture, looks);
    }
    if (is_jpeg(bytes)) {
        std::optional<Picture> picture;
        try {
            picture = decode_jpeg(bytes);
        } catch (const UserError& e) {
            refuse_decoded(file, e, "the JPEG data is damaged: ", "JPEG");
        }
        return read_any_window(*picture, looks);
    }
    if (is_bmp(bytes)) {
        try {
            decode_bmp(bytes, bmp);
            return read_any_window(bmp, looks);
        } catch (const BmpError& e) {
            throw UserError(bmp_damage_message(file, bytes, e));
        }
    }
    throw UserError(file + " is not a picture: it is neither a BMP, a PNG nor a JPEG file");
}

} // namespace

std::vector<WindowLooks> reader_looks(unsigned threads)
{
    // Each resolution's looks take some 50 ms to draw, before any picture can be read; with a
    // thread to spare the others are drawn beside the first.
    std::vector<std::future<WindowLooks>> others;
    for (int dpi : std::span(reader_text_dpis).subspan(1))
        others.push_back(std::async(threads > 1 ? std::launch::async : std::launch::deferred, window_looks, dpi));
    std::vector<WindowLooks> looks;
    looks.push_back(window_looks(reader_text_dpis[0]));
    for (std::future<WindowLooks>& other : others)
        looks.push_back(other.get());
    return looks;
}

WindowReading read_picture_bytes(std::span<const std::uint8_t> bytes, std::span<const WindowLooks> looks)
{
    Picture bmp;
    return read_named("the file", bytes, looks, bmp);
}

WindowReading read_picture_file(const std::filesystem::path& path, std::span<const WindowLooks> looks)
{
    ReadBuffers buffers;
    return read_picture_file(path, looks, buffers);
}

WindowReading read_picture_file(const std::filesystem::path& path, std::span<const WindowLooks> looks,
                                ReadBuffers& buffers)
{
    read_whole_file(path, largest_picture_file, buffers.bytes);
    return read_named(in_quotes(display_name(path)), buffers.bytes, looks, buffers.picture);
}

std::vector<std::filesystem::path> pictures_named(const std::filesystem::path& argument)
{
    std::error_code error;
    const auto status = std::filesystem::status(argument, error);
    if (error && status.type() != std::filesystem::file_type::not_found)
        throw UserError("Cannot read \"" + display_name(argument) + "\": " + error.message());
    if (!std::filesystem::is_directory(status))
        return {argument};
    std::vector<std::filesystem::path> pictures;
    for (const PictureFormat format : {PictureFormat::bmp, PictureFormat::png, PictureFormat::jpeg}) {
        const std::int32_t last = find_last_snapshot(argument, format);
        for (std::int32_t n = 1; n <= last; ++n)
            pictures.push_back(argument / series_name(n, format));
    }
    if (pictures.empty())
        throw UserError("The folder \"" + display_name(argument) + "\" holds no series of snapshots (QX001.bmp, QX001.png or QX001.jpg)");
    return pictures;
}

std::string reading_header() { return "file\tboard\tside\tblack\twhite\tbanner\tverdict\tdetail\n"; }

std::string reading_row(const std::string& file, const WindowReading& reading)
{
    // A tab or line break in a name would shift the columns.
    std::string name = file;
    for (char& c : name)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return name + '\t' + board_text_of(reading) + '\t' + side_text(reading.side) + '\t' +
           count_text(reading.black_count) + '\t' + count_text(reading.white_count) + '\t' + reading.banner + '\t' +
           verdict_name(reading.verdict) + '\t' + (reading.detail.empty() ? "-" : reading.detail) + '\n';
}

std::vector<ManifestEntry> read_manifest(const std::filesystem::path& path)
{
    const std::vector<std::uint8_t> bytes = read_whole_file(path, std::uint64_t(1) << 30);
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    const std::string shown = "The manifest \"" + display_name(path) + "\"";
    std::string line;
    if (!std::getline(in, line))
        throw UserError(shown + " is empty");
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    const std::vector<std::string> header = split_tabs(line);
    const auto column = [&](std::string_view name) {
        for (std::size_t i = 0; i < header.size(); ++i)
            if (header[i] == name)
                return i;
        throw UserError(shown + " has no column \"" + std::string(name) + "\" in its first line");
    };
    const std::size_t snapshot = column("snapshot");
    const std::size_t board = column("board");
    const std::size_t side = column("side");
    const std::size_t black = column("black");
    const std::size_t white = column("white");

    std::vector<ManifestEntry> entries;
    std::size_t number = 1;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        const std::vector<std::string> fields = split_tabs(line);
        const auto wrong = [&](const std::string& what) {
            return UserError(shown + ", line " + std::to_string(number) + ": " + what);
        };
        if (fields.size() != header.size())
            throw wrong("it has " + std::to_string(fields.size()) + " columns, the first line " +
                        std::to_string(header.size()));
        ManifestEntry entry;
        entry.line = number;
        entry.shown_name = fields[snapshot];
        if (entry.shown_name.empty())
            throw wrong("no snapshot is named");
        entry.picture = path.parent_path() / entry.shown_name;
        entry.board = fields[board];
        if (entry.board.size() != 64 || entry.board.find_first_not_of("XO-?") != std::string::npos)
            throw wrong("the board is not 64 cells of X, O, - or ?");
        if (fields[side].size() != 1 || std::string_view("XO?").find(fields[side][0]) == std::string_view::npos)
            throw wrong("the side is not X, O or ?");
        entry.side = fields[side][0];
        if (!is_count(fields[black]) || !is_count(fields[white]))
            throw wrong("a count is not a number from 0 to 64 or ?");
        entry.black = fields[black];
        entry.white = fields[white];
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::optional<std::string> difference(const ManifestEntry& entry, const WindowReading& reading)
{
    if (reading.verdict != Verdict::exact && reading.verdict != Verdict::warned)
        return verdict_name(reading.verdict) + ": " + reading.detail;
    std::vector<std::string> parts;
    const std::string read_board = board_text_of(reading);
    std::string cells;
    for (std::size_t i = 0; i < 64; ++i) {
        const char want = entry.board[i];
        const char have = read_board[i];
        if (want == '?' || have == '?' || want == have)
            continue;
        cells += (cells.empty() ? "" : ", ") + std::string(1, char('a' + i % 8)) + std::to_string(i / 8 + 1) + " " +
                 want + " read " + have;
    }
    if (!cells.empty())
        parts.push_back("cells " + cells);
    const char side = side_text(reading.side);
    if (entry.side != '?' && entry.side != side)
        parts.push_back(std::string("side ") + entry.side + " read " + side);
    if (entry.black != "?" && entry.black != count_text(reading.black_count))
        parts.push_back("black count " + entry.black + " read " + count_text(reading.black_count));
    if (entry.white != "?" && entry.white != count_text(reading.white_count))
        parts.push_back("white count " + entry.white + " read " + count_text(reading.white_count));
    if (parts.empty())
        return std::nullopt;
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : "; ") + part;
    return text;
}

} // namespace boardmime
