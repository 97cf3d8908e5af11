#pragma once

#include "positions/position.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace boardmime {

// The standard start: White on d4 and e5, Black on e4 and d5, Black to move.
Position start_position();

// The discs a disc of `side` on `square` would flip, in all eight directions; empty when the
// square is taken or the move flips nothing, which makes it illegal.
std::vector<Square> flips(const Position& position, Turn side, Square square);

// The legal moves of `side`, row by row from the top-left.
std::vector<Square> legal_moves(const Position& position, Turn side);
bool can_move(const Position& position, Turn side);

// Neither side can move: the board is full or one side is out of moves as well as the other.
bool is_game_over(const Position& position);

// The side to move after `mover` has moved: the opponent if it can move, else the mover if it
// can, else (the game is over) the opponent.
Turn next_to_move(const Position& after, Turn mover);

// Plays a legal move of the side to move: places the disc, flips and sets the side to move next.
// Throws UserError for an illegal move.
Position play(const Position& position, Square square);

// The number of move paths `depth` plies deep. A side without a move passes, and a pass counts as
// a ply; a finished game ends its path early and counts once.
std::uint64_t perft(const Position& position, int depth);

// One move of a game record: a square, or an explicit pass. `side` is known when the record
// names the colour of each move (GGF's B[] and W[]).
struct Move {
    std::optional<Square> square; // nothing for a pass
    std::optional<Turn> side;
    friend bool operator==(const Move&, const Move&) = default;
};

// "f5", or "pass".
std::string move_name(const Move& move);

// Why a game cannot be replayed: the move's number in the record (from 1) and what it was.
struct ReplayError {
    std::size_t move_number = 0;
    std::string move;
    std::string reason;
    // "move 12 (h8): the square is taken"
    std::string message() const;
};

// The positions of a game, from `start` (entry 0) to after the last move, each with the side to
// move next. A side without a legal move passes, written or not. An explicit pass is accepted only
// from a side that has no legal move; it repeats the position, so that entry n is always the
// position after the record's n-th move. A move whose colour is given must be that of the side to
// move.
std::variant<std::vector<Position>, ReplayError> replay(const Position& start, const std::vector<Move>& moves);

} // namespace boardmime
