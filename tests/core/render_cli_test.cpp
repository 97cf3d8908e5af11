// boardmime-render's command line: bad lines, files never overwritten, failures and progress.
#include "board/recount.h"
#include "board/turn.h"
#include "files/snapshots.h"
#include "files_support.h"
#include "positions/notation.h"
#include "render/cli.h"
#include "commands/fingerprint.h"
#include "commands/render_positions.h"
#include "version.h"

#include <algorithm>
#include <csignal>
#include <map>
#include <sstream>
#include <sys/resource.h>
#include <thread>

namespace boardmime {
namespace {

using namespace test;

// Input boards may spell an empty cell as '-' or '.'; the manifest's board column always spells it
// '-', which is why tests rebuild the corner board with '-' before comparing rows.
const std::string empty_board = std::string(64, '-');
const std::string black_corner = "X" + std::string(63, '.');
// Nine tab-separated columns; run() strips the variation columns that follow them, so this header
// and the rows from row() can be compared with the output directly.
const std::string header = "line\tmove\tsnapshot\tmove_data\tboard\tside\tblack\twhite\tgame\n";

// A manifest row: the board column is spelled as the recount reads it.
std::string row(const std::string& line, const std::string& move, int number, bool move_data, const std::string& cells,
                char side, int black, int white, const std::string& extension = ".bmp", const std::string& game = "-")
{
    // Numbers are zero-padded to three digits: 7 becomes "007", 42 becomes "042" and 123 stays
    // "123", giving names such as QX007.bmp; past 999 nothing is added.
    const std::string n = std::string(number < 10 ? "00" : number < 100 ? "0" : "") + std::to_string(number);
    // The fourth column names the move-data file or holds "-" when none was written, as happens
    // when a stray move-data file already takes the name.
    return line + '\t' + move + "\tQX" + n + extension + '\t' + (move_data ? "QX" + n + "-move" + extension : "-") +
           '\t' + cells + '\t' + side + '\t' + std::to_string(black) + '\t' + std::to_string(white) + '\t' + game +
           '\n';
}

// std::get throws std::bad_variant_access if the text parses to anything but a Position, so a test
// that feeds a bad board here fails loudly rather than drawing something else.
Position parsed(const std::string& text) { return std::get<Position>(parse_single(text)); }

// One run's exit status and everything it wrote to the manifest stream and the message stream.
struct Outcome {
    int status = 0;
    std::string out;
    std::string err;
};

// The variation columns begin with the tab that ends the ninth column, so this text starts with
// '\t'.
const std::string variation_header = "\tscale\tdpi\tjpeg\tx\ty\tpointer\tsha256\n";

// The manifest without the columns of the variations, after checking that a run without any fills
// them with no choices and the window at 0 0, and gives each snapshot's true SHA-256.
std::string plain_manifest(const std::string& manifest, const std::filesystem::path& folder)
{
    // The loop leaves `end` on the ninth tab: column 0 searches from 0, and each later column
    // searches from one past the previous tab so it does not find the same tab again.
    constexpr int today = 9; // the columns before the variations'
    std::istringstream lines(manifest);
    std::string line, plain;
    for (bool first = true; std::getline(lines, line); first = false) {
        std::size_t end = 0;
        for (int column = 0; column < today && end != std::string::npos; ++column)
            end = line.find('\t', end + (column > 0));
        // A row with fewer than nine tabs reaches npos; the whole manifest is returned unchanged
        // so the test's own comparison shows the odd row.
        if (end == std::string::npos) {
            ADD_FAILURE() << "a row without the variation columns: " << line;
            return manifest;
        }
        // getline drops the newline, so it is added back to match variation_header and the
        // expected row ending.
        const std::string rest = line.substr(end) + "\n";
        if (first) {
            EXPECT_EQ(rest, variation_header);
        } else {
            // The snapshot name is the third column: it starts one past the second tab and runs to
            // the third, and the file of that name in the output folder is hashed.
            const std::size_t snapshot = line.find('\t', line.find('\t') + 1) + 1;
            const std::string name = line.substr(snapshot, line.find('\t', snapshot) - snapshot);
            // A run with no variation options must give "-" for scale, dpi, jpeg and pointer, 0 0
            // for the window position, and the SHA-256 of the snapshot's bytes on disk.
            EXPECT_EQ(rest, "\t-\t-\t-\t0\t0\t-\t" + sha256_hex(read_bytes(folder / name)) + "\n") << line;
        }
        // Only the first nine columns are kept, each row again ending in a newline.
        plain += line.substr(0, end) + "\n";
    }
    return plain;
}

// A run as it is, its manifest whole.
Outcome run_whole(const std::vector<std::string>& arguments, const std::string& input = "", bool terminal = false)
{
    // run_render reads positions from `in`, writes the manifest to `out` and messages to `err`;
    // `terminal` tells it whether the input should be treated as typed at a terminal.
    std::istringstream in(input);
    std::ostringstream out, err;
    Outcome result;
    result.status = run_render(arguments, in, out, err, terminal);
    result.out = out.str();
    result.err = err.str();
    return result;
}

// A run without variations, its manifest's columns of the variations checked and left out.
Outcome run(std::vector<std::string> arguments, const std::string& input = "", bool terminal = false)
{
    Outcome result = run_whole(arguments, input, terminal);
    // Only a real manifest (starting with the header's "line\t") is trimmed, and only when "--out"
    // is followed by a folder to hash files from; help, version and usage errors pass through as
    // written.
    const auto out_folder = std::find(arguments.begin(), arguments.end(), "--out");
    if (result.out.starts_with("line\t") && out_folder != arguments.end() && out_folder + 1 != arguments.end())
        result.out = plain_manifest(result.out, *(out_folder + 1));
    return result;
}

class RenderCli : public testing::Test {
protected:
    // Every run of the fixture writes into its own temporary folder; further options follow "--out
    // DIR".
    std::vector<std::string> out_args(std::vector<std::string> more = {}) const
    {
        std::vector<std::string> arguments = {"--out", folder.path().string()};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return arguments;
    }
    // A fresh folder for each test, so numbering always starts from an empty series unless the
    // test puts files there first.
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
                              empty_board + " Q\n" +                  // line 7: bad side
                              "   \r\n" +                             // blank
                              black_corner + " X";                    // line 9, no final newline
    // Some lines were bad, so the run exits 1, yet the good lines are still rendered.
    const Outcome result = run(out_args(), input);
    EXPECT_EQ(result.status, 1);
    // Columns are 1-based: the short line's 63rd cell is at column 63, 'Z' is the first cell, and
    // the side letter sits at column 66, after 64 cells and a space.
    EXPECT_EQ(result.err, "line 4: expected 64 cells, found 63, the last at column 63\n"
                          "line 6: unknown cell 'Z' at column 1\n"
                          "line 7: side to move must be X or O, found 'Q' at column 66\n");
    const std::string corner = "X" + std::string(63, '-');
    EXPECT_EQ(result.out, header + row("3", "-", 1, true, empty_board, 'X', 0, 0) +
                              row("5", "-", 2, true, corner, 'O', 1, 0) + row("9", "-", 3, true, corner, 'X', 1, 0));
    EXPECT_EQ(entries(folder.path()), (std::set<std::string>{"QX001.bmp", "QX001-move.bmp", "QX002.bmp",
                                                             "QX002-move.bmp", "QX003.bmp", "QX003-move.bmp"}));
    // Each file holds its own line's position, not a neighbour's.
    Renderer renderer(folder.path(), Banner::none);
    // Pixels are compared with a fresh banner-less draw, since this run did not ask for --banner.
    EXPECT_TRUE(same_pixels(read_picture(folder / "QX002.bmp"), renderer.draw(parsed(black_corner + " O")).picture));
    EXPECT_TRUE(same_pixels(read_picture(folder / "QX003.bmp"), renderer.draw(parsed(black_corner + " X")).picture));
}

TEST_F(RenderCli, EveryGoodLineExitsZeroAndReadsAFileByName)
{
    {
        std::ofstream file(folder / "positions.txt");
        file << "\xEF\xBB\xBF" << empty_board << " O\n" << black_corner << " X\n";
    }
    // The option and the input file's name come in either order; the file is read instead of
    // standard input.
    const Outcome result = run(out_args({"--banner", (folder / "positions.txt").string()}));
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, header + row("1", "-", 1, true, empty_board, 'O', 0, 0) +
                              row("2", "-", 2, true, "X" + std::string(63, '-'), 'X', 1, 0));
    // The banner was asked for: the result panel's middle is no longer the board's.
    const Picture with = read_picture(folder / "QX001.bmp");
    const Picture without = Renderer(folder.path(), Banner::none).draw(parsed(empty_board + " O")).picture;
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
    EXPECT_EQ(result.out, header + row("1", "-", 2, false, empty_board, 'X', 0, 0) +
                              row("2", "-", 4, true, "X" + std::string(63, '-'), 'O', 1, 0));
    EXPECT_EQ(read_bytes(folder / "QX001.bmp"), qx001);
    EXPECT_EQ(read_bytes(folder / "QX003.bmp"), qx003);
    EXPECT_EQ(read_bytes(folder / "QX002-move.bmp"), stray);
    EXPECT_EQ(entries(folder.path()), (std::set<std::string>{"QX001.bmp", "QX002.bmp", "QX002-move.bmp", "QX003.bmp",
                                                             "QX004.bmp", "QX004-move.bmp"}));

