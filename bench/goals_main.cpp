// The timed goals, each measured against its reference in the same run, robust to a shared,
// noisy machine: the two sides alternate round by round (which goes first alternates too), so
// both meet the same load, and each side's figure is a low percentile of its rounds.
//
// Prints one line per pair, read by bench/goals.py:
//   pair <name> ours=<seconds> reference=<seconds> ratio=<median ours/reference> [ours_bytes=N reference_bytes=N]
// and "single <name> seconds=<s>" for a goal with no reference.
// Usage: boardmime_goals [SECONDS_PER_SIDE [GROUP...]] (default 0.6: two consecutive runs agree on every
// goal; groups: codec files window click render_png render read archives, all when none is named)
#include "assets/builtin_pictures.h"
#include "board/placement.h"
#include "board/recount.h"
#include "commands/position_picture.h"
#include "commands/read_pictures.h"
#include "commands/start_up.h"
#include "commands/variation.h"
#include "files/picture_file.h"
#include "files/snapshots.h"
#include "picture/bmp.h"
#include "picture/png.h"
#include "positions/rules.h"
#include "read/cli.h"
#include "reading_goal.h"
#include "render/cli.h"
#include "ui/BoardView.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <malloc.h>
#include <random>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace boardmime {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// One side of a goal: `run` does `count` operations; `cleanup`, untimed, follows each run. With
// `cpu`, the process's CPU time is measured rather than the time on the clock.
struct Side {
    std::function<void()> run;
    int count = 1;
    std::function<void()> cleanup = [] {};
    bool cpu = false;
};

double cpu_seconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double seconds_per_operation(const Side& side)
{
    const double cpu_start = cpu_seconds();
    const auto start = Clock::now();
    side.run();
    const double elapsed =
        side.cpu ? cpu_seconds() - cpu_start : std::chrono::duration<double>(Clock::now() - start).count();
    side.cleanup();
    return elapsed / side.count;
}

// Each side's figure: a low percentile of its rounds. Noise from other work only ever adds time,
// so the fast rounds are what the code itself costs; the 10th percentile rather than the single
// fastest round, which a lucky cache state can make an outlier.
// The ratio: the median of the rounds' own ratios. The two halves of a round run back to back,
// under the same load, so a slow spell of the machine slows both and cancels out.
struct Fastest {
    double ours = 0;
    double reference = 0;
    double ratio = 0;
};

