/*
 * Tests the board logic, starting from the state that start-up builds from the built-in
 * screenshot. The recount reads each cell from a single sample-point pixel, stores the result in
 * `last_count`, and writes both counts as centred text over panel-coloured boxes. Clicks map
 * pointer pixels to cells, stamp the disc of the side to move, and recount. The turn indicators
 * and the result banner draw at fixed positions, and `probe_turn` reads the turn back from one
 * pixel. Most checks build an expected picture with the same font settings and compare only one
 * region with `same_pixels`, so pixels outside that region cannot fail them.
 */
#include "assets/builtin_pictures.h"
#include "board/banner.h"
#include "board/layout.h"
#include "board/placement.h"
#include "board/recount.h"
#include "board/turn.h"
#include "commands/start_up.h"
#include "picture/text.h"
#include "support.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace boardmime {
namespace {

// The panel colour is taken from pixel (1, 1) of `image5`. The helpers below treat it as
// background: any other colour inside a count area counts as ink, and the indicator checks expect
// blanked areas in this colour.
const Colour panel = builtin_pictures().image5.pixel(1, 1);

// A fresh state after start-up in an empty folder: the built-in screenshot, recounted.
class BoardTest : public testing::Test {
protected:
    // `SetUp` runs before each `TEST_F`, so each test starts from its own freshly started program
    // and can change `state` freely.
    void SetUp() override { state = started_program(testing::TempDir() + "boardmime-no-snapshots-here"); }

    // Only draws the disc at the cell's top-left point; it does not recount, so the caller must
    // call `recount` before reading `last_count`.
    void stamp(int column, int row, const Picture& disc)
    {
        const Point at = cell_top_left(column, row);
        state.board.picture.draw(at.x, at.y, disc);
    }

    Program state;
};

// The columns of a text area that hold ink (anything but the panel colour).
std::optional<std::pair<int, int>> inked_columns(const Picture& picture, Rect area)
{
    // Columns are scanned left to right, and the first non-panel pixel in a column marks that
    // column as inked, then `break` moves on to the next column. The pair holds the first and last
    // inked columns, so ink in columns 200 and 203 to 205 gives {200, 205}. A box with no ink
    // gives `nullopt`.
    std::optional<std::pair<int, int>> span;
    for (int x = area.left; x < area.right; ++x)
        for (int y = area.top; y < area.bottom; ++y)
            if (picture.pixel(x, y) != panel) {
                span = span ? std::pair{span->first, x} : std::pair{x, x};
                break;
            }
    return span;
}

// Rects are left, top, right, bottom, with right and bottom excluded, as the loops' `<` shows.
// Each box is 34 x 18, and their centres are (190 + 224) / 2 = 207 and (342 + 376) / 2 = 359.
constexpr Rect white_count_area{190, 380, 224, 398};
constexpr Rect black_count_area{342, 380, 376, 398};

TEST_F(BoardTest, RecountReadsTheStartingPositionOfTheScreenshot)
{
    EXPECT_EQ(state.board.last_count.white_count, 2);
    EXPECT_EQ(state.board.last_count.black_count, 2);
    // `cells` is indexed [column][row]. The starting four sit on the diagonal: white at (3, 3) and
    // (4, 4), black at (4, 3) and (3, 4).
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 8; ++r) {
            CellCode expected = CellCode::empty;
            if ((c == 3 && r == 3) || (c == 4 && r == 4))
                expected = CellCode::white;
            if ((c == 4 && r == 3) || (c == 3 && r == 4))
                expected = CellCode::black;
            EXPECT_EQ(state.board.last_count.cells[c][r], expected) << "cell (" << c << ", " << r << ")";
        }
    // After a recount the picture's pen is the panel colour and its brush is clear. Later drawing
    // on the same picture inherits these settings.
    EXPECT_EQ(state.board.picture.state.pen_colour, panel);
    EXPECT_EQ(state.board.picture.state.brush_style, BrushStyle::clear);
}

TEST_F(BoardTest, RecountWritesBothCountsCentredInPanelColourBoxes)
{
    for (const auto& [area, centre] : {std::pair{white_count_area, 207}, std::pair{black_count_area, 359}}) {
        const auto ink = inked_columns(state.board.picture, area);
        ASSERT_TRUE(ink) << "no count drawn around x = " << centre;
        // Midpoint of the inked span, for example ink in columns 203 to 211 gives (203 + 211 + 1)
        // / 2 = 207.5. The 2-pixel tolerance allows for the glyph's side bearings.
        EXPECT_NEAR((ink->first + ink->second + 1) / 2.0, centre, 2.0);
        // The box is blanked exactly: its corners, clear of the digit, are the panel colour.
        EXPECT_EQ(state.board.picture.pixel(area.left, area.top), panel);
        EXPECT_EQ(state.board.picture.pixel(area.right - 1, area.bottom - 1), panel);
    }
}