    // A second run goes on after the last file, whatever the first run left.
    const Outcome again = run(out_args(), empty_board + " X\n");
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, header + row("1", "-", 5, true, empty_board, 'X', 0, 0));
}

TEST_F(RenderCli, AFolderInTheWayStopsTheRunInEitherFormatSayingWhatWasWritten)
{
    // Skipping the name would leave the series broken there; the run stops, and says what it
    // wrote before, never that nothing was changed.
    for (const std::string format : {"bmp", "png"}) {
        TempFolder out;
        const fs::path in_the_way = out / ("QX002." + format);
        fs::create_directory(in_the_way);
        const Outcome result = run({"--out", out.path().string(), "--format", format},
                                   empty_board + " X\n" + empty_board + " O\nf5\n");
        EXPECT_EQ(result.status, 1) << format;
        EXPECT_EQ(result.err, "line 2: Cannot save \"" + in_the_way.string() +
                                  "\": a folder of that name is in the way\n"
                                  "boardmime-render: stopped after writing 1 picture, QX001." +
                                  format + "\n")
            << format;
        EXPECT_EQ(result.out, header + row("1", "-", 1, true, empty_board, 'X', 0, 0, "." + format)) << format;
        // QX002.<format> here is the folder put in the way, not a written picture.
        EXPECT_EQ(entries(out.path()),
                  (std::set<std::string>{"QX001." + format, "QX001-move." + format, "QX002." + format}))
            << format;
    }
}