double quantile(std::vector<double> values, double q)
{
    const auto at = values.begin() + std::ptrdiff_t(double(values.size() - 1) * q);
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

// At least 30 rounds, and until each side has run for `budget` seconds.
Fastest measure(const Side& ours, const Side& reference, double budget)
{
    for (int warm = 0; warm < 2; ++warm) {
        seconds_per_operation(ours);
        seconds_per_operation(reference);
    }
    std::vector<double> a, b;
    double spent_ours = 0, spent_reference = 0;
    for (int round = 0; round < 30 || spent_ours < budget || spent_reference < budget; ++round) {
        if (round % 2 == 0) {
            a.push_back(seconds_per_operation(ours));
            b.push_back(seconds_per_operation(reference));
        } else {
            b.push_back(seconds_per_operation(reference));
            a.push_back(seconds_per_operation(ours));
        }
        spent_ours += a.back() * ours.count;
        spent_reference += b.back() * reference.count;
    }
    std::vector<double> ratios(a.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        ratios[i] = a[i] / b[i];
    return {quantile(a, 0.1), quantile(b, 0.1), quantile(ratios, 0.5)};
}

void print_pair(const char* name, Fastest f, const std::string& extra = "")
{
    std::printf("pair %s ours=%.9g reference=%.9g ratio=%.4f%s\n", name, f.ours, f.reference, f.ratio, extra.c_str());
    std::fflush(stdout);
}

class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "boardmime-goals-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~ScratchFolder() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

QImage qimage_of(std::span<const std::uint8_t> bmp) { return QImage::fromData(bmp.data(), int(bmp.size()), "BMP"); }

QByteArray qt_write(const QImage& image, const char* format)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.write(image);
    return buffer.data();
}

// Keeps the optimiser from dropping a result.
template <typename T> void keep(const T& value) { asm volatile("" : : "g"(&value) : "memory"); }

void codec_goals(double budget)
{
    const Picture& picture = builtin_pictures().image1;
    const FileBytes file = encode_bmp(picture);
    const QImage image = qimage_of(file);
    const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(file.data()), qsizetype(file.size()));

    // Against memcpy, four copies of everything, taken in turn: a 2 MiB cache holds one file and
    // its copy, so with one copy the reference ran from the cache or from memory as other work on
    // the machine happened to leave it, and the ratio moved by a third from run to run. With four,
    // both sides read and write memory every time.
    constexpr int copies = 4;
    const std::vector<FileBytes> files(copies, file);
    std::vector<std::vector<std::uint8_t>> targets(copies, std::vector<std::uint8_t>(file.size()));
    const std::vector<Picture> pictures(copies, picture);
    int turn = 0;
    const Side memcpy_file{[&] {
                               for (int i = 0; i < copies; ++i) {
                                   const int k = turn++ % copies;
                                   std::memcpy(targets[k].data(), files[k].data(), file.size());
                                   keep(targets[k]);
                               }
                           },
                           copies};
    const Side decode{[&] {
                          for (int i = 0; i < copies; ++i)
                              keep(decode_bmp(files[turn++ % copies]));
                      },
                      copies};
    const Side encode{[&] {
                          for (int i = 0; i < copies; ++i)
                              keep(encode_bmp(pictures[turn++ % copies]));
                      },
                      copies};
    print_pair("decode_vs_memcpy", measure(decode, memcpy_file, budget));
    print_pair("encode_vs_memcpy", measure(encode, memcpy_file, budget));

    // Against Qt, both sides work on one copy, as Qt's side always did.
    const Side decode_one{[&] { keep(decode_bmp(file)); }};
    const Side encode_one{[&] { keep(encode_bmp(picture)); }};
    print_pair("decode_vs_qt", measure(decode_one, {[&] {
                                           QBuffer buffer;
                                           buffer.setData(data);
                                           QImageReader reader(&buffer, "BMP");
                                           keep(reader.read());
                                       }},
                                       budget));
    print_pair("encode_vs_qt", measure(encode_one, {[&] { keep(qt_write(image, "BMP")); }}, budget));

    // Both settings, each with its file's size beside Qt's: "fast" may be up to 3 % larger,
    // "small" no larger.
    const std::size_t qt_bytes = std::size_t(qt_write(image, "PNG").size());
    for (const auto& [name, compression] : {std::pair{"png_encode_vs_qt", PngCompression::fast},
                                           std::pair{"png_small_encode_vs_qt", PngCompression::small}}) {
        const PngSettings settings{compression, PngColours::rgb};
        const std::size_t ours_bytes = encode_png(picture, settings).size();
        print_pair(name,
                   measure({[&] { keep(encode_png(picture, settings)); }}, {[&] { keep(qt_write(image, "PNG")); }},
                           budget),
                   " ours_bytes=" + std::to_string(ours_bytes) + " reference_bytes=" + std::to_string(qt_bytes));
    }
}

