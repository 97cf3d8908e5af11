#include "board/history.h"

#include <algorithm>
#include <utility>

namespace boardmime {

namespace {

std::vector<Colour> copy_area(const Picture& picture, Rect area)
{
    std::vector<Colour> pixels;
    pixels.reserve(std::size_t(area.width()) * std::size_t(area.height()));
    for (int y = area.top; y < area.bottom; ++y) {
        const auto row = picture.row(y).subspan(std::size_t(area.left), std::size_t(area.width()));
        pixels.insert(pixels.end(), row.begin(), row.end());
    }
    return pixels;
}

void paste_area(Picture& picture, Rect area, const std::vector<Colour>& pixels)
{
    auto from = pixels.begin();
    for (int y = area.top; y < area.bottom; ++y) {
        auto to = picture.row(y).subspan(std::size_t(area.left), std::size_t(area.width()));
        std::copy(from, from + area.width(), to.begin());
        from += area.width();
    }
    picture.mark_changed(area);
}

bool same_area(const Picture& a, const Picture& b, Rect area)
{
    for (int y = area.top; y < area.bottom; ++y) {
        const auto ra = a.row(y).subspan(std::size_t(area.left), std::size_t(area.width()));
        const auto rb = b.row(y).subspan(std::size_t(area.left), std::size_t(area.width()));
        if (!std::equal(ra.begin(), ra.end(), rb.begin()))
            return false;
    }
    return true;
}

std::size_t picture_bytes(const Picture& picture)
{
    return picture.pixels().size_bytes() + sizeof(Picture);
}

} // namespace

EditState capture_edit_state(const Board& board)
{
    return {board.picture, board.last_count, board.turn};
}

void History::clear()
{
    steps_.clear();
    position_ = 0;
    bytes_ = 0;
}

bool History::record(const EditState& before, const Board& after)
{
    const Picture& old_picture = before.picture;
    const Picture& new_picture = after.picture;
    Step step;
    step.before = {before.last_count, before.turn, old_picture.state, old_picture.resolution, old_picture.transparent};
    step.after = {after.last_count, after.turn, new_picture.state, new_picture.resolution, new_picture.transparent};
    step.bytes = sizeof(Step);
    bool changed = before.last_count != after.last_count || before.turn != after.turn ||
                   old_picture.resolution != new_picture.resolution ||
                   old_picture.transparent != new_picture.transparent;

    if (old_picture.width() != new_picture.width() || old_picture.height() != new_picture.height()) {
        step.whole_before = old_picture;
        step.whole_after = new_picture;
        step.bytes += picture_bytes(old_picture) + picture_bytes(new_picture);
        changed = true;
    } else {
        step.width = new_picture.width();
        step.height = new_picture.height();
        for (int top = 0; top < step.height; top += tile_side)
            for (int left = 0; left < step.width; left += tile_side) {
                const Rect tile =
                    Rect{left, top, left + tile_side, top + tile_side}.intersected(new_picture.bounds());
                if (same_area(old_picture, new_picture, tile))
                    continue;
                step.tiles.push_back({tile, copy_area(old_picture, tile), copy_area(new_picture, tile)});
                step.bytes += sizeof(Tile) + 2 * step.tiles.back().before.size() * sizeof(Colour);
            }
        changed = changed || !step.tiles.empty();
    }
    if (!changed)
        return false;

    // A new step after an undo replaces what could have been redone.
    while (steps_.size() > position_) {
        bytes_ -= steps_.back().bytes;
        steps_.pop_back();
    }
    if (step.bytes > byte_limit_) {
        clear();
        return false;
    }
    while (bytes_ + step.bytes > byte_limit_) {
        bytes_ -= steps_.front().bytes;
        steps_.pop_front();
    }
    bytes_ += step.bytes;
    steps_.push_back(std::move(step));
    position_ = steps_.size();
    return true;
}

bool History::apply(const Step& step, bool forward, Board& board)
{
    Picture& picture = board.picture;
    if (step.whole_before) {
        picture = forward ? *step.whole_after : *step.whole_before;
        picture.take_changed();
        picture.mark_changed(picture.bounds());
    } else {
        // Every change of the picture is recorded, so it has the step's size; if something
        // changed it behind the history's back, the steps no longer fit and are dropped.
        if (picture.width() != step.width || picture.height() != step.height) {
            clear();
            return false;
        }
        for (const Tile& tile : step.tiles)
            paste_area(picture, tile.area, forward ? tile.after : tile.before);
    }
    const Side& side = forward ? step.after : step.before;
    picture.state = side.drawing;
    picture.resolution = side.resolution;
    picture.transparent = side.transparent;
    board.last_count = side.board_state;
    // Set directly: the turn setter would draw the indicators again.
    board.turn = side.turn;
    return true;
}

bool History::undo(Board& board)
{
    if (!can_undo())
        return false;
    if (!apply(steps_[position_ - 1], false, board))
        return false;
    --position_;
    return true;
}

bool History::redo(Board& board)
{
    if (!can_redo())
        return false;
    if (!apply(steps_[position_], true, board))
        return false;
    ++position_;
    return true;
}

} // namespace boardmime