TEST_F(BoardTest, FullBoardOfWhiteDiscsCountsSixtyFourCentredOnItsBox)
{
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 8; ++r)
            stamp(c, r, builtin_pictures().image3);
    recount(state.board);
    EXPECT_EQ(state.board.last_count.white_count, 64);
    EXPECT_EQ(state.board.last_count.black_count, 0);

    // The expected box repeats the recount's text setup: Arial 11 on a clear brush, x = 207 minus
    // half the text width, y = 380, 96 dpi. Only `white_count_area` is compared.
    Picture expected(548, 480, panel);
    expected.set_font_face("Arial");
    expected.set_font_size(11);
    expected.set_brush_style(BrushStyle::clear);
    draw_text(expected, 207 - text_width(expected, "64", 96) / 2, 380, "64", 96);
    EXPECT_TRUE(same_pixels(state.board.picture, expected, white_count_area));
}

TEST(BoardResolution, CountsAreDrawnAtTheBoardsOwnTextResolution)
{
    // Two boards in one process, one at the screen's 144 dpi: neither changes how the other draws.
    Board at_144 = initial_board(144);
    // A board built for 144 dpi and started without reloading, next to one from `started_board` at
    // the default resolution.
    start_up_without_reload(at_144);
    const Board at_96 = started_board();
    Picture expected(548, 480, panel);
    expected.set_font_face("Arial");
    expected.set_font_size(11);
    expected.set_brush_style(BrushStyle::clear);
    // The start position has two white discs, so "2" is drawn at 144 dpi.
    draw_text(expected, 207 - text_width(expected, "2", 144) / 2, 380, "2", 144);
    EXPECT_TRUE(same_pixels(at_144.picture, expected, white_count_area));
    // The two resolutions draw different pixels, which shows that the check above depends on the
    // dpi and does not pass trivially.
    EXPECT_FALSE(same_pixels(at_96.picture, at_144.picture, white_count_area));
}

TEST(BoardResolution, RepeatedRecountsLeaveNoPixelOutsideTheCountAreas)
{
    // At 144 dpi and above the digits are larger than the areas the recount blanks.
    for (const int dpi : {96, 144, 192}) {
        SCOPED_TRACE(std::to_string(dpi) + " dpi");
        // No start-up runs here, so `panel_colour` is set by hand before any recount.
        Board board = initial_board(dpi);
        board.panel_colour = panel;
        // This copy receives the same sample-point pixels but never any text. Any difference
        // outside the two count areas is therefore ink that a recount left behind.
        Picture expected = board.picture;
        // Counts of one and two digits, each recounted over the last.
        for (int k = 0; k < 24; ++k) {
            // k runs from 0 to 23, covering columns 0 to 7 of rows 0 to 2. Every k with k % 3 == 0
            // is white, which makes 8 white and 16 black, so the black count grows from one digit
            // to two.
            const Point p = layout::sample_point(k % 8, k / 8);
            const Colour disc = k % 3 ? colours::black : colours::white;
            board.picture.set_pixel(p.x, p.y, disc);
            expected.set_pixel(p.x, p.y, disc);
            recount(board);
        }
        // The `bool` comparison adds 0 or 1 to `stray` for each pixel.
        int stray = 0;
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x)
                if (!white_count_area.contains({x, y}) && !black_count_area.contains({x, y}))
                    stray += board.picture.pixel(x, y) != expected.pixel(x, y);
        EXPECT_EQ(stray, 0);
    }
}

TEST_F(BoardTest, OnlyExactBlackOrWhiteAtASamplePointCounts)
{
    // 0x010101 and 0xFEFEFE are each one step off black and white, and both cells read as empty.
    // The black count of 3 is the starting 2 plus cell (1, 0).
    const Point near_black = sample_point(0, 0);
    const Point near_white = sample_point(7, 7);
    state.board.picture.set_pixel(near_black.x, near_black.y, Colour{0x010101});
    state.board.picture.set_pixel(near_white.x, near_white.y, Colour{0xFEFEFE});
    const Point black = sample_point(1, 0);
    state.board.picture.set_pixel(black.x, black.y, colours::black);
    recount(state.board);
    EXPECT_EQ(state.board.last_count.cells[0][0], CellCode::empty);
    EXPECT_EQ(state.board.last_count.cells[7][7], CellCode::empty);
    EXPECT_EQ(state.board.last_count.cells[1][0], CellCode::black);
    EXPECT_EQ(state.board.last_count.black_count, 3);
}

