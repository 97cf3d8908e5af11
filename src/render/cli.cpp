#include "render/cli.h"

#include "commands/game_input.h"
#include "files/atomic_write.h"
#include "files/snapshots.h"
#include "picture/error.h"
#include "positions/archive.h"
#include "render/ordered_pool.h"
#include "render/render.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <deque>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <optional>
#include <ostream>
#include <thread>
#include <variant>

namespace boardmime {

namespace {

constexpr std::string_view usage = R"(Usage: boardmime-render [--out DIR] [--banner] [--format bmp|png] [--jobs N] [FILE]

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
starting with '#' are skipped; a carriage return (CRLF files) and a byte-order mark are ignored.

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
the input line number (a WTHOR game's number), the move number ("-" for a position), QXnnn.bmp,
QXnnn-move.bmp ("-" when not written), the 64 cells as the recount read them ('X', 'O', '-'),
the side to move ('X' or 'O'), the two counts the recount drew, and the game: the file and the
game's number in it, then the players, tournament and year where the input gives them
("WTH_2001.wtb game 12: Garnier Luc - Okafor Ben, Open de Paris, 2001"; "-" for a position). With --format png the files are QXnnn.png and
QXnnn-move.png, the same pixels as lossless 8-bit RGB, numbered after the PNG snapshots in DIR.

Options:
  --out DIR   the folder to write into (default: the current directory); it must exist
  --banner    also stamp the result banner, as "Which Wins?" does (on a game's last picture only)
  --format F  bmp (the default: the files "Save" and "Move Data" write) or png
  --jobs N    draw and encode on N threads (default: the number of cores); the files, their
              numbers and the manifest are the same for every N
  --help      show this help

A line that is not a position or game is reported on standard error with its line number and
the reason, and the other lines are still rendered; so is an archive's bad game (with its line,
or for WTHOR its file and number, and the move), a PGN game without moves, and a WTHOR file cut
short (with the game whose record is cut; the games before it are rendered). With more than 300 pictures, progress is
reported on standard error every 100 pictures.

Exit status: 0 when every line rendered; 1 after any bad line or game, a move-data name already
taken, or a file that cannot be read or written (rendering stops at a write failure); 2 for a
command line that is not understood.
)";

constexpr unsigned max_jobs = 256;

struct Options {
    std::filesystem::path folder = ".";
    bool banner = false;
    bool help = false;
    PictureFormat format = PictureFormat::bmp;
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    std::optional<std::string> file;
};

// The value of an option given as "--name VALUE" or "--name=VALUE", moving `i` past it; nothing
// when `arguments[i]` is not that option; `missing` when the value is.
std::optional<std::string> option_value(const std::vector<std::string>& arguments, std::size_t& i,
                                        std::string_view name, bool& missing)
{
    const std::string& argument = arguments[i];
    if (argument == name) {
        missing = ++i == arguments.size();
        return missing ? std::string() : arguments[i];
    }
    if (argument.size() > name.size() && argument.starts_with(name) && argument[name.size()] == '=')
        return argument.substr(name.size() + 1);
    return std::nullopt;
}

// Returns the options, or the reason the command line is not understood.
std::variant<Options, std::string> parse_arguments(const std::vector<std::string>& arguments)
{
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        bool missing = false;
        if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--banner") {
            options.banner = true;
        } else if (const auto folder = option_value(arguments, i, "--out", missing)) {
            if (missing)
                return std::string("--out needs a folder");
            options.folder = *folder;
        } else if (const auto name = option_value(arguments, i, "--format", missing)) {
            if (missing)
                return std::string("--format needs bmp or png");
            const auto format = picture_format_named(*name);
            if (!format)
                return "unknown format \"" + *name + "\" (use bmp or png)";
            options.format = *format;
        } else if (const auto count = option_value(arguments, i, "--jobs", missing)) {
            if (missing)
                return std::string("--jobs needs a number of threads, 1 or more");
            unsigned jobs = 0;
            const auto [end, error] = std::from_chars(count->data(), count->data() + count->size(), jobs);
            if (error != std::errc() || end != count->data() + count->size() || jobs < 1)
                return "--jobs needs a number of threads, 1 or more, not \"" + *count + "\"";
            // More threads than that only hold more pictures in memory.
            options.jobs = std::min(jobs, max_jobs);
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

// The next line of `in` with its '\n' when it had one: the input reader takes bytes, and reading
// by lines renders what a terminal gives as soon as it is typed.
bool next_line(std::istream& in, std::string& line)
{
    if (!std::getline(in, line))
        return false;
    if (!in.eof())
        line += '\n';
    return true;
}

// How many pictures a file gives, so that progress can say "of N".
std::size_t count_pictures(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    InputReader reader(path.string());
    std::size_t count = 0;
    const auto add = [&](const std::vector<InputItem>& items) {
        for (const auto& item : items)
            if (const auto* named = std::get_if<NamedRecord>(&item)) {
                const auto positions = play(*named);
                if (const auto* all = std::get_if<std::vector<Position>>(&positions))
                    count += all->size();
            }
    };
    std::string line;
    while (next_line(in, line))
        add(reader.feed(line));
    add(reader.finish());
    return count;
}

constexpr std::size_t progress_threshold = 300;
constexpr std::size_t progress_step = 100;

} // namespace

int run_render(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out, std::ostream& err,
               bool input_is_terminal)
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
            total = count_pictures(*options.file);
        input = &file;
    } else if (input_is_terminal) {
        // Otherwise a user who typed the bare command would see it wait without a word.
        err << "boardmime-render: reading positions and games from standard input, one a line;\n"
               "end with Ctrl+D, or see 'boardmime-render --help'.\n";
    }

