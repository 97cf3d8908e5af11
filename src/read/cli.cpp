/*
 * Runs boardmime-read. parse_arguments turns the words into Options or a message, then run_read
 * either reads every named picture and folder into a table or checks a manifest's pictures against
 * its rows. Both paths use OrderedReads, which reads on a pool of threads but hands each result
 * back on the calling thread, in the order the pictures were added. Rows therefore come out in
 * input order for any number of jobs. The callbacks write output, move the progress line and set
 * the exit status through references to locals, which stay alive until finish_all has run.
 */
#include "read/cli.h"

#include "commands/read_pictures.h"
#include "commands/failure.h"
#include "commands/front_end.h"
#include "commands/option_value.h"
#include "commands/ordered_pool.h"
#include "commands/progress.h"
#include "version.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <thread>
#include <variant>

namespace boardmime {

namespace {

constexpr std::string_view usage = R"(Usage: boardmime-read [--jobs N] PICTURE|FOLDER...
       boardmime-read --check MANIFEST [--jobs N]

Reads pictures of the Boardmime window (BMP, PNG or JPEG files) and says what each shows: the
board, the side to move, the two counts drawn under the board and the result banner, read from
the pixels, with a verdict on whether these signs agree. A 548 x 480 picture of the window is read
exactly; in any other picture the window is looked for stretched by 1 to 2 and anywhere in it (a
desktop screenshot, a stretched or re-encoded copy, a pointer over the board), and read with a
tolerance. The window's text is read as drawn at 96 dpi or at 120 dpi. A FOLDER stands for its
series of snapshots in order: QX001.bmp, QX002.bmp ... up to the first missing number, then
QX001.png, QX002.png ... and QX001.jpg, QX002.jpg ... the same way; nothing else in it is read.

Standard output is a tab-separated table, a header and one row per picture:
  file  board  side  black  white  banner  verdict  detail
  board    the 64 cells a1 b1 ... h1 a2 ... h8 (top row first): 'X' black, 'O' white, '-' empty,
           '?' for a cell the banner hides or one that shows neither a disc nor an empty cell
  side     'X' or 'O' as the turn indicators show it (the framed disc box, the turn labels and the
           resign button agree), '?' when they do not
  black, white  the numbers drawn in the two counters, '?' when not a number the window draws
  banner   '-', or the banner's text: White Wins!, Black Wins! or Draw...
  verdict  exact         every sign was read exactly (or, found in a larger picture, clearly
                         nearest one look it can have) and they all agree
           warned        read and agreeing, but some signs only a little nearer one look than
                         another (the detail names them and the margin)
           inconsistent  a picture of the window whose signs disagree (the detail says which)
           rejected      not a picture of the window: the window is nowhere in it, or its fixed
                         parts are not where they belong (board, side and counts are then '?')
  detail   what disagrees or why the picture was rejected, '-' when exact

Options:
  --check MANIFEST  read the pictures a boardmime-render manifest names (relative to the
                    manifest's folder) and compare each with what the manifest says: its board
                    ('?' matches any cell), side and counts, and an exact or warned verdict. Only the
                    differences are printed, one line each, then a summary line.
  --jobs N          read on N threads (default: the number of cores; at most four a core, a
                    larger N is reduced to that with a note); the output is the same
  --version         show the version
  --help            show this help

On a terminal, a read that lasts more than half a second keeps one line on standard error
updated in place (pictures read, of how many with --check, rate and time left).

Exit status: 0 when every picture is exact or warned (with --check: matches its manifest); 1 when any is
inconsistent, rejected or differs, or a file cannot be read (it is named on standard error and
the others are still read); 2 for a command line that is not understood.
)";

struct Options {
    std::optional<std::filesystem::path> manifest;
    std::vector<std::filesystem::path> inputs;
    // hardware_concurrency may report 0; the max keeps at least one thread.
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    std::string jobs_note; // when --jobs asked for more than are started
    bool help = false;
    bool version = false;
};

std::variant<Options, std::string> parse_arguments(const std::vector<std::string>& arguments)
{
    Options options;
    // After "--", every argument is a name, even one starting with '-'.
    bool only_names = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        bool missing = false;
        // A bare "-" and an empty argument are taken as names, not options.
        if (only_names || argument.empty() || argument.front() != '-' || argument == "-") {
            options.inputs.emplace_back(argument);
        } else if (argument == "--") {
            only_names = true;
        } else if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--version") {
            options.version = true;
        } else if (const auto manifest = option_value(arguments, i, "--check", missing)) {
            // An empty manifest name is refused the same way as a missing one.
            if (missing || manifest->empty())
                return std::string("--check needs a manifest file");
            options.manifest = *manifest;
        } else if (const auto count = option_value(arguments, i, "--jobs", missing)) {
            // With no value, jobs_named is not called and the message quotes nothing.
            const auto jobs = missing ? std::nullopt : jobs_named(*count);
            if (!jobs)
                return "--jobs needs a number of threads, 1 or more" +
                       (missing ? std::string() : ", not \"" + *count + "\"");
            options.jobs = jobs->count;
            options.jobs_note = jobs->note;
        } else {
            return "unknown option " + argument;
        }
    }
    // --help and --version are returned before the checks below, so those checks apply only to a
    // real read.
    if (options.help || options.version)
        return options;
    // A manifest and picture names exclude each other, and one of the two must be given.
    if (options.manifest && !options.inputs.empty())
        return std::string("--check reads the pictures its manifest names; give no pictures beside it");
    if (!options.manifest && options.inputs.empty())
        return std::string("no picture or folder to read");
    return options;
}

