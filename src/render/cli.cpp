#include "render/cli.h"

#include "picture/error.h"
#include "render/render.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <optional>
#include <variant>
#include <ostream>

namespace boardmime {

namespace {

constexpr std::string_view usage = R"(Usage: boardmime-render [--out DIR] [--banner] [--format bmp|png] [FILE]

Renders game positions written as text into the pictures that the Boardmime window would save
for them, reading FILE, or standard input when FILE is missing or "-".

Each line holds one position: 64 cells row by row from the top-left (character i is row i/8,
column i%8), 'X' for a black disc, 'O' for a white disc, '-' or '.' for an empty cell; then one
or more spaces and 'X' or 'O' for the side to move. Blank lines and lines starting with '#' are
skipped; trailing spaces, tabs and a carriage return (CRLF files) are ignored.

Each position starts from the built-in screenshot with the four centre discs painted out as
"Clear 1st 4" does, gets its discs stamped and the side to move chosen as the window would, and
is recounted. It is saved as the next free snapshot QXnnn.bmp in DIR, with its move-data picture
beside it as QXnnn-move.bmp; no existing file is ever replaced. Snapshots already in DIR are not
loaded. With --format png the files are QXnnn.png and QXnnn-move.png, the same pixels as
lossless 8-bit RGB, numbered after the PNG snapshots in DIR. Standard output gets one line per
position written:
  <line number> TAB QXnnn.bmp TAB QXnnn-move.bmp   ("-" for move data not written)

Options:
  --out DIR   the folder to write into (default: the current directory); it must exist
  --banner    also stamp the result banner, as "Which Wins?" does
  --format F  bmp (the default: the files "Save" and "Move Data" write) or png
  --help      show this help

A line that is not a position is reported on standard error with its line number and the
reason, and the other lines are still rendered. With more than 300 positions, progress is
reported on standard error every 100 positions.

Exit status: 0 when every line rendered; 1 after any bad line, a move-data name already taken,
or a file that cannot be read or written (rendering stops at a write failure); 2 for a command
line that is not understood.
)";

struct Options {
    std::filesystem::path folder = ".";
    bool banner = false;
    bool help = false;
    PictureFormat format = PictureFormat::bmp;
    std::optional<std::string> file;
};

// Returns the options, or the reason the command line is not understood.
std::variant<Options, std::string> parse_arguments(const std::vector<std::string>& arguments)
{
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--banner") {
            options.banner = true;
        } else if (argument == "--out") {
            if (++i == arguments.size())
                return std::string("--out needs a folder");
            options.folder = arguments[i];
        } else if (argument.starts_with("--out=")) {
            options.folder = argument.substr(6);
        } else if (argument == "--format" || argument.starts_with("--format=")) {
            std::string name;
            if (argument == "--format") {
                if (++i == arguments.size())
                    return std::string("--format needs bmp or png");
                name = arguments[i];
            } else {
                name = argument.substr(9);
            }
            const auto format = picture_format_named(name);
            if (!format)
                return "unknown format \"" + name + "\" (use bmp or png)";
            options.format = *format;
        } else if (argument.size() > 1 && argument.front() == '-') {
            return "unknown option " + argument;
        } else if (options.file) {
            return "only one input file is read, got " + *options.file + " and " + argument;
        } else {
            options.file = argument;
        }
    }
    if (options.folder.empty())
        return std::string("--out needs a folder");
    return options;
}

bool getline_without_bom(std::istream& in, std::string& line, std::size_t line_number)
{
    if (!std::getline(in, line))
        return false;
    // Editors on some systems start a UTF-8 file with a byte-order mark.
    if (line_number == 1 && line.starts_with("\xEF\xBB\xBF"))
        line.erase(0, 3);
    return true;
}

// How many lines of a file are positions, so that progress can say "of N".
std::size_t count_positions(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::size_t count = 0;
    std::string line;
    for (std::size_t number = 1; getline_without_bom(in, line, number); ++number)
        if (!is_skipped_line(line) && std::holds_alternative<Position>(parse_position(line)))
            ++count;
    return count;
}

constexpr std::size_t progress_threshold = 300;
constexpr std::size_t progress_step = 100;

} // namespace

int run_render(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out, std::ostream& err)
{
    const auto parsed = parse_arguments(arguments);
    if (const auto* reason = std::get_if<std::string>(&parsed)) {
        err << "boardmime-render: " << *reason << "\nTry 'boardmime-render --help'.\n";
        return 2;
    }
    const Options& options = std::get<Options>(parsed);
    if (options.help) {
        out << usage;
        return 0;
    }

    std::error_code error;
    if (!std::filesystem::is_directory(options.folder, error)) {
        err << "boardmime-render: \"" << options.folder.string() << "\" is not a folder\n";
        return 1;
    }

    std::ifstream file;
    std::optional<std::size_t> total;
    std::istream* input = &in;
    if (options.file && *options.file != "-") {
        file.open(*options.file, std::ios::binary);
        if (!file) {
            err << "boardmime-render: Cannot open \"" << *options.file << "\": " << std::strerror(errno) << '\n';
            return 1;
        }
        // A pipe given by name can be read only once, so only a regular file is counted ahead.
        if (std::filesystem::is_regular_file(*options.file, error))
            total = count_positions(*options.file);
        input = &file;
    }

    Renderer renderer(options.folder, options.banner, options.format);
    int status = 0;
    std::size_t rendered = 0;
    std::string line;
    for (std::size_t number = 1; getline_without_bom(*input, line, number); ++number) {
        if (is_skipped_line(line))
            continue;
        const auto position = parse_position(line);
        if (const auto* reason = std::get_if<std::string>(&position)) {
            err << "line " << number << ": " << *reason << '\n';
            status = 1;
            continue;
        }
        Renderer::Written written;
        try {
            written = renderer.render(std::get<Position>(position));
        } catch (const UserError& e) {
            // A folder that refuses one write refuses the rest; stop rather than repeat it.
            err << "line " << number << ": " << e.what() << '\n';
            return 1;
        }
        const std::string snapshot = snapshot_file_name(written.number, options.format);
        if (written.move_data) {
            out << number << '\t' << snapshot << '\t' << move_data_name(written.number, options.format) << '\n';
        } else {
            err << "line " << number << ": " << move_data_name(written.number, options.format)
                << " already exists and was left as it was; " << snapshot << " was written without its move data\n";
            out << number << '\t' << snapshot << "\t-\n";
            status = 1;
        }
        ++rendered;
        if (total ? *total > progress_threshold && (rendered % progress_step == 0 || rendered == *total)
                  : rendered > progress_threshold && rendered % progress_step == 0) {
            err << "rendered " << rendered;
            if (total)
                err << " of " << *total;
            err << '\n';
        }
    }
    if (input->bad()) {
        err << "boardmime-render: Cannot read " << (options.file ? "\"" + *options.file + "\"" : "standard input") << '\n';
        return 1;
    }
    return status;
}

} // namespace boardmime