void file_goals(double budget)
{
    const Picture& picture = builtin_pictures().image1;
    const FileBytes file = encode_bmp(picture);
    ScratchFolder folder;
    const fs::path path = folder.path() / "QX001.bmp";
    save_picture(path, picture, BmpDepth::rgb24, Placement::replace);
    const QString qt_path = QString::fromStdString(path.string());
    print_pair("load_vs_qt", measure({[&] { keep(load_picture(path)); }}, {[&] {
                                         QImage image;
                                         image.load(qt_path, "BMP");
                                         keep(image);
                                     }},
                                     budget));

    // A fresh name each time; the file is removed outside the timing. Like with like: the goal
    // compares the two without flushing (the renderer's saves, and what the code itself costs);
    // the window's Save also flushes the file and the folder, which the second pair compares
    // against a reference that flushes the same way (a disk flush costs most of a millisecond
    // here, so that ratio says little about the code).
    const fs::path fresh = folder.path() / "QX002.bmp";
    const std::string temporary = fresh.string() + ".tmp";
    const auto remove_fresh = [&] { ::unlink(fresh.c_str()); };
    const auto write_rename = [&](bool flush) {
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        keep(::write(fd, file.data(), file.size()));
        if (flush)
            ::fsync(fd);
        ::close(fd);
        ::rename(temporary.c_str(), fresh.c_str());
        if (flush) {
            const int dir = ::open(folder.path().c_str(), O_RDONLY | O_DIRECTORY);
            ::fsync(dir);
            ::close(dir);
        }
    };
    for (const Durability durability : {Durability::later, Durability::flush_now}) {
        const bool flush = durability == Durability::flush_now;
        print_pair(flush ? "save_new_flushed_vs_write_rename_flushed" : "save_new_vs_write_rename",
                   measure({[&] { save_picture(fresh, picture, BmpDepth::rgb24, Placement::only_if_free, durability); },
                            1, remove_fresh},
                           {[&] { write_rename(flush); }, 1, remove_fresh}, flush ? budget / 2 : budget));
    }

    for (const int count : {1000, 10000}) {
        ScratchFolder snapshots;
        std::vector<std::string> names;
        for (int n = 1; n <= count + 1; ++n) {
            names.push_back((snapshots.path() / snapshot_name(n)).string());
            if (n <= count)
                ::close(::open(names.back().c_str(), O_WRONLY | O_CREAT, 0666));
        }
        const Side search{[&] { keep(find_last_snapshot(snapshots.path())); }};
        const Side bare_stat{[&] {
            struct stat info {};
            int found = 0;
            for (const std::string& n : names) {
                if (::stat(n.c_str(), &info) != 0)
                    break;
                ++found;
            }
            keep(found);
        }};
        const std::string name = "reload_search_" + std::to_string(count) + "_vs_stat";
        print_pair(name.c_str(), measure(search, bare_stat, budget));
    }
}

void window_goals(double budget)
{
    Picture picture = builtin_pictures().image1;
    BoardView view(picture);
    view.resize(548, 489);
    QImage target(548, 489, QImage::Format_RGB32);
    const QImage image(548, 480, QImage::Format_RGB32);
    print_pair("repaint_vs_qimage32", measure({[&] {
                                                  view.render(&target);
                                                  keep(target);
                                              }},
                                              {[&] {
                                                  QPainter painter(&target);
                                                  painter.drawImage(0, 0, image);
                                                  painter.end();
                                                  keep(target);
                                              }},
                                              budget));

    // The stamp, the recount and both count texts, on the started-up picture.
    Board board = initial_board(default_text_dpi);
    start_up_without_reload(board);
    const Side click{[&] {
                         for (int i = 0; i < 100; ++i)
                             keep(click_board(board, {130, 80}));
                     },
                     100};
    // No reference: measured against itself, which gives the figure twice over.
    const Fastest f = measure(click, click, budget / 2);
    std::printf("single board_click seconds=%.9g\n", std::min(f.ours, f.reference));
}

// What a user's click on the board costs, through the window class on the offscreen platform:
// TForm1::Image1Click (the undo copy, the stamp, the recount, the undo step, the board view's
// refresh and the status text) and then the paint of what it scheduled, as the event loop does it.
// Each click lands on the same cell with the other colour to move, chosen untimed between clicks,
// so that every click changes the disc and both counts, as a user's click on an empty cell does.
void window_click_goal(double budget)
{
    ScratchFolder folder;
    TForm1 form(folder.path());
    form.show();
    QApplication::processEvents();
    const Point cell = {130, 80};
    int turn = 0;
    // Thousands of clicks, each timed alone; the figure is their 5th percentile. A slow spell of
    // the machine (other people's builds) only ever adds time, and with no reference to pair
    // with, a low percentile is what the click itself costs. The median is printed beside it.
    std::vector<double> clicks;
    double spent = 0;
    for (int i = 0; i < 3000 || spent < budget; ++i) {
        form.RadioGroup1Click(++turn % 2);
        QApplication::processEvents();
        const auto start = Clock::now();
        form.Image1MouseMove(cell.x, cell.y);
        form.Image1Click();
        QApplication::processEvents();
        clicks.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        spent += clicks.back();
    }
    std::printf("single window_click seconds=%.9g median=%.9g\n", quantile(clicks, 0.05), quantile(clicks, 0.5));
    std::fflush(stdout);
}

