// Writes that lose nothing: every failure leaves no partial or temporary file and every file
// that was there before byte-identical, and the error names the file.

#include "files_support.h"

#include "board/centre_discs.h"
#include "board/move_data.h"
#include "commands/file_commands.h"
#include "files/atomic_write.h"
#include "files/picture_file.h"
#include "files/snapshots.h"
#include "picture/error.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace boardmime::test {
namespace {

using AtomicWrite = FilesFixture;

// Only only_if_free meeting a taken name refuses: the call returns false and the old bytes stay.
TEST_F(AtomicWrite, PlacementDecidesWhetherATakenNameIsReplaced)
{
    const Bytes old_bytes{'o', 'l', 'd'};
    // 5000 bytes against the old 3, so a write that mixed the two files or stopped short would
    // show in the read.
    const Bytes new_bytes(5000, 0x5A);
    struct Case {
        Placement placement;
        bool existing;
        bool placed;
    };
    const Case cases[] = {
        {Placement::replace, false, true},
        {Placement::replace, true, true},
        {Placement::only_if_free, false, true},
        {Placement::only_if_free, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "only_if_free " << (c.placement == Placement::only_if_free)
                                        << ", existing " << c.existing);
        // Each case gets its own folder, so the file left by one case cannot be the "existing"
        // file of the next.
        TempFolder case_folder;
        const fs::path target = case_folder / "QX001.bmp";
        if (c.existing)
            write_bytes(target, old_bytes);
        EXPECT_EQ(write_file_atomically(target, new_bytes, c.placement), c.placed);
        EXPECT_EQ(read_bytes(target), c.placed ? new_bytes : old_bytes);
        // A listing holding the target alone shows that no temporary file was left, whether or not
        // the write took place.
        EXPECT_EQ(entries(case_folder.path()), std::set<std::string>{"QX001.bmp"});
    }
}

TEST_F(AtomicWrite, NewFilesAreSharedAsTheUmaskAllows)
{
    // The temporary file is created private; the finished file must not stay that way.
    const mode_t old_mask = ::umask(022);
    // With umask 022 both placements must end at mode 0644, readable by group and others.
    write_file_atomically(file("a.bmp"), Bytes{1}, Placement::replace);
    write_file_atomically(file("b.bmp"), Bytes{1}, Placement::only_if_free);
    ::umask(old_mask);
    for (const char* name : {"a.bmp", "b.bmp"}) {
        struct stat info {};
        ASSERT_EQ(::stat(file(name).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0644u) << name;
    }
}

TEST_F(AtomicWrite, ReadingRefusesWhatIsNoRegularFile)
{
    fs::create_directory(file("folder.bmp"));
    ASSERT_EQ(::mkfifo(file("fifo.bmp").c_str(), 0644), 0);
    // A directory, a FIFO and a missing name must each raise a UserError that names the file.
    for (const char* name : {"folder.bmp", "fifo.bmp", "missing.bmp"}) {
        EXPECT_TRUE(throws_user_error_naming([&] { read_whole_file(file(name)); }, name));
    }
}

// A buffer read into again holds the new file alone, shorter or longer than the one before.
TEST_F(AtomicWrite, ReadingIntoAUsedBufferHoldsJustTheNewFile)
{
    // The sizes shrink and grow in turn (3000, 3, 5000, 0), so stale bytes or a stale length from
    // the earlier read would show, and the empty last file must leave the buffer empty.
    const Bytes files[] = {Bytes(3000, 7), Bytes{1, 2, 3}, Bytes(5000, 9), Bytes{}};
    std::vector<std::uint8_t> buffer;
    for (std::size_t i = 0; i < std::size(files); ++i) {
        const fs::path path = file("f" + std::to_string(i) + ".bmp");
        write_file_atomically(path, files[i], Placement::replace);
        read_whole_file(path, UINT64_MAX, buffer);
        EXPECT_EQ(buffer, files[i]) << i;
    }
}

// Runs one command in a child under a file-size limit below the size of what it writes.
// Returns "" when it threw a UserError naming `name`, or what happened instead.
std::string fails_under_size_limit(const std::function<void()>& command, const std::string& name)
{
    // The program ignores SIGXFSZ so that the write fails with EFBIG instead of ending it.
    std::signal(SIGXFSZ, SIG_IGN);
    // The soft limit is 100000 bytes; the hard limit stays unlimited so that a later setrlimit in
    // the same process can lift it again.
    const rlimit limit{100000, RLIM_INFINITY};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
        return "setrlimit failed";
    try {
        command();
    } catch (const UserError& e) {
        const std::string message = e.what();
        // The result is "" only when the message names the file. Otherwise the message is
        // returned, so the test output shows it.
        return message.find(name) == std::string::npos ? "message without the name: " + message : "";
    }
    // The command finished without throwing, so nothing stopped the oversized write.
    return "no error";
}

TEST_F(AtomicWrite, ReplacingRefusesAReadOnlyFileKeepsTheModeAndWritesThroughALink)
{
    const Bytes old_bytes{'o', 'l', 'd'};
    // The two template names share one command, so each file's read-only protection is checked on
    // its own.
    const std::pair<const char*, std::function<void()>> commands[] = {
        {"QX000W.bmp", [&] { clear_first_four(state); }},
        {"QX000B.bmp", [&] { clear_first_four(state); }},
        {"MoveData.bmp", [&] { write_move_data(state); }},
    };
    for (const auto& [name, command] : commands) {
        SCOPED_TRACE(name);
        // Made read-only to protect it: refused, even for root, whom permissions do not stop.
        write_bytes(file(name), old_bytes);
        fs::permissions(file(name), fs::perms(0444));
        try {
            command();
            ADD_FAILURE() << "replaced a read-only file";
        } catch (const UserError& e) {
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("read-only"), std::string::npos) << e.what();
        }
        EXPECT_EQ(read_bytes(file(name)), old_bytes);
        // It is removed so that the next case meets only its own read-only file.
        fs::remove(file(name));
    }
    // Any entry starting with a dot counts as a temporary file left behind.
    for (const std::string& left : entries(folder.path()))
        EXPECT_NE(left[0], '.') << "temporary file left: " << left;

    // A replaced file keeps its mode, whatever the umask says for new files.
    for (const std::string& name : entries(folder.path()))
        fs::remove(file(name));
    write_bytes(file("MoveData.bmp"), old_bytes);
    // 0604 is not what umask 022 gives a new file, so it shows whether the mode was kept.
    fs::permissions(file("MoveData.bmp"), fs::perms(0604));
    write_move_data(state);
    struct stat info {};
    ASSERT_EQ(::stat(file("MoveData.bmp").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0604u);
    // Width 304 shows that the file was rewritten in spite of its unusual mode.
    EXPECT_EQ(read_picture(file("MoveData.bmp")).width(), 304);

    // A link keeps being a link: its target is replaced, beside itself, and nothing else is left.
    fs::remove(file("MoveData.bmp"));
    fs::create_directory(file("kept"));
    write_bytes(file("kept") / "real.bmp", old_bytes);
    // The link target is relative, so it is resolved from the link's own folder.
    fs::create_symlink(fs::path("kept") / "real.bmp", file("MoveData.bmp"));
    write_move_data(state);
    EXPECT_TRUE(fs::is_symlink(file("MoveData.bmp")));
    EXPECT_EQ(read_picture(file("kept") / "real.bmp").width(), 304);
    // Neither the link's folder nor the target's folder may hold anything new.
    EXPECT_EQ(entries(folder.path()), (std::set<std::string>{"MoveData.bmp", "kept"}));
    EXPECT_EQ(entries(file("kept")), std::set<std::string>{"real.bmp"});
}

TEST_F(AtomicWrite, ALinkAnotherUserPlacedInASharedStickyFolderIsNotFollowed)
{
    // chown and lchown to another user need root.
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a link to another user needs root";
    // 12345 only needs to differ from root's uid 0.
    constexpr uid_t other = 12345;
    const struct {
        const char* what;
        uid_t link_owner;
        uid_t folder_owner;
        mode_t folder_mode;
        bool refused;
    } cases[] = {
        {"another user's link in a sticky shared folder", other, 0, 01777, true},
        {"our own link there", 0, 0, 01777, false},
        {"a link of the folder's owner", other, other, 01777, false},
        {"a folder that is not sticky", other, 0, 0777, false},
        {"a folder only its owner writes", other, 0, 01755, false},
    };
    const Bytes old_bytes{'o', 'l', 'd'};
    const Bytes new_bytes{'n', 'e', 'w'};
    fs::create_directory(file("kept"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path shared = file("shared");
        fs::create_directory(shared);
        // The group is set to 0 in every case, so only the owner and mode vary.
        ASSERT_EQ(::chown(shared.c_str(), c.folder_owner, 0), 0);
        ASSERT_EQ(::chmod(shared.c_str(), c.folder_mode), 0);
        // The target is rewritten each round, because a case that was not refused replaced it with
        // new_bytes.
        write_bytes(file("kept") / "real.bmp", old_bytes);
        fs::create_symlink(file("kept") / "real.bmp", shared / "MoveData.bmp");
        ASSERT_EQ(::lchown((shared / "MoveData.bmp").c_str(), c.link_owner, 0), 0);
        try {
            write_file_atomically(shared / "MoveData.bmp", new_bytes, Placement::replace);
            EXPECT_FALSE(c.refused) << "written through the link";
        } catch (const UserError& e) {
            EXPECT_TRUE(c.refused) << e.what();
            EXPECT_NE(std::string(e.what()).find("MoveData.bmp\" is a symbolic link"), std::string::npos) << e.what();
        }
        // A refusal must leave the target untouched; otherwise the write goes through the link to
        // it.
        EXPECT_EQ(read_bytes(file("kept") / "real.bmp"), c.refused ? old_bytes : new_bytes);
        EXPECT_EQ(entries(file("kept")), std::set<std::string>{"real.bmp"});
        // The shared folder is removed so the next case makes it again with its own owner and
        // mode.
        fs::remove_all(shared);
    }
}

TEST_F(AtomicWrite, ADamagedPictureIsReportedByWhatItMeansFirst)
{
    const struct {
        Bytes bytes;
        std::string says; // after the quoted name
    } cases[] = {
        {{}, " is empty: it holds no picture"},
        {{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13},
         " is not a BMP picture but a PNG picture, which this program does not open"},
        {{'h', 'e', 'l', 'l', 'o'}, " is not a BMP picture: it does not start with \"BM\""},
        {{'B', 'M', 0, 0, 0}, " is a damaged BMP picture: the file header is cut short (needs 18 bytes, has 5)"},
    };
    for (const auto& c : cases) {
        write_bytes(file("QX003.bmp"), c.bytes);
        try {
            load_picture(file("QX003.bmp"));
            ADD_FAILURE() << "loaded" << c.says;
        } catch (const UserError& e) {
            // Each message is the full path in quotes followed by the case's text.
            EXPECT_EQ(e.what(), "\"" + file("QX003.bmp").string() + "\"" + c.says);
        }
    }
}

TEST_F(AtomicWrite, APictureThatCannotBeEncodedIsReportedByTheFileName)
{
    // A picture with no pixels cannot be saved, so the save must fail naming its file and write
    // nothing.
    state.board.picture = Picture(0, 0);
    try {
        save_snapshot(state);
        ADD_FAILURE() << "an empty picture was saved";
    } catch (const UserError& e) {
        EXPECT_NE(std::string(e.what()).find("QX001.bmp"), std::string::npos) << e.what();
    }
    EXPECT_EQ(entries(folder.path()), std::set<std::string>{});
}

using FilesFailure = FilesFixture;

TEST_F(FilesFailure, AFileSizeLimitLeavesNoPartFileAndEveryOldFileIntact)
{
    // Every old file is smaller than the limit, every new one larger.
    write_bytes(file("QX001.bmp"), encode_bmp(Picture(20, 20, colours::black)));
    write_bytes(file("QX000W.bmp"), {'o', 'l', 'd', 'W'});
    write_bytes(file("QX000B.bmp"), {'o', 'l', 'd', 'B'});
    write_bytes(file("MoveData.bmp"), {'o', 'l', 'd', 'M'});
    std::map<std::string, Bytes> before;
    for (const std::string& name : entries(folder.path()))
        before[name] = read_bytes(file(name));

    // Each command returns "" on success or a description of what went wrong; the save also checks
    // the snapshot numbering.
    const std::pair<const char*, std::function<std::string()>> commands[] = {
        {"save",
         [&] {
             // QX001.bmp already exists, so the save is expected to target QX002.bmp.
             std::string result = fails_under_size_limit([&] { save_snapshot(state); }, "QX002.bmp");
             if (result.empty() && state.series.number != 2)
                 result = "snapshot number " + std::to_string(state.series.number) + " after the failed save";
             // The next save starts above the failed number.
             const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
             ::setrlimit(RLIMIT_FSIZE, &unlimited);
             // The retry happens in the same child after the limit is lifted, so the number kept
             // by the failed save is the one it uses.
             if (result.empty()) {
                 save_snapshot(state);
                 if (state.series.number != 3 || !fs::is_regular_file(file("QX003.bmp")))
                     result = "the save after the failed one did not write QX003.bmp";
                 // Removing QX003.bmp keeps the folder as it was before, for the listing checked
                 // below.
                 fs::remove(file("QX003.bmp"));
             }
             return result;
         }},
        {"templates", [&] { return fails_under_size_limit([&] { clear_first_four(state); }, "QX000W.bmp"); }},
        {"move data", [&] { return fails_under_size_limit([&] { write_move_data(state); }, "MoveData.bmp"); }},
    };
    for (const auto& [what, command] : commands) {
        SCOPED_TRACE(what);
        // Each command runs through run_in_child, and the ignored signal and the size limit are
        // set inside the command it runs.
        EXPECT_EQ(run_in_child(command), "");
        EXPECT_EQ(entries(folder.path()), (std::set<std::string>{"MoveData.bmp", "QX000B.bmp", "QX000W.bmp", "QX001.bmp"}));
        for (const auto& [name, bytes] : before)
            EXPECT_EQ(read_bytes(file(name)), bytes) << name;
    }
}

TEST_F(FilesFailure, AFolderThatCannotBeWrittenLeavesEverythingAsItWas)
{
    write_bytes(file("QX001.bmp"), encode_bmp(Picture(20, 20, colours::black)));
    write_bytes(file("QX000W.bmp"), {'o', 'l', 'd', 'W'});
    write_bytes(file("MoveData.bmp"), {'o', 'l', 'd', 'M'});
    std::map<std::string, Bytes> before;
    for (const std::string& name : entries(folder.path()))
        before[name] = read_bytes(file(name));
    // Mode 0555 takes away write permission on the folder; mode 0700 below gives it back so the
    // fixture can clean up.
    fs::permissions(folder.path(), fs::perms(0555));

    // Root writes anywhere, so as root the child takes an ordinary user's identity first.
    const std::string report = run_in_child([&]() -> std::string {
        // The gid is dropped before the uid, because once the uid is no longer 0 setgid may no
        // longer change it. 65534 stands for an unprivileged user here.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            return "skip";
        const std::pair<const char*, std::function<void()>> commands[] = {
            {"QX002.bmp", [&] { save_snapshot(state); }},
            {"QX000W.bmp", [&] { clear_first_four(state); }},
            {"MoveData.bmp", [&] { write_move_data(state); }},
        };
        for (const auto& [name, command] : commands) {
            try {
                command();
                // Any command that writes in spite of the read-only folder ends the child with
                // that report.
                return std::string("no error writing ") + name;
            } catch (const UserError& e) {
                if (std::string(e.what()).find(name) == std::string::npos)
                    return std::string("message without ") + name + ": " + e.what();
            }
        }
        // The failed save must leave the snapshot number at 2.
        return state.series.number == 2 ? "" : "snapshot number " + std::to_string(state.series.number);
    });
    fs::permissions(folder.path(), fs::perms(0700));
    if (report == "skip")
        GTEST_SKIP() << "cannot take another user's identity here";
    EXPECT_EQ(report, "");
    // No file appeared, not even the QX002.bmp the save aimed at.
    EXPECT_EQ(entries(folder.path()), (std::set<std::string>{"MoveData.bmp", "QX000W.bmp", "QX001.bmp"}));
    for (const auto& [name, bytes] : before)
        EXPECT_EQ(read_bytes(file(name)), bytes) << name;
}

TEST_F(FilesFailure, AFolderThatIsNotThereOrIsAFileIsReportedByTheFileName)
{
    write_bytes(file("plain"), {'p'});
    for (const fs::path& bad : {file("missing"), file("plain")}) {
        SCOPED_TRACE(bad.filename().string());
        Program writing = initial_program(default_text_dpi);
        // One path is missing and the other is a regular file, and neither can hold the files
        // written into it.
        writing.series.folder = bad;
        const std::pair<const char*, std::function<void()>> commands[] = {
            {"QX001.bmp", [&] { save_snapshot(writing); }},
            {"QX000W.bmp", [&] { clear_first_four(writing); }},
            {"MoveData.bmp", [&] { write_move_data(writing); }},
        };
        for (const auto& [name, command] : commands) {
            EXPECT_TRUE(throws_user_error_naming([&] { command(); }, name));
        }
        // A save that failed must not advance the number from its start of 1.
        EXPECT_EQ(writing.series.number, 1);
    }
    EXPECT_EQ(entries(folder.path()), std::set<std::string>{"plain"});
    EXPECT_EQ(read_bytes(file("plain")), Bytes{'p'});
}

TEST_F(FilesFailure, MessagesNameFilesInTheCurrentDirectoryWithoutADotSlash)
{
    // The program works in the current directory, whose files the user knows by their bare names.
    const fs::path previous = fs::current_path();
    fs::current_path(folder.path());
    state.series.folder = ".";
    // Junk bytes make reloading QX001.bmp fail, and a directory named QX000W.bmp makes clearing
    // fail.
    write_bytes("QX001.bmp", {'j', 'u', 'n', 'k'});
    fs::create_directory("QX000W.bmp");
    std::vector<std::string> messages;
    for (const std::function<void()>& command :
         std::initializer_list<std::function<void()>>{[&] { reload_last_snapshot(state); },
                                                      [&] { clear_first_four(state); }}) {
        try {
            command();
        } catch (const UserError& e) {
            messages.push_back(e.what());
        }
    }
    // The working directory is restored before the ASSERT, which could otherwise return and leave
    // it changed.
    fs::current_path(previous);
    ASSERT_EQ(messages.size(), 2u);
    for (const std::string& message : messages) {
        EXPECT_EQ(message.find("./"), std::string::npos) << message;
        EXPECT_TRUE(message.find("QX001.bmp") != std::string::npos || message.find("QX000W.bmp") != std::string::npos)
            << message;
    }
}

TEST_F(FilesFailure, AVeryLongPathIsNamedByItsStartAndItsEnd)
{
    // The path is longer than 100000 bytes.
    const std::string name = display_name("/" + std::string(100000, 'd') + "/QX001.bmp");
    EXPECT_LE(name.size(), 220u);
    EXPECT_TRUE(name.starts_with("/ddd")) << name;
    EXPECT_TRUE(name.ends_with("d/QX001.bmp")) << name;
    // The escaped three-byte sequence marks where the middle of the path was left out.
    EXPECT_NE(name.find("\xE2\x80\xA6"), std::string::npos) << name;
}

} // namespace
} // namespace boardmime::test