TEST_F(RenderCli, PngNamesAreNumberedOverThePngSeriesAndNeverOverwrite)
{
    // BMP snapshots do not take PNG numbers; a PNG snapshot and a stray PNG move-data file do.
    const Bytes old = {'o', 'l', 'd'};
    // Two BMP snapshots sit beside the PNG files; they must not shift the PNG numbering.
    write_bytes(folder / "QX001.bmp", old);
    write_bytes(folder / "QX002.bmp", old);
    write_bytes(folder / "QX001.png", old);
    write_bytes(folder / "QX002-move.png", old);

    const Outcome result = run(out_args({"--format=png"}), empty_board + " X\n" + black_corner + " O\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "line 1: QX002-move.png already exists and was left as it was; QX002.png was written "
                          "without its move data\n");
    EXPECT_EQ(result.out, header + row("1", "-", 2, false, empty_board, 'X', 0, 0, ".png") +
                              row("2", "-", 3, true, "X" + std::string(63, '-'), 'O', 1, 0, ".png"));
    EXPECT_EQ(read_bytes(folder / "QX001.png"), old);
    EXPECT_EQ(read_bytes(folder / "QX002-move.png"), old);
    EXPECT_EQ(entries(folder.path()), (std::set<std::string>{"QX001.bmp", "QX002.bmp", "QX001.png", "QX002.png",
                                                             "QX002-move.png", "QX003.png", "QX003-move.png"}));
    const Bytes png = read_bytes(folder / "QX003.png");
    ASSERT_GT(png.size(), 8u);
    // Bytes 1 to 3 of any PNG file are the letters P, N and G, so this checks the new file really
    // is PNG rather than BMP under a .png name.
    EXPECT_EQ(Bytes(png.begin() + 1, png.begin() + 4), (Bytes{'P', 'N', 'G'}));
}

