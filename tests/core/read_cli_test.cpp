// boardmime-read as a user runs it: the table, the exit status, unreadable files named while the
// others are still read, folders as their series, and --check against a renderer's manifest.
#include "files_support.h"
#include "picture/png.h"
#include "read/cli.h"
#include "render/cli.h"

#include <sstream>
#include <thread>

namespace boardmime {
namespace {

using namespace test;

// Captures one in-process run as a user would see it: the exit status and both output streams.
struct ReadRun {
    int status = 0;
    std::string out;
    std::string err;
};

// The arguments start at the first path or option, with no program name in front.
ReadRun read_command(const std::vector<std::string>& arguments)
{
    std::ostringstream out, err;
    const int status = run_read(arguments, out, err);
    return {status, out.str(), err.str()};
}

// Renders positions into the folder with boardmime-render and keeps its manifest there.
void render_into(const fs::path& folder, const std::string& positions, const std::string& format = "bmp")
{
    std::istringstream in(positions);
    std::ostringstream out, err;
    // In this void helper ASSERT_EQ returns only from render_into, so a failed render is reported
    // but the calling test goes on.
    ASSERT_EQ(run_render({"--out", folder.string(), "--format", format, "--jobs", "1"}, in, out, err), 0)
        << err.str();
    const std::string manifest = out.str();
    // The manifest is named after the format, such as manifest-png.tsv, which is the file the
    // check test reads back.
    write_bytes(folder / ("manifest-" + format + ".tsv"), Bytes(manifest.begin(), manifest.end()));
}

// Rendered together, these give the five pictures QX001 to QX005 that the folder and check tests
// expect.
const std::string two_positions = "f5d6c3\n"
                                  "---------------------------OX------XO--------------------------- O\n";
constexpr const char* header = "file\tboard\tside\tblack\twhite\tbanner\tverdict\tdetail\n";

// Splits on newlines and drops them, so a trailing newline leaves no empty last line; that is why
// the header comparison adds the newline back.
std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(ReadCommand, ReadsAFolderAsItsSeriesInOrder)
{
    TempFolder folder;
    render_into(folder.path(), two_positions);
    // Not part of the series: after a gap, and a move-data picture.
    fs::copy_file(folder.path() / "QX001.bmp", folder.path() / "QX007.bmp");
    const ReadRun run = read_command({folder.path().string(), "--jobs", "2"});
    EXPECT_EQ(run.status, 0) << run.err;
    const auto lines = lines_of(run.out);
    // Six lines are the header plus QX001 to QX005.
    ASSERT_EQ(lines.size(), 6u) << run.out;
    EXPECT_EQ(lines[0] + '\n', header);
    EXPECT_EQ(lines[1], (folder.path() / "QX001.bmp").string() +
                            "\t---------------------------OX------XO---------------------------\tX\t2\t2\t-\texact\t-");
    // The last picture has the same cells as the first, but O is to move.
    EXPECT_EQ(lines[5], (folder.path() / "QX005.bmp").string() +
                            "\t---------------------------OX------XO---------------------------\tO\t2\t2\t-\texact\t-");

    // More than four threads a core are not started, and a note says so.
    const ReadRun many = read_command({folder.path().string(), "--jobs=100000"});
    // The capped run must print the same table as two jobs, so the number of jobs never changes
    // the output.
    EXPECT_EQ(many.out, run.out);
    // hardware_concurrency may return 0, so it is taken as at least 1. With 8 cores, for example,
    // the cap is 32.
    EXPECT_EQ(many.err, "boardmime-read: --jobs 100000 is more than four threads a core; using " +
                            std::to_string(4 * std::max(1u, std::thread::hardware_concurrency())) + "\n");
}

TEST(ReadCommand, ExitsOneAndNamesAFileItCannotReadWhileReadingTheOthers)
{
    TempFolder folder;
    render_into(folder.path(), two_positions);
    write_bytes(folder.path() / "notes.txt", Bytes{'h', 'i'});
    Picture small(10, 10);
    write_bytes(folder.path() / "small.png", encode_png(small));
    const ReadRun run = read_command({(folder.path() / "QX001.bmp").string(), (folder.path() / "notes.txt").string(),
                                  (folder.path() / "missing.bmp").string(), (folder.path() / "small.png").string(),
                                  (folder.path() / "QX002.bmp").string(), "--jobs=1"});
    // Status 1 because some files failed, yet the readable ones are still read, in the order they
    // were given.
    EXPECT_EQ(run.status, 1);
    const auto lines = lines_of(run.out);
    // Four lines: the header, QX001, small.png and QX002. notes.txt and missing.bmp appear only on
    // the error stream, while small.png gets a rejected row.
    ASSERT_EQ(lines.size(), 4u) << run.out;
    EXPECT_NE(lines[1].find("\texact\t-"), std::string::npos);
    // A rejected row has a '?' for every one of the 64 cells and for the side, both counts and the
    // banner.
    EXPECT_NE(lines[2].find("small.png\t" + std::string(64, '?') + "\t?\t?\t?\t?\trejected\tthe window, stretched by 1 to 2, is nowhere in the picture's 10 x 10 pixels"),
              std::string::npos)
        << lines[2];
    EXPECT_NE(lines[3].find("QX002.bmp"), std::string::npos);
    EXPECT_NE(run.err.find("notes.txt\" is not a picture: it is neither a BMP, a PNG nor a JPEG file"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("missing.bmp"), std::string::npos) << run.err;
}

TEST(ReadCommand, ADamagedFileIsNamedWithWhatThatMeansFirst)
{
    TempFolder folder;
    render_into(folder.path(), two_positions);
    const Bytes bmp = read_bytes(folder.path() / "QX001.bmp");
    const FileBytes png = encode_png(Picture(10, 10));
    const struct {
        std::string name;
        Bytes bytes;
        std::string message;
    } cases[] = {
        {"QX003.bmp", {}, "is empty: it holds no picture"},
        {"QX004.bmp", {'G', 'I', 'F', '8', '9', 'a'}, "is not a picture: it is neither a BMP, a PNG nor a JPEG file"},
        {"QX005.bmp", Bytes(bmp.begin(), bmp.begin() + 100),
         "is a damaged BMP picture: the pixel data is cut short (needs 789120 bytes, has 46)"},
        {"QX006.png", Bytes(png.begin(), png.begin() + 40), "is a damaged PNG picture: "},
        {"QX007.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 0, 16}, "is a damaged JPEG picture: "},
    };
    for (const auto& c : cases) {
        const fs::path path = folder.path() / c.name;
        write_bytes(path, c.bytes);
        const ReadRun run = read_command({path.string()});
        EXPECT_EQ(run.status, 1) << c.name;
        // Each message begins with the quoted path, then what the damage means.
        EXPECT_TRUE(run.err.starts_with("boardmime-read: \"" + path.string() + "\" " + c.message)) << run.err;
    }
}

TEST(ReadCommand, RefusesACommandLineItDoesNotUnderstand)
{
    // The argument lists are: none, zero jobs, a missing value, an unknown option, --check with a
    // picture as well, and --check with no manifest. Each must exit 2 and print nothing to the
    // output stream.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, {"--jobs", "0", "a.bmp"}, {"--jobs"}, {"--bogus", "a.bmp"},
          {"--check", "m.tsv", "a.bmp"}, {"--check"}}) {
        const ReadRun run = read_command(arguments);
        EXPECT_EQ(run.status, 2) << testing::PrintToString(arguments);
        EXPECT_NE(run.err.find("Try 'boardmime-read --help'"), std::string::npos);
        EXPECT_TRUE(run.out.empty());
    }
    const ReadRun help = read_command({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: boardmime-read"), std::string::npos);
}

TEST(ReadCommand, ChecksAManifestAndPrintsOnlyTheDifferences)
{
    TempFolder folder;
    render_into(folder.path(), two_positions, "png");
    const fs::path manifest = folder.path() / "manifest-png.tsv";
    // With --check, only the manifest is named, and the pictures it lists are found from it. When
    // all match, only the summary is printed.
    ReadRun run = read_command({"--check", manifest.string()});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.out, "5 pictures checked: 5 match, 0 differ\n");

    // A fixture replaced by another position's picture, and one that is gone.
    fs::copy_file(folder.path() / "QX001.png", folder.path() / "QX002.png", fs::copy_options::overwrite_existing);
    fs::remove(folder.path() / "QX005.png");
    run = read_command({"--check", manifest.string(), "--jobs", "2"});
    EXPECT_EQ(run.status, 1);
    const auto lines = lines_of(run.out);
    ASSERT_EQ(lines.size(), 3u) << run.out;
    EXPECT_EQ(lines[0].rfind("QX002.png (line 3): cells ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("side O read X"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("black count 4 read 2"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1].rfind("QX005.png (line 6): Cannot open", 0), 0u) << lines[1];
    // The summary still counts all five pictures, the missing one included.
    EXPECT_EQ(lines[2], "5 pictures checked: 3 match, 2 differ");

    // A manifest with no snapshot column is refused by name, with status 1.
    write_bytes(folder.path() / "bad.tsv", Bytes{'x', '\n'});
    run = read_command({"--check", (folder.path() / "bad.tsv").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("bad.tsv\" has no column \"snapshot\""), std::string::npos) << run.err;
}

} // namespace
} // namespace boardmime
