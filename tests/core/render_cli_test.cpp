// boardmime-render's command line: bad lines, files never overwritten, failures and progress.
#include "files_support.h"
#include "render/cli.h"
#include "render/render.h"

#include <csignal>
#include <sstream>
#include <sys/resource.h>

namespace boardmime {
namespace {

using namespace test;

const std::string empty_board = std::string(64, '-');
const std::string black_corner = "X" + std::string(63, '.');

struct Outcome {
    int status = 0;
    std::string out;
    std::string err;
};

Outcome run(std::vector<std::string> arguments, const std::string& input = "")
{
    std::istringstream in(input);
    std::ostringstream out, err;
    Outcome result;
    result.status = run_render(arguments, in, out, err);
    result.out = out.str();
    result.err = err.str();
    return result;
}

class RenderCli : public testing::Test {
protected:
    std::vector<std::string> out_args(std::vector<std::string> more = {}) const
    {
        std::vector<std::string> arguments = {"--out", folder.path().string()};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return arguments;
    }
    TempFolder folder;
};

TEST_F(RenderCli, BadLinesAreReportedAndSkippedAndTheRestRendered)
{
    const std::string input = "# fixtures for the screen reader\n"
                              "\n" +
                              empty_board + " X\n" +                  // line 3
                              std::string(63, '-') + " X\n" +         // line 4: short
                              black_corner + " O\r\n" +               // line 5: CRLF
                              "Z" + std::string(63, '-') + " X\n" +   // line 6: unknown cell
                              empty_board + " W\n" +                  // line 7: bad side
                              "   \r\n" +                             // blank
                              black_corner + " X";                    // line 9, no final newline
    const Outcome result = run(out_args(), input);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "line 4: expected 64 cells, found 63\n"
                          "line 6: unknown cell 'Z' at column 1\n"
                          "line 7: side to move must be X or O, found 'W' at column 66\n");
    EXPECT_EQ(result.out, "3\tQX001.bmp\tQX001-move.bmp\n"
                          "5\tQX002.bmp\tQX002-move.bmp\n"
                          "9\tQX003.bmp\tQX003-move.bmp\n");
    EXPECT_EQ(entries(folder.path()), (std::set<std::string>{"QX001.bmp", "QX001-move.bmp", "QX002.bmp",
                                                             "QX002-move.bmp", "QX003.bmp", "QX003-move.bmp"}));
    // Each file holds its own line's position, not a neighbour's.
    Renderer renderer(folder.path(), false);
    const auto position = [](const std::string& line) { return std::get<Position>(parse_position(line)); };
    EXPECT_TRUE(same_pixels(read_picture(folder / "QX002.bmp"), renderer.draw(position(black_corner + " O")).board));
    EXPECT_TRUE(same_pixels(read_picture(folder / "QX003.bmp"), renderer.draw(position(black_corner + " X")).board));
}

TEST_F(RenderCli, EveryGoodLineExitsZeroAndReadsAFileByName)
{
    {
        std::ofstream file(folder / "positions.txt");
        file << "\xEF\xBB\xBF" << empty_board << " O\n" << black_corner << " X\n";
    }
    const Outcome result = run(out_args({"--banner", (folder / "positions.txt").string()}));
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, "1\tQX001.bmp\tQX001-move.bmp\n2\tQX002.bmp\tQX002-move.bmp\n");
    // The banner was asked for: the result panel's middle is no longer the board's.
    const Picture with = read_picture(folder / "QX001.bmp");
    const Picture without = Renderer(folder.path(), false).draw(std::get<Position>(parse_position(empty_board + " O"))).board;
    EXPECT_NE(with.pixel(274, 220), without.pixel(274, 220));
}

TEST_F(RenderCli, NothingIsOverwritten)
{
    // QX001 and QX003 are earlier work; QX002's move data is a stray file left without its snapshot.
    const Bytes qx001 = {'o', 'l', 'd', '1'};
    const Bytes qx003 = {'o', 'l', 'd', '3'};
    const Bytes stray = {'m', 'o', 'v', 'e'};
    write_bytes(folder / "QX001.bmp", qx001);
    write_bytes(folder / "QX003.bmp", qx003);
    write_bytes(folder / "QX002-move.bmp", stray);

    const Outcome result = run(out_args(), empty_board + " X\n" + black_corner + " O\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "line 1: QX002-move.bmp already exists and was left as it was; QX002.bmp was written "
                          "without its move data\n");
    EXPECT_EQ(result.out, "1\tQX002.bmp\t-\n2\tQX004.bmp\tQX004-move.bmp\n");
    EXPECT_EQ(read_bytes(folder / "QX001.bmp"), qx001);
    EXPECT_EQ(read_bytes(folder / "QX003.bmp"), qx003);
    EXPECT_EQ(read_bytes(folder / "QX002-move.bmp"), stray);
    EXPECT_EQ(entries(folder.path()), (std::set<std::string>{"QX001.bmp", "QX002.bmp", "QX002-move.bmp", "QX003.bmp",
                                                             "QX004.bmp", "QX004-move.bmp"}));

    // A second run goes on after the last file, whatever the first run left.
    const Outcome again = run(out_args(), empty_board + " X\n");
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, "1\tQX005.bmp\tQX005-move.bmp\n");
}