TEST_F(RenderCli, EveryNumberOfJobsWritesTheSameFilesManifestAndMessages)
{
    // Positions, games, a bad line and a bad game, over earlier files: a snapshot to skip and a
    // stray move-data file to report, so that numbering and messages depend on order.
    std::string input = "f5 d6 c3 d3 c4\n" + empty_board + " X\nnonsense\n" + black_corner + " O\nf5 f5\n";
    for (int i = 0; i < 6; ++i)
        input += std::string(std::size_t(i), 'X') + std::string(std::size_t(64 - i), 'O') + (i % 2 ? " X\n" : " O\n");
    input += "e6f4e3f6g5d6e7f5c5\n";

    for (const std::string format : {"bmp", "png"}) {
        std::map<std::string, Bytes> first_files;
        Outcome first;
        for (const std::string jobs : {"1", "2", "3"}) {
            SCOPED_TRACE(format + " with --jobs " + jobs);
            const fs::path out = folder / (format + jobs);
            fs::create_directory(out);
            write_bytes(out / ("QX003." + format), {'o', 'l', 'd'});
            write_bytes(out / ("QX006-move." + format), {'o', 'l', 'd'});
            const Outcome result =
                run({"--out", out.string(), "--format", format, "--jobs", jobs, "--banner"}, input);
            std::map<std::string, Bytes> files;
            for (const std::string& name : entries(out))
                files[name] = read_bytes(out / name);
            if (jobs == "1") {
                first = result;
                first_files = files;
                EXPECT_EQ(result.status, 1);
                // One header line plus one row for each of the 24 positions.
                EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 1 + 24); // the header and a row each
                // The two earlier files, two files for each of the 24 positions, less the one
                // move-data file that could not be written.
                EXPECT_EQ(files.size(), 2u + 2 * 24 - 1);
                EXPECT_EQ(result.err, "line 1: QX006-move." + format +
                                          " already exists and was left as it was; QX006." + format +
                                          " was written without its move data\n"
                                          "line 3: words, not a position or game: \"nonsense\"\n"
                                          "line 5: move 2 (f5): the square is taken; the game was not rendered\n");
                // --jobs 1 is the reference; the other job counts are compared with it.
                continue;
            }
            EXPECT_EQ(result.status, first.status);
            EXPECT_EQ(result.out, first.out);
            EXPECT_EQ(result.err, first.err);
            // The files are compared byte for byte, so thread count must not change any picture,
            // name or numbering.
            EXPECT_TRUE(files == first_files) << "the files differ from those of --jobs 1";
        }
    }
}

TEST_F(RenderCli, AWriteFailureStopsTheRunWithTheFilesName)
{
    // A file size limit in a child makes the first snapshot fail as a full disk would.
    const std::string report = run_in_child([&]() -> std::string {
        // With SIGXFSZ ignored, a write past the limit fails with "File too large" instead of the
        // signal ending the process.
        std::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limits of 4096 bytes, below the size of a snapshot, so the very first
        // picture cannot be written.
        const rlimit limit{4096, 4096};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return "setrlimit failed";
        const Outcome result = run(out_args(), empty_board + " X\n" + empty_board + " O\n");
        if (result.status != 1)
            return "status " + std::to_string(result.status);
        const std::string expected = "line 1: Cannot write \"" + (folder / "QX001.bmp").string() +
                                     "\": File too large\nboardmime-render: stopped before writing any picture\n";
        if (result.err != expected)
            return "stderr: " + result.err;
        if (result.out != header)
            return "stdout: " + result.out;
        return "";
    });
    EXPECT_EQ(report, "");
    // The failed snapshot is not left behind as a partial file: the folder ends empty.
    EXPECT_TRUE(entries(folder.path()).empty());
}

TEST_F(RenderCli, CommandLineMistakes)
{
    // Status 2 marks a command-line mistake; the missing input file at the end gives 1.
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
        {out_args({"--jobs", "0"}), 2, "boardmime-render: --jobs needs a number of threads, 1 or more, not \"0\"\n"},
        {out_args({"--jobs=-2"}), 2, "boardmime-render: --jobs needs a number of threads, 1 or more, not \"-2\"\n"},
        {out_args({"--jobs", "2x"}), 2, "boardmime-render: --jobs needs a number of threads, 1 or more, not \"2x\"\n"},
        {out_args({"--jobs"}), 2, "boardmime-render: --jobs needs a number of threads, 1 or more\n"},
        {out_args({"--scale", "0.5"}), 2, "boardmime-render: --scale needs stretches from 1 to 2 separated by commas"},
        {out_args({"--scale=1,1"}), 2, "boardmime-render: --scale needs stretches from 1 to 2 separated by commas"},
        {out_args({"--dpi", "300"}), 2, "boardmime-render: --dpi needs text resolutions from 72 to 120"},
        {out_args({"--jpeg", "0,50"}), 2, "boardmime-render: --jpeg needs JPEG qualities from 1 to 100"},
        {out_args({"--canvas", "800"}), 2, "boardmime-render: --canvas needs a size WIDTHxHEIGHT"},
        {out_args({"--canvas", "600x500", "--scale", "1,2"}), 2,
         "boardmime-render: --canvas: a canvas of 600 x 500 pixels cannot hold the window at 1096 x 1040 pixels"},
        {out_args({"--seed", "-1"}), 2, "boardmime-render: --seed needs a whole number from 0 to 18446744073709551615, "
                                        "not \"-1\"\n"},
        {out_args({"--first", "0"}), 2, "boardmime-render: --first needs a picture number from 1 to 999999999"},
        {out_args({"--first"}), 2, "boardmime-render: --first needs a picture number from 1 to 999999999\n"},
        {out_args({(folder / "missing.txt").string()}), 1,
         "boardmime-render: Cannot open \"" + (folder / "missing.txt").string() + "\": No such file or directory\n"},
    };
    for (const auto& c : cases) {
        // Each case gets a valid board on standard input, so any failure comes from the arguments
        // alone.
        const Outcome result = run(c.arguments, empty_board + " X\n");
        EXPECT_EQ(result.status, c.status) << c.arguments.front();
        // starts_with lets messages given here without a newline be prefixes of a longer message
        // that goes on with more detail.
        EXPECT_TRUE(result.err.starts_with(c.err)) << result.err;
        EXPECT_EQ(result.out, "");
    }
    // No mistaken command line creates any file.
    EXPECT_TRUE(entries(folder.path()).empty());
}

