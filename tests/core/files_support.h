// Shared helpers for the files-layer tests: a throw-away folder per test, byte and picture
// comparisons, and a forked child for limits that must not leak into the test process.
#pragma once

#include "assets/builtin_pictures.h"
#include "commands/program.h"
#include "support.h"
#include "picture/bmp.h"
#include "picture/picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace boardmime::test {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// A fresh, empty directory that is removed with everything in it.
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "boardmime-files-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const fs::path& path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

inline Bytes read_bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline void write_bytes(const fs::path& path, std::span<const std::uint8_t> bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline void write_bytes(const fs::path& path, const Bytes& bytes) { write_bytes(path, std::span(bytes)); }

inline void write_picture(const fs::path& path, const Picture& picture)
{
    write_bytes(path, encode_bmp(picture));
}

inline Picture read_picture(const fs::path& path) { return decode_bmp(read_bytes(path)); }

// Every name in a folder, hidden ones included, so that a leftover temporary file shows up.
inline std::set<std::string> entries(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Runs `body` in a forked child, so that resource limits and identity changes stay there.
// The body returns "" on success or a description of what went wrong.
inline std::string run_in_child(const std::function<std::string()>& body)
{
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0)
        return "pipe failed";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipe_fds[0]);
        std::string result;
        try {
            result = body();
        } catch (const std::exception& e) {
            result = std::string("unexpected exception: ") + e.what();
        }
        if (!result.empty())
            [[maybe_unused]] const auto n = ::write(pipe_fds[1], result.data(), result.size());
        ::_exit(result.empty() ? 0 : 1);
    }
    ::close(pipe_fds[1]);
    std::string report;
    char buffer[512];
    ssize_t n;
    while ((n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0)
        report.append(buffer, std::size_t(n));
    ::close(pipe_fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status))
        return "child ended abnormally, status " + std::to_string(status);
    if (WEXITSTATUS(status) != 0 && report.empty())
        return "child failed without a report";
    return report;
}

// A test's own folder and a fresh program state that works in it.
class FilesFixture : public testing::Test {
protected:
    FilesFixture()
    {
        state.board.panel_colour = builtin_panel_colour();
    }

    fs::path file(const std::string& name) const { return folder / name; }

    TempFolder folder;
    Program state = initial_program(default_text_dpi, folder.path());
};

} // namespace boardmime::test