TEST_F(BoardTest, CellsOutsideASmallerPictureCountAsEmpty)
{
    // 200 x 200 keeps only column 0 and 1's sample points (141, 179) and rows 0 to 2.
    state.board.picture = Picture(200, 200, colours::white);
    recount(state.board);
    EXPECT_EQ(state.board.last_count.white_count, 2 * 3);
    EXPECT_EQ(state.board.last_count.cells[2][0], CellCode::empty);
}

// `name` becomes the test-name suffix through the generator below, so it may hold only letters,
// digits and underscores. A `nullopt` cell means the pointer misses the board.
struct ClickCase {
    std::string name;
    Point pointer;
    std::optional<Cell> cell;
};

class ClickPoints : public testing::TestWithParam<ClickCase> {};

TEST_P(ClickPoints, MapToTheirCellOrToNothing)
{
    EXPECT_EQ(cell_at(GetParam().pointer), GetParam().cell);
}

// The cases pin the board's pixel bounds: x from 123 to 425 and y from 71 to 373, both inclusive.
// The grid line at x = 159 belongs to column 0, and x = 160 starts column 1. `Cell` is {column,
// row}.
INSTANTIATE_TEST_SUITE_P(Board, ClickPoints,
                         testing::Values(ClickCase{"left_edge", {122, 200}, std::nullopt},
                                         ClickCase{"first_column", {123, 200}, Cell{0, 3}},
                                         ClickCase{"last_column", {425, 200}, Cell{7, 3}},
                                         ClickCase{"right_of_the_board", {426, 200}, std::nullopt},
                                         ClickCase{"top_edge", {200, 70}, std::nullopt},
                                         ClickCase{"first_row", {200, 71}, Cell{2, 0}},
                                         ClickCase{"last_row", {200, 373}, Cell{2, 7}},
                                         ClickCase{"below_the_board", {200, 374}, std::nullopt},
                                         ClickCase{"grid_line_belongs_left", {159, 100}, Cell{0, 0}},
                                         ClickCase{"after_the_grid_line", {160, 100}, Cell{1, 0}},
                                         ClickCase{"pointer_never_moved", {0, 0}, std::nullopt}),
                         [](const auto& info) { return info.param.name; });

TEST_F(BoardTest, ClickStampsTheDiscOfTheSideToMoveAndRecounts)
{
    // Set to White first, so the click stamps a white disc onto a black one.
    set_turn(state.board, Turn::white);
    // Cell (4, 3), black in the screenshot.
    ASSERT_TRUE(click_board(state.board, Point{274 + 5, 184 + 30}));
    EXPECT_EQ(state.board.last_count.white_count, 3);
    EXPECT_EQ(state.board.last_count.black_count, 1);
    // The disc covers the cell's inside; the lime corners leave the board showing.
    const Picture& disc = builtin_pictures().image3;
    // The reference for the corners is a freshly built board at the default dpi, because
    // `state.board.picture` has already been stamped.
    Picture before = initial_board(default_text_dpi).picture;
    for (int y = 0; y < 37; ++y)
        for (int x = 0; x < 37; ++x) {
            // Lime pixels in the 37 x 37 disc act as a key: under them the board picture must be
            // unchanged.
            const Colour expected = disc.pixel(x, y) == colours::lime ? before.pixel(274 + x, 184 + y) : disc.pixel(x, y);
            ASSERT_EQ(state.board.picture.pixel(274 + x, 184 + y), expected) << x << ", " << y;
        }

    set_turn(state.board, Turn::black);
    // (130, 80) lies in cell (0, 0). Black goes from 1, after the stamp above, to 2.
    ASSERT_TRUE(click_board(state.board, Point{130, 80}));
    EXPECT_EQ(state.board.last_count.cells[0][0], CellCode::black);
    EXPECT_EQ(state.board.last_count.black_count, 2);
}

TEST_F(BoardTest, ClickOutsideTheBoardDrawsNothingAndDoesNotRecount)
{
    const Picture before = state.board.picture;
    // Any recount would overwrite this sentinel with the real count of 2.
    state.board.last_count.white_count = 99; // a recount would rewrite it
    EXPECT_FALSE(click_board(state.board, Point{122, 200}));
    EXPECT_TRUE(same_pixels(state.board.picture, before, state.board.picture.bounds()));
    EXPECT_EQ(state.board.last_count.white_count, 99);
}

