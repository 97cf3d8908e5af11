/*
 * Checks the main window's layout, its state at start-up, the turn selector and popup menu, board
 * clicks, painting and error reporting, each test in a fresh empty folder. Most checks read the
 * state through form.program() and compare the view's shown image with the board picture pixel by
 * pixel using shows_board_picture. The painting tests instead grab what the platform holds for the
 * window, so they catch areas left stale. Error boxes are observed through ErrorBoxWatcher, whose
 * recorded title, text, icon and window_visible_then the tests inspect after the box has gone.
 */
#include "assets/builtin_pictures.h"
#include "files/snapshots.h"
#include "picture/bmp.h"
#include "ui/BoardView.h"
#include "ui/Unit1.h"
#include "error_box.h"
#include "fresh_folder.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>

namespace boardmime {
namespace {

class Window : public InFreshFolder {};

// Returns true only if the shown image has the board picture's size and every pixel equals the
// picture's colour; it returns false at the first difference.
bool shows_board_picture(const TForm1& form)
{
    const QImage& shown = form.Image1->shown_image();
    const Picture& board = form.program().board.picture;
    if (shown.width() != board.width() || shown.height() != board.height())
        return false;
    for (int y = 0; y < board.height(); ++y)
        for (int x = 0; x < board.width(); ++x) {
            const Colour c = board.pixel(x, y);
            // qRgb sets full alpha, so the shown image must be opaque for pixels to match.
            if (shown.pixel(x, y) != qRgb(c.red(), c.green(), c.blue()))
                return false;
        }
    return true;
}

TEST_F(Window, OpensWithTheLayoutOfTheGameTool)
{
    TForm1 form;
    EXPECT_EQ(form.windowTitle(), "Boardmime");
    EXPECT_EQ(form.size(), QSize(672, 480));
    EXPECT_EQ(form.minimumSize(), form.maximumSize()); // cannot be resized
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(form.font().family(), "Arial");
    EXPECT_EQ(form.font().pixelSize(), 12);
    EXPECT_FALSE(form.windowIcon().isNull());
    // The installed icon's pictures, at the sizes a title bar and a task switcher draw.
    EXPECT_EQ(form.windowIcon().availableSizes(), (QList<QSize>{{16, 16}, {32, 32}, {48, 48}}));
    EXPECT_EQ(form.windowIcon().pixmap(QSize(16, 16)).toImage().size(), QSize(16, 16)) << "the pictures are built in";

    // The view is 489 pixels tall while the window is 480, so the view runs past the bottom edge
    // of the window.
    EXPECT_EQ(form.Image1->geometry(), QRect(0, 0, 548, 489));
    EXPECT_EQ(form.Image1->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(form.RadioGroup1->geometry(), QRect(560, 8, 97, 65));
    EXPECT_EQ(form.RadioGroup1->title(), "Turn?");
    EXPECT_EQ(form.RadioGroup1->font().pixelSize(), 13);
    EXPECT_EQ(form.RadioWhite->text(), "White");
    EXPECT_EQ(form.RadioBlack->text(), "Black");
    EXPECT_TRUE(form.RadioBlack->isChecked());

    const struct {
        QPushButton* button;
        QRect geometry;
        const char* caption;
    } buttons[] = {
        {form.Button1, {560, 80, 97, 25}, "Save"},         {form.Button3, {560, 184, 97, 25}, "Which Wins?"},
        {form.Button4, {560, 216, 97, 25}, "Reload Last"}, {form.Button6, {560, 248, 97, 25}, "Clear 1st 4"},
        {form.Button5, {560, 448, 97, 25}, "Exit"},        {form.Button7, {560, 280, 97, 25}, "Move Data"},
    };
    QWidget* previous = form.RadioBlack;
    for (const auto& b : buttons) {
        EXPECT_EQ(b.button->geometry(), b.geometry) << b.caption;
        EXPECT_EQ(b.button->text(), b.caption);
        // Walks the focus chain from RadioBlack, so Tab must visit Save, Which Wins?, Reload Last,
        // Clear 1st 4, Exit and Move Data in that order, even though Exit sits lowest on screen.
        EXPECT_EQ(previous->nextInFocusChain(), b.button) << "tab order before " << b.caption;
        previous = b.button;
    }
    EXPECT_EQ(form.Button1->font().pixelSize(), 15);

    // The game tool's four items come first; the window's other commands follow a second separator,
    // each showing its key.
    const QList<QAction*> items = form.PopupMenu1->actions();
    // The 11 items are White, Black, a separator, Save, a second separator and six commands.
    ASSERT_EQ(items.size(), 11);
    EXPECT_EQ(items[0]->text(), "&White");
    EXPECT_EQ(items[1]->text(), "&Black");
    EXPECT_TRUE(items[2]->isSeparator());
    EXPECT_EQ(items[3]->text(), "&Save\tCtrl+S"); // the key shown, as on the items below
    EXPECT_TRUE(items[4]->isSeparator());
    const QStringList rest{"Undo", "Redo", "Copy Picture", "Copy Board as Text", "Paste Position", "Open Folder..."};
    for (int i = 0; i < rest.size(); ++i) {
        EXPECT_EQ(items[5 + i]->text(), rest[i]);
        EXPECT_FALSE(items[5 + i]->shortcut().isEmpty()) << rest[i].toStdString();
    }
    EXPECT_TRUE(items[1]->isChecked()) << "Black is to move";
}

TEST_F(Window, StartsOnTheScreenshotRecounted)
{
    TForm1 form;
    // Both counts of 2 come from recounting the starting picture, not from preset values.
    EXPECT_EQ(form.program().board.last_count.black_count, 2);
    EXPECT_EQ(form.program().board.last_count.white_count, 2);
    EXPECT_EQ(form.program().series.number, 0);
    EXPECT_EQ(form.program().board.turn, Turn::black);
    // The panel colour is taken from pixel (1, 1) of the built-in image5.
    EXPECT_EQ(form.program().board.panel_colour, builtin_pictures().image5.pixel(1, 1));
    EXPECT_TRUE(shows_board_picture(form));
}

TEST_F(Window, SelectorAndMenuSetTheTurnAndAgree)
{
    TForm1 form;
    form.show();
    QTest::mouseClick(form.RadioWhite, Qt::LeftButton);
    EXPECT_EQ(form.program().board.turn, Turn::white);
    // Selecting White redraws the turn indicator, so pixel (85, 219) takes the colour at (17, 17)
    // of image8.
    EXPECT_EQ(form.program().board.picture.pixel(85, 219), builtin_pictures().image8.pixel(17, 17));
    EXPECT_TRUE(shows_board_picture(form));

    // Triggering the menu actions must move the radio buttons too, so the two controls always
    // agree.
    form.Black1->trigger();
    EXPECT_EQ(form.program().board.turn, Turn::black);
    EXPECT_TRUE(form.RadioBlack->isChecked());
    form.White1->trigger();
    EXPECT_TRUE(form.RadioWhite->isChecked());
    EXPECT_TRUE(shows_board_picture(form));
}

TEST_F(Window, ActionsRedrawTheIndicatorsAndRecountWithoutTouchingTheTurn)
{
    TForm1 form;
    // Action2 draws the same indicator that selecting White draws, but the turn stays Black;
    // Action1 paints it back to black.
    form.Action2->trigger();
    EXPECT_EQ(form.program().board.picture.pixel(85, 219), builtin_pictures().image8.pixel(17, 17));
    EXPECT_EQ(form.program().board.turn, Turn::black);
    form.Action1->trigger();
    EXPECT_EQ(form.program().board.picture.pixel(85, 219), colours::black);

    // The banner covers the four starting discs but does not recount; the recount then reads it.
    form.Button3->click();
    EXPECT_EQ(form.program().board.last_count.black_count, 2);
    // Action3 recounts from the picture with the banner over the discs, so it finds none of either
    // colour.
    form.Action3->trigger();
    EXPECT_EQ(form.program().board.last_count.black_count, 0);
    EXPECT_EQ(form.program().board.last_count.white_count, 0);
    EXPECT_TRUE(shows_board_picture(form));
}

TEST_F(Window, PrimaryClickOnACellStampsADiscSecondaryOpensTheMenu)
{
    TForm1 form;
    form.show();
    QTest::mouseMove(form.Image1, QPoint(130, 80));
    QTest::mouseClick(form.Image1, Qt::LeftButton, {}, QPoint(130, 80));
    // (130, 80) lies in cell [0][0]; a primary click there stamps a black disc, since Black is to
    // move, raising black_count from 2 to 3.
    EXPECT_EQ(form.program().board.last_count.cells[0][0], CellCode::black);
    EXPECT_EQ(form.program().board.last_count.black_count, 3);
    EXPECT_TRUE(shows_board_picture(form));

    QTest::mouseMove(form.Image1, QPoint(170, 80));
    // A secondary click on the next cell, [1][0], stamps nothing and opens the popup; the menu is
    // closed afterwards so it does not outlive the test.
    QTest::mouseClick(form.Image1, Qt::RightButton, {}, QPoint(170, 80));
    EXPECT_EQ(form.program().board.last_count.cells[1][0], CellCode::empty);
    EXPECT_TRUE(form.PopupMenu1->isVisible());
    form.PopupMenu1->close();
}

TEST_F(Window, DoubleClickIsOneClickAndAPressReleasedOutsideIsNone)
{
    TForm1 form;
    form.show();
    QSignalSpy clicks(form.Image1, &BoardView::clicked);
    // What the window system delivers for a double-click: the second press arrives as a double-click.
    const QPointF at(130, 80);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                    QEvent::MouseButtonRelease}) {
        // Presses and the double-click carry the left button as held, and releases carry none, as
        // real events do.
        const bool down = type != QEvent::MouseButtonRelease;
        QMouseEvent event(type, at, form.Image1->mapToGlobal(at), Qt::LeftButton,
                          down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(form.Image1, &event);
    }
    // The double-click must not count as a second click, so the four events give exactly one.
    EXPECT_EQ(clicks.count(), 1);

    QTest::mousePress(form.Image1, Qt::LeftButton, {}, QPoint(130, 80));
    QTest::mouseRelease(form.Image1, Qt::LeftButton, {}, QPoint(600, 80)); // released off the picture
    // A release off the picture cancels the click, so the count stays at 1.
    EXPECT_EQ(clicks.count(), 1);
}

// What the window last painted, as the platform holds it, not what a fresh paint would give.
QImage painted(TForm1& form)
{
    // Handles pending paint events first, so the grab shows the latest drawing.
    QApplication::processEvents();
    return form.screen()->grabWindow(form.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// Compares what was painted in the view's area with the board picture at its top-left and the
// window's background beside and below it. Returns the first point that differs, as text.
std::string paint_mismatch(TForm1& form)
{
    const QImage image = painted(form);
    const Picture& board = form.program().board.picture;
    // Full alpha is forced on both sides of the comparison, because a grab or a palette colour may
    // carry a different alpha.
    const QRgb background = form.Image1->palette().window().color().rgb() | 0xFF000000u;
    const QRect view = form.Image1->geometry();
    // Rows stop at the grab's height, because the view is taller than the window (489 against
    // 480).
    for (int y = view.top(); y <= view.bottom() && y < image.height(); ++y)
        for (int x = view.left(); x <= view.right(); ++x) {
            const Colour c = board.pixel(x - view.left(), y - view.top());
            // Points outside the board picture read as colours::outside, and there the window
            // background must show.
            const QRgb expected = c == colours::outside ? background : qRgb(c.red(), c.green(), c.blue());
            if ((image.pixel(x, y) | 0xFF000000u) != expected)
                return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
    return {};
}

TEST_F(Window, ASmallerPictureLeavesTheBackgroundPaintedBesideAndBelowIt)
{
    TForm1 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(paint_mismatch(form), "");

    // A 300 by 200 red picture saved as QX001.bmp makes Reload Last load a picture smaller than
    // the view, leaving background to its right and below it.
    const FileBytes bytes = encode_bmp(Picture(300, 200, colours::red));
    std::ofstream("QX001.bmp", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    QTest::mouseClick(form.Button4, Qt::LeftButton); // Reload Last
    ASSERT_EQ(form.program().board.picture.width(), 300);
    EXPECT_EQ(paint_mismatch(form), "") << "after Reload Last";

    // Undo and redo swap between the 548-wide and 300-wide pictures; each time, the area the old
    // picture covered must be repainted correctly.
    form.UndoAction->trigger();
    ASSERT_EQ(form.program().board.picture.width(), 548);
    EXPECT_EQ(paint_mismatch(form), "") << "after undo";
    form.RedoAction->trigger();
    ASSERT_EQ(form.program().board.picture.width(), 300);
    EXPECT_EQ(paint_mismatch(form), "") << "after redo";
}

TEST_F(Window, APressOnThePictureClicksWhereItIsEvenWithNoMoveBeforeIt)
{
    TForm1 form;
    form.show();
    QTest::mouseMove(form.Image1, QPoint(130, 80)); // where the popup menu was opened
    // Back from the menu the pointer rests on the next cell; no move reached the picture.
    const QPointF at(170, 80);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, form.Image1->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(form.Image1, &event);
    }
    // The click lands where the press happened, at (170, 80) in cell [1][0], not at the last
    // reported move in cell [0][0].
    EXPECT_EQ(form.program().board.last_count.cells[1][0], CellCode::black);
    EXPECT_EQ(form.program().board.last_count.cells[0][0], CellCode::empty);
    // The form's pointer position is taken from the press itself.
    EXPECT_EQ(form.pointer(), (Point{170, 80}));
}

TEST_F(Window, DamagedSnapshotAtStartUpIsReportedBeforeTheWindowOpens)
{
    // A text file under the snapshot's name cannot be read as a BMP.
    std::ofstream("QX001.bmp") << "not a picture";
    TForm1* form = nullptr;
    ErrorBoxWatcher watcher;
    // The watcher gets the address of the pointer while it is still null, because the box appears
    // while the constructor runs.
    watcher.arm(&form);
    form = new TForm1;
    QApplication::processEvents();
    // The box's title is the executable's base name.
    EXPECT_EQ(watcher.title, QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
    EXPECT_TRUE(watcher.text.contains("QX001.bmp")) << watcher.text.toStdString();
    EXPECT_EQ(watcher.icon, QMessageBox::Critical);
    EXPECT_FALSE(watcher.window_visible_then);
    // The damaged file still counts as snapshot 1, while the board keeps the built-in screenshot.
    EXPECT_EQ(form->program().series.number, 1);
    EXPECT_EQ(form->program().board.last_count.black_count, 2); // the screenshot stays
    delete form;
}

TEST_F(Window, FailedCommandShowsTheErrorBoxAndTheWindowGoesOn)
{
    TForm1 form;
    form.show();
    QDir().mkdir("MoveData.bmp"); // a folder of that name cannot be replaced by a file
    const TForm1* shown = &form;
    ErrorBoxWatcher watcher;
    watcher.arm(&shown);
    QTest::mouseClick(form.Button7, Qt::LeftButton);
    EXPECT_TRUE(watcher.text.contains("MoveData.bmp")) << watcher.text.toStdString();
    // The box appears while the window is already shown.
    EXPECT_TRUE(watcher.window_visible_then);
    // Save still works after the failure, so the failed command left the window usable.
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    EXPECT_TRUE(QFileInfo::exists("QX001.bmp"));
}

TEST_F(Window, ExitClosesTheWindow)
{
    TForm1 form;
    form.show();
    QTest::mouseClick(form.Button5, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
}

} // namespace
} // namespace boardmime
