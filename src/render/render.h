#pragma once

#include "board/program_state.h"
#include "render/positions.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace boardmime {

// The file format both pictures of a position are written in.
enum class PictureFormat { bmp, png };

// "bmp" or "png"; nothing for any other name.
std::optional<PictureFormat> picture_format_named(std::string_view name);

// "QX001.bmp" or "QX001.png" for 1: snapshot n in the given format.
std::string snapshot_file_name(std::int32_t n, PictureFormat format);

// "QX001-move.bmp" for 1: the move-data picture that goes with snapshot n.
std::string move_data_name(std::int32_t n, PictureFormat format = PictureFormat::bmp);

// The state every position starts from: the window's after start-up on the built-in screenshot
// and "Clear 1st 4", with no snapshot reloaded and no template written.
ProgramState cleared_start_state();

// Edits `state` as a user of the window would: for each disc, chooses its colour and clicks its
// cell; then chooses the side to move; with `banner`, stamps the result as "Which Wins?" does.
void draw_position(ProgramState& state, const Position& position, bool banner);

// Renders positions into a folder as snapshots with their move-data pictures beside them.
class Renderer {
public:
    Renderer(std::filesystem::path folder, bool banner, PictureFormat format = PictureFormat::bmp);

    // The window's state after drawing the position on the cleared start.
    ProgramState draw(const Position& position) const;

    struct Written {
        std::int32_t number = 0;
        // False when "QXnnn-move.bmp" (or .png) already existed; it is left as it was.
        bool move_data = false;
    };
    // Draws the position, saves it as the next free snapshot and its move data beside it,
    // never over an existing file. A PNG series is numbered by the PNG names alone.
    // Throws UserError when a file cannot be written.
    Written render(const Position& position);

private:
    ProgramState start_;
    // Reused for every position, so that its picture's memory is not fetched afresh each time.
    ProgramState work_;
    bool banner_ = false;
    PictureFormat format_ = PictureFormat::bmp;
};

} // namespace boardmime