// Random positions, one a line, as boardmime-render reads them.
void write_random_positions(const fs::path& path, int count, unsigned seed)
{
    std::FILE* file = std::fopen(path.c_str(), "w");
    std::mt19937 random(seed);
    for (int i = 0; i < count; ++i) {
        std::string line;
        for (int cell = 0; cell < 64; ++cell)
            line += "XO-"[random() % 3];
        line += random() % 2 ? " X\n" : " O\n";
        std::fputs(line.c_str(), file);
    }
    std::fclose(file);
}

// The CPU time of boardmime-render --format png --jobs 1 (the default compression) per position,
// all of it: reading, drawing both pictures, encoding, writing and the flush at the end; against
// Qt's QImageWriter writing the same two pictures of each position as PNG to memory.
void render_png_goal(double budget)
{
    constexpr int count = 20;
    ScratchFolder folder;
    const fs::path positions = folder.path() / "positions.txt";
    write_random_positions(positions, count, 20);
    const fs::path bmp_out = folder.path() / "bmp";
    fs::create_directory(bmp_out);
    {
        std::istringstream in;
        std::ostringstream manifest, messages;
        run_render({"--out", bmp_out.string(), "--jobs", "1", positions.string()}, in, manifest, messages);
    }
    std::vector<QImage> images;
    for (int n = 1; n <= count; ++n)
        for (const std::string& name : {snapshot_name(n), "QX" + padded_number(n, 3) + "-move.bmp"})
            images.push_back(QImage(QString::fromStdString((bmp_out / name).string()), "BMP")
                                 .convertToFormat(QImage::Format_RGB32));
    const fs::path out = folder.path() / "png";
    const Side ours{[&] {
                        fs::create_directory(out);
                        std::istringstream in;
                        std::ostringstream manifest, messages;
                        if (run_render({"--out", out.string(), "--format", "png", "--jobs", "1", positions.string()},
                                       in, manifest, messages) != 0)
                            std::fprintf(stderr, "boardmime-render failed: %s", messages.str().c_str());
                    },
                    count, [&] { fs::remove_all(out); }, true};
    const Side qt{[&] {
                      for (const QImage& image : images)
                          keep(qt_write(image, "PNG"));
                  },
                  count, [] {}, true};
    print_pair("render_png_vs_qt", measure(ours, qt, budget));
}

// boardmime-render's whole run, as a user starts it, on the same 2 000 random positions as PNG
// with --jobs 1 and --jobs 2: reading, drawing, encoding, writing and the flush at the end. A run
// takes tens of seconds, so there are three rounds, in alternating order, each into a new empty
// folder; the goal is the median of the rounds' ratios.
void render_goals()
{
    ScratchFolder folder;
    const fs::path positions = folder.path() / "positions.txt";
    write_random_positions(positions, 2000, 14);
    int run_number = 0;
    const auto render_with = [&](const char* jobs) {
        const fs::path out = folder.path() / ("out" + std::to_string(++run_number));
        fs::create_directory(out);
        std::istringstream in;
        std::ostringstream manifest, messages;
        const auto start = Clock::now();
        const int status = run_render({"--out", out.string(), "--format", "png", "--jobs", jobs, positions.string()},
                                      in, manifest, messages);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        fs::remove_all(out);
        if (status != 0)
            std::fprintf(stderr, "boardmime-render failed: %s", messages.str().c_str());
        return seconds;
    };
    // What the machine gives two threads at the time: the same arithmetic on two threads over one,
    // timed beside each round (1.0 when another program holds the second core, 0.5 when it is free).
    const auto spin = [](int threads) {
        const auto start = Clock::now();
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t)
            workers.emplace_back([threads] {
                std::uint64_t x = 1;
                for (long i = 0; i < 400'000'000 / threads; ++i)
                    x = x * 6364136223846793005u + 1442695040888963407u;
                keep(x);
            });
        for (std::thread& worker : workers)
            worker.join();
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    std::vector<double> one, two, ratios, spin_ratios;
    for (int round = 0; round < 3; ++round) {
        const double spin_one = spin(1);
        spin_ratios.push_back(spin(2) / spin_one);
        if (round % 2 == 0) {
            one.push_back(render_with("1"));
            two.push_back(render_with("2"));
        } else {
            two.push_back(render_with("2"));
            one.push_back(render_with("1"));
        }
        ratios.push_back(two.back() / one.back());
    }
    // Not a goal: read beside render_jobs2_vs_jobs1, which cannot fall below it.
    std::printf("info two_threads_vs_one ratio=%.4f\n", quantile(spin_ratios, 0.5));
    print_pair("render_jobs2_vs_jobs1",
               {*std::min_element(two.begin(), two.end()), *std::min_element(one.begin(), one.end()),
                quantile(ratios, 0.5)});
}

