/*
 * Builds two inputs that hold the same 2 000 random games, a WTHOR binary file and a text move
 * list, and returns three callables. The first two each read and replay one input through
 * InputReader and store their position count in a shared pair. The third compares the two counts.
 * The pair starts at zero, so the check reports a mismatch unless both sides have run first.
 */
#include "reading_goal.h"

#include "positions/archive.h"

#include <memory>
#include <random>
#include <sstream>

namespace boardmime {

namespace {

constexpr int game_count = 2000;

// A game of random legal moves from the start to its end.
std::vector<Square> random_game(std::mt19937& random)
{
    std::vector<Square> moves;
    Position position = start_position();
    while (!is_game_over(position)) {
        const std::vector<Square> legal = legal_moves(position, position.to_move);
        // Picks a legal move by taking the generator's output modulo the number of legal moves;
        // for example, an output of 10 with 4 legal moves picks index 2.
        const Square square = legal[random() % legal.size()];
        moves.push_back(square);
        position = play(position, square);
    }
    return moves;
}

// A WTHOR game file of these games: the header, then 68-byte records with the real score.
std::string wthor_file(const std::vector<std::vector<Square>>& games)
{
    // The 16-byte header has four fixed bytes, then the game count low byte first (2000 gives
    // 0xD0, 0x07, 0, 0), then eight bytes that hold 2001 split into its low and high bytes.
    std::string bytes{20, 26, 12, 15};
    for (int shift = 0; shift < 32; shift += 8)
        bytes += char(games.size() >> shift);
    bytes += std::string{0, 0, char(2001 & 0xFF), char(2001 >> 8), 8, 0, 22, 0};
    for (const auto& game : games) {
        Position position = start_position();
        for (const Square square : game)
            position = play(position, square);
        // Each record has eight leading bytes, with Black's score in byte 6, then one byte per
        // move coded as 10 * (row + 1) + column + 1 (row 2, column 3 gives 34), padded with zeros
        // to 60 move bytes.
        std::string record(8, '\0');
        record[6] = char(wthor_black_score(position));
        for (const Square square : game)
            record += char(10 * (square.row + 1) + square.column + 1);
        bytes += record + std::string(60 - game.size(), '\0');
    }
    return bytes;
}

// Writes one line per game, with the square names of its moves joined with nothing between them.
std::string move_list_file(const std::vector<std::vector<Square>>& games)
{
    std::string text;
    for (const auto& game : games) {
        for (const Square square : game)
            text += square_name(square);
        text += '\n';
    }
    return text;
}

// Reads a whole input and replays every game; the number of positions, or -1 after any error.
long read_and_replay(const std::string& name, const std::string& bytes)
{
    std::istringstream in(bytes);
    InputReader reader(in, name);
    long positions = 0;
    // Adds the positions of each replayed game. An item that is not a NamedRecord, or that fails
    // to replay, sets the total to minus a billion. Later games add at most a few hundred
    // thousand, so the total stays negative and the check fails on it.
    const auto replay_all = [&](const std::vector<InputItem>& items) {
        for (const auto& item : items) {
            const auto* named = std::get_if<NamedRecord>(&item);
            const auto played = named ? play(*named) : std::variant<std::vector<Position>, std::string>("error");
            if (const auto* all = std::get_if<std::vector<Position>>(&played))
                positions += long(all->size());
            else
                positions = -1'000'000'000;
        }
    };
    // next() yields batches until the stream is exhausted, then finish() hands over the items
    // still held.
    while (const auto items = reader.next())
        replay_all(*items);
    replay_all(reader.finish());
    return positions;
}

} // namespace

ReadingSides reading_sides()
{
    // The fixed seed makes every call build the same games, and both files are written from this
    // one list.
    std::mt19937 random(2001);
    std::vector<std::vector<Square>> games;
    for (int i = 0; i < game_count; ++i)
        games.push_back(random_game(random));
    // Both files are built here, before either side runs, so each side only reads and replays.
    const auto wthor = std::make_shared<const std::string>(wthor_file(games));
    const auto text = std::make_shared<const std::string>(move_list_file(games));
    // The pair's first count is filled by the WTHOR side and its second by the move-list side.
    const auto seen = std::make_shared<std::pair<long, long>>();
    return {[wthor, seen] { seen->first = read_and_replay("WTH_2001.wtb", *wthor); },
            [text, seen] { seen->second = read_and_replay("games.txt", *text); },
            [seen]() -> std::string {
                // Passes with an empty string only when the WTHOR side saw at least one position
                // and both sides agree.
                if (seen->first <= 0 || seen->first != seen->second)
                    return "the WTHOR side read " + std::to_string(seen->first) + " positions, the move lists " +
                           std::to_string(seen->second);
                return {};
            }};
}

} // namespace boardmime
