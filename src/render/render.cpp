#include "render/render.h"

#include "board/banner.h"
#include "board/placement.h"
#include "board/turn.h"
#include "files/move_data.h"
#include "files/picture_file.h"
#include "files/snapshots.h"
#include "files/start_up.h"
#include "files/templates.h"
#include "picture/png.h"

namespace boardmime {

namespace {

const char* extension(PictureFormat format) { return format == PictureFormat::png ? ".png" : ".bmp"; }

// The next free PNG snapshot after `state.snapshot_number`, written there; the same search and
// exclusive placement as save_snapshot, over the .png names.
void save_png_snapshot(ProgramState& state)
{
    const std::vector<std::uint8_t> bytes = encode_png(state.board);
    for (;;) {
        std::filesystem::path path;
        std::error_code unused; // a name that cannot be looked at is tried, and the write says why
        do
            path = state.folder / snapshot_file_name(++state.snapshot_number, PictureFormat::png);
        while (std::filesystem::is_regular_file(path, unused));
        if (write_file_atomically(path, bytes, Placement::only_if_free))
            return;
    }
}

} // namespace

std::optional<PictureFormat> picture_format_named(std::string_view name)
{
    if (name == "bmp")
        return PictureFormat::bmp;
    if (name == "png")
        return PictureFormat::png;
    return std::nullopt;
}

std::string snapshot_file_name(std::int32_t n, PictureFormat format)
{
    return "QX" + padded_number(n, 3) + extension(format);
}

std::string move_data_name(std::int32_t n, PictureFormat format)
{
    return "QX" + padded_number(n, 3) + "-move" + extension(format);
}

// Start-up leaves out the reload: snapshots in the output folder are earlier results, not the
// picture to start from.
ProgramState cleared_start_state()
{
    ProgramState state = initial_program_state();
    start_up_without_reload(state);
    paint_out_centre_discs(state.board, state.panel_colour);
    // "Clear 1st 4" shows White then Black to move for its two templates. Once both indicator
    // sets have been drawn, only the last turn chosen decides their pixels, so the order in
    // which a user picks colours afterwards cannot change the picture.
    set_turn(state, Turn::white);
    set_turn(state, Turn::black);
    start_up_without_reload(state);
    return state;
}

void draw_position(ProgramState& state, const Position& position, bool banner)
{
    // Discs never overlap each other or the indicators, so stamping one colour at a time gives
    // the pixels of any order of clicks.
    for (const auto& [colour, code] : {std::pair{Turn::black, CellCode::black}, std::pair{Turn::white, CellCode::white}}) {
        bool chosen = false;
        for (int row = 0; row < 8; ++row) {
            for (int column = 0; column < 8; ++column) {
                if (position.cells[column][row] != code)
                    continue;
                if (!chosen) {
                    set_turn(state, colour);
                    chosen = true;
                }
                place_disc(state, Cell{column, row});
            }
        }
    }
    set_turn(state, position.to_move);
    if (banner)
        show_result(state.board, state.board_state);
}

Renderer::Renderer(std::filesystem::path folder, bool banner, PictureFormat format)
    : start_(cleared_start_state()), banner_(banner), format_(format)
{
    start_.folder = std::move(folder);
}

ProgramState Renderer::draw(const Position& position) const
{
    ProgramState state = start_;
    draw_position(state, position, banner_);
    return state;
}

Renderer::Written Renderer::render(const Position& position)
{
    work_ = start_;
    draw_position(work_, position, banner_);
    if (format_ == PictureFormat::png)
        save_png_snapshot(work_);
    else
        save_snapshot(work_);
    // The next search starts after this number rather than at 1, which would stat every
    // earlier snapshot again for each position.
    start_.snapshot_number = work_.snapshot_number;
    Written written{work_.snapshot_number, false};
    const std::filesystem::path move_data = work_.folder / move_data_name(written.number, format_);
    written.move_data = format_ == PictureFormat::png
                            ? write_file_atomically(move_data, encode_png(render_move_data(work_.board_state)),
                                                    Placement::only_if_free)
                            : save_picture(move_data, render_move_data(work_.board_state), BmpDepth::rgb32,
                                           Placement::only_if_free);
    return written;
}

} // namespace boardmime
