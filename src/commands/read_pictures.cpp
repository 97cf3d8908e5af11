#include "commands/read_pictures.h"

#include "files/atomic_write.h"
#include "files/snapshots.h"
#include "picture/bmp.h"
#include "picture/error.h"
#include "picture/png_decode.h"

#include <fstream>
#include <sstream>

namespace boardmime {

namespace {

// No picture either decoder accepts comes from a larger file: BMP's largest allows 4 bytes for
// each of 16384 x 16384 pixels, and PNG's pixel limit is smaller than that.
constexpr std::uint64_t largest_picture_file = (std::uint64_t(1) << 30) + (std::uint64_t(1) << 20);

bool is_bmp(std::span<const std::uint8_t> bytes) { return bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M'; }

std::string count_text(const std::optional<int>& count) { return count ? std::to_string(*count) : "?"; }

std::string verdict_name(Verdict verdict)
{
    switch (verdict) {
    case Verdict::exact: return "exact";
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

} // namespace

WindowReading read_picture_bytes(std::span<const std::uint8_t> bytes, const WindowLooks& looks)
{
    if (is_png(bytes)) {
        const DecodedPng png = decode_png(bytes);
        if (png.see_through) {
            WindowReading reading;
            reading.detail = "the picture has see-through pixels, which no picture of the window has";
            return reading;
        }
        return read_window(png.picture, looks);
    }
    if (is_bmp(bytes)) {
        try {
            return read_window(decode_bmp(bytes), looks);
        } catch (const BmpError& e) {
            throw UserError(e.what());
        }
    }
    throw UserError("it is neither a BMP nor a PNG file");
}

WindowReading read_picture_file(const std::filesystem::path& path, const WindowLooks& looks)
{
    const std::vector<std::uint8_t> bytes = read_whole_file(path, largest_picture_file);
    try {
        return read_picture_bytes(bytes, looks);
    } catch (const UserError& e) {
        throw UserError("Cannot read \"" + display_name(path) + "\": " + e.what());
    }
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
    for (const PictureFormat format : {PictureFormat::bmp, PictureFormat::png}) {
        const std::int32_t last = find_last_snapshot(argument, format);
        for (std::int32_t n = 1; n <= last; ++n)
            pictures.push_back(argument / series_name(n, format));
    }
    if (pictures.empty())
        throw UserError("The folder \"" + display_name(argument) + "\" holds no series of snapshots (QX001.bmp or QX001.png)");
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
    if (reading.verdict != Verdict::exact)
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
