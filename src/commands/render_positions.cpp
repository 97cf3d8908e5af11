#include "commands/render_positions.h"

#include "board/move_data.h"
#include "files/atomic_write.h"
#include "files/temporaries.h"
#include "picture/bmp.h"
#include "picture/error.h"
#include "picture/png.h"

namespace boardmime {

namespace {

std::vector<std::uint8_t> encode_file(const Picture& picture, PictureFormat format, BmpDepth depth, PngSettings png)
{
    try {
        return format == PictureFormat::png ? encode_png(picture, png) : encode_bmp(picture, depth);
    } catch (const BmpError& e) {
        throw UserError(std::string("Cannot encode the picture: ") + e.what());
    }
}

} // namespace

void remove_stale_temporaries_in(const std::filesystem::path& folder) { remove_stale_temporaries(folder); }

std::optional<PictureFormat> picture_format_named(std::string_view name)
{
    if (name == "bmp")
        return PictureFormat::bmp;
    if (name == "png")
        return PictureFormat::png;
    return std::nullopt;
}

Renderer::Renderer(std::filesystem::path folder, Banner banner, PictureFormat format, PngCompression compression)
    : start_(cleared_start_board(render_text_dpi)), series_{std::move(folder), 0, 0}, banner_(banner), format_(format),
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

Renderer::Written Renderer::render(const Position& position, Banner banner)
{
    return place(encode(position, banner, work_));
}

Renderer::Encoded Renderer::encode(const Position& position, Banner banner, Workspace& work) const
{
    Board& board = work.board;
    board = start_;
    draw_position(board, position, banner);
    // Snapshots stay RGB for the readers of fixtures; the board-state picture has a couple of
    // hundred colours at most, and a palette makes it a fraction of the size.
    return {encode_file(board.picture, format_, BmpDepth::rgb24, {compression_, PngColours::rgb}),
            encode_file(render_move_data(board.last_count), format_, BmpDepth::rgb32,
                        {compression_, PngColours::indexed_when_few}),
            board.last_count, board.turn};
}

Banner Renderer::banner_for(std::size_t index, std::size_t count) const
{
    return index + 1 == count ? banner_ : Banner::none;
}

Renderer::Written Renderer::place(const Encoded& encoded)
{
    // Flushed once for the whole run (flush). The search for the next number starts after the
    // last one written rather than at 1, which would stat every earlier snapshot again for each
    // position.
    Written written;
    written.snapshot = write_next_snapshot(series_, encoded.snapshot, format_, Durability::later);
    written_.push_back(written.snapshot);
    written.move_data = write_move_data_beside(series_, encoded.move_data, format_, Durability::later);
    if (written.move_data.written)
        written_.push_back(written.move_data.path);
    written.board_state = encoded.board_state;
    written.turn = encoded.turn;
    return written;
}

void Renderer::flush() const { flush_to_disk(written_, series_.folder); }

} // namespace boardmime
