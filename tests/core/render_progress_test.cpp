// boardmime-render's progress: one line in place on a terminal, the old log lines elsewhere.
#include "commands/progress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace boardmime {
namespace {

using namespace std::chrono_literals;

// A clock the test moves by hand.
struct FakeClock {
    // Starts at the clock's epoch; the tests move it only by adding durations.
    std::chrono::steady_clock::time_point now{};
    // The callable captures this, so the FakeClock must outlive any Progress given it.
    Progress::Clock clock()
    {
        return [this] { return now; };
    }
};

// Off a terminal, time never matters. A total of 300 writes no progress line, while 301 writes one
// per hundred and a last one at 301. With no total, 300 pictures write none and 450 write only
// "rendered 400". Notes always come out as plain lines.
TEST(RenderProgress, OffATerminalTheLogLinesAreAsBefore)
{
    struct Case {
        std::optional<std::size_t> total;
        std::size_t pictures;
        std::string expected;
    };
    const Case cases[] = {
        {300, 300, ""},
        {301, 301, "rendered 100 of 301\nrendered 200 of 301\nrendered 300 of 301\nrendered 301 of 301\n"},
        {std::nullopt, 300, ""},
        {std::nullopt, 450, "rendered 400\n"},
    };
    for (const Case& c : cases) {
        std::ostringstream err;
        FakeClock time;
        Progress progress(err, false, c.total, time.clock());
        for (std::size_t i = 0; i < c.pictures; ++i) {
            time.now += 1s; // however slow, no line in place
            progress.picture_written();
        }
        progress.note("line 7: a bad line");
        progress.finish();
        EXPECT_EQ(err.str(), c.expected + "line 7: a bad line\n") << c.pictures;
    }
}

// 1000 pictures at 400 µs take 0.4 s, under the half second before anything is drawn, so only the
// note appears, with no carriage return.
TEST(RenderProgress, AQuickRunOnATerminalPrintsNothing)
{
    std::ostringstream err;
    FakeClock time;
    Progress progress(err, true, 1000, time.clock());
    for (int i = 0; i < 1000; ++i) {
        time.now += 400us;
        progress.picture_written();
    }
    progress.note("line 3: a bad line");
    progress.finish();
    EXPECT_EQ(err.str(), "line 3: a bad line\n");
}

// At 10 ms a picture, the 50th lands at 0.5 s: 100 pictures/s. The 950 left take 9.5 s, shown as
// 0:10; at the 70th, 930 left take 9.3 s, shown as 0:09. The redraw waits until 200 ms after the
// last one, which is 20 pictures here.
TEST(RenderProgress, OnATerminalOneLineIsRewrittenInPlaceAndEndsWithASummary)
{
    std::ostringstream err;
    FakeClock time;
    Progress progress(err, true, 1000, time.clock());
    const auto pictures = [&](int count) {
        for (int i = 0; i < count; ++i) {
            time.now += 10ms;
            progress.picture_written();
        }
    };
    pictures(49);
    EXPECT_EQ(err.str(), "") << "nothing before half a second";
    pictures(1);
    EXPECT_EQ(err.str(), "\rrendered 50 of 1000 (5%), 100 pictures/s, about 0:10 left");
    pictures(19);
    EXPECT_EQ(err.str().find('\n'), std::string::npos);
    // A carriage return only at offset 0 means the first draw is still the only one.
    EXPECT_EQ(err.str().rfind('\r'), 0u) << "no redraw before 200 ms";
    pictures(1);
    const std::string line = "rendered 70 of 1000 (7%), 100 pictures/s, about 0:09 left";
    EXPECT_TRUE(err.str().ends_with('\r' + line));

    // A message goes on a line of its own over the progress line, which comes back under it.
    err.str("");
    progress.note("line 9: bad");
    // The 11-character note is padded with spaces to the progress line's length so none of it
    // shows through, then the line is drawn again below it.
    EXPECT_EQ(err.str(), "\rline 9: bad" + std::string(line.size() - 11, ' ') + "\n\r" + line);

    err.str("");
    pictures(929);
    // The text after the last carriage return is the last progress line drawn.
    const std::string before = err.str().substr(err.str().rfind('\r') + 1);
    pictures(1);
    // Finish writes the summary padded over the old line, then the summary again with the only
    // newline. 1000 pictures in 10 s give 0:10 at 100 pictures/s.
    progress.finish();
    // The summary is shorter than the line it replaces: spaces wipe the rest.
    const std::string summary = "rendered 1000 pictures in 0:10, 100 pictures/s";
    ASSERT_GT(before.size(), summary.size());
    EXPECT_TRUE(
        err.str().ends_with('\r' + summary + std::string(before.size() - summary.size(), ' ') + '\r' + summary + '\n'))
        << err.str();
    const std::string all = err.str();
    // The note's newline was cleared with err.str(""), so only the summary's remains.
    EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 1);
}

// At 1 ms a picture, the first draw comes at 500 pictures (0.5 s), showing only the count and the
// rate.
TEST(RenderProgress, WithoutATotalThereIsNoShareNorTimeLeft)
{
    std::ostringstream err;
    FakeClock time;
    Progress progress(err, true, std::nullopt, time.clock());
    for (int i = 0; i < 3000; ++i) {
        time.now += 1ms;
        progress.picture_written();
    }
    progress.finish();
    EXPECT_TRUE(err.str().starts_with("\rrendered 500, 1000 pictures/s\r")) << err.str();
    EXPECT_TRUE(err.str().ends_with("\rrendered 3000 pictures in 0:03, 1000 pictures/s\n")) << err.str();
}

TEST(RenderProgress, AReadSaysReadAndKeepsLogsAsTheyWere)
{
    // With this wording, progress off a terminal writes nothing at all, and on a terminal the
    // lines use "read" and the singular "picture" for one.
    const ProgressWording reading{"read", false};
    std::ostringstream log;
    FakeClock time;
    Progress off_terminal(log, false, 1000, time.clock(), reading);
    for (int i = 0; i < 1000; ++i)
        off_terminal.picture_written();
    off_terminal.finish();
    EXPECT_EQ(log.str(), "") << "boardmime-read never wrote progress lines to a log";

    std::ostringstream terminal;
    Progress on_terminal(terminal, true, 1000, time.clock(), reading);
    // A whole second passes before the only picture, so the draw threshold is already past.
    time.now += 1s;
    on_terminal.picture_written();
    on_terminal.finish();
    // rfind at position 0 is a starts-with check.
    EXPECT_EQ(terminal.str().rfind("\rread 1 of 1000", 0), 0u) << terminal.str();
    EXPECT_NE(terminal.str().find("read 1 picture in 0:01"), std::string::npos) << terminal.str();
}

} // namespace
} // namespace boardmime
