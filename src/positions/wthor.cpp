/*
 * Decodes the WTHOR database's binary records: the 16-byte header, the 68-byte game records and
 * the NUL-padded name records of the players' and tournaments' files. Every multi-byte number is
 * read little-endian. read_wthor_header is the common first step, and wthor_games_refusal and
 * looks_like_wthor_header judge the header it returns. read_wthor_game and read_wthor_names turn
 * records into moves and UTF-8 names, and give a message instead of a value when the bytes break
 * the format. wthor_black_score gives the score that a replayed game's record must hold.
 */
#include "positions/wthor.h"

#include <array>

namespace boardmime {

namespace {

// Low byte first: 0x34 then 0x12 give 0x1234, so the result is 0 to 65535. The caller must leave
// two bytes from `at`.
int two_bytes(std::span<const std::uint8_t> bytes, std::size_t at) { return bytes[at] | bytes[at + 1] << 8; }

// The Windows Western code page's 0x80 to 0x9F; the rest of its upper half is Latin-1. The five
// unassigned bytes become the replacement character.
constexpr std::array<char16_t, 32> cp1252_high = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                                  0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// Writes one code point as one to three bytes. Three are enough because every value that name_text
// passes, a byte or an entry of cp1252_high, is below 0x10000. For 0xE9 the second branch gives
// 0xC3 (0xC0 | 3), then 0xA9 (0x80 | 0x29).
void append_utf8(std::string& text, char32_t code)
{
    if (code < 0x80) {
        text += char(code);
    } else if (code < 0x800) {
        text += char(0xC0 | code >> 6);
        text += char(0x80 | (code & 0x3F));
    } else {
        text += char(0xE0 | code >> 12);
        text += char(0x80 | (code >> 6 & 0x3F));
        text += char(0x80 | (code & 0x3F));
    }
}

// A NUL-padded name as UTF-8. Control bytes become blanks: a name ends up in a tab-separated list.
std::string name_text(std::span<const std::uint8_t> bytes)
{
    std::string text;
    for (const std::uint8_t byte : bytes) {
        // The first NUL ends the name, whatever the padding after it holds.
        if (byte == 0)
            break;
        if (byte < 0x20 || byte == 0x7F)
            text += ' ';
        else if (byte >= 0x80 && byte < 0xA0)
            append_utf8(text, cp1252_high[byte - 0x80]);
        else
            append_utf8(text, byte);
    }
    // Trailing blanks are removed, including those made from control bytes; leading and inner
    // blanks stay.
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

} // namespace

WthorHeader read_wthor_header(std::span<const std::uint8_t, wthor_header_size> bytes)
{
    WthorHeader header;
    header.created_century = bytes[0];
    header.created_year = bytes[1];
    header.created_month = bytes[2];
    header.created_day = bytes[3];
    // Bytes 4 to 7, low byte first, hold a game file's count of games; bytes 8 and 9 hold a names
    // file's count.
    header.games = std::uint32_t(bytes[4]) | std::uint32_t(bytes[5]) << 8 | std::uint32_t(bytes[6]) << 16 |
                   std::uint32_t(bytes[7]) << 24;
    header.names = std::uint16_t(two_bytes(bytes, 8));
    header.game_year = two_bytes(bytes, 10);
    header.board_size = bytes[12];
    header.game_type = bytes[13];
    header.depth = bytes[14];
    return header;
}

std::string wthor_games_refusal(const WthorHeader& header)
{
    // The board is checked first, so a 10 by 10 file of solitaires is refused for its board size.
    if (header.board_size != 0 && header.board_size != 8)
        return "its header gives a board of size " + std::to_string(header.board_size) +
               "; only 8 by 8 boards can be drawn";
    if (header.game_type != 0)
        return "its header marks it as solitaires (type " + std::to_string(header.game_type) +
               "), not games; only games are read";
    return {};
}

bool looks_like_wthor_header(std::span<const std::uint8_t, wthor_header_size> bytes)
{
    const WthorHeader header = read_wthor_header(bytes);
    // No magic bytes exist, so each field must fall in a range it can take. The day is checked
    // only against 1 to 31, whatever the month, and neither count is checked.
    return header.created_century >= 19 && header.created_century <= 21 && header.created_year <= 99 &&
           header.created_month >= 1 && header.created_month <= 12 && header.created_day >= 1 &&
           header.created_day <= 31 && (header.board_size == 0 || header.board_size == 8) && header.game_type == 0 &&
           header.depth <= 60 && header.game_year >= 1970 && header.game_year <= 2199;
}

std::variant<WthorGame, std::string> read_wthor_game(std::span<const std::uint8_t, wthor_game_size> bytes)
{
    WthorGame game;
    game.tournament = two_bytes(bytes, 0);
    game.black = two_bytes(bytes, 2);
    game.white = two_bytes(bytes, 4);
    game.black_score = bytes[6];
    game.theoretical_score = bytes[7];
    // Bytes 8 to 67 hold up to 60 moves, one byte each.
    constexpr std::size_t first_move = 8;
    std::size_t end = wthor_game_size;
    for (std::size_t at = first_move; at < wthor_game_size; ++at) {
        const int byte = bytes[at];
        const int number = int(at - first_move) + 1;
        // The first zero fixes `end`, and later zeros leave it there. Any nonzero byte after it is
        // an error.
        if (byte == 0) {
            end = std::min(end, at);
            continue;
        }
        if (end < at)
            return "move " + std::to_string(number) + " (byte " + std::to_string(byte) +
                   ") follows the end of the game after move " + std::to_string(end - first_move);
        // Byte 56 gives row 5 and column 6, stored 0-based with the column first as Square{5, 4}.
        // Byte 90, with row 9 and column 0, fails.
        const int row = byte / 10;
        const int column = byte % 10;
        if (row < 1 || row > 8 || column < 1 || column > 8)
            return "move " + std::to_string(number) + ": byte " + std::to_string(byte) +
                   " is no square (10 × row + column, both 1 to 8)";
        game.moves.push_back({Square{column - 1, row - 1}, std::nullopt});
    }
    // The score is checked only after every move byte has passed, so a bad move is reported first.
    if (game.black_score > 64)
        return "the score byte says Black has " + std::to_string(game.black_score) + " discs, more than 64";
    return game;
}

std::variant<std::vector<std::string>, std::string> read_wthor_names(std::span<const std::uint8_t> bytes,
                                                                     std::size_t record_size)
{
    // A file shorter than the header is refused before read_wthor_header, which needs 16 bytes.
    if (bytes.size() < wthor_header_size)
        return "it holds " + std::to_string(bytes.size()) + " bytes, fewer than the 16 of its header";
    const WthorHeader header = read_wthor_header(bytes.first<wthor_header_size>());
    // The count of names is the 2-byte field; some files also set the 4-byte one. Either will do
    // when the file holds exactly that many records.
    const std::size_t records = (bytes.size() - wthor_header_size) / record_size;
    const bool whole = (bytes.size() - wthor_header_size) % record_size == 0;
    // The records must divide the rest of the file evenly, and their number must equal either
    // header count. For example, 100 names of 20 bytes need exactly 2016 bytes.
    if (!whole || (records != header.names && records != header.games))
        return "it holds " + std::to_string(bytes.size()) + " bytes, but its header announces " +
               std::to_string(header.names) + " names of " + std::to_string(record_size) + " bytes (" +
               std::to_string(wthor_header_size + header.names * record_size) + " bytes in all)";
    std::vector<std::string> names;
    names.reserve(records);
    for (std::size_t i = 0; i < records; ++i)
        names.push_back(name_text(bytes.subspan(wthor_header_size + i * record_size, record_size)));
    return names;
}

int wthor_black_score(const Position& last)
{
    const int black = count(last, CellCode::black);
    const int white = count(last, CellCode::white);
    // With 30 black and 20 white discs, 14 squares are empty and Black scores 44. At 30 each, the
    // 4 empty squares give 32. A tie always leaves an even number empty, so the halving never
    // rounds. When White leads, Black gets only its own discs.
    const int empty = 64 - black - white;
    if (black > white)
        return black + empty;
    if (black == white)
        return black + empty / 2;
    return black;
}

} // namespace boardmime
