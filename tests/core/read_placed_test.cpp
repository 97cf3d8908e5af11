#include "board/find_window.h"
#include "board/read_placed.h"
#include "commands/position_picture.h"
#include "commands/variation.h"
#include "picture/jpeg.h"
#include "positions/notation.h"

#include <gtest/gtest.h>

#include <random>

namespace boardmime {
namespace {

const WindowLooks& looks()
{
    static const WindowLooks drawn = window_looks(96);
    return drawn;
}

std::string board_text(const WindowReading& reading)
{
    std::string text;
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column)
            text += reading.cells[std::size_t(column)][std::size_t(row)];
    return text;
}

// Varied pictures of drawn positions read back: never a wrong board, side or count unless the
// verdict says something is off, every stretch without JPEG read exactly, and nothing refused
// down to JPEG quality 50.
TEST(ReadPlaced, ReadsVariedPicturesOfPositionsHonestly)
{
    std::mt19937 random(5);
    const char* positions[] = {
        "---------------------------OX------XO--------------------------- X",
        "X----XO-OO-X-OOO-OOXOXOOOO---XX---OXX-XX-OXXOXOO-O-X--X----OXX-O X",
        "XO-XXOOO--XOXOXO----X-X-XOXXOOOOO-OXOXO--OX--OX-XOO-O-OO-OXXO-OX O",
    };
    VariationChoices choices;
    choices.scales = {1, 1.25, 1.5, 2};
    choices.canvas = Size{1600, 1100};
    choices.pointer = true;
    int exact = 0, warned = 0, other = 0;
    std::uint64_t number = 0;
    for (const char* text : positions) {
        Board board = cleared_start_board(96);
        paste_position(board, text);
        const std::string board_truth = std::string(text).substr(0, 64);
        for (int quality : {0, 90, 50}) {
            for (bool pointer : {false, true}) {
                choices.pointer = pointer;
                const Variation variation = choose_variation(choices, {548, 480}, ++number);
                Picture picture = show_varied(board.picture, variation, choices.canvas);
                if (quality)
                    picture = decode_jpeg(encode_jpeg(picture, quality));
                const auto found = find_window(picture, looks(), 24);
                ASSERT_TRUE(found) << number;
                const WindowReading reading = read_placed_window(picture, looks(), *found);
                const bool read = reading.verdict == Verdict::exact || reading.verdict == Verdict::warned;
                if (read) {
                    EXPECT_EQ(board_text(reading), board_truth) << number << " " << reading.detail;
                    EXPECT_EQ(*reading.side, text[65] == 'X' ? Turn::black : Turn::white) << number;
                    EXPECT_EQ(*reading.black_count, board.last_count.black_count) << number;
                    EXPECT_EQ(*reading.white_count, board.last_count.white_count) << number;
                }
                if (!quality && !pointer) {
                    EXPECT_EQ(reading.verdict, Verdict::exact) << number << " " << reading.detail;
                }
                exact += reading.verdict == Verdict::exact;
                warned += reading.verdict == Verdict::warned;
                other += !read;
            }
        }
    }
    EXPECT_EQ(other, 0) << exact << " exact, " << warned << " warned: at JPEG quality 50 and above all are read";
    EXPECT_GT(exact, warned);
}

} // namespace
} // namespace boardmime