TEST_F(RenderCli, PngNamesAreNumberedOverThePngSeriesAndNeverOverwrite)
{
    // BMP snapshots do not take PNG numbers; a PNG snapshot and a stray PNG move-data file do.
    const Bytes old = {'o', 'l', 'd'};
    write_bytes(folder / "QX001.bmp", old);
    write_bytes(folder / "QX002.bmp", old);
    write_bytes(folder / "QX001.png", old);
    write_bytes(folder / "QX002-move.png", old);

    const Outcome result = run(out_args({"--format=png"}), empty_board + " X\n" + black_corner + " O\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "line 1: QX002-move.png already exists and was left as it was; QX002.png was written "
                          "without its move data\n");
    EXPECT_EQ(result.out, "1\tQX002.png\t-\n2\tQX003.png\tQX003-move.png\n");
    EXPECT_EQ(read_bytes(folder / "QX001.png"), old);
    EXPECT_EQ(read_bytes(folder / "QX002-move.png"), old);
    EXPECT_EQ(entries(folder.path()), (std::set<std::string>{"QX001.bmp", "QX002.bmp", "QX001.png", "QX002.png",
                                                             "QX002-move.png", "QX003.png", "QX003-move.png"}));
    const Bytes png = read_bytes(folder / "QX003.png");
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(Bytes(png.begin() + 1, png.begin() + 4), (Bytes{'P', 'N', 'G'}));
}

TEST_F(RenderCli, AWriteFailureStopsTheRunWithTheFilesName)
{
    // A file size limit in a child makes the first snapshot fail as a full disk would.
    const std::string report = run_in_child([&]() -> std::string {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return "setrlimit failed";
        const Outcome result = run(out_args(), empty_board + " X\n" + empty_board + " O\n");
        if (result.status != 1)
            return "status " + std::to_string(result.status);
        const std::string expected = "line 1: Cannot write \"" + (folder / "QX001.bmp").string() + "\": File too large\n";
        if (result.err != expected)
            return "stderr: " + result.err;
        if (!result.out.empty())
            return "stdout: " + result.out;
        return "";
    });
    EXPECT_EQ(report, "");
    EXPECT_TRUE(entries(folder.path()).empty());
}

TEST_F(RenderCli, CommandLineMistakes)
{
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string err;
    } cases[] = {
        {{"--frobnicate"}, 2, "boardmime-render: unknown option --frobnicate\n"},
        {{"--out"}, 2, "boardmime-render: --out needs a folder\n"},
        {{"--out="}, 2, "boardmime-render: --out needs a folder\n"},
        {{"a.txt", "b.txt"}, 2, "boardmime-render: only one input file is read, got a.txt and b.txt\n"},
        {out_args({"--format", "gif"}), 2, "boardmime-render: unknown format \"gif\" (use bmp or png)\n"},
        {out_args({"--format=PNG"}), 2, "boardmime-render: unknown format \"PNG\" (use bmp or png)\n"},
        {out_args({"--format"}), 2, "boardmime-render: --format needs bmp or png\n"},
        {out_args({(folder / "missing.txt").string()}), 1,
         "boardmime-render: Cannot open \"" + (folder / "missing.txt").string() + "\": No such file or directory\n"},
        {{"--out", (folder / "nowhere").string()}, 1,
         "boardmime-render: \"" + (folder / "nowhere").string() + "\" is not a folder\n"},
    };
    for (const auto& c : cases) {
        const Outcome result = run(c.arguments, empty_board + " X\n");
        EXPECT_EQ(result.status, c.status) << c.arguments.front();
        EXPECT_TRUE(result.err.starts_with(c.err)) << result.err;
        EXPECT_EQ(result.out, "");
    }
    EXPECT_TRUE(entries(folder.path()).empty());
}

TEST_F(RenderCli, HelpExplainsTheFormatAndWritesNothing)
{
    const Outcome result = run(out_args({"--help"}), empty_board + " X\n");
    EXPECT_EQ(result.status, 0);
    for (const char* part : {"--out DIR", "--banner", "--format", "QXnnn.png", "'X'", "'O'", "'-' or '.'", "'#'", "QXnnn.bmp", "QXnnn-move.bmp",
                             "line number", "Exit status"})
        EXPECT_NE(result.out.find(part), std::string::npos) << part;
    EXPECT_TRUE(entries(folder.path()).empty());
}

TEST_F(RenderCli, ProgressOnlyPastThreeHundredPositions)
{
    // Bad lines are not positions and do not count towards the total.
    std::string input = "bad\n";
    for (int i = 0; i < 301; ++i)
        input += empty_board + " X\n";
    {
        std::ofstream file(folder / "many.txt");
        file << input;
    }
    fs::create_directory(folder / "out");
    const Outcome result = run({"--out", (folder / "out").string(), (folder / "many.txt").string()});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "line 1: expected 64 cells, found 3\n"
                          "rendered 100 of 301\nrendered 200 of 301\nrendered 300 of 301\nrendered 301 of 301\n");
}

} // namespace
} // namespace boardmime
