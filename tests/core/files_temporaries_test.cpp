// The hidden temporaries that killed writes leave: removed once their process is gone, and
// nothing else touched.
#include "files_support.h"

#include "files/atomic_write.h"
#include "files/temporaries.h"

#include <csignal>
#include <sys/stat.h>

namespace boardmime::test {
namespace {

using Temporaries = FilesFixture;

// A write killed half-way, as a killed Save or render leaves it: returns the dead process's id.
pid_t kill_a_write(const fs::path& path)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        write_file_atomically(
            path,
            [](const ByteSink& sink) {
                sink(Bytes(1000, 7));
                ::raise(SIGKILL);
            },
            Placement::replace);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return pid;
}

TEST_F(Temporaries, OnlyOurTemporariesOfGoneProcessesAreRemoved)
{
    const pid_t dead = kill_a_write(file("QX001.bmp"));
    const std::set<std::string> left = entries(folder.path());
    ASSERT_EQ(left.size(), 1u) << "the killed write left no temporary";
    const auto killed = parse_temporary_name(*left.begin());
    ASSERT_TRUE(killed) << *left.begin();
    EXPECT_EQ(killed->pid, dead);
    EXPECT_EQ(killed->file_name, "QX001.bmp");

    const std::string dead_pid = std::to_string(dead);
    const std::vector<std::string> kept = {
        temporary_name("QX002.bmp", ::getpid(), 9), // a write of ours in progress
        temporary_name("QX003.bmp", 1, 1),          // a process that runs
        "QX004.bmp",
        ".QX005.bmp." + dead_pid,        // no serial number
        ".QX006.bmp." + dead_pid + "-x", // not a number
        "." + dead_pid + "-1",           // no file name
        "QX007.bmp." + dead_pid + "-1",  // not hidden
        ".hidden",
    };
    for (const std::string& name : kept)
        write_bytes(file(name), Bytes{1});
    // Not regular files: a folder and a link of the temporary's form.
    fs::create_directory(file(temporary_name("QX008.bmp", dead, 2)));
    fs::create_symlink("QX004.bmp", file(temporary_name("QX009.bmp", dead, 3)));
    std::set<std::string> expected(kept.begin(), kept.end());
    expected.insert({temporary_name("QX008.bmp", dead, 2), temporary_name("QX009.bmp", dead, 3)});
    if (::geteuid() == 0) {
        // Another user's file, of the form and a gone process.
        const std::string theirs = temporary_name("QX010.bmp", dead, 4);
        write_bytes(file(theirs), Bytes{1});
        ASSERT_EQ(::chown(file(theirs).c_str(), 12345, 12345), 0);
        expected.insert(theirs);
    }

    EXPECT_EQ(remove_stale_temporaries(folder.path()), 1u);
    EXPECT_EQ(entries(folder.path()), expected);
    EXPECT_EQ(remove_stale_temporaries(folder / "missing"), 0u);
}

TEST_F(Temporaries, NamesReadBackAsWritten)
{
    const auto of = parse_temporary_name(temporary_name("a.b.bmp", 4321, 17));
    ASSERT_TRUE(of);
    EXPECT_EQ(of->file_name, "a.b.bmp");
    EXPECT_EQ(of->pid, 4321);
    for (const char* name : {".x.0-1", ".x.-1", ".x.1-", "..1-1", ".x.99999999999999999999-1"})
        EXPECT_FALSE(parse_temporary_name(name)) << name;
}

} // namespace
} // namespace boardmime::test