// Reads pictures on the pool's threads and hands each result to `take` in the order given, a
// bounded number ahead, so that memory stays small for any number of pictures.
class OrderedReads {
public:
    using Result = std::variant<WindowReading, std::string>; // the reading, or why the file cannot be read

    // Up to eight reads a thread may be pending. looks_ only views the caller's looks, so they
    // must outlive this object.
    OrderedReads(std::span<const WindowLooks> looks, unsigned jobs) : looks_(looks), pool_(jobs), in_flight_(8 * jobs) {}

    void add(std::filesystem::path path, std::function<void(const Result&)> take)
    {
        // The task holds its own copy of the path; `take` waits in pending_ until its result is
        // the oldest.
        pending_.push_back(
            {pool_.submit([this, path](ReadBuffers& buffers) { return read(path, buffers); }), std::move(take)});
        if (pending_.size() <= in_flight_)
            return;
        // Half the results are taken at once: waiting for each one alone would put this thread to
        // sleep, and have a reading thread wake it, once a picture.
        const std::size_t kept = in_flight_ / 2;
        // With 4 jobs, in_flight_ is 32. The 33rd add waits for the result at index 16, then hands
        // over the 17 oldest results until 16 remain.
        pending_[pending_.size() - kept - 1].result.wait();
        while (pending_.size() > kept)
            finish_oldest();
    }

    // Waits for and hands over every remaining result in order. It must run before the locals that
    // the callbacks capture go away.
    void finish_all()
    {
        while (!pending_.empty())
            finish_oldest();
    }

private:
    Result read(const std::filesystem::path& path, ReadBuffers& buffers) const
    {
        // Any exception from reading becomes that file's message, so the other files are still
        // read.
        try {
            return read_picture_file(path, looks_, buffers);
        } catch (...) {
            return failure_message(std::current_exception());
        }
    }

    void finish_oldest()
    {
        // This is the only place `take` is called, so callbacks run on the adding thread, never on
        // the pool's, and need no locking. get() blocks until the read is done.
        Pending item = std::move(pending_.front());
        pending_.pop_front();
        item.take(item.result.get());
    }

    struct Pending {
        std::future<Result> result;
        std::function<void(const Result&)> take;
    };
    std::span<const WindowLooks> looks_;
    // Each thread reads every file into the same memory, which stays in the cache and is neither
    // allocated nor cleared again.
    OrderedPool<Result, ReadBuffers> pool_;
    std::size_t in_flight_;
    std::deque<Pending> pending_;
};

// On a terminal, a long read keeps one line of progress; logs get nothing they did not have.
Progress reading_progress(std::ostream& err, bool error_is_terminal, std::optional<std::size_t> total)
{
    // steady_clock times the rate and the time left, so changes to the wall clock do not affect
    // them.
    return Progress(err, error_is_terminal, total, std::chrono::steady_clock::now, {"read", false});
}

