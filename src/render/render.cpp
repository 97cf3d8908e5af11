#include "render/render.h"

#include "board/move_data.h"
#include "commands/position_picture.h"
#include "files/picture_file.h"
#include "picture/bmp.h"
#include "picture/error.h"
#include "picture/png.h"

namespace boardmime {

namespace {

const char* extension(PictureFormat format) { return format == PictureFormat::png ? ".png" : ".bmp"; }

// The next free PNG snapshot above the series' number, written there: the same search and
// exclusive placement as for BMP snapshots, over the .png names.
void write_next_png_snapshot(Series& series, std::span<const std::uint8_t> bytes, Durability durability)
{
    for (;;) {
        std::filesystem::path path;
        std::error_code unused; // a name that cannot be looked at is tried, and the write says why
        do
            path = series.folder / snapshot_file_name(++series.number, PictureFormat::png);
        while (std::filesystem::is_regular_file(path, unused));
        if (write_file_atomically(path, bytes, Placement::only_if_free, durability))
            return;
    }
}

std::vector<std::uint8_t> encode_file(const Picture& picture, PictureFormat format, BmpDepth depth, PngSettings png)
{
    try {
        return format == PictureFormat::png ? encode_png(picture, png) : encode_bmp(picture, depth);
    } catch (const BmpError& e) {
        throw UserError(std::string("Cannot encode the picture: ") + e.what());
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

Renderer::Renderer(std::filesystem::path folder, bool banner, PictureFormat format, PngCompression compression)
    : start_(cleared_start_board(render_text_dpi)), series_{std::move(folder), 0}, banner_(banner), format_(format),
      compression_(compression)
{
}

Board Renderer::draw(const Position& position) const
{
    Board board = start_;
    draw_position(board, position, banner_);
    return board;
}

Renderer::Written Renderer::render(const Position& position) { return render(position, banner_); }

Renderer::Written Renderer::render(const Position& position, bool banner)
{
    return place(encode(position, banner, work_));
}

Renderer::Encoded Renderer::encode(const Position& position, bool banner, Board& work) const
{
    work = start_;
    draw_position(work, position, banner);
    // Snapshots stay RGB for the readers of fixtures; the board-state picture has a couple of
    // hundred colours at most, and a palette makes it a fraction of the size.
    return {encode_file(work.picture, format_, BmpDepth::rgb24, {compression_, PngColours::rgb}),
            encode_file(render_move_data(work.last_count), format_, BmpDepth::rgb32,
                        {compression_, PngColours::indexed_when_few}),
            work.last_count, work.turn};
}

Renderer::Written Renderer::place(const Encoded& encoded)
{
    // Flushed once for the whole run by its caller (flush_to_disk): per file it made bulk saving slow.
    // The search for the next number starts after the last one written rather than at 1, which
    // would stat every earlier snapshot again for each position.
    if (format_ == PictureFormat::png)
        write_next_png_snapshot(series_, encoded.snapshot, Durability::later);
    else
        write_next_snapshot(series_, encoded.snapshot, Durability::later);
    Written written{series_.number, false, encoded.board_state, encoded.turn};
    const std::filesystem::path move_data = series_.folder / move_data_name(written.number, format_);
    written.move_data =
        write_file_atomically(move_data, encoded.move_data, Placement::only_if_free, Durability::later);
    return written;
}

} // namespace boardmime
