#pragma once

#include "board/board.h"
#include "commands/position_picture.h"
#include "files/snapshots.h"
#include "picture/png.h"
#include "positions/position.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace boardmime {

// "bmp" or "png"; nothing for any other name.
std::optional<PictureFormat> picture_format_named(std::string_view name);

// Before a render: removes the hidden temporaries of earlier runs in the output folder whose
// process is gone (a run killed mid-write), and nothing else.
void remove_stale_temporaries_in(const std::filesystem::path& folder);

// Text is drawn at 96 dpi, whatever the screen: a fixture must not depend on where it was made.
inline constexpr int render_text_dpi = default_text_dpi;

// Renders positions into a folder as snapshots with their move-data pictures beside them.
class Renderer {
public:
    // `compression` applies to PNG files only.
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
        // What the recount read from the saved picture, and the side to move it shows.
        BoardState board_state;
        Turn turn = Turn::black;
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
        std::vector<std::uint8_t> snapshot;
        std::vector<std::uint8_t> move_data;
        BoardState board_state;
        Turn turn = Turn::black;
    };
    Encoded encode(const Position& position, Banner banner, Workspace& work) const;
    // The banner for picture `index` of a record's `count`: the renderer's on a position and on a
    // game's last picture, none before that.
    Banner banner_for(std::size_t index, std::size_t count) const;
    // Writes encoded files under the next free number: the part of render that must run in
    // input order, so that the numbers do not depend on how many threads encode.
    Written place(const Encoded& encoded);

    // Flushes every file written so far, then the folder, to disk: once for a whole run, since
    // a flush per file made bulk saving slow. Throws UserError naming what failed.
    void flush() const;

private:
    Board start_;
    Workspace work_;
    Series series_;
    Banner banner_ = Banner::none;
    PictureFormat format_ = PictureFormat::bmp;
    std::vector<std::filesystem::path> written_;
    PngCompression compression_ = PngCompression::fast;
};

} // namespace boardmime
