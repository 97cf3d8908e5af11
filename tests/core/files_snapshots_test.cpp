// The snapshot series: names, the search for the last of the unbroken run, reload and save.

#include "files_support.h"
#include "commands/file_commands.h"
#include "commands/start_up.h"

#include "board/recount.h"
#include "board/turn.h"
#include "files/snapshots.h"
#include "commands/start_up.h"
#include "picture/error.h"

#include <sys/stat.h>

namespace boardmime::test {
namespace {

// padded_number pads with zeros up to the width but adds at most six, and never cuts a longer
// number: 7 to width 10 would need nine zeros, gets six and reads "0000007", while 1234567 to
// width 10 needs only three and reads "0001234567".
TEST(SnapshotNames, PadWithAtMostSixZeros)
{
    struct Case {
        std::int32_t n;
        int width;
        const char* padded;
    };
    const Case cases[] = {
        {1, 3, "001"},    {42, 3, "042"},         {999, 3, "999"},
        {1000, 3, "1000"}, {7, 10, "0000007"},    {1234567, 3, "1234567"},
        {0, 3, "000"},    {1234567, 10, "0001234567"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(padded_number(c.n, c.width), c.padded) << c.n << " to width " << c.width;

    // Snapshot names use width 3 between "QX" and ".bmp", so from 1000 on the name grows to all
    // the digits instead of wrapping or cutting.
    EXPECT_EQ(snapshot_name(1), "QX001.bmp");
    EXPECT_EQ(snapshot_name(42), "QX042.bmp");
    EXPECT_EQ(snapshot_name(1000), "QX1000.bmp");
    EXPECT_EQ(snapshot_name(1234567), "QX1234567.bmp");
    // series_name keeps the same number part and changes only the extension by format, with the
    // move_data part adding "-move" before it.
    EXPECT_EQ(series_name(7, PictureFormat::png), "QX007.png");
    EXPECT_EQ(series_name(7, PictureFormat::bmp, SeriesPart::move_data), "QX007-move.bmp");
    EXPECT_EQ(series_name(1000, PictureFormat::png, SeriesPart::move_data), "QX1000-move.png");
}

TEST(SnapshotSearch, FindsTheLastOfTheUnbrokenRunFromOne)
{
    struct Case {
        std::vector<std::string> files;
        std::vector<std::string> directories;
        std::int32_t last;
    };
    // The run must start at 1 and ends at the first missing number. The QX000 templates, folders
    // of a snapshot's name, and names that differ in padding or letter case all count as absent,
    // so a folder at 002 stops the run at 1.
    const Case cases[] = {
        {{}, {}, 0},
        {{"QX001.bmp"}, {}, 1},
        {{"QX001.bmp", "QX002.bmp", "QX004.bmp"}, {}, 2},
        {{"QX002.bmp", "QX003.bmp"}, {}, 0},
        {{"QX000W.bmp", "QX000B.bmp"}, {}, 0},
        {{"QX000W.bmp", "QX000B.bmp", "QX001.bmp"}, {}, 1},
        {{}, {"QX001.bmp"}, 0},
        {{"QX001.bmp", "QX003.bmp"}, {"QX002.bmp"}, 1},
        {{"QX1.bmp", "qx001.bmp", "QX0001.bmp"}, {}, 0},
    };
    for (const Case& c : cases) {
        // A folder per case, so that files from one case never reach the next.
        TempFolder folder;
        std::string listing;
        for (const std::string& name : c.files) {
            // Empty files are enough, since the search goes by names and entry kinds and not by
            // contents.
            write_bytes(folder / name, Bytes{});
            listing += name + " ";
        }
        for (const std::string& name : c.directories) {
            fs::create_directory(folder / name);
            listing += name + "/ ";
        }
        EXPECT_EQ(find_last_snapshot(folder.path()), c.last) << "with " << listing;
    }
}

// A copy of the screenshot that tells which file it came from by a corner pixel no command
// draws on, with one extra black disc in cell (0, n) so that the recount has something to read.
Picture marked_screenshot(int n)
{
    // The corner colour is 0x010203 times n, so n = 2 gives 0x020406 and each snapshot number gets
    // its own corner.
    Picture picture = builtin_pictures().image1;
    picture.set_pixel(0, 0, Colour{0x010203u * std::uint32_t(n)});
    // Cells start at (122, 70) and step 38, so n = 2 puts the disc at y = 146, the top of cell (0,
    // 2).
    picture.draw(122, 70 + 38 * n, builtin_pictures().image2);
    return picture;
}

using SnapshotSeries = FilesFixture;

TEST_F(SnapshotSeries, ReloadTakesTheRunBeforeAGapAndSavesFillTheGapThenSkipPastIt)
{
    // Snapshot 3 is missing, so the run from 1 is {1, 2} and 4 lies past the gap.
    for (int n : {1, 2, 4})
        write_picture(file(snapshot_name(n)), marked_screenshot(n));
    // Kept so the test can show that no later save rewrites snapshot 4.
    const Bytes fourth = read_bytes(file("QX004.bmp"));

    // The reload takes 2, the last before the gap, and not 4, the highest on disk.
    reload_last_snapshot(state);
    EXPECT_EQ(state.series.number, 2);
    EXPECT_EQ(state.board.picture.pixel(0, 0), marked_screenshot(2).pixel(0, 0));
    // The recount ran on the loaded picture: its extra disc in cell (0, 2) is counted.
    EXPECT_EQ(state.board.last_count.cells[0][2], CellCode::black);
    // The two black discs of the screenshot plus the one drawn in cell (0, 2), while white keeps
    // its two.
    EXPECT_EQ(state.board.last_count.black_count, 3);
    EXPECT_EQ(state.board.last_count.white_count, 2);

    // A new corner colour makes the next save tell itself apart from QX002 on disk.
    state.board.picture.set_pixel(0, 0, Colour{0xABCDEF});
    const Picture third = state.board.picture;
    // The save takes the number after the current one, 3, and so fills the gap.
    save_snapshot(state);
    EXPECT_EQ(state.series.number, 3);
    EXPECT_TRUE(same_pixels(read_picture(file("QX003.bmp")), third));
    EXPECT_EQ(read_bytes(file("QX004.bmp")), fourth);

    // 4 is taken by a file, so the save moves on to 5 and leaves 4 as it was.
    save_snapshot(state);
    EXPECT_EQ(state.series.number, 5);
    EXPECT_TRUE(same_pixels(read_picture(file("QX005.bmp")), third));
    EXPECT_EQ(read_bytes(file("QX004.bmp")), fourth);
    // Nothing but the five snapshots, so no temporary is left behind by the saves.
    EXPECT_EQ(entries(folder.path()),
              (std::set<std::string>{"QX001.bmp", "QX002.bmp", "QX003.bmp", "QX004.bmp", "QX005.bmp"}));
}

TEST_F(SnapshotSeries, WithoutSnapshotsReloadKeepsThePictureAndSavesStartAtOne)
{
    // An empty folder: start-up counts the screenshot's own four discs and leaves the number at 0.
    start_up(state);
    const Picture shown = state.board.picture;
    const BoardState counted = state.board.last_count;
    EXPECT_EQ(state.series.number, 0);
    EXPECT_EQ(counted.black_count, 2);
    EXPECT_EQ(counted.white_count, 2);

    // With no snapshot to load, the reload changes neither the number, the picture nor the count.
    reload_last_snapshot(state);
    EXPECT_EQ(state.series.number, 0);
    EXPECT_TRUE(same_pixels(state.board.picture, shown));
    EXPECT_EQ(state.board.last_count, counted);

    save_snapshot(state);
    EXPECT_EQ(state.series.number, 1);
    // The second save must differ from the first, so that the check on each file shows which
    // picture went where.
    state.board.picture.set_pixel(0, 0, Colour{0x123456});
    const Picture second = state.board.picture;
    save_snapshot(state);
    EXPECT_EQ(state.series.number, 2);
    EXPECT_TRUE(same_pixels(read_picture(file("QX001.bmp")), shown));
    EXPECT_TRUE(same_pixels(read_picture(file("QX002.bmp")), second));

    // "Reload Last" brings back what was saved last, not what is shown now.
    state.board.picture.set_pixel(0, 0, Colour{0x654321});
    // A new start-up reloads QX002 from disk, so the corner is the saved 0x123456 and not the
    // 0x654321 that was only shown.
    start_up(state);
    EXPECT_EQ(state.series.number, 2);
    EXPECT_EQ(state.board.picture.pixel(0, 0), Colour{0x123456});
}

TEST_F(SnapshotSeries, ASnapshotOfAnotherSizeReplacesTheBoardAndItsCellsReadAsEmpty)
{
    // All black, so that reading any clamped or wrapped coordinate would count discs.
    const Picture small(100, 50, colours::black);
    // Only the size differs from the screenshot; the reload takes the picture as it is.
    write_picture(file("QX001.bmp"), small);
    start_up(state);
    EXPECT_EQ(state.series.number, 1);
    // Every cell reads empty, although each pixel is black, so no cell's sample point falls back
    // onto the picture.
    EXPECT_EQ(state.board.last_count, BoardState{});
    EXPECT_EQ(state.board.turn, Turn::white); // the probe point (85, 219) lies outside
    // The counts and the indicators fall outside a 100 x 50 picture, so nothing is drawn on it.
    EXPECT_TRUE(same_pixels(state.board.picture, small));
}

TEST_F(SnapshotSeries, ReloadSetsTheTurnByTheProbeAndRedrawsOnlyOnAChange)
{
    // The saved picture shows one side's indicators with a mark inside that side's disc box,
    // where a redraw of those indicators would paint the panel colour.
    struct Case {
        Turn shown;
        Turn before;
    };
    // All four pairs of shown and previous turn, two where they agree and two where the reload
    // must switch.
    const Case cases[] = {
        {Turn::black, Turn::black}, {Turn::black, Turn::white},
        {Turn::white, Turn::white}, {Turn::white, Turn::black},
    };
    const Colour mark{0x123456};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "picture shows " << int(c.shown) << ", turn was " << int(c.before));
        TempFolder case_folder;
        Picture saved = builtin_pictures().image1;
        Point box_corner;
        if (c.shown == Turn::black) {
            // The corner for each side lies in that side's disc box, (68, 202) to (107, 241) for
            // black and (440, 202) on for white, one pixel inside.
            draw_turn_indicators(saved, state.board.panel_colour, Turn::black);
            box_corner = {69, 203};
        } else {
            draw_turn_indicators(saved, state.board.panel_colour, Turn::white);
            box_corner = {441, 203};
        }
        saved.set_pixel(box_corner.x, box_corner.y, mark);
        write_picture(case_folder / "QX001.bmp", saved);

        // Each case gets its own program and folder, so that the fixture's state stays untouched.
        // It copies the panel colour so a redraw paints the colour the check expects.
        Program reloading = initial_program(default_text_dpi);
        reloading.series.folder = case_folder.path();
        reloading.board.panel_colour = state.board.panel_colour;
        reloading.board.turn = c.before;
        reload_last_snapshot(reloading);

        EXPECT_EQ(reloading.board.turn, c.shown);
        // The indicators are redrawn only when the probed turn differs from the one before. A
        // redraw paints the box in the panel colour over the mark, and otherwise the mark stays.
        const bool redrawn = c.before != c.shown;
        EXPECT_EQ(reloading.board.picture.pixel(box_corner.x, box_corner.y), redrawn ? state.board.panel_colour : mark);
    }
}

TEST_F(SnapshotSeries, ADamagedSnapshotStopsTheReloadWithTheNumberKept)
{
    const FileBytes good = encode_bmp(marked_screenshot(1));
    // The first 1000 bytes of a good file, so a valid header is followed by too little pixel data.
    const Bytes truncated(good.begin(), good.begin() + 1000);
    const Bytes garbage{'n', 'o', 't', ' ', 'a', ' ', 'b', 'i', 't', 'm', 'a', 'p'};
    struct Case {
        const char* what;
        Bytes damaged;
        std::int32_t number; // the damaged snapshot is the last of a run of this length
    };
    const Case cases[] = {
        {"garbage", garbage, 1},
        {"empty", {}, 1},
        {"truncated", truncated, 1},
        {"garbage after a good one", garbage, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder case_folder;
        // Good snapshots below the damaged one, so that the run ends on the damaged file.
        for (int n = 1; n < c.number; ++n)
            write_bytes(case_folder / snapshot_name(n), good);
        const std::string name = snapshot_name(c.number);
        write_bytes(case_folder / name, c.damaged);

        Program reloading = initial_program(default_text_dpi);
        reloading.series.folder = case_folder.path();
        reloading.board.panel_colour = state.board.panel_colour;
        reloading.board.last_count.black_count = 99; // shows whether a recount ran
        const BoardState before = reloading.board.last_count;
        // The error names the file that failed, found by its own name.
        EXPECT_TRUE(throws_user_error_naming([&] { reload_last_snapshot(reloading); }, name));
        // The number stays at the damaged snapshot's, so that the next save goes past it.
        EXPECT_EQ(reloading.series.number, c.number);
        // The picture stays as the program began, even when a good snapshot comes before the
        // damaged one, as only the last is loaded.
        EXPECT_TRUE(same_pixels(reloading.board.picture, builtin_pictures().image1));
        // No recount ran, so the marker 99 is still there.
        EXPECT_EQ(reloading.board.last_count, before);
        EXPECT_EQ(reloading.board.turn, Turn::black);
        // The failed reload leaves the damaged file's bytes as they were.
        EXPECT_EQ(read_bytes(case_folder / name), c.damaged);
    }
}

TEST_F(SnapshotSeries, AHugeFileIsRefusedByNameBeforeItIsRead)
{
    // Sparse, so it takes no disk; reading it whole would exhaust memory before the decoder saw it.
    write_bytes(file("QX001.bmp"), {'B', 'M'});
    // 64 GiB, 64 shifted left by 30.
    fs::resize_file(file("QX001.bmp"), std::uintmax_t(64) << 30);
    EXPECT_TRUE(throws_user_error_naming([&] { reload_last_snapshot(state); }, "QX001.bmp"));
    // The number is still taken from the name, though the file is never read.
    EXPECT_EQ(state.series.number, 1);
    EXPECT_TRUE(same_pixels(state.board.picture, builtin_pictures().image1));
}

TEST_F(SnapshotSeries, ADamagedSnapshotAtStartUpLeavesTheCountedScreenshot)
{
    // "BM" and then too little to be a bitmap.
    write_bytes(file("QX001.bmp"), {'B', 'M', 0, 0});
    EXPECT_THROW(start_up(state), UserError);
    // The run is found before the load fails, so the number is 1.
    EXPECT_EQ(state.series.number, 1);
    // Start-up's own recount ran before the reload stopped.
    EXPECT_EQ(state.board.last_count.black_count, 2);
    EXPECT_EQ(state.board.last_count.white_count, 2);

    // A later save still never touches the damaged file.
    save_snapshot(state);
    // The save goes on from the kept number 1 to 2.
    EXPECT_EQ(state.series.number, 2);
    EXPECT_EQ(read_bytes(file("QX001.bmp")), (Bytes{'B', 'M', 0, 0}));
}

TEST_F(SnapshotSeries, ANameHeldByWhatIsNoSnapshotStopsTheSaveAndTheNextSaveTakesTheNextNumber)
{
    // Skipping such a name would write past the end of the series, where a reload never looks.
    struct Case {
        const char* kind;
        std::function<void(const fs::path&)> make;
        const char* reason;
    };
    // A link to a folder is reported as a folder, and a link to nothing has its own reason. The
    // test checks each reason as a part of the message.
    const Case cases[] = {
        {"folder", [](const fs::path& p) { fs::create_directory(p); }, "a folder of that name is in the way"},
        {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "not a file is in the way"},
        {"link to nothing", [](const fs::path& p) { fs::create_symlink("elsewhere.bmp", p); },
         "a link of that name to a missing file is in the way"},
        {"link to a folder", [](const fs::path& p) { fs::create_directory_symlink(".", p); },
         "a folder of that name is in the way"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TempFolder case_folder;
        // A copy of the fixture's program, pointed at this case's folder.
        Program saving = state;
        saving.series.folder = case_folder.path();
        c.make(case_folder / "QX001.bmp");
        try {
            save_snapshot(saving);
            // Reached only if the save threw nothing.
            ADD_FAILURE() << "the save went on";
        } catch (const UserError& e) {
            // The name must appear followed by a closing quote, so the file is named in quotes.
            EXPECT_NE(std::string(e.what()).find("QX001.bmp\""), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
        // The number moves to 1 even though nothing was written, so the next save takes 2 and not
        // the blocked name again.
        EXPECT_EQ(saving.series.number, 1);
        // The obstacle alone is there: no picture and no temporary.
        EXPECT_EQ(entries(case_folder.path()), std::set<std::string>{"QX001.bmp"});

        save_snapshot(saving);
        EXPECT_EQ(saving.series.number, 2);
        EXPECT_TRUE(same_pixels(read_picture(case_folder / "QX002.bmp"), saving.board.picture));
        EXPECT_EQ(entries(case_folder.path()), (std::set<std::string>{"QX001.bmp", "QX002.bmp"}));
    }
}

} // namespace
} // namespace boardmime::test
