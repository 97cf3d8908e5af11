#pragma once

#include "board/board.h"

#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

namespace boardmime {

// A linear undo history of the commands that changed the board picture, the board state or the
// turn. A step keeps only the 32 x 32 tiles whose pixels changed, before and after, unless the
// picture changed size (a reload of another picture), which keeps both pictures whole. The steps
// together never hold more than the byte limit; the oldest go first to make room. Undo and redo
// bring back the picture (pixels, drawing state, resolution), what the last recount read and the
// side to move, and which snapshot the picture shows; the pointer and the files are not part of a
// step.
class History {
public:
    static constexpr std::size_t default_byte_limit = std::size_t(64) << 20;
    static constexpr int tile_side = 32;

    explicit History(std::size_t byte_limit = default_byte_limit) : byte_limit_(byte_limit) {}

    // Recording without a copy of the whole picture per command: the history keeps the state as
    // of the last sync, record or undo, and a step compares only the tiles under the areas the
    // picture marks changed (Picture::changed). So every change to the picture between two calls
    // must be marked and not yet taken; a view takes them afterwards.
    // `sync` takes the board's whole state as the start of the next step (after opening).
    // record(after) records the step from there to `after` as one step, dropping any redo steps,
    // and starts the next one at `after`. A command that changed nothing records nothing. Returns
    // whether a step was recorded: false without a sync first (it only syncs), and false for a
    // step larger than the whole limit, which also empties the history.
    void sync(const Board& board);
    bool synced() const { return synced_picture_.has_value(); }
    bool record(const Board& after);

    // Restores the state before the last step / after the next one and marks the restored areas
    // of the picture changed. Returns false when there is nothing to undo / redo.
    bool undo(Board& board);
    bool redo(Board& board);

    bool can_undo() const { return position_ > 0; }
    bool can_redo() const { return position_ < steps_.size(); }
    std::size_t undo_steps() const { return position_; }
    std::size_t redo_steps() const { return steps_.size() - position_; }
    std::size_t bytes() const { return bytes_; }
    std::size_t byte_limit() const { return byte_limit_; }
    void clear();

private:
    struct Side {
        BoardState board_state;
        Turn turn = Turn::black;
        DrawingState drawing;
        Resolution resolution;
        bool transparent = false;
        ShownSnapshot shown;
    };
    struct Tile {
        Rect area;
        std::vector<Colour> before;
        std::vector<Colour> after;
    };
    struct Step {
        Side before;
        Side after;
        int width = 0; // the picture's size, when it kept it
        int height = 0;
        std::vector<Tile> tiles;
        std::optional<Picture> whole_before; // both set when the picture changed size
        std::optional<Picture> whole_after;
        std::size_t bytes = 0;
    };

    // Which side of a step apply puts on the board.
    enum class Direction { undo, redo };
    bool apply(const Step& step, Direction direction, Board& board);
    static Side side_of(const Board& board);
    // Whether a step changes more than the drawing state or which snapshot is shown, which alone
    // make no step: a Save that leaves the picture as it was is nothing to undo.
    static bool sides_differ(const Side& before, const Side& after);
    // Adds a step; false when it changed nothing.
    bool push(Step step, bool changed);

    // The state the next step starts from, when synced.
    std::optional<Picture> synced_picture_;
    Side synced_side_;

    std::deque<Step> steps_;
    std::size_t position_ = 0; // steps_[0 .. position_) can be undone
    std::size_t bytes_ = 0;
    std::size_t byte_limit_;
};

} // namespace boardmime