TEST_F(BoardTest, TurnIsRedrawnOnlyWhenItChanges)
{
    const Picture at_start = state.board.picture;
    // `set_turn` returns whether it redrew. Start-up leaves the turn at Black, so asking for Black
    // changes nothing.
    EXPECT_FALSE(set_turn(state.board, Turn::black)); // already Black at start
    EXPECT_TRUE(same_pixels(state.board.picture, at_start, state.board.picture.bounds()));

    EXPECT_TRUE(set_turn(state.board, Turn::white));
    const Picture after_white = state.board.picture;
    EXPECT_FALSE(same_pixels(after_white, at_start, state.board.picture.bounds()));
    EXPECT_FALSE(set_turn(state.board, Turn::white));
    EXPECT_TRUE(same_pixels(state.board.picture, after_white, state.board.picture.bounds()));
}

// An `ASSERT` inside a void helper returns from the helper only, so the check stops at the first
// wrong pixel but the test goes on.
void expect_area(const Picture& picture, Rect area, Colour colour)
{
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            ASSERT_EQ(picture.pixel(x, y), colour) << "at (" << x << ", " << y << ")";
}

void expect_drawn(const Picture& picture, Point at, const Picture& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // When `image.transparent` is set, pixels equal to the image's bottom-left pixel count
            // as see-through and are skipped. Otherwise every pixel must match.
            if (!image.transparent || image.pixel(x, y) != image.pixel(0, image.height() - 1)) {
                ASSERT_EQ(picture.pixel(at.x + x, at.y + y), image.pixel(x, y)) << "at (" << x << ", " << y << ")";
            }
        }
}

// Checks a one-pixel black border; `right` and `bottom` are excluded, so the border lies on `right
// - 1` and `bottom - 1`.
void expect_frame(const Picture& picture, Rect box)
{
    for (int x = box.left; x < box.right; ++x) {
        EXPECT_EQ(picture.pixel(x, box.top), colours::black);
        EXPECT_EQ(picture.pixel(x, box.bottom - 1), colours::black);
    }
    for (int y = box.top; y < box.bottom; ++y) {
        EXPECT_EQ(picture.pixel(box.left, y), colours::black);
        EXPECT_EQ(picture.pixel(box.right - 1, y), colours::black);
    }
}

TEST_F(BoardTest, WhiteTurnIndicators)
{
    const BuiltinPictures& images = builtin_pictures();
    draw_turn_indicators(state.board.picture, panel, Turn::white);
    expect_frame(state.board.picture, {440, 202, 479, 241});
    expect_drawn(state.board.picture, {441, 203}, images.image3);
    expect_area(state.board.picture, {441, 239, 478, 240}, panel); // the box's inside below the disc
    expect_drawn(state.board.picture, {68, 202}, images.image8);
    expect_area(state.board.picture, {4, 92, 118, 116}, panel);
    expect_drawn(state.board.picture, {428, 351}, images.image5);
    expect_drawn(state.board.picture, {438, 276}, images.image4);
    // A pixel just inside `image5`'s position that must still be the panel colour.
    EXPECT_EQ(state.board.picture.pixel(429, 352), panel);
    EXPECT_EQ(state.board.picture.state.pen_colour, panel);
    EXPECT_EQ(state.board.picture.state.brush_colour, panel);
    EXPECT_EQ(state.board.picture.state.brush_style, BrushStyle::solid);
    EXPECT_EQ(probe_turn(state.board.picture), Turn::white);
}

TEST_F(BoardTest, BlackTurnIndicators)
{
    const BuiltinPictures& images = builtin_pictures();
    // White is drawn first, so the Black call must replace every White indicator; for example,
    // `image5`'s area at 428, 351 ends up blanked.
    draw_turn_indicators(state.board.picture, panel, Turn::white);
    draw_turn_indicators(state.board.picture, panel, Turn::black);
    expect_frame(state.board.picture, {68, 202, 107, 241});
    expect_drawn(state.board.picture, {69, 203}, images.image2);
    expect_drawn(state.board.picture, {440, 202}, images.image9);
    expect_area(state.board.picture, {428, 351, 544, 375}, panel);
    expect_drawn(state.board.picture, {4, 92}, images.image7);
    expect_drawn(state.board.picture, {438, 276}, images.image6);
    EXPECT_EQ(state.board.picture.state.pen_colour, panel);
    EXPECT_EQ(state.board.picture.state.brush_style, BrushStyle::solid);
    EXPECT_EQ(probe_turn(state.board.picture), Turn::black);
}

