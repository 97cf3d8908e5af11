#!/usr/bin/env python3
"""Random legal games as move lists, one a line, for boardmime-render: input for large fixture
sets and for measuring them. The same --seed gives the same games.

Usage: scripts/random_games.py [--games N | --positions N] [--seed S] > input.txt
Each game is played from the standard start by choosing uniformly among the legal moves, passing
when there is none, to its end; boardmime-render makes one picture per position (about 61 a game).
With --positions, the games' positions are written instead, one a line (the 64 cells and the side
to move), until there are N: input whose pictures are its lines, easy to split into shards.
"""
import argparse
import random

DIRECTIONS = [(dx, dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1) if (dx, dy) != (0, 0)]


def flips(board, x, y, player):
    if board[y][x] != 0:
        return []
    flipped = []
    for dx, dy in DIRECTIONS:
        line = []
        cx, cy = x + dx, y + dy
        while 0 <= cx < 8 and 0 <= cy < 8 and board[cy][cx] == -player:
            line.append((cx, cy))
            cx, cy = cx + dx, cy + dy
        if line and 0 <= cx < 8 and 0 <= cy < 8 and board[cy][cx] == player:
            flipped += line
    return flipped


def legal_moves(board, player):
    return [(x, y) for y in range(8) for x in range(8) if flips(board, x, y, player)]


def position_line(board, player):
    cells = "".join("X" if cell == 1 else "O" if cell == -1 else "-" for row in board for cell in row)
    return cells + (" X" if player == 1 else " O")


def random_game(rng, positions=None):
    """The game's moves; each position, with the side to move after any pass, goes to `positions`."""
    board = [[0] * 8 for _ in range(8)]
    board[3][3] = board[4][4] = -1  # white on d4 and e5
    board[3][4] = board[4][3] = 1  # black on e4 and d5
    player, moves = 1, []
    while True:
        if not legal_moves(board, player) and legal_moves(board, -player):
            player = -player  # a pass; at the end, the side to move stays the next in turn
        legal = legal_moves(board, player)
        if positions is not None:
            positions.append(position_line(board, player))
        if not legal:
            return "".join(moves)
        x, y = rng.choice(legal)
        for fx, fy in flips(board, x, y, player):
            board[fy][fx] = player
        board[y][x] = player
        moves.append("abcdefgh"[x] + str(y + 1))
        player = -player


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--games", type=int, default=100)
    parser.add_argument("--positions", type=int)
    parser.add_argument("--seed", type=int, default=1)
    options = parser.parse_args()
    rng = random.Random(options.seed)
    if options.positions is None:
        for _ in range(options.games):
            print(random_game(rng))
        return
    positions = []
    while len(positions) < options.positions:
        random_game(rng, positions)
    print("\n".join(positions[: options.positions]))


if __name__ == "__main__":
    main()
