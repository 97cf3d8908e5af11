/*
 * Tests read_placed_window on pictures where the window is placed somewhere on a larger canvas,
 * stretched, sometimes with a pointer over it and sometimes passed through JPEG. In each case
 * find_window first locates the window, and its result goes to read_placed_window with the same
 * looks. One test draws real positions through choose_variation and show_varied, then checks every
 * reading whose verdict says it was read. The other stamps a single wrong disc or count onto an
 * exact window and requires each stretch to be called inconsistent.
 */
#include "assets/builtin_pictures.h"
#include "board/find_window.h"
#include "board/layout.h"
#include "board/read_placed.h"
#include "commands/position_picture.h"
#include "commands/variation.h"
#include "picture/jpeg.h"
#include "picture/text.h"
#include "positions/notation.h"

#include <gtest/gtest.h>

#include <random>

namespace boardmime {
namespace {

// Built on the first call and then shared by both tests, so the 96 dpi looks are drawn only once.
const WindowLooks& looks()
{
    static const WindowLooks drawn = window_looks(96);
    return drawn;
}

// Rows are the outer loop and columns the inner one, while cells are indexed [column][row], so the
// text comes out in the same order as the first 64 characters of a position string.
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
    // Each picture gets the next number, which is passed to choose_variation and printed with
    // every failure, so a failing picture can be named.
    std::uint64_t number = 0;
    for (const char* text : positions) {
        Board board = cleared_start_board(96);
        paste_position(board, text);
        // Position strings hold 64 cells, a space and then the side at index 65, which is the
        // character the side check reads.
        const std::string board_truth = std::string(text).substr(0, 64);
        // Quality 0 skips JPEG entirely. Three positions, three qualities and two pointer settings
        // give 18 pictures.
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
                // Only exact and warned readings are compared with the truth, but the count check
                // after the loops requires that no other verdict ever occurs.
                const bool read = reading.verdict == Verdict::exact || reading.verdict == Verdict::warned;
                if (read) {
                    EXPECT_EQ(board_text(reading), board_truth) << number << " " << reading.detail;
                    EXPECT_EQ(*reading.side, text[65] == 'X' ? Turn::black : Turn::white) << number;
                    EXPECT_EQ(*reading.black_count, board.last_count.black_count) << number;
                    EXPECT_EQ(*reading.white_count, board.last_count.white_count) << number;
                }
                // With no JPEG and no pointer, every stretch must be read exactly, not merely with
                // a warning.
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

// A stretched picture is compared on a lattice of each sign's pixels, not all of them: one disc
// changed, or one count, must still keep the picture from being read as it was.
TEST(ReadPlaced, NeverReadsAPictureWithOneSignChangedAsItWas)
{
    Board board = cleared_start_board(96);
    paste_position(board, "X----XO-OO-X-OOO-OOXOXOOOO---XX---OXX-XX-OXXOXOO-O-X--X----OXX-O X");
    // Scans columns in the outer loop and rows in the inner one and returns the first cell holding
    // the code, or {-1, -1} if there is none. The pasted position has both black and empty cells.
    const auto first_cell = [&](CellCode code) {
        for (int column = 0; column < 8; ++column)
            for (int row = 0; row < 8; ++row)
                if (board.last_count.cells[std::size_t(column)][std::size_t(row)] == code)
                    return std::pair{column, row};
        return std::pair{-1, -1};
    };
    // Draws the disc at that cell's top-left corner in a copy of the board picture, so the
    // recorded count no longer matches the cells.
    const auto stamped = [&](CellCode under, const Picture& disc) {
        const auto [column, row] = first_cell(under);
        Picture picture = board.picture;
        const Point at = layout::cell_top_left(column, row);
        picture.draw(at.x, at.y, disc);
        return picture;
    };
    // Blanks the white count area and draws the white count plus one in the count font, centred on
    // the same point as the original digits.
    Picture count_changed = board.picture;
    count_changed.fill(layout::white_count_area, builtin_panel_colour());
    count_changed.set_font_face("Arial");
    count_changed.set_font_size(layout::count_points);
    count_changed.set_brush_style(BrushStyle::clear);
    const std::string digits = std::to_string(board.last_count.white_count + 1);
    draw_text(count_changed, layout::white_count_centre - text_width(count_changed, digits, 96) / 2,
              layout::count_top, digits, 96);
    const std::pair<const char*, Picture> cases[] = {
        {"a white disc over a black one", stamped(CellCode::black, builtin_pictures().image3)},
        {"a black disc on an empty cell", stamped(CellCode::empty, builtin_pictures().image2)},
        {"the white count one higher", count_changed},
    };
    for (const auto& [name, window] : cases)
        for (const double scale : {1.5, 1.37, 1.9}) {
            Variation variation;
            variation.scale = scale;
            variation.window_at = {211, 57};
            const Picture picture = show_varied(window, variation, Size{1600, 1100});
            const auto found = find_window(picture, looks(), 24);
            ASSERT_TRUE(found) << name << " at " << scale;
            const WindowReading reading = read_placed_window(picture, looks(), *found);
            EXPECT_EQ(reading.verdict, Verdict::inconsistent) << name << " at " << scale << ": " << reading.detail;
            // In every case, the disc ones included, the detail must report a count that
            // disagrees.
            EXPECT_NE(reading.detail.find(" count says "), std::string::npos) << name << " at " << scale << ": "
                                                                              << reading.detail;
        }
}

} // namespace
} // namespace boardmime
