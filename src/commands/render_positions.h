#pragma once

#include "board/board.h"
#include "commands/position_picture.h"
#include "commands/variation.h"
#include "files/snapshots.h"
#include "picture/png.h"
#include "positions/position.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace boardmime {

// "bmp" or "png"; nothing for any other name.
std::optional<PictureFormat> picture_format_named(std::string_view name);

// Before a render: removes the hidden temporaries of earlier runs in the output folder whose
// process is gone (a run killed mid-write), and nothing else.
void remove_stale_temporaries_in(const std::filesystem::path& folder);

// Makes sure the output folder is there: a missing one is created, with any missing folders
// above it. Throws UserError when the name holds something else or the folder cannot be made.
void make_output_folder(const std::filesystem::path& folder);

// Text is drawn at 96 dpi, whatever the screen: a fixture must not depend on where it was made.
inline constexpr int render_text_dpi = default_text_dpi;

// How a run writes its pictures.
struct RenderSettings {
    Banner banner = Banner::none;
    PictureFormat format = PictureFormat::bmp;
    // For PNG files only.
    PngCompression compression = PngCompression::fast;
    // What is varied in each snapshot after it is drawn; with JPEG qualities listed, snapshots are
    // QXnnn.jpg and the move data stays in `format`.
    VariationChoices variation;
    // Also write QXnnn.json beside each snapshot: the window's and the cells' rectangles in the
    // written picture, and what it shows.
    bool boxes = false;
    // The number of the first picture: its file's number when that is free, and where the
    // pictures' numbers for the variations start.
    std::int32_t first = 1;
};

// Renders positions into a folder as snapshots with their move-data pictures beside them.
class Renderer {
public:
    Renderer(std::filesystem::path folder, RenderSettings settings);
    Renderer(std::filesystem::path folder, Banner banner, PictureFormat format = PictureFormat::bmp,
             PngCompression compression = PngCompression::fast);

    // The board after drawing the position on the cleared start.
    Board draw(const Position& position) const;

    // What place (or render) wrote for one position.
    struct Written {
        std::filesystem::path snapshot;
        // The move data's name beside the snapshot, and whether it was written: a name already
        // taken is left as it was.
        MoveDataWrite move_data;
        // The JSON of the window's boxes beside the snapshot, when asked for.
        std::optional<BesideWrite> boxes;
        // What the recount read from the saved picture, and the side to move it shows.
        BoardState board_state;
        Turn turn = Turn::black;
        // The choices made for the snapshot, the window's place in it and its fingerprint.
        Variation variation;
        std::string sha256;
    };
    // Draws the position, saves it as the next free snapshot and its move data beside it,
    // never over an existing file, and flushes neither: see flush. A PNG series is numbered by
    // the PNG names alone.
    // Throws UserError when a file cannot be written.
    Written render(const Position& position);
    // The same, with or without the banner whatever the renderer was made with.
    Written render(const Position& position, Banner banner);

    // The board one thread draws on, kept from one picture to the next so that its picture's
    // memory is not fetched afresh each time.
    struct Workspace {
        Board board;
    };
    // A position's two files, encoded and not yet named: the expensive part of render, which
    // several threads may run at once, each with its own workspace.
    struct Encoded {
        FileBytes snapshot;
        FileBytes move_data;
        BoardState board_state;
        Turn turn = Turn::black;
        Variation variation;
        std::string sha256;
        // The window's rectangle and the 64 cells' (a1 to h8) in the snapshot's pixels.
        Rect window;
        std::vector<Rect> cells;
    };
    // `number` is the picture's place in this run's input, from 0: with the settings' `first`, it
    // chooses the variations.
    Encoded encode(const Position& position, Banner banner, std::uint64_t number, Workspace& work) const;
    // The banner for picture `index` of a record's `count`: the renderer's on a position and on a
    // game's last picture, none before that.
    Banner banner_for(std::size_t index, std::size_t count) const;
    // Writes encoded files under the next free number: the part of render that must run in
    // input order, so that the numbers do not depend on how many threads encode. When the move
    // data or the boxes cannot be written, what was written of the picture is removed again and
    // the UserError says so.
    Written place(const Encoded& encoded);

    // Flushes every file written so far, then the folder, to disk: once for a whole run, since
    // a flush per file made bulk saving slow. Throws UserError naming what failed.
    void flush() const;

private:
    const Board& start_at(std::optional<int> text_dpi) const;
    PictureFormat snapshot_format() const;

    RenderSettings settings_;
    // The cleared start at each text resolution the run draws at.
    std::map<int, Board> starts_;
    Workspace work_;
    Series series_;
    std::uint64_t rendered_ = 0; // pictures rendered through render(), for their numbers
    std::vector<std::filesystem::path> written_;
};

// The JSON written beside a snapshot with --boxes: its name, the window's rectangle, each cell's,
// the board, the side to move and the two counts.
std::string boxes_json(const std::string& snapshot, const Renderer::Encoded& encoded);

} // namespace boardmime
