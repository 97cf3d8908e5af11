// boardmime-render's varied pictures: the same for every number of threads and every split into
// shards, and described truly by their manifest rows and boxes.
#include "commands/fingerprint.h"
#include "commands/read_pictures.h"
#include "commands/render_positions.h"
#include "files_support.h"
#include "picture/jpeg.h"
#include "picture/png.h"
#include "picture/png_decode.h"
#include "positions/notation.h"
#include "render/cli.h"

#include <cmath>
#include <map>
#include <regex>
#include <sstream>

namespace boardmime {
namespace {

using namespace test;

using Row = std::vector<std::string>;

// One run of run_render: exit status, manifest header, rows split on tabs, and the error text.
struct Rendered {
    int status = 0;
    std::string header;
    std::vector<Row> rows;
    std::string err;
};

// A trailing tab gives no empty last column, and an empty line gives no columns.
Row columns_of(const std::string& line)
{
    Row columns;
    std::istringstream in(line);
    for (std::string column; std::getline(in, column, '\t');)
        columns.push_back(column);
    return columns;
}

// Runs the command in process with --out first and the options after it. The input comes from a
// string. The manifest's first line is kept as the header and every later line as a row.
Rendered render(const fs::path& out, const std::vector<std::string>& options, const std::string& input)
{
    std::vector<std::string> arguments{"--out", out.string()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    std::istringstream in(input);
    std::ostringstream manifest, err;
    Rendered result;
    result.status = run_render(arguments, in, manifest, err, false);
    result.err = err.str();
    std::istringstream lines(manifest.str());
    std::getline(lines, result.header);
    for (std::string line; std::getline(lines, line);)
        result.rows.push_back(columns_of(line));
    return result;
}

// A map from name to bytes, so comparing two maps compares both the names and the contents of a
// folder.
std::map<std::string, Bytes> files_in(const fs::path& folder)
{
    std::map<std::string, Bytes> files;
    for (const std::string& name : entries(folder))
        files[name] = read_bytes(folder / name);
    return files;
}

// Twelve positions, one picture each, so that a shard's first number is its first line's.
std::string twelve_positions()
{
    // Position i fills a cell when (cell * 7 + i * 5) % 11 < 4. The disc is O when (cell + i) % 3
    // is 0, else X. For i = 0, cell 0 gets 'O', cell 1 stays empty (7) and cell 2 gets 'X' (3).
    // Even positions are followed by " X", odd ones by " O".
    std::string input;
    for (int i = 0; i < 12; ++i) {
        std::string cells(64, '-');
        for (int cell = 0; cell < 64; ++cell)
            if ((cell * 7 + i * 5) % 11 < 4)
                cells[std::size_t(cell)] = (cell + i) % 3 ? 'X' : 'O';
        input += cells + (i % 2 ? " O\n" : " X\n");
    }
    return input;
}

// Keeps lines numbered from 0 in the half-open range [from, from + count), each ending in a
// newline.
std::string lines_of(const std::string& text, int from, int count)
{
    std::istringstream in(text);
    std::string line, part;
    for (int n = 0; std::getline(in, line); ++n)
        if (n >= from && n < from + count)
            part += line + '\n';
    return part;
}

// Index 10 holds the seed's value, which the reseeding step replaces.
const std::vector<std::string> every_variation = {"--scale", "1,1.5,2",    "--dpi",    "96,120", "--jpeg",
                                                  "50,90",   "--canvas",   "1200x1100", "--pointer", "--seed",
                                                  "11",      "--boxes",    "--format", "png"};

TEST(RenderVaried, TheSameFilesAndRowsForEveryJobsAndEveryShardSplit)
{
    TempFolder folder;
    const std::string input = twelve_positions();
    std::vector<std::string> one_thread = every_variation, two_threads = every_variation;
    one_thread.insert(one_thread.end(), {"--jobs", "1"});
    two_threads.insert(two_threads.end(), {"--jobs", "2"});
    const Rendered whole = render(folder / "one", one_thread, input);
    ASSERT_EQ(whole.status, 0) << whole.err;
    ASSERT_EQ(whole.rows.size(), 12u);
    const auto files = files_in(folder / "one");
    // Three files for each of the 12 lines.
    EXPECT_EQ(files.size(), 3u * 12); // the JPEG snapshot, its move data and its boxes

    const Rendered threaded = render(folder / "two", two_threads, input);
    EXPECT_EQ(threaded.rows, whole.rows);
    // Compared with == so that a mismatch does not print every file's bytes.
    EXPECT_TRUE(files_in(folder / "two") == files) << "--jobs 2 wrote other files than --jobs 1";

    // Three shards of 5, 4 and 3 lines, each numbered from its place in the whole input, written
    // into one folder: the same files, and the same rows but for each shard's own line numbers.
    std::vector<Row> merged;
    for (const auto& [from, count] : {std::pair{0, 5}, std::pair{5, 4}, std::pair{9, 3}}) {
        std::vector<std::string> options = one_thread;
        options.insert(options.end(), {"--first", std::to_string(from + 1)});
        const Rendered shard = render(folder / "shards", options, lines_of(input, from, count));
        EXPECT_EQ(shard.status, 0) << shard.err;
        EXPECT_EQ(shard.header, whole.header);
        for (Row row : shard.rows) {
            row[0] = std::to_string(std::stoi(row[0]) + from);
            merged.push_back(row);
        }
    }
    EXPECT_EQ(merged, whole.rows);
    EXPECT_TRUE(files_in(folder / "shards") == files) << "the merged shards differ from the whole run";

    // Another seed makes other choices.
    std::vector<std::string> reseeded = one_thread;
    // Replaces seed 11 with 12; the rows must then differ somewhere.
    reseeded[10] = "12";
    EXPECT_NE(render(folder / "reseeded", reseeded, input).rows, whole.rows);
}

TEST(RenderVaried, EachRowAndItsBoxesDescribeThePictureWritten)
{
    TempFolder folder;
    const Rendered run = render(folder.path(), every_variation, twelve_positions());
    ASSERT_EQ(run.status, 0) << run.err;
    // 16 columns. The ones checked below are snapshot (2), board (4), side (5), counts (6, 7),
    // scale (9), dpi (10), jpeg (11), window x and y (12, 13), pointer (14) and sha256 (15).
    EXPECT_EQ(run.header, "line\tmove\tsnapshot\tmove_data\tboard\tside\tblack\twhite\tgame\tscale\tdpi\tjpeg\tx\ty\t"
                          "pointer\tsha256");
    std::set<std::string> scales, dpis, qualities;
    for (const Row& row : run.rows) {
        SCOPED_TRACE(row[2]);
        ASSERT_EQ(row.size(), 16u);
        scales.insert(row[9]);
        dpis.insert(row[10]);
        qualities.insert(row[11]);
        const Bytes snapshot = read_bytes(folder / row[2]);
        EXPECT_EQ(sha256_hex(snapshot), row[15]);
        // Even with --format png, the snapshot is a JPEG of the whole 1200 by 1100 canvas.
        const Picture picture = decode_jpeg(snapshot);
        EXPECT_EQ(picture.width(), 1200);
        EXPECT_EQ(picture.height(), 1100);

        // The boxes: the window where the row puts it, at the row's stretch, and the cells on it.
        const std::string json = [&] {
            // The boxes file shares the snapshot's name, with its last four characters replaced by
            // ".json".
            const Bytes bytes = read_bytes(folder / (row[2].substr(0, row[2].size() - 4) + ".json"));
            return std::string(bytes.begin(), bytes.end());
        }();
        // Returns the first capture group of the pattern, or an empty string after a failed check.
        const auto number = [&](const std::string& pattern) {
            std::smatch match;
            EXPECT_TRUE(std::regex_search(json, match, std::regex(pattern))) << pattern << " in " << json;
            return match.size() > 1 ? match[1].str() : std::string();
        };
        const double scale = std::stod(row[9]);
        EXPECT_EQ(number("\"window\": \\{\"x\": (\\d+)"), row[12]);
        EXPECT_EQ(number("\"window\": \\{\"x\": \\d+, \"y\": (\\d+)"), row[13]);
        // The window's width is 548 times the scale, rounded: 822 at 1.5.
        EXPECT_EQ(std::stoi(number("\"window\": \\{[^}]*\"width\": (\\d+)")), int(std::lround(548 * scale)));
        EXPECT_EQ(number("\"board\": \"([-XO]{64})\""), row[4]);
        EXPECT_EQ(number("\"side\": \"([XO])\""), row[5]);
        EXPECT_EQ(number("\"black\": (\\d+)"), row[6]);
        EXPECT_EQ(number("\"white\": (\\d+)"), row[7]);
        const int a1_x = std::stoi(number("\"cell\": \"a1\", \"x\": (\\d+)"));
        const int h8_x = std::stoi(number("\"cell\": \"h8\", \"x\": (\\d+)"));
        const int cell = std::stoi(number("\"cell\": \"h8\", [^}]*\"width\": (\\d+)"));
        // Cells are 38 pixels at scale 1, and a1 to h8 spans seven of them: 266 at scale 1, 532 at
        // scale 2, within a pixel for rounding.
        EXPECT_NEAR(h8_x - a1_x, 7 * 38 * scale, 1.0);
        EXPECT_NEAR(cell, 38 * scale, 1.0);
        // The pointer's tip is on the board.
        const int pointer_x = std::stoi(row[14].substr(0, row[14].find(',')));
        EXPECT_GE(pointer_x, a1_x);
        EXPECT_LT(pointer_x, h8_x + cell);
    }
    EXPECT_EQ(scales, (std::set<std::string>{"1", "1.5", "2"}));
    EXPECT_EQ(dpis, (std::set<std::string>{"96", "120"}));
    EXPECT_EQ(qualities, (std::set<std::string>{"50", "90"}));
}

TEST(RenderVaried, AWindowOnACanvasIsTheExactPictureAtTheRowsPlace)
{
    TempFolder folder;
    // The first 66 characters are the first position line without its newline: 64 cells, a space
    // and the side.
    const std::string position = twelve_positions().substr(0, 66);
    const Rendered run = render(folder.path(), {"--canvas", "700x600", "--seed", "3", "--format", "png"}, position + "\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.rows.size(), 1u);
    const Row& row = run.rows[0];
    // Without those options, scale, dpi, jpeg and pointer are each "-".
    EXPECT_EQ(row[9] + row[10] + row[11] + row[14], "----");
    const Picture written = decode_png(read_bytes(folder / row[2])).picture;
    const Picture drawn = Renderer(".", Banner::none).draw(std::get<Position>(parse_single(position))).picture;
    const Rect window = Rect::from_size(std::stoi(row[12]), std::stoi(row[13]), drawn.width(), drawn.height());
    // Cut at the row's x and y, the canvas holds exactly the picture the renderer draws for the
    // same position.
    EXPECT_TRUE(same_pixels(cut(written, window), drawn));
    // Without --boxes, no boxes file is written.
    EXPECT_FALSE(fs::exists(folder / "QX001.json"));
}

// The reader's promise on every axis and their combinations, down to JPEG quality 30: a picture
// is read right, or said to be inconsistent or no window; never exact or warned and wrong.
TEST(RenderVaried, TheReaderIsNeverSurelyWrongOnAVariedSet)
{
    // Six and nine moves, with one picture for each position including the first.
    const std::string games = "f5d6c3d3c4f4\ne6f4e3f6g5d6e7f5c5\n"; // 7 and 10 pictures
    const struct {
        std::vector<std::string> options;
        std::size_t least_read; // of the 17 pictures, read exact or warned
    } sets[] = {
        {{"--scale", "1.1,1.25,1.5,1.8,2"}, 17},
        {{"--dpi", "96,120"}, 17},
        {{"--jpeg", "30,50,90"}, 14},
        {{"--canvas", "1200x1100"}, 17},
        {{"--pointer"}, 17},
        {{"--scale", "1,1.37,2", "--dpi", "96,120", "--jpeg", "30,60", "--canvas", "1200x1100", "--pointer"}, 10},
    };
    const std::vector<WindowLooks> looks = reader_looks();
    for (std::size_t set = 0; set < std::size(sets); ++set) {
        TempFolder folder;
        std::vector<std::string> options = sets[set].options;
        // The set's index seeds each set. --banner covers the middle cells, as the check below
        // relies on.
        options.insert(options.end(), {"--seed", std::to_string(set), "--format", "png", "--banner"});
        const Rendered run = render(folder.path(), options, games);
        ASSERT_EQ(run.status, 0) << run.err;
        ASSERT_EQ(run.rows.size(), 17u);
        std::size_t read = 0;
        for (const Row& row : run.rows) {
            SCOPED_TRACE(sets[set].options.front() + " " + row[2] + " at scale " + row[9] + ", " + row[10] +
                         " dpi, JPEG " + row[11]);
            const WindowReading reading = read_picture_file(folder / row[2], looks);
            // A picture not read must still say why.
            if (reading.verdict != Verdict::exact && reading.verdict != Verdict::warned) {
                EXPECT_NE(reading.detail, "");
                continue;
            }
            ++read;
            ManifestEntry truth;
            truth.board = row[4];
            truth.side = row[5][0];
            truth.black = row[6];
            truth.white = row[7];
            // The banner hides the middle cells, which read as '?' and match anything.
            EXPECT_EQ(difference(truth, reading), std::nullopt);
        }
        EXPECT_GE(read, sets[set].least_read) << sets[set].options.front();
    }
}

// An inconsistent picture at 120 dpi is described by the looks at 120 dpi: the counts it reads
// there are not called unreadable, and what does disagree is named.
TEST(RenderVaried, AnInconsistentPictureIsDescribedAtItsOwnTextResolution)
{
    TempFolder folder;
    // Three moves give four pictures; the last row is the last position.
    const Rendered run = render(folder.path(), {"--dpi", "120", "--format", "png"}, "f5d6c3\n");
    ASSERT_EQ(run.status, 0) << run.err;
    Picture picture = decode_png(read_bytes(folder / run.rows.back()[2])).picture;
    // Both sides' turn labels painted out: the indicators no longer agree.
    picture.fill({4, 92, 118, 116}, colours::white);
    picture.fill({428, 351, 544, 375}, colours::white);
    // Read again from re-encoded PNG bytes, so only the painted change differs from the written
    // file.
    const WindowReading reading = read_picture_bytes(encode_png(picture), reader_looks());
    EXPECT_EQ(reading.verdict, Verdict::inconsistent);
    EXPECT_EQ(reading.black_count, std::stoi(run.rows.back()[6]));
    EXPECT_EQ(reading.white_count, std::stoi(run.rows.back()[7]));
    EXPECT_NE(reading.detail.find("turn indicators"), std::string::npos) << reading.detail;
    // The counts still agree, so the detail names the indicators and never the counts.
    EXPECT_EQ(reading.detail.find("count"), std::string::npos) << reading.detail;
}

} // namespace
} // namespace boardmime
