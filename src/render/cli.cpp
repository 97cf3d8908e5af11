/*
 * Runs boardmime-render. parse_arguments, with parse_variation_option for the options that vary or
 * number the pictures, turns the words into Options or a message. open_input then opens the named
 * file or standard input, counts a regular file's pictures ahead and creates the output folder.
 * run_render builds a Renderer and a RenderRun and feeds the run each batch that an InputReader
 * yields, draining it before a read could block, then returns the run's exit status. Nothing is
 * created before the command line and the input are accepted, and read errors are checked before
 * the reader's last items are added.
 */
#include "render/cli.h"

#include "commands/failure.h"
#include "commands/game_input.h"
#include "commands/front_end.h"
#include "commands/option_value.h"
#include "commands/progress.h"
#include "commands/render_positions.h"
#include "positions/archive.h"
#include "render/manifest.h"
#include "render/render_run.h"
#include "version.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <thread>
#include <variant>

namespace boardmime {

namespace {

constexpr std::string_view usage = R"(Usage: boardmime-render [--out DIR] [--banner] [--format bmp|png] [--compression fast|small]
                        [--scale LIST] [--dpi LIST] [--jpeg LIST] [--canvas WxH] [--pointer]
                        [--seed N] [--first N] [--boxes] [--jobs N] [FILE]

Renders game positions and games into the pictures that the Boardmime window would save for
them, reading FILE, or standard input when FILE is missing or "-". FILE is either text with one
position or game a line, or a whole game archive in a published form (see "Archives" below);
which one is found from its first bytes.

Each line is one of:
  a position   64 cells row by row from the top-left (a1 b1 ... h1 a2 ... h8): black 'X' 'x'
               'B' 'b' '*', white 'O' 'o' 'W' 'w', empty '-' or '.'; spaces and tabs between
               cells are allowed; then one or more spaces and the side to move in the same
               letters. After the side, ';' starts fields that are ignored (test suites).
                 ---------------------------OX------XO--------------------------- X; f5:+0;
  a GGF board  BO[8 -------- -------- -------- ---O*--- ---*O--- -------- -------- -------- *]
  a game       moves from the standard start, a1 to h8 in either case, spaces and move
               numbers optional, "pa" or "pass" for a pass (passes may be left out):
                 f5d6c3d3c4f4   or   1. f5 d6 2. c3 d3
  a GGF game   (;GM[Othello]...BO[8 ...]B[f5]W[d6//1.2]...;) on one line, PA for a pass; as
               in servers' archives, the line may start with its number of games and hold
               several (a synchro pair):
                 2 (;GM[Othello]PB[ant]PW[bee]...;) (;GM[Othello]PB[bee]PW[ant]...;)
and the window's board text (Ctrl+Shift+C) is read too: eight lines of eight cells, then
"X to move" or "O to move". '%' starts a comment to the end of the line; blank lines and lines
starting with '#' are skipped; lines may end in LF, CRLF or CR, and a byte-order mark is ignored.

Archives, each a whole file:
  WTHOR        a year of the federations' database, WTH_2001.wtb (binary, found by its .wtb
               name or, on standard input, by its header), with WTHOR.JOU and WTHOR.TRN read
               from beside it for the players' and tournaments' names. Read: each game's
               players, tournament, moves and real score, and the header's year. The score
               (Black's discs at the end, empty squares to the winner) is checked against the
               replay; the theoretical score is not read.
  PGN          tag pairs, then the moves over any number of lines:
                 [Event "Open de Paris"]  [Date "2001.03.10"]
                 [Black "Garnier Luc"]  [White "Okafor Ben"]  [Result "36-28"]
                 1. f5 d6 2. c3 d3 {a comment} 3. c4 f4 ; to the end of the line
                 4. f6 f3 36-28
               Read: the moves, Black, White, Event and the Date's year; comments {...} and
               ;..., variations (...) and $1 ! ? are skipped; a result (1-0, 0-1, 1/2-1/2, *,
               or discs such as 36-28) or the next tags end a game.
  CSV          a header row, then a game a row, separated by ',' ';' or tabs:
                 id,winner,black_player,white_player,date,moves
                 1021,black,Garnier Luc,Okafor Ben,2019-05-01,f5d6c3d3c4f4f6f3e6e7
               Read: the moves (the column named moves or transcript, else the one of squares
               only), id, black and white (or black_player ...) and the year of year or date.

A game renders one picture per position, from its start (move 0) to after its last move, each
showing the side to move next. A game with an illegal move is reported with its line, move
number and square, and nothing of it is written.

Each position starts from the built-in screenshot with the four centre discs painted out as
"Clear 1st 4" does, gets its discs stamped and the side to move chosen as the window would, and
is recounted. It is saved as the next free snapshot QXnnn.bmp in DIR, with its move-data picture
beside it as QXnnn-move.bmp; no existing file is ever replaced. Snapshots already in DIR are not
loaded. Standard output is a tab-separated manifest, a header and one row per picture written:
  line  move  snapshot  move_data  board  side  black  white  game
  scale  dpi  jpeg  x  y  pointer  sha256
the input line number (a WTHOR game's number), the move number ("-" for a position), QXnnn.bmp,
QXnnn-move.bmp ("-" when not written), the 64 cells as the recount read them ('X', 'O', '-'),
the side to move ('X' or 'O'), the two counts the recount drew, and the game: the file and the
game's number in it, then the players, tournament and year where the input gives them
("WTH_2001.wtb game 12: Garnier Luc - Okafor Ben, Open de Paris, 2001"; "-" for a position),
then the variations chosen for the picture ("-" where not asked for), the window's top-left in
the written picture (0 0 without --canvas), the pointer's tip as x,y, and the SHA-256 of the
snapshot file as sha256sum prints it.
With --format png the files are QXnnn.png and QXnnn-move.png, the same pixels losslessly,
numbered after the PNG snapshots in DIR: snapshots as 8-bit RGB, move-data pictures with a
palette of the colours they use.

Options:
  --out DIR   the folder to write into (default: the current directory), created when missing
  --banner    also stamp the result banner, as "Which Wins?" does (on a game's last picture only)
  --format F  bmp (the default: the files "Save" and "Move Data" write) or png
  --compression C
              for PNG snapshots: fast (the default: up to 3 % larger than common PNG
              writers make, in about a third of their time) or small (no larger, in about
              0.6 of their time)

Variations, each applied to the snapshot after it is drawn exactly (the move data is never
varied); a LIST is values separated by commas, and each picture takes one value of each list:
  --scale LIST   stretch the window as a desktop does for a program that does not know the
                 scale, by factors from 1 to 2 ("1,1.25,1.5,2"): bilinear filtering of the
                 pixels' centres, each new pixel from its four nearest, in whole 1/256 steps
  --dpi LIST     draw the window's own text (counts, turn labels, banner) at these resolutions,
                 from 72 to 120 ("96,120"; 96 is the unvaried picture's)
  --jpeg LIST    re-encode the snapshot as JPEG at these qualities from 1 to 100 ("90,50,30"):
                 libjpeg's baseline, colour halved both ways; the files are QXnnn.jpg, numbered
                 after the JPEG snapshots in DIR, the move data stays in --format
  --canvas WxH   place the window on a desktop of this size ("1920x1080"): a wallpaper shading
                 from blue to dark blue, a 40-pixel taskbar (stretched with the window) along
                 the bottom, and the window anywhere above it
  --pointer      draw an arrow pointer, its tip anywhere over the board
  --seed N       where the choices come from (default 0): a picture's choices follow from the
                 seed and its number alone, so the same input and seed give the same files for
                 every --jobs and every split of the input
  --first N      number the pictures from N (default 1): QXnnn from N when free, and the
                 number that chooses the variations; shards of one input, each with --first at
                 its first picture's number in the whole, merge into one folder unchanged
  --boxes        also write QXnnn.json beside each snapshot: the window's rectangle and each
                 cell's (a1 to h8) in the snapshot's pixels, and its board, side and counts

  --jobs N    draw and encode on N threads (default: the number of cores; at most four a core,
              a larger N is reduced to that with a note); the files, their numbers and the
              manifest are the same for every N
  --version   show the version
  --help      show this help

A line that is not a position or game is reported on standard error with its line number and
the reason, and the other lines are still rendered; so is an archive's bad game (with its line,
or for WTHOR its file and number, and the move), a PGN game without moves, and a WTHOR file cut
short (with the game whose record is cut; the games before it are rendered). With more than 300
pictures, progress is reported on standard error every 100 pictures; on a terminal, one line
shows it in place (done, of how many, rate and time left) once a run lasts half a second, and a
summary ends it.

Each manifest row is written as soon as its picture's files have their names, so a run that is
killed leaves a manifest naming every file but those of the picture being written. Ctrl+C
(SIGINT), SIGTERM and SIGHUP finish that picture and its row first.

Exit status: 0 when every line rendered; 1 after any bad line or game, a move-data name already
taken, or a file or the manifest that cannot be read or written (rendering stops at a write
failure); 2 for a command line that is not understood; 128 + the signal's number after a signal
(130 after Ctrl+C).
)";

struct Options {
    // "." writes into the current directory; an empty folder name is refused after parsing.
    std::filesystem::path folder = ".";
    Banner banner = Banner::none;
    bool help = false;
    bool version = false;
    PictureFormat format = PictureFormat::bmp;
    PngCompression compression = PngCompression::fast;
    // Filled by parse_variation_option and judged as a whole by canvas_problem once every argument
    // is read.
    VariationChoices variation;
    bool boxes = false;
    // Numbering starts here; parse_variation_option keeps it from 1 to last_first_number.
    std::int32_t first = 1;
    // hardware_concurrency may report 0; the max keeps one thread.
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    std::string jobs_note; // when --jobs asked for more than are started
    // When unset, standard input is read, and open_input treats "-" the same way.
    std::optional<std::string> file;
};

// The largest --first: the series' numbers stay ints with room for a run after it.
constexpr std::int32_t last_first_number = 999'999'999;

// Reads arguments[i] when it is one of the options that vary the pictures or number them, moving
// `i` past its value. Returns whether it was one; `problem` is set when its value is not understood.
bool parse_variation_option(const std::vector<std::string>& arguments, std::size_t& i, Options& options,
                            std::optional<std::string>& problem)
{
    // Passed to option_value for each candidate. When it comes back set, parse is skipped and the
    // message quotes no value.
    bool missing = false;
    VariationChoices& variation = options.variation;
    // Each option with a value: its name, what it needs, and how it takes its value.
    const auto take = [&](std::string_view name, std::string_view needs, auto parse, auto& into) {
        // An argument not starting with `name` returns false without calling option_value. So does
        // one that option_value does not match, which leaves the next take to try it.
        if (problem || !arguments[i].starts_with(name))
            return false;
        const auto text = option_value(arguments, i, name, missing);
        if (!text)
            return false;
        // When parse fails, `problem` holds the message and true is still returned, so
        // parse_arguments stops on it instead of trying other options.
        const auto value = missing ? std::nullopt : parse(*text);
        if (!value)
            problem = std::string(name) + " needs " + std::string(needs) +
                      (missing ? std::string() : ", not \"" + *text + "\"");
        else
            into = *value;
        return true;
    };
    // These assignments evaluate to true, which reports a match; neither flag takes a value.
    if (arguments[i] == "--pointer")
        return variation.pointer = true;
    if (arguments[i] == "--boxes")
        return options.boxes = true;
    // The || chain stops at the first take that recognizes the argument, so a call sets at most
    // one field.
    return take("--scale", "stretches from 1 to 2 separated by commas, such as 1,1.25,1.5,2", scales_named,
                variation.scales) ||
           take("--dpi",
                "text resolutions from " + std::to_string(lowest_text_dpi) + " to " +
                    std::to_string(highest_text_dpi) + " separated by commas, such as 96,120",
                text_dpis_named, variation.text_dpis) ||
           take("--jpeg", "JPEG qualities from 1 to 100 separated by commas, such as 90,50,30", jpeg_qualities_named,
                variation.jpeg_qualities) ||
           take("--canvas", "a size WIDTHxHEIGHT, such as 1920x1080", canvas_named, variation.canvas) ||
           take("--seed", "a whole number from 0 to 18446744073709551615",
                [](std::string_view text) {
                    // Any 64-bit value is a valid seed, 0 included.
                    return number_named<std::uint64_t>(text, 0, std::numeric_limits<std::uint64_t>::max());
                },
                variation.seed) ||
           take("--first", "a picture number from 1 to " + std::to_string(last_first_number),
                [](std::string_view text) { return number_named<std::int32_t>(text, 1, last_first_number); },
                options.first);
}

// Returns the options, or the reason the command line is not understood.
std::variant<Options, std::string> parse_arguments(const std::vector<std::string>& arguments)
{
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        bool missing = false;
        std::optional<std::string> problem;
        // Variation and numbering options are tried first, and a bad value among them ends parsing
        // with its message.
        if (parse_variation_option(arguments, i, options, problem)) {
            if (problem)
                return *problem;
        } else if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--version") {
            options.version = true;
        } else if (argument == "--banner") {
            options.banner = Banner::stamp;
        } else if (const auto folder = option_value(arguments, i, "--out", missing)) {
            if (missing)
                return std::string("--out needs a folder");
            options.folder = *folder;
        } else if (const auto name = option_value(arguments, i, "--format", missing)) {
            if (missing)
                return std::string("--format needs bmp or png");
            // An unknown name gives no format and is quoted back with the two choices.
            const auto format = picture_format_named(*name);
            if (!format)
                return "unknown format \"" + *name + "\" (use bmp or png)";
            options.format = *format;
        } else if (const auto word = option_value(arguments, i, "--compression", missing)) {
            if (missing)
                return std::string("--compression needs fast or small");
            const auto compression = png_compression_named(*word);
            if (!compression)
                return "unknown compression \"" + *word + "\" (use fast or small)";
            options.compression = *compression;
        } else if (const auto count = option_value(arguments, i, "--jobs", missing)) {
            if (missing)
                return std::string("--jobs needs a number of threads, 1 or more");
            const auto jobs = jobs_named(*count);
            if (!jobs)
                return "--jobs needs a number of threads, 1 or more, not \"" + *count + "\"";
            options.jobs = jobs->count;
            options.jobs_note = jobs->note;
        } else if (argument.size() > 1 && argument.front() == '-') {
            return "unknown option " + argument;
        } else if (options.file) {
            return "only one input file is read, got " + *options.file + " and " + argument;
        } else {
            options.file = argument;
        }
    }
    // Checked after the loop, so an empty name from --out is refused whichever --out came last.
    if (options.folder.empty())
        return std::string("--out needs a folder");
    // The canvas is judged only once every option is known, because canvas_problem is given all
    // the variation choices at once.
    if (const auto problem = canvas_problem(options.variation))
        return "--canvas: " + *problem;
    return options;
}

// How many pictures a file gives, so that progress can say "of N".
std::size_t count_pictures(const std::filesystem::path& path)
{
    // A second stream, separate from the one rendered, so the whole file is read once more before
    // rendering starts.
    std::ifstream in(path, std::ios::binary);
    InputReader reader(in, path.string());
    std::size_t count = 0;
    const auto add = [&](const std::vector<InputItem>& items) {
        for (const auto& item : items)
            if (const auto* named = std::get_if<NamedRecord>(&item)) {
                // Each record is played in full, and only the positions of records that play
                // through are counted. A record that play rejects adds nothing, just as it renders
                // nothing.
                const auto positions = play(*named);
                if (const auto* all = std::get_if<std::vector<Position>>(&positions))
                    count += all->size();
            }
    };
    // next() gives one batch at a time until it returns none. finish() then gives a last batch,
    // counted like the others.
    while (const auto results = reader.next())
        add(*results);
    add(reader.finish());
    return count;
}

// Where the lines come from: the file named, or standard input.
struct Input {
    // Points at the caller's stream or at `file`. Because the ifstream sits behind a unique_ptr,
    // moving an Input keeps this pointer valid.
    std::istream* stream = nullptr;
    std::unique_ptr<std::ifstream> file;
    // As messages name it: the name given, "-" too, or standard input.
    std::string name = "standard input";
    // The pictures it gives, counted ahead when it is a regular file.
    std::optional<std::size_t> total;
};

// Checks the output folder and opens the input; nothing after reporting why it cannot be used.
std::optional<Input> open_input(const Options& options, std::istream& in, std::ostream& err, bool input_is_terminal)
{
    std::error_code error;
    Input input;
    input.stream = &in;
    if (options.file)
        input.name = "\"" + *options.file + "\"";
    if (options.file && *options.file != "-") {
        // Opened in binary so the reader sees every byte unchanged, as a WTHOR file needs.
        input.file = std::make_unique<std::ifstream>(*options.file, std::ios::binary);
        if (!*input.file) {
            err << "boardmime-render: Cannot open \"" << *options.file << "\": " << std::strerror(errno) << '\n';
            return std::nullopt;
        }
        // From here on the pictures come from the file, and the caller's `in` is left unread.
        input.stream = input.file.get();
        // A pipe given by name can be read only once, so only a regular file is counted ahead.
        if (std::filesystem::is_regular_file(*options.file, error))
            input.total = count_pictures(*options.file);
    } else if (input_is_terminal) {
        // Otherwise a user who typed the bare command would see it wait without a word.
        err << "boardmime-render: reading positions and games from standard input, one a line;\n"
               "end with Ctrl+D, or see 'boardmime-render --help'.\n";
    }
    // Made only once the input is open, so that a mistyped input name leaves no folder behind.
    try {
        // A UserError from making the folder is reported, and no Input is returned.
        make_output_folder(options.folder);
    } catch (const UserError& e) {
        err << "boardmime-render: " << e.what() << '\n';
        return std::nullopt;
    }
    return input;
}

} // namespace

int run_render(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out, std::ostream& err,
               bool input_is_terminal, bool error_is_terminal, const Interrupts* interrupts)
{
    const auto parsed = parse_arguments(arguments);
    if (const auto status = answer_first("boardmime-render", parsed, usage, version, out, err))
        return *status;
    const Options& options = std::get<Options>(parsed);
    // Returns none only after writing its reason, so status 1 needs no further message.
    std::optional<Input> input = open_input(options, in, err, input_is_terminal);
    if (!input)
        return 1;

    remove_stale_temporaries_in(options.folder);
    // The Renderer takes the drawing choices and the first picture number once; RenderRun drives
    // it with options.jobs threads.
    Renderer renderer(options.folder, {options.banner, options.format, options.compression, options.variation,
                                       options.boxes, options.first});
    // The total is known only for a regular file named on the command line; otherwise progress
    // runs without "of N".
    Progress progress(err, error_is_terminal, input->total);
    RenderRun run(renderer, options.jobs, out, progress, interrupts);
    // The form (the notations, PGN, a CSV list, WTHOR) is found from the first bytes and the name;
    // WTHOR's names are read from beside a file named.
    const std::string name = input->file ? *options.file : std::string("-");
    InputReader reader(*input->stream, name,
                       files_beside(input->file ? std::optional<std::filesystem::path>(name) : std::nullopt));
    // When start fails, nothing is read, and the exit status still comes from the run below.
    bool going = run.start();
    while (going) {
        // Before waiting on a pipe or a terminal, whatever was read is written, so that whoever
        // feeds the input sees the rows of all it sent.
        if (!input->total && input->stream->rdbuf()->in_avail() <= 0 && !run.drain()) {
            going = false;
            break;
        }
        const auto results = reader.next();
        // No batch means the end of input; finish() below gives the last items.
        if (!results)
            break;
        // A false add ends reading, and each later step is skipped.
        going = run.add(*results);
    }
    // Each step runs only if the one before succeeded: drain, the read-error check, then the
    // reader's last items and a final drain.
    going = going && run.drain();
    // A bad stream is reported with the input's name, as in Cannot read "games.txt" or Cannot read
    // standard input, and the reader's last items are not rendered.
    if (going && input->stream->bad()) {
        run.fail("boardmime-render: Cannot read " + input->name);
        going = false;
    }
    going = going && run.add(reader.finish()) && run.drain();
    progress.finish();
    run.flush();
    // The status comes from what the run recorded: bad lines, failed writes or a signal.
    return run.exit_status();
}

} // namespace boardmime
