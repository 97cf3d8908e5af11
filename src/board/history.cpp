/*
 * Records board commands as undoable steps by comparing the board with a private copy of its state
 * as of the last sync, record or undo. record compares only the tiles under the picture's marked
 * changed areas, stores each differing tile before and after, then patches the copy so it matches
 * the board; a picture of another size is kept whole on both sides instead. push drops redo steps
 * and the oldest steps to stay within the byte limit. apply writes one side of a step back into
 * the board and, when synced, into the copy, so the next record compares against the restored
 * state.
 */
#include "board/history.h"

#include <algorithm>
#include <utility>

namespace boardmime {

namespace {

std::vector<Colour> copy_area(const Picture& picture, Rect area)
{
    // Sized once and copied row by row: growing the vector per row was most of a click's undo step.
    const std::size_t width = std::size_t(area.width());
    // Row-major, area.width() colours per row, the layout copy_into and paste_area read back.
    std::vector<Colour> pixels(width * std::size_t(area.height()));
    Colour* to = pixels.data();
    for (int y = area.top; y < area.bottom; ++y, to += width)
        std::copy_n(picture.row(y).data() + area.left, width, to);
    return pixels;
}

void copy_into(Picture& picture, Rect area, const std::vector<Colour>& pixels)
{
    // `pixels` must hold area.width() * area.height() colours in the order copy_area wrote them.
    auto from = pixels.begin();
    for (int y = area.top; y < area.bottom; ++y) {
        auto to = picture.row(y).subspan(std::size_t(area.left), std::size_t(area.width()));
        std::copy(from, from + area.width(), to.begin());
        from += area.width();
    }
}

// Puts pixels back into a picture a view shows, so the view repaints them.
void paste_area(Picture& picture, Rect area, const std::vector<Colour>& pixels)
{
    copy_into(picture, area, pixels);
    // Marking the area also lets the view repaint it.
    picture.mark_changed(area);
}

// A tile under a marked area may still hold the same pixels, for example when a disc is drawn over
// an identical one; skipping it keeps steps small and lets such a command record nothing.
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

// Counts the pixel buffer and the Picture object itself, so a whole-picture step is charged for
// both.
std::size_t picture_bytes(const Picture& picture) { return picture.pixels().size_bytes() + sizeof(Picture); }

// The tiles of a picture of `bounds` that meet any of `areas`, each once, in reading order.
std::vector<Rect> tiles_under(const std::vector<Rect>& areas, Rect bounds, int side)
{
    // Counts from 0, so bounds are taken to start at the origin; a 548 x 480 picture with side 32
    // gives (548 + 31) / 32 = 18 columns and 15 rows.
    const int columns = (bounds.right + side - 1) / side;
    const int rows = (bounds.bottom + side - 1) / side;
    std::vector<bool> marked(std::size_t(columns) * std::size_t(rows), false);
    for (const Rect& area : areas) {
        const Rect a = area.intersected(bounds);
        if (a.empty())
            continue;
        // Half-open: an area {40, 30, 70, 64} covers tile rows 0 .. 63 / 32 = 1 and columns 1 ..
        // 69 / 32 = 2.
        for (int row = a.top / side; row <= (a.bottom - 1) / side; ++row)
            for (int column = a.left / side; column <= (a.right - 1) / side; ++column)
                marked[std::size_t(row) * std::size_t(columns) + std::size_t(column)] = true;
    }
    // Edge tiles are clipped, so the 18th column of a 548-wide picture is only 4 pixels wide.
    std::vector<Rect> tiles;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            if (marked[std::size_t(row) * std::size_t(columns) + std::size_t(column)])
                tiles.push_back(
                    Rect{column * side, row * side, (column + 1) * side, (row + 1) * side}.intersected(bounds));
    return tiles;
}

} // namespace

void History::clear()
{
    steps_.clear();
    position_ = 0;
    bytes_ = 0;
}

History::Side History::side_of(const Board& board)
{
    const Picture& picture = board.picture;
    return {board.last_count, board.turn, picture.state, picture.resolution, picture.transparent, board.shown};
}

void History::sync(const Board& board)
{
    synced_picture_.reset(); // if the copy fails, the next record syncs again
    synced_picture_ = board.picture;
    synced_side_ = side_of(board);
}

bool History::record(const Board& after)
{
    // The first record without a sync only takes `after` as the starting state.
    if (!synced_picture_) {
        sync(after);
        return false;
    }
    Picture& old_picture = *synced_picture_;
    const Picture& new_picture = after.picture;
    Step step;
    step.before = synced_side_;
    step.after = side_of(after);
    // Starts at the step's own size; tiles or whole pictures are added below, and push weighs the
    // total against the limit.
    step.bytes = sizeof(Step);
    step.width = new_picture.width();
    step.height = new_picture.height();
    // A change of the drawing state or the shown snapshot alone makes no step, though it is still
    // kept in the step's sides.
    bool changed = sides_differ(step.before, step.after);
    try {
        if (old_picture.width() != new_picture.width() || old_picture.height() != new_picture.height()) {
            // Moving out the synced picture is allowed because it is replaced by a copy of the new
            // one just below.
            step.whole_before = std::move(old_picture);
            step.whole_after = new_picture;
            step.bytes += picture_bytes(*step.whole_before) + picture_bytes(new_picture);
            changed = true;
            synced_picture_ = new_picture;
        } else {
            // Only marked areas are compared: a change the picture did not mark is never recorded
            // and would later make the copy differ from the board.
            for (const Rect& tile : tiles_under(new_picture.changed(), new_picture.bounds(), tile_side)) {
                if (same_area(old_picture, new_picture, tile))
                    continue;
                step.tiles.push_back({tile, copy_area(old_picture, tile), copy_area(new_picture, tile)});
                step.bytes += sizeof(Tile) + 2 * step.tiles.back().before.size() * sizeof(Colour);
            }
            // After all tiles are compared, the copy is patched to equal the new picture without
            // copying it whole.
            for (const Tile& tile : step.tiles)
                copy_into(old_picture, tile.area, tile.after);
            changed = changed || !step.tiles.empty();
        }
    } catch (...) {
        // The synced picture may be half updated; the next record starts afresh.
        synced_picture_.reset();
        throw;
    }
    // Advanced even when push records nothing, so the next step starts from `after`.
    synced_side_ = step.after;
    return push(std::move(step), changed);
}

bool History::sides_differ(const Side& before, const Side& after)
{
    return before.board_state != after.board_state || before.turn != after.turn ||
           before.resolution != after.resolution || before.transparent != after.transparent;
}

bool History::push(Step step, bool changed)
{
    if (!changed)
        return false;

    // A new step after an undo replaces what could have been redone.
    while (steps_.size() > position_) {
        bytes_ -= steps_.back().bytes;
        steps_.pop_back();
    }
    // Redo steps are already gone; a step that could never fit also empties the undo steps.
    if (step.bytes > byte_limit_) {
        clear();
        return false;
    }
    // Ends at the latest with the deque empty, since step.bytes is within the limit.
    while (bytes_ + step.bytes > byte_limit_) {
        bytes_ -= steps_.front().bytes;
        steps_.pop_front();
    }
    bytes_ += step.bytes;
    steps_.push_back(std::move(step));
    position_ = steps_.size();
    return true;
}

bool History::apply(const Step& step, Direction direction, Board& board)
{
    const bool forward = direction == Direction::redo;
    Picture& picture = board.picture;
    if (step.whole_before) {
        // take_changed drops earlier marks before the whole picture is marked changed.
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
    // When not synced, the next record syncs from the board instead.
    if (synced_picture_) {
        if (step.whole_before)
            synced_picture_ = forward ? *step.whole_after : *step.whole_before;
        else
            for (const Tile& tile : step.tiles)
                copy_into(*synced_picture_, tile.area, forward ? tile.after : tile.before);
        synced_side_ = side;
    }
    picture.state = side.drawing;
    picture.resolution = side.resolution;
    picture.transparent = side.transparent;
    board.last_count = side.board_state;
    // Set directly: the turn setter would draw the indicators again.
    board.turn = side.turn;
    board.shown = side.shown;
    return true;
}

bool History::undo(Board& board)
{
    if (!can_undo())
        return false;
    // The position moves only after a successful apply; a failed apply has already cleared the
    // history.
    if (!apply(steps_[position_ - 1], Direction::undo, board))
        return false;
    --position_;
    return true;
}

bool History::redo(Board& board)
{
    if (!can_redo())
        return false;
    if (!apply(steps_[position_], Direction::redo, board))
        return false;
    ++position_;
    return true;
}

} // namespace boardmime
