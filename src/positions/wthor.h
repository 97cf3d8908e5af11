#pragma once

#include "positions/position.h"
#include "positions/rules.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace boardmime {

// WTHOR, the tournament database of the Othello federations: a binary game file for each year
// (.wtb), the players' names (WTHOR.JOU) and the tournaments' names (WTHOR.TRN). Every file is a
// 16-byte header, then fixed-size records; numbers are little-endian.
inline constexpr std::size_t wthor_header_size = 16;
inline constexpr std::size_t wthor_game_size = 68;
inline constexpr std::size_t wthor_player_size = 20;
inline constexpr std::size_t wthor_tournament_size = 26;

struct WthorHeader {
    // When the file was made: century and year in the century, month, day.
    int created_century = 0;
    int created_year = 0;
    int created_month = 0;
    int created_day = 0;
    // The number of games of a game file (4 bytes), and of names of a names file (2 bytes).
    std::uint32_t games = 0;
    std::uint16_t names = 0;
    // The year the games were played; 0 in a names file.
    int game_year = 0;
    // 0 or 8 for the 8 by 8 board, 10 for the 10 by 10 one.
    int board_size = 0;
    // 0 for games, 1 for solitaires.
    int game_type = 0;
    // How deep the theoretical scores were searched.
    int depth = 0;
};

// The first 16 bytes of a WTHOR file, which must hold that many.
WthorHeader read_wthor_header(std::span<const std::uint8_t, wthor_header_size> bytes);

// Why a header cannot start a game file this program reads: a board other than 8 by 8, or
// solitaires. Empty when it can.
std::string wthor_games_refusal(const WthorHeader& header);

// Whether the first 16 bytes of an input that bears no name are most likely a WTHOR game file's
// header: the format has no mark of its own, so every field must hold a value it can take.
bool looks_like_wthor_header(std::span<const std::uint8_t, wthor_header_size> bytes);

struct WthorGame {
    // Numbers into WTHOR.TRN and WTHOR.JOU, from 0.
    int tournament = 0;
    int black = 0;
    int white = 0;
    // The real score: Black's discs at the end, the empty squares counted for the winner.
    int black_score = 0;
    // Black's score under perfect play from the header's depth on; not checked.
    int theoretical_score = 0;
    std::vector<Move> moves;
};

// One game record. A move byte is 10 * row + column, both 1 to 8 (11 is a1, 88 h8); 0 ends the
// game, and only zeros may follow. Passes are not written. On failure, the reason names the move.
std::variant<WthorGame, std::string> read_wthor_game(std::span<const std::uint8_t, wthor_game_size> bytes);

// The names of WTHOR.JOU (20-byte records) or WTHOR.TRN (26-byte records): header, then records
// of NUL-padded text in the Windows Western code page, returned as UTF-8 with trailing blanks
// removed. Throws nothing; a file whose size is not the header's count of records gives why.
std::variant<std::vector<std::string>, std::string> read_wthor_names(std::span<const std::uint8_t> bytes,
                                                                     std::size_t record_size);

// What the real-score byte must hold for a game that ends in `last`: Black's discs, plus the
// empty squares when Black has more discs, plus half of them on a tie.
int wthor_black_score(const Position& last);

} // namespace boardmime