    out << "line\tmove\tsnapshot\tmove_data\tboard\tside\tblack\twhite\tgame\n";
    Renderer renderer(options.folder, options.banner, options.format);
    // What the run wrote, flushed to disk once at its end: the files, then the folder.
    std::vector<std::filesystem::path> written_files;
    const auto finish = [&](int exit_status) {
        try {
            flush_to_disk(written_files, options.folder);
        } catch (const UserError& e) {
            err << "boardmime-render: " << e.what() << '\n';
            return 1;
        }
        return exit_status;
    };
    int status = 0;
    std::size_t rendered = 0;

    // Pictures are drawn and encoded on the pool's threads; everything else happens here, in
    // input order: messages, numbers and writes, the manifest and progress. So the files, the
    // manifest and the messages are the same for every number of threads.
    struct Pending {
        std::string message; // a bad line or game, when there is no picture
        std::size_t line = 0;
        std::string place; // where messages point: "line 7", "WTH_2001.wtb game 12"
        std::string game;  // the manifest's name of the game, empty for a position
        std::optional<std::size_t> move; // a game's move number
        std::future<Renderer::Encoded> picture;
    };
    OrderedPool<Renderer::Encoded> pool(options.jobs);
    std::deque<Pending> pending;
    // Enough to keep every thread busy while the oldest picture is written.
    const std::size_t in_flight = 4 * std::size_t(options.jobs);

    // Writes or reports the oldest pending item; false after a write failure, which ends the run.
    const auto finish_oldest = [&] {
        Pending item = std::move(pending.front());
        pending.pop_front();
        if (!item.picture.valid()) {
            err << item.message << '\n';
            status = 1;
            return true;
        }
        Renderer::Written written;
        try {
            written = renderer.place(item.picture.get());
        } catch (...) {
            // A folder that refuses one write refuses the rest; stop rather than repeat it.
            err << item.place << ": " << failure_message(std::current_exception()) << '\n';
            status = 1;
            return false;
        }
        written_files.push_back(options.folder / snapshot_file_name(written.number, options.format));
        if (written.move_data)
            written_files.push_back(options.folder / move_data_name(written.number, options.format));
        if (!written.move_data) {
            err << item.place << ": " << move_data_name(written.number, options.format)
                << " already exists and was left as it was; " << snapshot_file_name(written.number, options.format)
                << " was written without its move data\n";
            status = 1;
        }
        out << item.line << '\t' << (item.move ? std::to_string(*item.move) : std::string("-")) << '\t'
            << snapshot_file_name(written.number, options.format) << '\t'
            << (written.move_data ? move_data_name(written.number, options.format) : std::string("-")) << '\t'
            << board_cells(written.board_state.cells) << '\t' << side_letter(written.turn) << '\t'
            << written.board_state.black_count << '\t' << written.board_state.white_count << '\t'
            << (item.game.empty() ? std::string("-") : item.game) << '\n';
        ++rendered;
        if (total ? *total > progress_threshold && (rendered % progress_step == 0 || rendered == *total)
                  : rendered > progress_threshold && rendered % progress_step == 0) {
            err << "rendered " << rendered;
            if (total)
                err << " of " << *total;
            err << '\n';
        }
        return true;
    };
    const auto message = [](std::string text) {
        Pending item;
        item.message = std::move(text);
        return item;
    };
    const auto add = [&](Pending item) {
        pending.push_back(std::move(item));
        while (pending.size() > in_flight)
            if (!finish_oldest())
                return false;
        return true;
    };
    const auto finish_all = [&] {
        while (!pending.empty())
            if (!finish_oldest())
                return false;
        return true;
    };

    // Queues one record's pictures; false after a write failure, which ends the run.
    const auto render_record = [&](const NamedRecord& named) {
        // The whole game is played (and its published score checked) first, so that a bad move
        // leaves nothing of it behind.
        auto positions = play(named);
        if (const auto* bad = std::get_if<std::string>(&positions))
            return add(message(*bad + "; the game was not rendered"));
        auto& all = std::get<std::vector<Position>>(positions);
        for (std::size_t move = 0; move < all.size(); ++move) {
            const bool banner = options.banner && move + 1 == all.size();
            Pending item;
            item.line = named.record.line;
            item.place = named.place;
            item.game = named.game;
            if (named.record.kind == Record::Kind::game)
                item.move = move;
            item.picture = pool.submit([&renderer, position = std::move(all[move]), banner] {
                // Each thread draws on its own board, kept from one picture to the next.
                thread_local Board work;
                return renderer.encode(position, banner, work);
            });
            if (!add(std::move(item)))
                return false;
        }
        return true;
    };
    const auto handle = [&](const std::vector<InputItem>& items) {
        for (const auto& item : items) {
            if (const auto* bad = std::get_if<InputError>(&item)) {
                if (!add(message(bad->message)))
                    return false;
            } else if (!render_record(std::get<NamedRecord>(item))) {
                return false;
            }
        }
        return true;
    };

    // The form (notations, PGN, CSV game list, WTHOR) is found from the first bytes and the name.
    const bool named_file = options.file && *options.file != "-";
    InputReader reader(named_file ? *options.file : "-",
                       files_beside(named_file ? std::optional<std::filesystem::path>(*options.file) : std::nullopt));
    std::string line;
    while (next_line(*input, line))
        if (!handle(reader.feed(line)))
            return finish(1);
    if (!finish_all())
        return finish(1);
    if (input->bad()) {
        err << "boardmime-render: Cannot read " << (options.file ? "\"" + *options.file + "\"" : "standard input")
            << '\n';
        return finish(1);
    }
    if (!handle(reader.finish()) || !finish_all())
        return finish(1);
    return finish(status);
}

} // namespace boardmime
