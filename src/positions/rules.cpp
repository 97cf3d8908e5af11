/*
 * Othello rules on a Position. Everything is built on flips: legal_moves, can_move and play all
 * ask it whether a square flips anything. next_to_move decides passes after a move. perft counts
 * move paths in which a pass takes a ply. replay checks each move of a record and returns one
 * position per move.
 */
#include "positions/rules.h"

#include "picture/error.h"

namespace boardmime {

namespace {

// Steps as column and row offsets, held in Square, covering all eight neighbours.
constexpr Square directions[] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};

bool on_board(int column, int row) { return column >= 0 && column < 8 && row >= 0 && row < 8; }

const char* side_name(Turn side) { return side == Turn::black ? "Black" : "White"; }

} // namespace

Position start_position()
{
    Position position;
    // Cells are indexed [column][row], so d4 is [3][3] and e4 is [4][3].
    position.cells[3][3] = CellCode::white; // d4
    position.cells[4][4] = CellCode::white; // e5
    position.cells[4][3] = CellCode::black; // e4
    position.cells[3][4] = CellCode::black; // d5
    position.to_move = Turn::black;
    return position;
}

std::vector<Square> flips(const Position& position, Turn side, Square square)
{
    std::vector<Square> flipped;
    // A taken or off-board square gives an empty list, which callers read as an illegal move.
    if (!on_board(square.column, square.row) || position.cells[square.column][square.row] != CellCode::empty)
        return flipped;
    const CellCode own = disc_of(side);
    const CellCode other = disc_of(opponent(side));
    for (const Square d : directions) {
        int column = square.column + d.column;
        int row = square.row + d.row;
        std::size_t run = 0;
        // From the start, Black on d3 ([3][2]) stepping (0,1) passes the white d4, so run is 1,
        // then reaches its own disc on d5, so d4 flips.
        while (on_board(column, row) && position.cells[column][row] == other) {
            column += d.column;
            row += d.row;
            ++run;
        }
        // A run counts only when the player's own disc closes it.
        if (run == 0 || !on_board(column, row) || position.cells[column][row] != own)
            continue;
        // Indices 1 to run cover only the opponent discs walked over, never the closing disc.
        for (std::size_t i = 1; i <= run; ++i)
            flipped.push_back({square.column + int(i) * d.column, square.row + int(i) * d.row});
    }
    return flipped;
}

std::vector<Square> legal_moves(const Position& position, Turn side)
{
    std::vector<Square> moves;
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column)
            if (!flips(position, side, {column, row}).empty())
                moves.push_back({column, row});
    return moves;
}

bool can_move(const Position& position, Turn side)
{
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column)
            if (!flips(position, side, {column, row}).empty())
                return true;
    return false;
}

bool is_game_over(const Position& position)
{
    return !can_move(position, Turn::black) && !can_move(position, Turn::white);
}

// If the opponent has no move but the mover does, the mover goes again, which is how an unwritten
// pass is made.
Turn next_to_move(const Position& after, Turn mover)
{
    if (can_move(after, opponent(mover)))
        return opponent(mover);
    if (can_move(after, mover))
        return mover;
    return opponent(mover);
}

Position play(const Position& position, Square square)
{
    const Turn mover = position.to_move;
    const std::vector<Square> flipped = flips(position, mover, square);
    if (flipped.empty())
        throw UserError(std::string(side_name(mover)) + " cannot play " + square_name(square));
    Position after = position;
    after.cells[square.column][square.row] = disc_of(mover);
    for (const Square s : flipped)
        after.cells[s.column][s.row] = disc_of(mover);
    after.to_move = next_to_move(after, mover);
    return after;
}

std::uint64_t perft(const Position& position, int depth)
{
    if (depth == 0)
        return 1;
    const std::vector<Square> moves = legal_moves(position, position.to_move);
    // When the side to move has no move and the opponent has none either, the game is over and the
    // path counts once whatever depth is left; otherwise the pass uses up one ply.
    if (moves.empty()) {
        if (!can_move(position, opponent(position.to_move)))
            return 1;
        Position passed = position;
        passed.to_move = opponent(position.to_move);
        return perft(passed, depth - 1);
    }
    std::uint64_t paths = 0;
    for (const Square move : moves) {
        // Plain alternation: `play` would skip a pass, and the pass must count as a ply here.
        Position after = play(position, move);
        after.to_move = opponent(position.to_move);
        paths += perft(after, depth - 1);
    }
    return paths;
}

std::string move_name(const Move& move) { return move.square ? square_name(*move.square) : "pass"; }

std::string ReplayError::message() const
{
    return "move " + std::to_string(move_number) + " (" + move + "): " + reason;
}

std::variant<std::vector<Position>, ReplayError> replay(const Position& start, const std::vector<Move>& moves)
{
    std::vector<Position> positions{start};
    Position current = start;
    // Whose turn it is by strict alternation; an explicit pass answers for this side.
    Turn alternating = start.to_move;
    // A start whose side to move is out of moves passes, unless the record says so itself.
    const bool start_passes = !can_move(start, start.to_move) && can_move(start, opponent(start.to_move));
    const bool pass_written = !moves.empty() && !moves.front().square;
    if (start_passes && !pass_written)
        current.to_move = opponent(start.to_move);

    for (std::size_t i = 0; i < moves.size(); ++i) {
        const Move& move = moves[i];
        const auto fail = [&](std::string reason) { return ReplayError{i + 1, move_name(move), std::move(reason)}; };
        if (!move.square) {
            // The passer is the colour the record gives, or else the side that strict alternation
            // expects.
            const Turn passer = move.side.value_or(alternating);
            if (can_move(current, passer))
                return fail(std::string("a pass, but ") + side_name(passer) + " can move");
            // When to_move is already someone else, because play or the start rule skipped the
            // passer, the position is left as it is. For example, after White's move leaves Black
            // without a move, White stays to move, and a written Black pass changes nothing.
            if (current.to_move == passer)
                current.to_move = next_to_move(current, passer);
            alternating = opponent(passer);
            positions.push_back(current);
            continue;
        }
        // The game-over check comes before the colour check, so any move after the end gets this
        // reason.
        if (is_game_over(current))
            return fail("the game is already over");
        if (move.side && *move.side != current.to_move)
            return fail(std::string("it is ") + side_name(current.to_move) + "'s move, not " + side_name(*move.side) +
                        "'s");
        const Square square = *move.square;
        if (current.cells[square.column][square.row] != CellCode::empty)
            return fail("the square is taken");
        if (flips(current, current.to_move, square).empty())
            return fail(std::string("a ") + side_name(current.to_move) + " disc there flips nothing");
        // alternating is set before play, so a later written pass is credited to the side that
        // play skipped.
        alternating = opponent(current.to_move);
        current = play(current, square);
        positions.push_back(current);
    }
    return positions;
}

} // namespace boardmime