TEST_F(BoardTest, IndicatorsLeaveTheBoardAndCountsAlone)
{
    const Picture before = state.board.picture;
    draw_turn_indicators(state.board.picture, panel, Turn::white);
    draw_turn_indicators(state.board.picture, panel, Turn::black);
    // The board itself and both count boxes must be unchanged by the indicators.
    for (const Rect area : {Rect{118, 65, 428, 376}, white_count_area, black_count_area})
        EXPECT_TRUE(same_pixels(state.board.picture, before, area));
}

TEST(TurnProbe, IsExact)
{
    Picture picture(548, 480, colours::white);
    // `probe_turn` reads only pixel (85, 219). Exact black means Black, and anything else, even
    // 0x101010, means White.
    for (const auto& [colour, turn] : {std::pair{colours::black, Turn::black}, std::pair{Colour{0x101010}, Turn::white},
                                       std::pair{Colour{0x111111}, Turn::white}}) {
        picture.set_pixel(85, 219, colour);
        EXPECT_EQ(probe_turn(picture), turn) << std::hex << colour.value;
    }
    EXPECT_EQ(probe_turn(builtin_pictures().image1), Turn::black);
    // A 50 x 50 picture does not contain (85, 219), and the probe answers White rather than
    // failing.
    EXPECT_EQ(probe_turn(Picture(50, 50, colours::black)), Turn::white); // (85, 219) lies outside
}

TEST(Banner, TextFollowsTheCounts)
{
    // Only the two counts are set; `result_text` reads nothing else here.
    const auto text = [](int black, int white) {
        BoardState s;
        s.black_count = black;
        s.white_count = white;
        return result_text(s);
    };
    EXPECT_EQ(text(1, 3), "White Wins!");
    EXPECT_EQ(text(3, 1), "Black Wins!");
    EXPECT_EQ(text(2, 2), "Draw...");
}

TEST_F(BoardTest, BannerStampsThePanelAndCentredTextWithoutRecounting)
{
    // `show_result` must leave `last_count` as it was and switch the picture to an 18-point font
    // on a clear brush.
    const BoardState before = state.board.last_count;
    show_result(state.board);
    const Picture once = state.board.picture;
    EXPECT_EQ(state.board.last_count, before);
    EXPECT_EQ(state.board.picture.state.brush_style, BrushStyle::clear);
    EXPECT_EQ(state.board.picture.state.font_points, 18);

    // The expected banner is `image10` at (184, 191) with "Draw..." centred on x = 274 at y = 208,
    // since the counts are 2 and 2. Only the 180 x 60 banner rect is compared.
    Picture expected(548, 480);
    expected.draw(184, 191, builtin_pictures().image10);
    expected.set_brush_style(BrushStyle::clear);
    expected.set_font_face("Arial");
    expected.set_font_size(18);
    draw_text(expected, 274 - text_width(expected, "Draw...", 96) / 2, 208, "Draw...", 96);
    EXPECT_TRUE(same_pixels(state.board.picture, expected, {184, 191, 364, 251}));

    // A second banner drawn over the first gives the same pixels, because the clear brush draws
    // the text over a freshly stamped `image10`.
    show_result(state.board); // nothing accumulates
    EXPECT_TRUE(same_pixels(state.board.picture, once, state.board.picture.bounds()));
}

TEST_F(BoardTest, CellsUnderTheBannerCountAsEmptyUntilADiscIsStamped)
{
    show_result(state.board);
    // This click misses the board, so nothing is recounted and the counts still read 2 and 2.
    click_board(state.board, Point{30, 30}); // outside: no recount
    set_turn(state.board, Turn::white);
    click_board(state.board, Point{130, 80});
    // After this recount the centre cells' sample points show the banner, not discs, so only the
    // new white disc at (0, 0) is counted.
    EXPECT_EQ(state.board.last_count.white_count, 1); // the four centre discs are under the banner
    EXPECT_EQ(state.board.last_count.black_count, 0);

    // (240, 190) lies in cell (3, 3). The white disc stamped there is exact white at its sample
    // point, so the cell counts again.
    click_board(state.board, Point{240, 190}); // cell (3, 3), under the banner
    EXPECT_EQ(state.board.last_count.cells[3][3], CellCode::white);
}

} // namespace
} // namespace boardmime
