// "Clear 1st 4": the painted-out centre, the two template files and what follows them.

#include "files_support.h"

#include "board/turn.h"
#include "files/snapshots.h"
#include "commands/start_up.h"
#include "board/centre_discs.h"
#include "commands/file_commands.h"
#include "picture/error.h"

namespace boardmime::test {
namespace {

// The top-left corners of cells (3, 3), (3, 4), (4, 3) and (4, 4): 122 + 38 × 3 = 236, 70 + 38 × 3
// = 184 and 70 + 38 × 4 = 222.
constexpr Point centre_cells[] = {{236, 184}, {236, 222}, {274, 184}, {274, 222}};

// Where either side's turn indicators may draw.
constexpr Rect indicator_areas[] = {
    {68, 202, 107, 241}, {440, 202, 479, 241}, {428, 351, 544, 375}, {4, 92, 118, 116}, {438, 276, 534, 298},
};

// Where the two disc counts are written, the only pixels the window may change after loading the
// Black template.
constexpr Rect count_areas[] = {{190, 380, 224, 398}, {342, 380, 376, 398}};

bool in_any(const Rect* begin, const Rect* end, Point p)
{
    return std::any_of(begin, end, [p](const Rect& r) { return r.contains(p); });
}

// The template as it must be: the disc pixels of the centre cells in the panel colour, the
// indicators whatever they are, every other pixel as it was.
testing::AssertionResult cleared_from(const Picture& written, const Picture& before, Colour panel,
                                      bool indicators_may_change = true)
{
    // The template must keep the screenshot's 548 × 480 size.
    if (written.width() != 548 || written.height() != 480)
        return testing::AssertionFailure() << "size " << written.width() << "x" << written.height();
    // The white disc picture serves as a mask. Its non-lime pixels are the ones painted in the
    // panel colour, and its lime pixels keep the earlier colour.
    const Picture& disc = builtin_pictures().image3;
    for (int y = 0; y < written.height(); ++y) {
        for (int x = 0; x < written.width(); ++x) {
            const Point p{x, y};
            Colour expected = before.pixel(x, y);
            bool in_cell = false;
            for (const Point cell : centre_cells) {
                // 37 by 37, one less than the 38 step, so the gap line between cells is never
                // painted.
                if (Rect::from_size(cell.x, cell.y, 37, 37).contains(p)) {
                    in_cell = true;
                    if (disc.pixel(x - cell.x, y - cell.y) != colours::lime)
                        expected = panel;
                }
            }
            // Pixels of a centre cell are always checked. Indicator pixels are skipped only when
            // the caller allows them to change.
            if (!in_cell && indicators_may_change && in_any(std::begin(indicator_areas), std::end(indicator_areas), p))
                continue;
            // The first pixel that differs fails the check, with both colours in hex.
            if (written.pixel(x, y) != expected)
                return testing::AssertionFailure() << "at (" << x << ", " << y << "): " << std::hex
                                                   << written.pixel(x, y).value << " instead of " << expected.value;
        }
    }
    return testing::AssertionSuccess();
}

using Templates = FilesFixture;

TEST_F(Templates, PaintOutTheCentreDiscsAndShowEachSideToMoveWithTheOldCounts)
{
    start_up(state);
    const Picture before = state.board.picture;
    // Stale contents, to show that both templates replace whatever held their names.
    write_bytes(file("QX000W.bmp"), {'o', 'l', 'd'});
    write_bytes(file("QX000B.bmp"), {'o', 'l', 'd'});

    clear_first_four(state);

    const Picture white = read_picture(file("QX000W.bmp"));
    const Picture black = read_picture(file("QX000B.bmp"));
    EXPECT_TRUE(cleared_from(white, before, state.board.panel_colour));
    EXPECT_TRUE(cleared_from(black, before, state.board.panel_colour));
    // The White template is written with White to move and the Black one with Black, as the probe
    // reads them back.
    EXPECT_EQ(probe_turn(white), Turn::white);
    EXPECT_EQ(probe_turn(black), Turn::black);
    // Start-up ran again on the cleared picture: nothing left to count, Black to move.
    EXPECT_EQ(state.series.number, 0);
    EXPECT_EQ(state.board.last_count, BoardState{});
    EXPECT_EQ(state.board.turn, Turn::black);
    // The window shows the Black template with only its counts rewritten.
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 548; ++x) {
            if (!in_any(std::begin(count_areas), std::end(count_areas), {x, y})) {
                ASSERT_EQ(state.board.picture.pixel(x, y), black.pixel(x, y)) << "at (" << x << ", " << y << ")";
            }
        }
    }
    // Only the two templates, and no temporaries left from their writes.
    EXPECT_EQ(entries(folder.path()), (std::set<std::string>{"QX000B.bmp", "QX000W.bmp"}));
}

