/*
 * Writes rendered board positions into an output folder and prepares that folder. Renderer keeps
 * one cleared start board for each text resolution the run uses. encode draws a position on a copy
 * of the right start and encodes its snapshot and move-data files; it touches only the caller's
 * Workspace, so several threads can run it at once. place then writes those bytes under the next
 * free number, in input order. flush is called once at the end of the run and forces every placed
 * file to disk. boxes_json builds the optional JSON file that is written beside each snapshot.
 */
#include "commands/render_positions.h"

#include "board/layout.h"
#include "board/move_data.h"
#include "commands/fingerprint.h"
#include "files/atomic_write.h"
#include "files/temporaries.h"
#include "picture/bmp.h"
#include "picture/error.h"
#include "picture/jpeg.h"
#include "picture/png.h"
#include "positions/board_text.h"

#include <algorithm>

namespace boardmime {

namespace {

// jpeg_quality is only read for JPEG. Any format that is not PNG or JPEG falls out of the switch
// and is encoded as BMP at `depth`. Only BmpError is turned into a UserError here; other
// exceptions pass through unchanged.
FileBytes encode_file(const Picture& picture, PictureFormat format, BmpDepth depth, PngSettings png,
                      int jpeg_quality = 0)
{
    try {
        switch (format) {
        case PictureFormat::png:
            return encode_png(picture, png);
        case PictureFormat::jpeg:
            return encode_jpeg(picture, jpeg_quality);
        case PictureFormat::bmp:
            break;
        }
        return encode_bmp(picture, depth);
    } catch (const BmpError& e) {
        throw UserError(std::string("Cannot encode the picture: ") + e.what());
    }
}

} // namespace

void remove_stale_temporaries_in(const std::filesystem::path& folder) { remove_stale_temporaries(folder); }

void make_output_folder(const std::filesystem::path& folder)
{
    // The error_code overloads keep a missing or unreadable path from throwing. status then
    // reports "not found", and that case goes on to create_directories.
    std::error_code error;
    const auto status = std::filesystem::status(folder, error);
    if (std::filesystem::is_directory(status))
        return;
    // Something exists under the name but it is not a directory, for example a plain file.
    // Creating directories over it cannot succeed, so the refusal names it directly.
    if (std::filesystem::exists(status))
        throw UserError("\"" + display_name(folder) + "\" is not a folder");
    std::filesystem::create_directories(folder, error);
    if (error)
        throw UserError("Cannot create the folder \"" + display_name(folder) + "\": " + error.message());
}

std::optional<PictureFormat> picture_format_named(std::string_view name)
{
    // JPEG is not accepted as a name here. It is only chosen through the variation's JPEG
    // qualities (see snapshot_format).
    if (name == "bmp")
        return PictureFormat::bmp;
    if (name == "png")
        return PictureFormat::png;
    return std::nullopt;
}

// The series starts one below `first`, so the first free number tried is `first` itself.
Renderer::Renderer(std::filesystem::path folder, RenderSettings settings)
    : settings_(std::move(settings)), series_{std::move(folder), settings_.first - 1, 0}
{
    // The default resolution is always built, because draw and every encode without a text-dpi
    // variation look it up. Each listed dpi is added once. This means start_at's map lookup only
    // meets keys the constructor put there.
    starts_.emplace(render_text_dpi, cleared_start_board(render_text_dpi));
    for (int dpi : settings_.variation.text_dpis)
        if (!starts_.contains(dpi))
            starts_.emplace(dpi, cleared_start_board(dpi));
}

namespace {

RenderSettings settings_of(Banner banner, PictureFormat format, PngCompression compression)
{
    RenderSettings settings;
    settings.banner = banner;
    settings.format = format;
    settings.compression = compression;
    return settings;
}

} // namespace

Renderer::Renderer(std::filesystem::path folder, Banner banner, PictureFormat format, PngCompression compression)
    : Renderer(std::move(folder), settings_of(banner, format, compression))
{
}

const Board& Renderer::start_at(std::optional<int> text_dpi) const
{
    return starts_.at(text_dpi.value_or(render_text_dpi));
}

PictureFormat Renderer::snapshot_format() const
{
    // Listing any JPEG quality switches every snapshot to JPEG. The move-data picture still uses
    // `format`.
    return settings_.variation.jpeg_qualities.empty() ? settings_.format : PictureFormat::jpeg;
}

Board Renderer::draw(const Position& position) const
{
    Board board = start_at(std::nullopt);
    draw_position(board, position, settings_.banner);
    return board;
}

// This goes through the renderer's own workspace and counter, so it numbers pictures 0, 1, 2… in
// call order. Callers who encode on several threads use encode and place instead.
Renderer::Written Renderer::render(const Position& position) { return render(position, settings_.banner); }

Renderer::Written Renderer::render(const Position& position, Banner banner)
{
    return place(encode(position, banner, rendered_++, work_));
}

Renderer::Encoded Renderer::encode(const Position& position, Banner banner, std::uint64_t number,
                                   Workspace& work) const
{
    const VariationChoices& choices = settings_.variation;
    const Size window = layout::window_size;
    // The variation depends only on the seed and first + number. For example, with first = 5,
    // input picture 0 uses variation number 5 whichever thread encodes it, so a rerun reproduces
    // the same snapshots.
    const Variation variation = choose_variation(choices, window, std::uint64_t(settings_.first) + number);
    Board& board = work.board;
    // Copy-assigning into the workspace board reuses that board's picture memory instead of
    // allocating a new board for each position.
    board = start_at(variation.text_dpi);
    draw_position(board, position, banner);
    // Snapshots stay RGB for the readers of fixtures; the board-state picture has a couple of
    // hundred colours at most, and a palette makes it a fraction of the size.
    const PngSettings snapshot_png{settings_.compression, PngColours::rgb};
    const PngSettings move_data_png{settings_.compression, PngColours::indexed_when_few};
    Encoded encoded;
    // With any variation chosen, the drawn window is scaled, placed on a desktop and given a
    // pointer before encoding. Without one, the board picture is encoded as it stands.
    if (choices.any())
        encoded.snapshot = encode_file(show_varied(board.picture, variation, choices.canvas), snapshot_format(),
                                       BmpDepth::rgb24, snapshot_png, variation.jpeg_quality.value_or(0));
    else
        encoded.snapshot = encode_file(board.picture, settings_.format, BmpDepth::rgb24, snapshot_png);
    // The move data is made from the recounted state, not from the varied snapshot, so it is the
    // same whatever variation the snapshot got.
    encoded.move_data =
        encode_file(render_move_data(board.last_count), settings_.format, BmpDepth::rgb32, move_data_png);
    encoded.board_state = board.last_count;
    encoded.turn = board.turn;
    encoded.variation = variation;
    // The fingerprint is taken over the encoded bytes, exactly as they will be written.
    encoded.sha256 = sha256_hex(encoded.snapshot);
    // The window and cell rectangles are mapped through the same scale and offset as the snapshot,
    // so they match its pixels.
    encoded.window = varied_rect(Rect::from_size(0, 0, window.width, window.height), window, variation);
    // Cells are pushed row by row, column within row, giving index = row * 8 + column. boxes_json
    // reads that index back to build the cell names.
    if (settings_.boxes)
        for (int row = 0; row < layout::board_cells; ++row)
            for (int column = 0; column < layout::board_cells; ++column) {
                const Point at = layout::cell_top_left(column, row);
                encoded.cells.push_back(varied_rect(
                    Rect::from_size(at.x, at.y, layout::cell_pitch, layout::cell_pitch), window, variation));
            }
    return encoded;
}

Banner Renderer::banner_for(std::size_t index, std::size_t count) const
{
    // Only the last picture gets the banner. For example, with count 3, indices 0 and 1 get none
    // and index 2 gets the renderer's banner.
    return index + 1 == count ? settings_.banner : Banner::none;
}

Renderer::Written Renderer::place(const Encoded& encoded)
{
    // Flushed once for the whole run (flush). The search for the next number starts after the
    // last one written rather than at 1, which would stat every earlier snapshot again for each
    // position.
    Written written;
    // The snapshot is written first. If this write throws, nothing has been written yet, so there
    // is nothing to undo.
    written.snapshot = write_next_snapshot(series_, encoded.snapshot, snapshot_format(), Durability::later);
    // The files written so far for this picture, removed again when a later one fails.
    std::vector<std::filesystem::path> files{written.snapshot};
    try {
        written.move_data = write_move_data_beside(series_, encoded.move_data, settings_.format, Durability::later);
        // A move-data name that is already taken is left alone and kept out of `files`, so the
        // rollback never deletes a file this call did not write.
        if (written.move_data.written)
            files.push_back(written.move_data.path);
        // The boxes file is the last write. Once it succeeds nothing else in the try can fail,
        // which is why it is never added to `files`.
        if (settings_.boxes) {
            const std::string json = boxes_json(written.snapshot.filename().string(), encoded);
            written.boxes = write_beside(
                series_, {reinterpret_cast<const std::uint8_t*>(json.data()), json.size()}, ".json", Durability::later);
        }
    } catch (const UserError& e) {
        // A position's files come together or not at all: a snapshot without its board-state
        // picture is half a fixture, and no manifest row would name it.
        std::string names;
        // The names are joined with " and " so the message can list one or two files.
        for (const auto& file : files)
            names += (names.empty() ? "" : " and ") + file.filename().string();
        try {
            for (const auto& file : files)
                remove_written_file(file);
        } catch (const UserError& removal) {
            // If removal fails too, the message reports both errors and says the listed files may
            // still be on disk.
            throw UserError(std::string(e.what()) + "; " + names + " may be left without it (" + removal.what() +
                            ")");
        }
        throw UserError(std::string(e.what()) + "; " + names + (files.size() == 1 ? " was" : " were") +
                        " removed with it");
    } catch (...) {
        // For any other exception the files are still removed, best effort. Removal errors are
        // swallowed so that the original exception is the one rethrown.
        try {
            for (const auto& file : files)
                remove_written_file(file);
        } catch (const UserError&) {
        }
        throw;
    }
    // Paths are recorded only after every write succeeded. flush therefore syncs complete sets and
    // never a file that was rolled back.
    written_.insert(written_.end(), files.begin(), files.end());
    if (written.boxes && written.boxes->written)
        written_.push_back(written.boxes->path);
    written.board_state = encoded.board_state;
    written.turn = encoded.turn;
    written.variation = encoded.variation;
    written.sha256 = encoded.sha256;
    return written;
}

void Renderer::flush() const { flush_to_disk(written_, series_.folder); }

namespace {

void append_rect(std::string& json, const Rect& rect)
{
    // width() and height() come from the rectangle's own edges, so the JSON gives an origin and a
    // size, not the right and bottom edges.
    json += "\"x\": " + std::to_string(rect.left) + ", \"y\": " + std::to_string(rect.top) +
            ", \"width\": " + std::to_string(rect.width()) + ", \"height\": " + std::to_string(rect.height());
}

} // namespace

std::string boxes_json(const std::string& snapshot, const Renderer::Encoded& encoded)
{
    // Names of the series are "QX" and digits, so none needs escaping.
    const Position shown = position_of(encoded.board_state, encoded.turn);
    // The snapshot name is inserted without escaping. That relies on series names needing none.
    std::string json = "{\n  \"snapshot\": \"" + snapshot + "\",\n  \"window\": {";
    append_rect(json, encoded.window);
    json += "},\n  \"board\": \"" + board_cells(shown) + "\",\n  \"side\": \"" +
            std::string(1, side_letter(shown.to_move)) + "\",\n  \"black\": " +
            std::to_string(encoded.board_state.black_count) +
            ",\n  \"white\": " + std::to_string(encoded.board_state.white_count) + ",\n  \"cells\": [";
    for (std::size_t i = 0; i < encoded.cells.size(); ++i) {
        // Files run a to h across the index and ranks 1 upward every 8 entries. For example, i = 9
        // gives "b2" and i = 63 gives "h8".
        const char name[] = {char('a' + i % 8), char('1' + i / 8), '\0'};
        // The comma goes before each entry after the first, so the array never ends with a
        // trailing comma.
        json += std::string(i == 0 ? "\n" : ",\n") + "    {\"cell\": \"" + name + "\", ";
        append_rect(json, encoded.cells[i]);
        json += "}";
    }
    json += "\n  ]\n}\n";
    return json;
}

} // namespace boardmime
