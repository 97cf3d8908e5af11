// File round trips and the snapshot search, against Qt and against plain system calls.
#include "assets/builtin_pictures.h"
#include "files/picture_file.h"
#include "files/snapshots.h"

#include <QImage>
#include <QString>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace boardmime {
namespace {

namespace fs = std::filesystem;

// A scratch folder per benchmark, removed afterwards.
class ScratchFolder {
public:
    // mkdtemp replaces the XXXXXX with a unique name and creates the folder, writing into the
    // pattern, which is why the pattern is a modifiable std::string.
    ScratchFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "boardmime-bench-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    // Removing the whole tree takes with it any file a benchmark leaves behind.
    ~ScratchFolder() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Used here only for its size and as the bytes the Qt and plain sides write.
const FileBytes& screenshot_file()
{
    static const FileBytes bytes = encode_bmp(builtin_pictures().image1);
    return bytes;
}

// Saves the built-in screenshot as 24-bit BMP under QX001.bmp, replacing any file there, so each
// load benchmark reads the same file.
fs::path write_screenshot(const ScratchFolder& folder)
{
    const fs::path path = folder.path() / "QX001.bmp";
    save_picture(path, builtin_pictures().image1, BmpDepth::rgb24, Placement::replace);
    return path;
}

void BM_Load_Ours(benchmark::State& state)
{
    ScratchFolder folder;
    const fs::path path = write_screenshot(folder);
    for (auto _ : state)
        benchmark::DoNotOptimize(load_picture(path));
}
BENCHMARK(BM_Load_Ours);

void BM_Load_Qt(benchmark::State& state)
{
    ScratchFolder folder;
    const QString path = QString::fromStdString(write_screenshot(folder).string());
    for (auto _ : state) {
        QImage image;
        image.load(path, "BMP");
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_Load_Qt);

void BM_Load_PlainRead(benchmark::State& state)
{
    ScratchFolder folder;
    const fs::path path = write_screenshot(folder);
    // Sized from the in-memory encoding, so one read call can take the whole file.
    std::vector<std::uint8_t> bytes(screenshot_file().size());
    for (auto _ : state) {
        // Open, read and close are all timed, so the reference pays the per-file open and close
        // that loading from a path needs.
        const int fd = ::open(path.c_str(), O_RDONLY);
        benchmark::DoNotOptimize(::read(fd, bytes.data(), bytes.size()));
        ::close(fd);
    }
}
BENCHMARK(BM_Load_PlainRead);

// Saving under a fresh name each time; the files are removed outside the timing.
template <typename Save>
void save_to_new_names(benchmark::State& state, Save save)
{
    ScratchFolder folder;
    // Counting up gives each round a name not used before: QX1.bmp, QX2.bmp and so on, with no
    // zero padding.
    int n = 0;
    for (auto _ : state) {
        const fs::path path = folder.path() / ("QX" + std::to_string(++n) + ".bmp");
        save(path);
        // The unlink is untimed, and without it the folder would gain one file per round.
        state.PauseTiming();
        ::unlink(path.c_str());
        state.ResumeTiming();
    }
}

void BM_SaveNew_Ours(benchmark::State& state)
{
    save_to_new_names(state, [](const fs::path& path) {
        // only_if_free: the name is always fresh, since n grows and each file is unlinked, so this
        // times a save into a free name.
        save_picture(path, builtin_pictures().image1, BmpDepth::rgb24, Placement::only_if_free);
    });
}
// UseRealTime reports wall-clock time rather than CPU time, so time spent waiting on the file
// system counts.
BENCHMARK(BM_SaveNew_Ours)->UseRealTime();

void BM_SaveNew_Qt(benchmark::State& state)
{
    const auto& bytes = screenshot_file();
    const QImage image = QImage::fromData(bytes.data(), int(bytes.size()), "BMP");
    save_to_new_names(state, [&](const fs::path& path) { image.save(QString::fromStdString(path.string()), "BMP"); });
}
BENCHMARK(BM_SaveNew_Qt)->UseRealTime();

void BM_SaveNew_PlainWriteRename(benchmark::State& state)
{
    const auto& bytes = screenshot_file();
    save_to_new_names(state, [&](const fs::path& path) {
        // The reference writes the whole file in one call to a .tmp name and renames it into
        // place, with no flush.
        const std::string temporary = path.string() + ".tmp";
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        benchmark::DoNotOptimize(::write(fd, bytes.data(), bytes.size()));
        ::close(fd);
        ::rename(temporary.c_str(), path.c_str());
    });
}
BENCHMARK(BM_SaveNew_PlainWriteRename)->UseRealTime();

// A folder holding QX001.bmp .. QXnnn.bmp (empty files: the search only asks whether they exist).
class SnapshotFolder : public ScratchFolder {
public:
    // Creates count empty files, named snapshot_name(1) through snapshot_name(count); a count of 0
    // leaves the folder empty.
    explicit SnapshotFolder(int count)
    {
        for (int n = 1; n <= count; ++n)
            ::close(::open((path() / snapshot_name(n)).c_str(), O_WRONLY | O_CREAT, 0666));
    }
};

void BM_ReloadSearch_Ours(benchmark::State& state)
{
    // The argument is the number of snapshots in the folder: 1000 and 10000 below.
    const SnapshotFolder folder(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(find_last_snapshot(folder.path()));
}
BENCHMARK(BM_ReloadSearch_Ours)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ReloadSearch_BareStat(benchmark::State& state)
{
    const int count = int(state.range(0));
    const SnapshotFolder folder(count);
    std::vector<std::string> names;
    // The names run to count + 1, so the last stat fails on the first missing name, as a search
    // for the last existing snapshot needs.
    for (int n = 1; n <= count + 1; ++n)
        names.push_back((folder.path() / snapshot_name(n)).string());
    for (auto _ : state) {
        struct stat info {};
        int found = 0;
        for (const std::string& name : names) {
            // The loop stops at the first name that does not exist, so found ends equal to count.
            if (::stat(name.c_str(), &info) != 0)
                break;
            ++found;
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_ReloadSearch_BareStat)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace boardmime