// A mid-game snapshot as the window saves it: the position after `moves` random legal moves.
Picture game_picture(int moves, std::mt19937& random, int text_dpi = default_text_dpi)
{
    Position position = start_position();
    for (int i = 0; i < moves && !is_game_over(position); ++i) {
        const auto legal = legal_moves(position, position.to_move);
        if (legal.empty()) {
            position.to_move = opponent(position.to_move);
            continue;
        }
        position = play(position, legal[random() % legal.size()]);
    }
    Board board = cleared_start_board(text_dpi);
    draw_position(board, position, Banner::none);
    return board.picture;
}

// boardmime-read's reading of one BMP snapshot (load, decode, every check) against our own load
// of it, and its reading of a desktop picture against that; then its whole run over a 10 000-picture series with --jobs 2 against --jobs 1. The series
// is 50 rendered snapshots hard-linked under 10 000 names: 7.9 GB of distinct files would measure
// the disk, not the reader.
void read_goals(double budget)
{
    std::mt19937 random(21);
    ScratchFolder folder;
    const fs::path snapshot = folder.path() / "snapshot.bmp";
    save_picture(snapshot, game_picture(30, random), BmpDepth::rgb24, Placement::replace);
    const WindowLooks looks = window_looks(default_text_dpi);
    print_pair("read_vs_load", measure({[&] { keep(read_picture_file(snapshot, looks)); }},
                                       {[&] { keep(load_picture(snapshot)); }}, budget));

    // The same reading of desktop pictures as the varied fixtures show the window: stretched by
    // 1.37 with its text at 120 dpi and by 1.8 at 96 dpi, a pointer over the board, on a 1920 x
    // 1080 desktop; written as BMP, so that the figure is the search and the tolerant reading
    // rather than inflating a PNG (whose time is printed beside it, not a goal).
    VariationChoices choices;
    choices.canvas = Size{1920, 1080};
    choices.pointer = true;
    std::vector<fs::path> varied_bmp, varied_png;
    for (const auto& [scale, text_dpi] : {std::pair{1.37, 120}, std::pair{1.8, 96}}) {
        choices.scales = {scale};
        choices.text_dpis = {text_dpi};
        const Variation variation = choose_variation(choices, {548, 480}, varied_bmp.size() + 1);
        const Picture varied = show_varied(game_picture(30, random, text_dpi), variation, choices.canvas);
        varied_bmp.push_back(folder.path() / ("varied" + std::to_string(varied_bmp.size()) + ".bmp"));
        save_picture(varied_bmp.back(), varied, BmpDepth::rgb24, Placement::replace);
        varied_png.push_back(folder.path() / ("varied" + std::to_string(varied_png.size()) + ".png"));
        const FileBytes png = encode_png(varied);
        std::FILE* file = std::fopen(varied_png.back().c_str(), "wb");
        std::fwrite(png.data(), 1, png.size(), file);
        std::fclose(file);
    }
    // Both sides read as boardmime-read does: with the looks at each text resolution, into
    // buffers kept from one file to the next.
    const std::vector<WindowLooks> all_looks = reader_looks();
    ReadBuffers varied_buffers, plain_buffers;
    const auto read_all = [&](const std::vector<fs::path>& pictures) {
        return [&all_looks, &pictures, &varied_buffers] {
            for (const fs::path& picture : pictures)
                keep(read_picture_file(picture, all_looks, varied_buffers));
        };
    };
    const Side plain{[&] { keep(read_picture_file(snapshot, all_looks, plain_buffers)); }};
    print_pair("read_varied_vs_plain", measure({read_all(varied_bmp), int(varied_bmp.size())}, plain, budget));
    std::printf("info read_varied_png_vs_plain ratio=%.4f\n",
                measure({read_all(varied_png), int(varied_png.size())}, plain, budget).ratio);

    const fs::path series = folder.path() / "series";
    fs::create_directory(series);
    std::vector<fs::path> distinct;
    for (int i = 0; i < 50; ++i) {
        distinct.push_back(folder.path() / ("game" + std::to_string(i) + ".bmp"));
        save_picture(distinct.back(), game_picture(int(random() % 60), random), BmpDepth::rgb24, Placement::replace);
    }
    for (int n = 1; n <= 10000; ++n)
        fs::create_hard_link(distinct[std::size_t(n) % distinct.size()], series / snapshot_name(n));
    const auto read_with = [&](const char* jobs) {
        std::ostringstream table, messages;
        const auto start = Clock::now();
        const int status = run_read({series.string(), "--jobs", jobs}, table, messages);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (status != 0)
            std::fprintf(stderr, "boardmime-read failed: %s", messages.str().c_str());
        return seconds;
    };
    std::vector<double> one, two, ratios;
    for (int round = 0; round < 3; ++round) {
        if (round % 2 == 0) {
            one.push_back(read_with("1"));
            two.push_back(read_with("2"));
        } else {
            two.push_back(read_with("2"));
            one.push_back(read_with("1"));
        }
        ratios.push_back(two.back() / one.back());
    }
    print_pair("read_jobs2_vs_jobs1",
               {*std::min_element(two.begin(), two.end()), *std::min_element(one.begin(), one.end()),
                quantile(ratios, 0.5)});
}