TEST_F(RenderCli, AMissingOutputFolderIsCreatedOnceTheInputOpens)
{
    // Two folder levels that do not yet exist; both must be created.
    const fs::path deep = folder / "fixtures" / "png";
    const Outcome made = run({"--out", deep.string(), "--format", "png"}, empty_board + " X\n");
    EXPECT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(entries(deep), (std::set<std::string>{"QX001.png", "QX001-move.png"}));

    // A mistyped input makes no folder; a name that holds a file is no folder.
    const Outcome no_input = run({"--out", (folder / "other").string(), (folder / "gmaes.txt").string()});
    EXPECT_EQ(no_input.status, 1);
    EXPECT_FALSE(fs::exists(folder / "other"));
    write_bytes(folder / "a file", {'x'});
    // An existing regular file given as --out is rejected with status 1 and no manifest.
    const Outcome not_folder = run({"--out", (folder / "a file").string()}, empty_board + " X\n");
    EXPECT_EQ(not_folder.status, 1);
    EXPECT_EQ(not_folder.err, "boardmime-render: \"" + (folder / "a file").string() + "\" is not a folder\n");
    EXPECT_EQ(not_folder.out, "");
}

// A manifest that keeps, at each flush, how many rows it had and how many files the folder had.
class WatchedManifest : public std::stringbuf {
public:
    // Counts are taken from the folder at each flush, so they show which files existed when each
    // row reached the stream.
    explicit WatchedManifest(fs::path folder) : folder_(std::move(folder)) {}
    std::vector<std::pair<std::size_t, std::size_t>> flushes; // rows, files

protected:
    int sync() override
    {
        const std::string text = str();
        const auto lines = std::size_t(std::count(text.begin(), text.end(), '\n'));
        // Rows exclude the header line; before any text is written the count stays 0 rather than
        // underflowing.
        flushes.push_back({lines == 0 ? 0 : lines - 1, entries(folder_).size()});
        // Returning 0 reports the flush as successful to the stream.
        return 0;
    }

private:
    fs::path folder_;
};

