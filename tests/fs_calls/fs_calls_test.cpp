// The files layer against the file system calls it makes, through tests/support/fs_calls_shim.c,
// which this program links: what saving does where neither an exclusive rename nor hard links
// exist, and in which order files and their folder are flushed.
#include "files_support.h"

#include "board/move_data.h"
#include "commands/file_commands.h"
#include "commands/start_up.h"
#include "files/atomic_write.h"
#include "files/snapshots.h"
#include "files/temporaries.h"
#include "picture/error.h"
#include "render/cli.h"

#include <cstdlib>
#include <sstream>

namespace boardmime::test {
namespace {

// Sets the shim's variables for the life of a test and reads back the calls it logged.
class FsCalls : public FilesFixture {
protected:
    FsCalls() { ::setenv("BOARDMIME_TEST_CALL_LOG", log_file.c_str(), 1); }
    ~FsCalls() override
    {
        for (const char* variable : {"BOARDMIME_TEST_CALL_LOG", "BOARDMIME_TEST_NO_EXCLUSIVE_MOVE",
                                     "BOARDMIME_TEST_FAIL_RENAME", "BOARDMIME_TEST_KILL_AT_RENAME"})
            ::unsetenv(variable);
    }

    // The logged calls, with the test folder's path shortened to "D" and temporary names to "tmp".
    std::vector<std::string> calls() const
    {
        std::vector<std::string> lines;
        std::ifstream in(log_file);
        const std::string root = fs::canonical(folder.path()).string();
        for (std::string line; std::getline(in, line);) {
            for (std::size_t at; (at = line.find(root)) != std::string::npos;)
                line.replace(at, root.size(), "D");
            // ".QX001.bmp.1234-5" -> "tmp"
            for (std::size_t at; (at = line.find("/.")) != std::string::npos;) {
                const std::size_t end = line.find(' ', at);
                line.replace(at + 1, (end == std::string::npos ? line.size() : end) - at - 1, "tmp");
            }
            lines.push_back(line);
        }
        return lines;
    }

    TempFolder log_folder;
    fs::path log_file = log_folder / "calls";
};

TEST_F(FsCalls, WithoutExclusiveRenameOrLinksSavesReserveTheNameAndLeaveNothingElse)
{
    ::setenv("BOARDMIME_TEST_NO_EXCLUSIVE_MOVE", "1", 1);
    save_snapshot(state);
    save_snapshot(state);
    EXPECT_EQ(state.series.number, 2);
    EXPECT_TRUE(same_pixels(read_picture(file("QX002.bmp")), state.board.picture));
    EXPECT_EQ(entries(folder.path()), (std::set<std::string>{"QX001.bmp", "QX002.bmp"}));
    const std::vector<std::string> log = calls();
    EXPECT_NE(std::find(log.begin(), log.end(), "link D/tmp D/QX002.bmp"), log.end()) << "the fallback never ran";

    // A name that is taken is never replaced, reservation or not.
    write_bytes(file("QX003.bmp"), {'o', 'l', 'd'});
    EXPECT_FALSE(write_file_atomically(file("QX003.bmp"), Bytes(10, 1), Placement::only_if_free));
    EXPECT_EQ(read_bytes(file("QX003.bmp")), (Bytes{'o', 'l', 'd'}));

    // A move that fails after the reservation removes it again.
    ::setenv("BOARDMIME_TEST_FAIL_RENAME", "1", 1);
    try {
        save_snapshot(state);
        ADD_FAILURE() << "the save went on";
    } catch (const UserError& e) {
        EXPECT_NE(std::string(e.what()).find("QX004.bmp"), std::string::npos) << e.what();
    }
    EXPECT_EQ(entries(folder.path()), (std::set<std::string>{"QX001.bmp", "QX002.bmp", "QX003.bmp"}));
}

TEST_F(FsCalls, AKillBetweenTheReservationAndTheMoveLeavesNoEmptySnapshotOnceTidied)
{
    ::setenv("BOARDMIME_TEST_NO_EXCLUSIVE_MOVE", "1", 1);
    const std::string report = run_in_child([&] {
        ::setenv("BOARDMIME_TEST_KILL_AT_RENAME", "1", 1);
        save_snapshot(state);
        return std::string("the save was not killed");
    });
    ASSERT_NE(report.find("abnormally"), std::string::npos) << report;
    // What the kill left: the reservation, marked, and the finished temporary.
    ASSERT_EQ(entries(folder.path()).size(), 2u);
    EXPECT_TRUE(is_reservation(file("QX001.bmp")));

    // The next start finishes the save rather than stop at an empty snapshot.
    Program next = initial_program(default_text_dpi, folder.path());
    start_up(next);
    EXPECT_EQ(entries(folder.path()), std::set<std::string>{"QX001.bmp"});
    EXPECT_EQ(next.series.number, 1);
    EXPECT_TRUE(same_pixels(read_picture(file("QX001.bmp")), state.board.picture));
}

TEST_F(FsCalls, TheWindowsWritesFlushTheFileBeforeItsNameAndTheFolderAfter)
{
    save_snapshot(state);
    write_move_data(state);
    EXPECT_EQ(calls(), (std::vector<std::string>{
                           "fsync D/tmp",
                           "renameat2 D/tmp D/QX001.bmp",
                           "fsync D",
                           "fsync D/tmp",
                           "rename D/tmp D/MoveData.bmp",
                           "fsync D",
                       }));
}

TEST_F(FsCalls, TheRendererFlushesOnceAtTheEndEveryFileThenTheFolder)
{
    std::istringstream in("X" + std::string(63, '-') + " O\n" + std::string(63, '-') + "O X\n");
    std::ostringstream out, err;
    EXPECT_EQ(run_render({"--out", folder.path().string()}, in, out, err), 0) << err.str();
    EXPECT_EQ(calls(), (std::vector<std::string>{
                           "renameat2 D/tmp D/QX001.bmp",
                           "renameat2 D/tmp D/QX001-move.bmp",
                           "renameat2 D/tmp D/QX002.bmp",
                           "renameat2 D/tmp D/QX002-move.bmp",
                           "fsync D/QX001.bmp",
                           "fsync D/QX001-move.bmp",
                           "fsync D/QX002.bmp",
                           "fsync D/QX002-move.bmp",
                           "fsync D",
                       }));
}

} // namespace
} // namespace boardmime::test
