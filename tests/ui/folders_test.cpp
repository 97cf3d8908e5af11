// The window in any folder: the folder argument, Ctrl+O's chooser, Page Up and Page Down through
// the series, the status text, and Paste.
#include "board/recount.h"
#include "board/turn.h"
#include "commands/position_picture.h"
#include "commands/start_up.h"
#include "error_box.h"
#include "files/picture_file.h"
#include "files/snapshots.h"
#include "fresh_folder.h"
#include "picture/bmp.h"
#include "positions/notation.h"
#include "ui/BoardView.h"
#include "ui/CommandLine.h"
#include "ui/FolderChooser.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <fstream>

namespace boardmime {
namespace {

// Several tests write snapshots into the current directory, and one expects it to hold no files
// afterwards, so they depend on starting in an empty one.
class Folders : public WithKeys {};

// A snapshot that can be told apart from the others: the screenshot with a mark in its corner,
// and, for even numbers, White's indicators so that the probe has something to find.
Picture numbered_snapshot(int n)
{
    // Starts from the built-in board and panel colour; even numbers turn the board to White so
    // that the probe finds White's indicators.
    Board board = initial_board(default_text_dpi);
    board.panel_colour = builtin_panel_colour();
    if (n % 2 == 0)
        set_turn(board, Turn::white);
    // n goes into one byte of red, so 1 and 257 would look alike; the tests stay far below that.
    board.picture.set_pixel(0, 0, Colour::rgb(std::uint8_t(n), 0, 0));
    return board.picture;
}

// Saves through the program's own picture writer, as a 24-bit BMP under snapshot_name(n),
// replacing any file there.
void write_snapshot(const QString& folder, int n)
{
    save_picture((folder + "/" + QString::fromStdString(snapshot_name(n))).toStdString(), numbered_snapshot(n),
                 BmpDepth::rgb24, Placement::replace);
}

// What a reload of the file shows: the file, recounted, with the turn probed from it.
Board as_reloaded(const QString& path, int text_dpi, Turn turn_before)
{
    // Builds the expected board apart from the window: load, recount, then set the turn from what
    // probe_turn finds. turn_before is the turn the board had before the reload.
    Board board = initial_board(text_dpi);
    board.panel_colour = builtin_panel_colour();
    board.turn = turn_before;
    board.picture = load_picture(path.toStdString());
    recount(board);
    set_turn(board, probe_turn(board.picture));
    return board;
}

// What the view holds for the screen, as a picture.
Picture to_picture(const QImage& image)
{
    // Copies red, green and blue pixel by pixel and drops alpha, so the view's image can be
    // compared with same().
    Picture picture(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            picture.set_pixel(x, y,
                              Colour::rgb(std::uint8_t(qRed(c)), std::uint8_t(qGreen(c)), std::uint8_t(qBlue(c))));
        }
    return picture;
}

// Sizes are compared first, so std::equal never reads past the end of the shorter pixel buffer.
bool same(const Picture& a, const Picture& b)
{
    return a.width() == b.width() && a.height() == b.height() &&
           std::equal(a.pixels().begin(), a.pixels().end(), b.pixels().begin());
}

// A bad argument never stops the window: the action stays open_window, the folder falls back to
// "." and error says why; --help and --version win over a folder given with them.
TEST(CommandLine, AFolderOrNothingOpensTheWindowAndAnythingElseSaysWhy)
{
    QTemporaryDir folder;
    const QString file = folder.path() + "/QX001.bmp";
    std::ofstream(file.toStdString()) << "x";
    const QString missing = folder.path() + "/missing";
    struct Case {
        QStringList arguments;
        CommandLine::Action action;
        QString folder;
        QString error_part; // empty: no error
    };
    const Case cases[] = {
        {{}, CommandLine::Action::open_window, ".", ""},
        {{folder.path()}, CommandLine::Action::open_window, folder.path(), ""},
        {{missing}, CommandLine::Action::open_window, ".", missing},
        {{file}, CommandLine::Action::open_window, ".", "it is not a folder"},
        {{folder.path(), folder.path()}, CommandLine::Action::open_window, ".", "Only one folder"},
        {{"--frobnicate"}, CommandLine::Action::open_window, ".", "--frobnicate"},
        {{"--help"}, CommandLine::Action::print_help, ".", ""},
        {{folder.path(), "--version"}, CommandLine::Action::print_version, ".", ""},
    };
    for (const Case& c : cases) {
        const CommandLine line = parse_command_line(c.arguments);
        const std::string trace = c.arguments.join(' ').toStdString();
        EXPECT_EQ(line.action, c.action) << trace;
        EXPECT_EQ(line.folder, c.folder) << trace;
        if (c.error_part.isEmpty())
            EXPECT_TRUE(line.error.isEmpty()) << trace << ": " << line.error.toStdString();
        else
            EXPECT_TRUE(line.error.contains(c.error_part)) << trace << ": " << line.error.toStdString();
    }
    // The usage text must mention the keys that walk the series.
    EXPECT_TRUE(usage_text("boardmime").contains("Page Up"));
}

// Loading the last snapshot and writing the snapshot, the templates and the move data through
// Button1, Button6 and Button7 must all use the folder given to the form.
TEST_F(Folders, AWindowGivenAFolderLoadsAndSavesThereNotInTheCurrentDirectory)
{
    QTemporaryDir elsewhere;
    write_snapshot(elsewhere.path(), 1);
    write_snapshot(elsewhere.path(), 2);
    TForm1 form(elsewhere.path().toStdString());
    // The constructor has already run start-up there: QX001 and QX002 form the series, and the
    // last one is shown.
    EXPECT_EQ(form.program().series.number, 2);
    EXPECT_TRUE(same(form.program().board.picture,
                     as_reloaded(elsewhere.path() + "/QX002.bmp", form.program().board.text_dpi, Turn::black).picture));
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QTest::mouseClick(form.Button6, Qt::LeftButton);
    QTest::mouseClick(form.Button7, Qt::LeftButton);
    for (const char* name : {"QX003.bmp", "QX000W.bmp", "QX000B.bmp", "MoveData.bmp"})
        EXPECT_TRUE(QFile::exists(elsewhere.path() + "/" + name)) << name;
    // QDir() is the current directory.
    EXPECT_TRUE(QDir().entryList(QDir::Files).isEmpty()) << "nothing is written in the current directory";
}

TEST_F(Folders, TheChooserShowsItsStartFolderInTheTree)
{
    // Enough neighbours that the start lies far below the top of the tree once they are sorted.
    QTemporaryDir parent;
    // arg(i, 2, 10, '0') pads to two digits, so the names sort n00 to n79 and the start folder
    // comes last.
    for (int i = 0; i < 80; ++i)
        ASSERT_TRUE(QDir(parent.path()).mkpath(QString("n%1/inner").arg(i, 2, 10, QChar('0'))));
    const QString start = QDir(parent.path() + "/n79/inner").absolutePath();
    FolderChooser chooser(start);
    chooser.show();
    QTreeView* tree = chooser.tree();
    const auto start_in_view = [&] {
        const QModelIndex current = tree->currentIndex();
        return current.isValid() && current.data(QFileSystemModel::FilePathRole).toString() == start &&
               tree->viewport()->rect().contains(tree->visualRect(current));
    };
    // Listings keep arriving and being sorted for a while; the start must be in view once they
    // have, not just for a moment in between.
    EXPECT_TRUE(QTest::qWaitFor(start_in_view, 5000));
    // A late listing could sort the tree again and scroll the start out of view, so it is checked
    // once more after waiting.
    QTest::qWait(500);
    EXPECT_TRUE(start_in_view());
    EXPECT_EQ(chooser.folder(), start);
}

TEST_F(Folders, TheChooserOpensTheFolderTypedAndHistoryStartsThere)
{
    QTemporaryDir elsewhere;
    write_snapshot(elsewhere.path(), 1);
    TForm1 form;
    open(form);
    const Picture before = form.program().board.picture;
    bool chooser_seen = false;
    // The chooser is modal, so this zero-delay timer runs inside its event loop once Ctrl+O opens
    // it; if no chooser is active the flag stays false and the test stops.
    QTimer::singleShot(0, [&] {
        auto* chooser = qobject_cast<FolderChooser*>(QApplication::activeModalWidget());
        if (!chooser)
            return;
        chooser_seen = true;
        chooser->line()->clear();
        QTest::keyClicks(chooser->line(), elsewhere.path());
        QTest::keyClick(chooser->line(), Qt::Key_Return);
    });
    press(form, QKeySequence("Ctrl+O"));
    ASSERT_TRUE(chooser_seen);
    // Both sides are made absolute, since the series may hold the folder in another spelling.
    EXPECT_EQ(QDir(QString::fromStdString(form.program().series.folder.string())).absolutePath(),
              QDir(elsewhere.path()).absolutePath());
    EXPECT_EQ(form.program().series.number, 1);
    EXPECT_TRUE(same(form.program().board.picture,
                     as_reloaded(elsewhere.path() + "/QX001.bmp", form.program().board.text_dpi, Turn::black).picture));
    EXPECT_TRUE(status_of(form).contains(QDir(elsewhere.path()).dirName()))
        << status_of(form).toStdString();

    // Another folder is no undo step: the old folder's picture never shows under the new name.
    press(form, QKeySequence("Ctrl+Z"));
    EXPECT_TRUE(same(form.program().board.picture,
                     as_reloaded(elsewhere.path() + "/QX001.bmp", form.program().board.text_dpi, Turn::black).picture));
    // `before` is the first folder's picture; undo must not bring it back under the new folder's
    // name.
    EXPECT_FALSE(same(form.program().board.picture, before));

    // A folder that cannot be used is reported and changes nothing.
    const TForm1* shown = &form;
    ErrorBoxWatcher watcher;
    // `shown` already points to the form, so the watcher records it as visible; open_folder is
    // called directly, without the chooser.
    watcher.arm(&shown);
    form.open_folder(elsewhere.path() + "/missing");
    EXPECT_TRUE(watcher.text.contains("missing")) << watcher.text.toStdString();
    EXPECT_EQ(form.program().series.number, 1);
}

TEST_F(Folders, PageUpAndPageDownWalkTheUnbrokenSeriesAndSaveTakesTheNextFreeNumber)
{
    for (int n = 1; n <= 3; ++n)
        write_snapshot(".", n);
    // QX004 is missing, so the series ends at 3 and QX005 is left out until a save fills the gap.
    write_snapshot(".", 5); // beyond the gap: not part of the series
    TForm1 form;
    open(form);
    ASSERT_EQ(form.program().series.number, 3);
    EXPECT_TRUE(status_of(form).contains("QX003.bmp, last of 3")) << status_of(form).toStdString();

    // Each step's expected board starts from the turn shown before that step.
    Turn turn = form.program().board.turn;
    for (int expected : {2, 1}) {
        press(form, QKeySequence(Qt::Key_PageUp));
        EXPECT_EQ(form.program().series.number, expected);
        const Board reloaded =
            as_reloaded(QString::fromStdString(snapshot_name(expected)), form.program().board.text_dpi, turn);
        EXPECT_TRUE(same(form.program().board.picture, reloaded.picture)) << "at " << expected;
        EXPECT_EQ(form.program().board.turn, reloaded.turn);
        EXPECT_EQ(form.program().board.last_count, reloaded.last_count);
        // The view must show the same picture the board holds, not just the program state.
        EXPECT_TRUE(same(to_picture(form.Image1->shown_image()), reloaded.picture));
        turn = form.program().board.turn;
    }
    const Picture at_first = form.program().board.picture;
    press(form, QKeySequence(Qt::Key_PageUp)); // at the first: nothing happens
    EXPECT_EQ(form.program().series.number, 1);
    EXPECT_TRUE(same(form.program().board.picture, at_first));
    press(form, QKeySequence(Qt::Key_PageDown));
    EXPECT_EQ(form.program().series.number, 2);
    EXPECT_TRUE(status_of(form).contains("QX002.bmp, 2 of 3")) << status_of(form).toStdString();

    // The save takes 4, the next number after the series, though number 2 is on screen, and QX003
    // stays as written.
    press(form, QKeySequence("Ctrl+S"));
    EXPECT_EQ(form.program().series.number, 4);
    EXPECT_TRUE(QFile::exists("QX004.bmp"));
    EXPECT_TRUE(same(load_picture("QX003.bmp"), numbered_snapshot(3))) << "nothing is overwritten";
    EXPECT_TRUE(status_of(form).contains("Wrote QX004.bmp")) << status_of(form).toStdString();
    press(form, QKeySequence(Qt::Key_PageDown));
    // With QX004 written the series runs unbroken to QX005, so Page Down from 4 now reaches it.
    EXPECT_EQ(form.program().series.number, 5) << "the series now runs to QX005.bmp";

    // A snapshot that cannot be read is reported and the picture stays.
    std::ofstream("QX004.bmp", std::ios::trunc) << "damaged";
    const Picture shown = form.program().board.picture;
    const TForm1* visible = &form;
    ErrorBoxWatcher watcher;
    watcher.arm(&visible);
    // The damaged QX004 is reported in the box, while the board and the status keep QX005.
    press(form, QKeySequence(Qt::Key_PageUp));
    EXPECT_TRUE(watcher.text.contains("QX004.bmp")) << watcher.text.toStdString();
    EXPECT_TRUE(same(form.program().board.picture, shown));
    EXPECT_TRUE(status_of(form).contains("QX005.bmp, last of 5")) << status_of(form).toStdString();
    // The next press steps past it to the snapshots below.
    press(form, QKeySequence(Qt::Key_PageUp));
    // board.shown.number names the snapshot on screen; series.number is not what this checks.
    EXPECT_EQ(form.program().board.shown.number, 3);
}

TEST_F(Folders, TheStatusTextSaysWhatTheFileCommandsWrote)
{
    TForm1 form;
    // A fresh form in an empty folder has no snapshot to name.
    EXPECT_TRUE(status_of(form).contains("No snapshots yet")) << status_of(form).toStdString();
    QTest::mouseClick(form.Button6, Qt::LeftButton);
    EXPECT_TRUE(status_of(form).contains("Wrote QX000W.bmp and QX000B.bmp"));
    QTest::mouseClick(form.Button7, Qt::LeftButton);
    EXPECT_TRUE(status_of(form).contains("Wrote MoveData.bmp"));
    // Between "Move Data" and "Exit", clear of both.
    EXPECT_GE(form.StatusText->geometry().top(), form.Button7->geometry().bottom());
    EXPECT_LE(form.StatusText->geometry().bottom(), form.Button5->geometry().top());
}

// The status names only files that exist, and the picture it names is the one on screen, or it
// says the picture was edited.
TEST_F(Folders, TheStatusNamesNoSnapshotThatWasNeitherWrittenNorLoaded)
{
    write_snapshot(".", 1);
    write_snapshot(".", 2);
    TForm1 form;
    open(form);
    ASSERT_TRUE(status_of(form).contains("QX002.bmp, last of 2")) << status_of(form).toStdString();
    const TForm1* visible = &form;

    // A folder called QX003.bmp holds the next number, so the save is refused as "in the way" and
    // the status must still name QX002, not the file that was never written.
    ASSERT_TRUE(QDir().mkdir("QX003.bmp"));
    ErrorBoxWatcher refused;
    refused.arm(&visible);
    press(form, QKeySequence("Ctrl+S"));
    EXPECT_TRUE(refused.text.contains("in the way")) << refused.text.toStdString();
    EXPECT_FALSE(status_of(form).contains("QX003")) << status_of(form).toStdString();
    EXPECT_TRUE(status_of(form).contains("QX002.bmp, last of 2")) << status_of(form).toStdString();

    // "Clear 1st 4" writes both templates, then its reload of the damaged QX002.bmp fails.
    std::ofstream("QX002.bmp", std::ios::trunc) << "damaged";
    ErrorBoxWatcher reload_failed;
    reload_failed.arm(&visible);
    // Button6 writes the templates, then the reload fails: the status keeps the templates' message
    // and marks QX002 as edited, as the board no longer shows that file.
    QTest::mouseClick(form.Button6, Qt::LeftButton);
    EXPECT_TRUE(reload_failed.text.contains("QX002.bmp")) << reload_failed.text.toStdString();
    EXPECT_TRUE(status_of(form).contains("Wrote QX000W.bmp and QX000B.bmp")) << status_of(form).toStdString();
    EXPECT_TRUE(status_of(form).contains("QX002.bmp, last of 2, edited")) << status_of(form).toStdString();
}

TEST_F(Folders, AStartUpWhoseLastSnapshotFailsNamesNoSnapshot)
{
    write_snapshot(".", 1);
    std::ofstream("QX002.bmp") << "damaged";
    // The watcher is armed before the form exists, with a null form pointer, so the box that the
    // constructor's start-up shows is caught and the window is recorded as not visible.
    const TForm1* not_yet = nullptr;
    ErrorBoxWatcher watcher;
    watcher.arm(&not_yet);
    TForm1 form;
    EXPECT_TRUE(watcher.text.contains("QX002.bmp")) << watcher.text.toStdString();
    Board builtin = initial_board(form.program().board.text_dpi);
    start_up_without_reload(builtin);
    EXPECT_TRUE(same(form.program().board.picture, builtin.picture)) << "the built-in picture stays";
    // The unreadable file still counts: 2 in the series, none loaded.
    EXPECT_TRUE(status_of(form).contains("No snapshot loaded; 2 in the series")) << status_of(form).toStdString();
}

TEST_F(Folders, UndoAndRedoOfAStepThroughTheSeriesBringBackWhichSnapshotIsShown)
{
    for (int n = 1; n <= 6; ++n)
        write_snapshot(".", n);
    TForm1 form;
    open(form);
    // One step back, from 6 to 5.
    press(form, QKeySequence(Qt::Key_PageUp));
    ASSERT_EQ(form.program().series.number, 5);

    // Undo brings back QX006's picture and status, and the walk's position with them.
    press(form, QKeySequence("Ctrl+Z"));
    EXPECT_TRUE(same(form.program().board.picture,
                     as_reloaded("QX006.bmp", form.program().board.text_dpi, Turn::black).picture));
    EXPECT_TRUE(status_of(form).contains("QX006.bmp, last of 6")) << status_of(form).toStdString();
    press(form, QKeySequence(Qt::Key_PageUp));
    EXPECT_EQ(form.program().board.shown.number, 5) << "the walk goes on from the picture shown";

    press(form, QKeySequence("Ctrl+Z"));
    // Redo returns to 5 of 6, and the next step goes on from there to 4.
    press(form, QKeySequence("Ctrl+Y"));
    EXPECT_TRUE(status_of(form).contains("QX005.bmp, 5 of 6")) << status_of(form).toStdString();
    press(form, QKeySequence(Qt::Key_PageUp));
    EXPECT_EQ(form.program().board.shown.number, 4);
}

TEST_F(Folders, APastedPositionIsNoSnapshotOfTheSeries)
{
    write_snapshot(".", 1);
    TForm1 form;
    open(form);
    QGuiApplication::clipboard()->setText("f5d6c3");
    press(form, QKeySequence("Ctrl+V"));
    // A paste marks the status as edited but keeps the snapshot's name and place; undo removes the
    // mark.
    EXPECT_TRUE(status_of(form).contains("QX001.bmp, last of 1, edited")) << status_of(form).toStdString();
    press(form, QKeySequence("Ctrl+Z"));
    EXPECT_TRUE(status_of(form).contains("QX001.bmp, last of 1")) << status_of(form).toStdString();
    EXPECT_FALSE(status_of(form).contains("edited")) << status_of(form).toStdString();
}

TEST_F(Folders, PasteDrawsThePositionAsTheRendererDoesAndUndoTakesItBack)
{
    TForm1 form;
    open(form);
    const Picture before = form.program().board.picture;
    // An engine test-suite line: cells, the side to move, then fields that are ignored.
    const std::string line =
        "--XXXXX--OOOXX-O-OOOOXOOOOOOXOXXOOOOXXXXOOOXXOOO--OOXOOO---OOOO- X; id \"example\"; % comment";
    QGuiApplication::clipboard()->setText(QString::fromStdString(line));
    press(form, QKeySequence("Ctrl+V"));
    // The expected board comes from the renderer's own calls: the cleared start board, then the
    // parsed position drawn with no banner.
    Board expected = cleared_start_board(form.program().board.text_dpi);
    draw_position(expected, std::get<Position>(parse_single(line)), Banner::none);
    EXPECT_TRUE(same(form.program().board.picture, expected.picture));
    EXPECT_EQ(form.program().board.last_count, expected.last_count);
    // The view must show the drawn position too, not only the board.
    EXPECT_TRUE(same(to_picture(form.Image1->shown_image()), expected.picture));

    press(form, QKeySequence("Ctrl+Z"));
    EXPECT_TRUE(same(form.program().board.picture, before));

    QGuiApplication::clipboard()->setText("no position here");
    const TForm1* shown = &form;
    ErrorBoxWatcher watcher;
    watcher.arm(&shown);
    press(form, QKeySequence("Ctrl+V"));
    // Text without a position is reported and the picture stays as it was.
    EXPECT_TRUE(watcher.text.contains("no position")) << watcher.text.toStdString();
    EXPECT_TRUE(same(form.program().board.picture, before));

    // Pasted text in the message is shown as it is: as HTML, an <img> would make Qt read the file.
    QGuiApplication::clipboard()->setText("(;GM[<img src=/dev/zero>];)");
    // Active again before the watch starts: waiting for it would run the watch before the box.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    ErrorBoxWatcher markup;
    markup.arm(&shown);
    press(form, QKeySequence("Ctrl+V"));
    // The message box must show the pasted text as plain text.
    EXPECT_EQ(markup.format, Qt::PlainText) << markup.text.toStdString();
}

} // namespace
} // namespace boardmime