TEST_F(Templates, LeaveDiscsOnEveryOtherCellAlone)
{
    Picture picture = builtin_pictures().image1;
    // A disc on every cell but the four in the centre, so that any paint outside them would show.
    for (int column = 0; column < 8; ++column)
        for (int row = 0; row < 8; ++row)
            if ((column != 3 && column != 4) || (row != 3 && row != 4))
                picture.draw(122 + 38 * column, 70 + 38 * row, builtin_pictures().image2);
    const Picture before = picture;
    paint_out_centre_discs(picture, state.board.panel_colour);
    // With false, the indicator areas must be unchanged too, as painting out touches only the four
    // cells.
    EXPECT_TRUE(cleared_from(picture, before, state.board.panel_colour, false));
}

TEST_F(Templates, ASnapshotPresentIsReloadedAfterwards)
{
    Picture snapshot = builtin_pictures().image1;
    snapshot.set_pixel(0, 0, Colour{0x123456});
    // With a snapshot present, clear_first_four ends by loading it over the template.
    write_picture(file("QX001.bmp"), snapshot);
    clear_first_four(state);
    EXPECT_EQ(state.series.number, 1);
    EXPECT_EQ(state.board.picture.pixel(0, 0), Colour{0x123456});
    // image1 holds two discs of each colour, counted after the reload.
    EXPECT_EQ(state.board.last_count.black_count, 2);
    EXPECT_EQ(state.board.last_count.white_count, 2);
}

TEST_F(Templates, AFailedWriteStopsTheRemainingSteps)
{
    // A directory holding the name makes the move into place fail, for root as well.
    struct Case {
        const char* blocked;
        Turn turn_after;
        bool white_written;
    };
    // Blocking W fails the first write with White already set as the turn. Blocking B lets W be
    // written and fails after the turn becomes Black.
    const Case cases[] = {{"QX000W.bmp", Turn::white, false}, {"QX000B.bmp", Turn::black, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blocked);
        TempFolder case_folder;
        fs::create_directory(case_folder / c.blocked);
        // A snapshot that a completed start-up would load, so the number staying at 0 shows that
        // start-up never ran.
        write_picture(case_folder / "QX001.bmp", builtin_pictures().image1);
        Program clearing = initial_program(default_text_dpi);
        clearing.series.folder = case_folder.path();
        clearing.board.panel_colour = state.board.panel_colour;
        clearing.board.last_count.black_count = 99; // shows whether start-up's recount ran

        EXPECT_TRUE(throws_user_error_naming([&] { clear_first_four(clearing); }, c.blocked));
        EXPECT_EQ(clearing.board.turn, c.turn_after);
        EXPECT_EQ(clearing.board.last_count.black_count, 99);
        EXPECT_EQ(clearing.series.number, 0);
        EXPECT_TRUE(fs::is_directory(case_folder / c.blocked));
        // W exists either as the blocking folder or as the written template.
        EXPECT_EQ(fs::exists(case_folder / "QX000W.bmp"), true);
        EXPECT_EQ(fs::is_regular_file(case_folder / "QX000W.bmp"), c.white_written);
        // B is never written, in either case.
        EXPECT_FALSE(fs::is_regular_file(case_folder / "QX000B.bmp"));
        std::set<std::string> expected{"QX001.bmp", c.blocked};
        if (c.white_written)
            expected.insert("QX000W.bmp");
        EXPECT_EQ(entries(case_folder.path()), expected);
    }
}

} // namespace
} // namespace boardmime::test
