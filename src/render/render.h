#pragma once

#include "board/board.h"
#include "files/snapshots.h"
#include "picture/png.h"
#include "positions/position.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace boardmime {

// The file format both pictures of a position are written in.
enum class PictureFormat { bmp, png };

// "bmp" or "png"; nothing for any other name.
std::optional<PictureFormat> picture_format_named(std::string_view name);

// "QX001.bmp" or "QX001.png" for 1: snapshot n in the given format.
std::string snapshot_file_name(std::int32_t n, PictureFormat format);

// "QX001-move.bmp" for 1: the move-data picture that goes with snapshot n.
std::string move_data_name(std::int32_t n, PictureFormat format = PictureFormat::bmp);

// Text is drawn at 96 dpi, whatever the screen: a fixture must not depend on where it was made.
inline constexpr int render_text_dpi = default_text_dpi;

// Renders positions into a folder as snapshots with their move-data pictures beside them.
class Renderer {
public:
    // `compression` applies to PNG files only.
    Renderer(std::filesystem::path folder, bool banner, PictureFormat format = PictureFormat::bmp,
             PngCompression compression = PngCompression::fast);

    // The board after drawing the position on the cleared start.
    Board draw(const Position& position) const;

    struct Written {
        std::int32_t number = 0;
        // False when "QXnnn-move.bmp" (or .png) already existed; it is left as it was.
        bool move_data = false;
        // What the recount read from the saved picture, and the side to move it shows.
        BoardState board_state;
        Turn turn = Turn::black;
    };
    // Draws the position, saves it as the next free snapshot and its move data beside it,
    // never over an existing file, and flushes neither: see flush_to_disk. A PNG series is
    // numbered by the PNG names alone.
    // Throws UserError when a file cannot be written.
    Written render(const Position& position);
    // The same, with or without the banner whatever the renderer was made with.
    Written render(const Position& position, bool banner);

    // A position's two files, encoded and not yet named: the expensive part of render, which
    // several threads may run at once. `work` is the caller's board to draw on, reused so that
    // its picture's memory is not fetched afresh each time.
    struct Encoded {
        std::vector<std::uint8_t> snapshot;
        std::vector<std::uint8_t> move_data;
        BoardState board_state;
        Turn turn = Turn::black;
    };
    Encoded encode(const Position& position, bool banner, Board& work) const;
    // Writes encoded files under the next free number: the part of render that must run in
    // input order, so that the numbers do not depend on how many threads encode.
    Written place(const Encoded& encoded);

private:
    Board start_;
    // Reused for every position, so that its picture's memory is not fetched afresh each time.
    Board work_;
    Series series_;
    bool banner_ = false;
    PictureFormat format_ = PictureFormat::bmp;
    PngCompression compression_ = PngCompression::fast;
};

} // namespace boardmime