// A manifest on a full disk: every write fails.
class FullManifest : public std::streambuf {
protected:
    // Returning eof from overflow and 0 from xsputn makes every write fail, so the ostream sets
    // badbit as a write to a full disk would.
    int overflow(int) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST_F(RenderCli, EachRowIsFlushedAsSoonAsItsFilesHaveTheirNames)
{
    // So that a run killed at any point leaves a manifest naming every file it wrote but the
    // pair in hand. With any number of threads, a row waits only for the rows before it.
    for (const std::string jobs : {"1", "3"}) {
        SCOPED_TRACE("--jobs " + jobs);
        const fs::path out = folder / ("jobs" + jobs);
        fs::create_directory(out);
        WatchedManifest manifest(out);
        std::ostream manifest_stream(&manifest);
        // The three-move game gives four positions and the board one more, five rows in all.
        std::istringstream in("f5 d6 c3\n" + black_corner + " O\n");
        std::ostringstream err;
        ASSERT_EQ(run_render({"--out", out.string(), "--jobs", jobs}, in, manifest_stream, err), 0) << err.str();
        // The header is flushed before any file exists; then row n is flushed when exactly 2n
        // files exist, its own pair and those before it, with no later picture already on disk.
        std::vector<std::pair<std::size_t, std::size_t>> expected = {{0, 0}}; // the header, before any file
        for (std::size_t rows = 1; rows <= 5; ++rows)
            expected.push_back({rows, 2 * rows});
        EXPECT_EQ(manifest.flushes, expected);
    }
}

TEST_F(RenderCli, AManifestThatCannotBeWrittenIsAFailure)
{
    FullManifest full;
    std::ostream manifest(&full);
    std::istringstream in(empty_board + " X\n" + black_corner + " O\n");
    std::ostringstream err;
    // The header cannot be written either, so the run fails with status 1 before any picture is
    // made.
    EXPECT_EQ(run_render(out_args(), in, manifest, err), 1);
    EXPECT_TRUE(err.str().starts_with("boardmime-render: Cannot write the manifest")) << err.str();
    EXPECT_TRUE(err.str().ends_with("boardmime-render: stopped before writing any picture\n")) << err.str();
    EXPECT_TRUE(entries(folder.path()).empty());
}

TEST_F(RenderCli, JobsPastFourACoreAreReducedWithANote)
{
    // hardware_concurrency may return 0 when the count is unknown; max treats that as one core,
    // giving a limit of 4.
    const unsigned limit = 4 * std::max(1u, std::thread::hardware_concurrency());
    // One over the limit, a large value, and a 20-digit value past what a 64-bit unsigned number
    // holds; each is reduced with a note and the run still succeeds.
    for (const std::string& jobs :
         {std::to_string(limit + 1), std::string("100000"), std::string("99999999999999999999")}) {
        const Outcome result = run(out_args({"--jobs", jobs}), empty_board + " X\n");
        EXPECT_EQ(result.status, 0) << jobs;
        EXPECT_EQ(result.err, "boardmime-render: --jobs " + jobs + " is more than four threads a core; using " +
                                  std::to_string(limit) + "\n");
    }
    // Exactly four threads a core is accepted without any note.
    EXPECT_EQ(run(out_args({"--jobs", std::to_string(limit)}), empty_board + " X\n").err, "");
}

TEST_F(RenderCli, HelpExplainsTheFormatAndWritesNothing)
{
    // --help together with --out and valid input still writes no picture.
    const Outcome result = run(out_args({"--help"}), empty_board + " X\n");
    EXPECT_EQ(result.status, 0);
    for (const char* part : {"--out DIR", "--banner", "--format", "QXnnn.png", "'X'", "'O'", "'-' or '.'", "'#'", "QXnnn.bmp", "QXnnn-move.bmp",
                             "line number", "Exit status"})
        EXPECT_NE(result.out.find(part), std::string::npos) << part;
    EXPECT_TRUE(entries(folder.path()).empty());
}

TEST_F(RenderCli, VersionIsTheProjectsAndWritesNothing)
{
    const Outcome result = run(out_args({"--version"}), empty_board + " X\n");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "boardmime-render " + std::string(version) + "\n");
    EXPECT_TRUE(entries(folder.path()).empty());
}

TEST_F(RenderCli, ProgressOnlyPastThreeHundredPositions)
{
    // Bad lines are not positions and do not count towards the total.
    std::string input = "bad\n";
    // 301 good boards follow one bad line; the bad line is not counted in the total of 301.
    for (int i = 0; i < 301; ++i)
        input += empty_board + " X\n";
    {
        std::ofstream file(folder / "many.txt");
        file << input;
    }
    fs::create_directory(folder / "out");
    const Outcome result = run({"--out", (folder / "out").string(), (folder / "many.txt").string()});
    EXPECT_EQ(result.status, 1);
    // Progress is reported after every 100 positions and once more at the end, 301 of 301.
    EXPECT_EQ(result.err, "line 1: words, not a position or game: \"bad\"\n"
                          "rendered 100 of 301\nrendered 200 of 301\nrendered 300 of 301\nrendered 301 of 301\n");
}

// Splits each manifest row on tabs after skipping the header; getline with '\t' yields no empty
// last field when a row ends in a tab.
std::vector<std::vector<std::string>> manifest_rows(const std::string& out)
{
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(out);
    std::string line;
    std::getline(lines, line); // the header
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string field; std::getline(split, field, '\t');)
            fields.push_back(field);
        rows.push_back(fields);
    }
    return rows;
}

