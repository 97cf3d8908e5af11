#include "render/render.h"

#include "board/move_data.h"
#include "commands/position_picture.h"
#include "files/picture_file.h"

namespace boardmime {

std::string move_data_name(std::int32_t n) { return "QX" + padded_number(n, 3) + "-move.bmp"; }

Renderer::Renderer(std::filesystem::path folder, bool banner)
    : start_(cleared_start_board(render_text_dpi)), series_{std::move(folder), 0}, banner_(banner)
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
    work_ = start_;
    draw_position(work_, position, banner);
    // Flushed once for the whole run by its caller (flush_to_disk): per file it made bulk saving slow.
    // The search for the next number starts after the last one written rather than at 1, which
    // would stat every earlier snapshot again for each position.
    save_next_snapshot(series_, work_.picture, Durability::later);
    Written written{series_.number, false, work_.last_count, work_.turn};
    written.move_data = save_picture(series_.folder / move_data_name(written.number),
                                     render_move_data(work_.last_count), BmpDepth::rgb32, Placement::only_if_free,
                                     Durability::later);
    return written;
}

} // namespace boardmime