int read_pictures(const Options& options, std::ostream& out, std::ostream& err, bool error_is_terminal)
{
    // looks is declared before reads, so the span that OrderedReads keeps stays valid for its
    // whole life.
    const std::vector<WindowLooks> looks = reader_looks(options.jobs);
    OrderedReads reads(looks, options.jobs);
    // No total is given, because a folder's pictures are known only once it is expanded.
    Progress progress = reading_progress(err, error_is_terminal, std::nullopt);
    int status = 0;
    out << reading_header();
    for (const std::filesystem::path& input : options.inputs) {
        std::vector<std::filesystem::path> pictures;
        try {
            pictures = pictures_named(input);
        } catch (const UserError& e) {
            // Pictures already queued are written first, so the message follows their rows. This
            // input is then skipped and the exit status becomes 1.
            reads.finish_all(); // so that the message stands after the rows before it
            out.flush();
            progress.note(std::string("boardmime-read: ") + e.what());
            status = 1;
            continue;
        }
        for (std::filesystem::path& picture : pictures) {
            std::string name = picture.string();
            // The name is copied into the callback because `picture` is moved into the read.
            // Everything else is captured by reference and lives until finish_all below.
            reads.add(std::move(picture), [&, name](const OrderedReads::Result& result) {
                progress.picture_written();
                if (const auto* why = std::get_if<std::string>(&result)) {
                    // Flushed first, so the note appears after the rows written before it.
                    out.flush();
                    progress.note("boardmime-read: " + *why);
                    status = 1;
                    return;
                }
                const auto& reading = std::get<WindowReading>(result);
                out << reading_row(name, reading);
                // Inconsistent and rejected readings still get their row, but they make the exit
                // status 1.
                if (reading.verdict != Verdict::exact && reading.verdict != Verdict::warned)
                    status = 1;
            });
        }
    }
    reads.finish_all();
    progress.finish();
    return status;
}

int check_manifest(const Options& options, std::ostream& out, std::ostream& err, bool error_is_terminal)
{
    std::vector<ManifestEntry> entries;
    try {
        // A manifest that cannot be read ends the check with status 1 and no summary line.
        entries = read_manifest(*options.manifest);
    } catch (const UserError& e) {
        err << "boardmime-read: " << e.what() << '\n';
        return 1;
    }
    const std::vector<WindowLooks> looks = reader_looks(options.jobs);
    OrderedReads reads(looks, options.jobs);
    // One picture per manifest entry gives progress its total.
    Progress progress = reading_progress(err, error_is_terminal, entries.size());
    std::size_t differing = 0;
    for (const ManifestEntry& entry : entries) {
        // `entry` is captured by reference. That is valid because entries is not changed until
        // finish_all has run every callback.
        reads.add(entry.picture, [&](const OrderedReads::Result& result) {
            progress.picture_written();
            std::optional<std::string> different;
            // A file that cannot be read counts as a difference, printed with its reason.
            // Otherwise, difference gives a message only when the reading disagrees with the
            // entry.
            if (const auto* why = std::get_if<std::string>(&result))
                different = *why;
            else
                different = difference(entry, std::get<WindowReading>(result));
            if (different) {
                ++differing;
                out << entry.shown_name << " (line " << entry.line << "): " << *different << '\n';
            }
        });
    }
    reads.finish_all();
    progress.finish();
    // For example, 3 entries with one difference print "3 pictures checked: 2 match, 1 differs".
    out << entries.size() << (entries.size() == 1 ? " picture" : " pictures") << " checked: "
        << entries.size() - differing << " match, " << differing << (differing == 1 ? " differs" : " differ")
        << '\n';
    return differing == 0 ? 0 : 1;
}

} // namespace

int run_read(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err, bool error_is_terminal)
{
    const auto parsed = parse_arguments(arguments);
    // When answer_first returns no status, the std::get below requires parsed to hold Options.
    if (const auto status = answer_first("boardmime-read", parsed, usage, version, out, err))
        return *status;
    const Options& options = std::get<Options>(parsed);
    return options.manifest ? check_manifest(options, out, err, error_is_terminal)
                            : read_pictures(options, out, err, error_is_terminal);
}

} // namespace boardmime