TEST_F(RenderCli, GamesRenderEveryPositionAndTheManifestMatchesThePictures)
{
    // A game with a pass written, a bad game between good lines, and the window's board text.
    const std::string input = "f5 d6 c3\n"                                      // line 1: four pictures
                              "f5 d6 d6 c3\n"                                   // line 2: move 3 taken
                              "(;GM[Othello]BO[8 --------  --------  --------  ---O*---  " // line 3: a pass
                              "---*O---  --------  --------  -------- *]B[PA];)\n"       // Black may not make
                              "--------\n--------\n--------\n---OX---\n---XO---\n--------\n--------\n--------\n"
                              "O to move\n"                                     // lines 4-12
                              "e6f4e3f6g5d6e7f5c5 % the shortest wipe-out\n";   // line 13
    // Two bad games make the exit status 1, while the other lines are still rendered.
    const Outcome result = run(out_args(), input);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "line 2: move 3 (d6): the square is taken; the game was not rendered\n"
                          "line 3: move 1 (pass): a pass, but Black can move; the game was not rendered\n");
    const auto rows = manifest_rows(result.out);
    ASSERT_TRUE(result.out.starts_with(header));
    // The three-move game gives four pictures, the board text one, and the nine-move game ten.
    ASSERT_EQ(rows.size(), 4u + 1u + 10u);
    // Nothing of the bad games was written: the numbers run on without a gap.
    EXPECT_EQ(entries(folder.path()).size(), 2 * rows.size());

    // Each game position is the rules' position, and each row is what its picture shows.
    std::vector<std::pair<std::string, Position>> expected;
    // The expected positions are rebuilt from the same games by the rules code, independently of
    // the renderer's output.
    for (const char* game : {"f5 d6 c3", "e6f4e3f6g5d6e7f5c5"}) {
        const Record record = std::get<Record>(read_all(game).front());
        const auto positions = positions_of(record);
        for (const Position& position : std::get<std::vector<Position>>(positions))
            expected.push_back({game, position});
    }
    expected.insert(expected.begin() + 4, {"board", start_position()});
    expected[4].second.to_move = Turn::white;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& fields = rows[i];
        ASSERT_EQ(fields.size(), 9u) << i;
        const std::string line = i < 4 ? "1" : i == 4 ? "4" : "13";
        // The move column counts moves played before the picture, 0 for the start; the board text
        // has no move and shows "-".
        const std::string move = i < 4 ? std::to_string(i) : i == 4 ? "-" : std::to_string(i - 5);
        EXPECT_EQ(fields[0], line) << i;
        EXPECT_EQ(fields[1], move) << i;
        // Games are numbered as read, the two bad ones included; the board text is no game.
        EXPECT_EQ(fields[8], i < 4 ? "game 1" : i == 4 ? "-" : "game 4") << i;
        EXPECT_EQ(fields[2], series_name(std::int32_t(i + 1))) << i;
        EXPECT_EQ(fields[3], series_name(std::int32_t(i + 1), PictureFormat::bmp, SeriesPart::move_data)) << i;
        const Position& position = expected[i].second;
        EXPECT_EQ(fields[4], board_cells(position)) << i;
        EXPECT_EQ(fields[5], std::string(1, side_letter(position.to_move))) << i;

        // Read the picture back: its recount and side to move are the row's.
        Board board = started_board();
        board.picture = read_picture(folder / fields[2]);
        recount(board);
        const Picture& picture = board.picture;
        const BoardState& read = board.last_count;
        EXPECT_EQ(board_cells(read.cells), fields[4]) << fields[2];
        EXPECT_EQ(std::to_string(read.black_count), fields[6]) << fields[2];
        EXPECT_EQ(std::to_string(read.white_count), fields[7]) << fields[2];
        EXPECT_EQ(side_letter(probe_turn(picture)), fields[5][0]) << fields[2];
        // The recount must also match the counts of the position the rules produced, not only what
        // the manifest says.
        EXPECT_EQ(read.black_count, count(position, CellCode::black)) << fields[2];
        EXPECT_EQ(read.white_count, count(position, CellCode::white)) << fields[2];
    }
    // The wipe-out ends 13 to 0 with White shown to move.
    EXPECT_EQ(rows.back()[5], "O");
    EXPECT_EQ(rows.back()[6], "13");
    EXPECT_EQ(rows.back()[7], "0");

}