// Reading a WTHOR year against reading the same games written as move lists, each replayed
// without pictures: the binary records and the score check must cost no more than the text.
void archive_reading_goals(double budget)
{
    const ReadingSides sides = reading_sides();
    print_pair("wthor_read_vs_move_list", measure({sides.wthor}, {sides.move_list}, budget));
    if (const std::string wrong = sides.check(); !wrong.empty())
        std::fprintf(stderr, "reading goal: %s\n", wrong.c_str());
}

} // namespace
} // namespace boardmime

int main(int argc, char** argv)
{
    // Freed memory is kept, as boardmime-render keeps it. Otherwise whether a fresh megabyte
    // faults in page by page depends on glibc's trimming and on what was allocated before, and
    // decoding, for one, measured 13 or 53 microseconds from one build of this file to the next.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    // The repaint needs a QApplication; no screen is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const double budget = argc > 1 ? std::stod(argv[1]) : 0.6;
    // Groups named after the budget run alone, for measuring one change: codec files window click
    // render_png render read archives.
    const std::vector<std::string> only(argv + std::min(argc, 2), argv + argc);
    const auto wanted = [&](const char* group) {
        return only.empty() || std::find(only.begin(), only.end(), group) != only.end();
    };
    if (wanted("codec"))
        boardmime::codec_goals(budget);
    if (wanted("files"))
        boardmime::file_goals(budget);
    if (wanted("window"))
        boardmime::window_goals(budget);
    if (wanted("click"))
        boardmime::window_click_goal(budget);
    if (wanted("render_png"))
        boardmime::render_png_goal(budget);
    if (wanted("render"))
        boardmime::render_goals();
    if (wanted("read"))
        boardmime::read_goals(budget);
    if (wanted("archives"))
        boardmime::archive_reading_goals(budget);
    return 0;
}