TEST_F(RenderCli, AWthorFileIsReadWithItsPlayersAndEachGameNamed)
{
    // A year of three games: f5 d6 (a tie with 58 empty squares, a score of 32), the same with a
    // score byte of 30, and a record cut short. The players' file lies beside it in lower case.
    const auto header_bytes = [](std::uint32_t games, std::uint16_t names, std::uint16_t year) {
        return std::string{20, 26, 12, 15, char(games), 0, 0, 0, char(names), 0, char(year & 0xFF), char(year >> 8),
                           8,  0,  22, 0};
    };
    // Ten leading bytes padded with 58 zero bytes make the 68-byte record the error message
    // counts; the score is the seventh byte.
    const auto game = [](char score) {
        std::string record{0, 0, 0, 0, 1, 0, score, 32, 56, 64};
        return record + std::string(58, '\0');
    };
    {
        std::ofstream(folder / "WTH_2001.wtb", std::ios::binary)
            << header_bytes(3, 0, 2001) + game(32) + game(30) + std::string(20, '\0');
        std::ofstream(folder / "wthor.jou", std::ios::binary)
            << header_bytes(0, 2, 0) + "L\xE9vy Zo\xE9" + std::string(12, '\0') + "Garnier Luc" + std::string(9, '\0');
    }
    fs::create_directory(folder / "out");
    const Outcome result =
        run({"--out", (folder / "out").string(), "--format", "png", (folder / "WTH_2001.wtb").string()});
    // Game 2's score byte disagrees and game 3 is cut short, so the run exits 1; game 1 is still
    // rendered.
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "WTH_2001.wtb game 2: the moves end with 3 black and 3 white discs, a score of 32 for Black "
              "(the empty squares go to the winner), but the score byte says 30; the game was not rendered\n"
              "WTH_2001.wtb: cut short in game 3 of the 3 its header announces: it has 20 of the record's "
              "68 bytes\n");
    // The players' names were Latin-1 in the file and are UTF-8 here.
    const std::string name = "WTH_2001.wtb game 1: L\xC3\xA9vy Zo\xC3\xA9 - Garnier Luc, tournament 0, 2001";
    const auto rows = manifest_rows(result.out);
    // Game 1 has two moves, so three pictures: the start and one after each move.
    ASSERT_EQ(rows.size(), 3u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i][0], "1");
        EXPECT_EQ(rows[i][1], std::to_string(i));
        EXPECT_EQ(rows[i][8], name);
    }
    // After two moves the board holds three discs of each colour, as the first error message also
    // states.
    EXPECT_EQ(rows[2][6] + "-" + rows[2][7], "3-3");
}

TEST_F(RenderCli, TheBannerGoesOnAGamesLastPictureOnly)
{
    // The two-move game gives three rows and the board one more.
    const Outcome result = run(out_args({"--banner"}), "f5 d6\n" + black_corner + " O\n");
    ASSERT_EQ(result.status, 0) << result.err;
    const auto rows = manifest_rows(result.out);
    ASSERT_EQ(rows.size(), 4u);
    const Record game = std::get<Record>(read_all("f5 d6").front());
    const auto positions = std::get<std::vector<Position>>(positions_of(game));
    Renderer plain(folder.path(), Banner::none);
    Renderer banner(folder.path(), Banner::stamp);
    const Position pictured[] = {positions[0], positions[1], positions[2], parsed(black_corner + " O")};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Rows 2 and 3 are stamped: row 2 is the game's last picture, and the single board is its
        // own last picture.
        const bool stamped = i >= 2;
        EXPECT_TRUE(same_pixels(read_picture(folder / rows[i][2]), (stamped ? banner : plain).draw(pictured[i]).picture))
            << rows[i][2];
        // The banner hides the middle of the board, but the counts are those drawn before it.
        EXPECT_EQ(rows[i][4], board_cells(pictured[i])) << rows[i][2];
    }
}

TEST_F(RenderCli, ATerminalWithoutAFileIsToldHowToEnd)
{
    // An empty typed input still writes the header and exits 0; the hint goes to the message
    // stream only.
    const Outcome typed = run(out_args(), "", true);
    EXPECT_EQ(typed.status, 0);
    for (const char* part : {"standard input", "Ctrl+D", "--help"})
        EXPECT_NE(typed.err.find(part), std::string::npos) << typed.err;
    EXPECT_EQ(typed.out, header);

    // Piped input, or a file named on a terminal, needs no such word.
    EXPECT_EQ(run(out_args(), empty_board + " X\n", false).err, "");
    {
        std::ofstream file(folder / "one.txt");
        file << empty_board << " X\n";
    }
    fs::create_directory(folder / "out");
    // A file named on the command line needs no hint even when the terminal flag is set.
    EXPECT_EQ(run({"--out", (folder / "out").string(), (folder / "one.txt").string()}, "", true).err, "");
}

} // namespace
} // namespace boardmime
