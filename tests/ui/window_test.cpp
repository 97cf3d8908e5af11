#include "assets/builtin_pictures.h"
#include "files/snapshots.h"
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

bool shows_board_picture(const TForm1& form)
{
    const QImage& shown = form.Image1->shown_image();
    const Picture& board = form.program().board.picture;
    if (shown.width() != board.width() || shown.height() != board.height())
        return false;
    for (int y = 0; y < board.height(); ++y)
        for (int x = 0; x < board.width(); ++x) {
            const Colour c = board.pixel(x, y);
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
    EXPECT_EQ(form.windowIcon().availableSizes(), (QList<QSize>{{48, 48}, {16, 16}}));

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
        EXPECT_EQ(previous->nextInFocusChain(), b.button) << "tab order before " << b.caption;
        previous = b.button;
    }
    EXPECT_EQ(form.Button1->font().pixelSize(), 15);

    // The game tool's four items come first; the window's other commands follow a second separator,
    // each showing its key.
    const QList<QAction*> items = form.PopupMenu1->actions();
    ASSERT_EQ(items.size(), 11);
    EXPECT_EQ(items[0]->text(), "&White");
    EXPECT_EQ(items[1]->text(), "&Black");
    EXPECT_TRUE(items[2]->isSeparator());
    EXPECT_EQ(items[3]->text(), "&Save");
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
    EXPECT_EQ(form.program().board.last_count.black_count, 2);
    EXPECT_EQ(form.program().board.last_count.white_count, 2);
    EXPECT_EQ(form.program().series.number, 0);
    EXPECT_EQ(form.program().board.turn, Turn::black);
    EXPECT_EQ(form.program().board.panel_colour, builtin_pictures().image5.pixel(1, 1));
    EXPECT_TRUE(shows_board_picture(form));
}

TEST_F(Window, SelectorAndMenuSetTheTurnAndAgree)
{
    TForm1 form;
    form.show();
    QTest::mouseClick(form.RadioWhite, Qt::LeftButton);
    EXPECT_EQ(form.program().board.turn, Turn::white);
    EXPECT_EQ(form.program().board.picture.pixel(85, 219), builtin_pictures().image8.pixel(17, 17));
    EXPECT_TRUE(shows_board_picture(form));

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
    form.Action2->trigger();
    EXPECT_EQ(form.program().board.picture.pixel(85, 219), builtin_pictures().image8.pixel(17, 17));
    EXPECT_EQ(form.program().board.turn, Turn::black);
    form.Action1->trigger();
    EXPECT_EQ(form.program().board.picture.pixel(85, 219), colours::black);

    // The banner covers the four starting discs but does not recount; the recount then reads it.
    form.Button3->click();
    EXPECT_EQ(form.program().board.last_count.black_count, 2);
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
    EXPECT_EQ(form.program().board.last_count.cells[0][0], CellCode::black);
    EXPECT_EQ(form.program().board.last_count.black_count, 3);
    EXPECT_TRUE(shows_board_picture(form));

    QTest::mouseMove(form.Image1, QPoint(170, 80));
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
        const bool down = type != QEvent::MouseButtonRelease;
        QMouseEvent event(type, at, form.Image1->mapToGlobal(at), Qt::LeftButton,
                          down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(form.Image1, &event);
    }
    EXPECT_EQ(clicks.count(), 1);

    QTest::mousePress(form.Image1, Qt::LeftButton, {}, QPoint(130, 80));
    QTest::mouseRelease(form.Image1, Qt::LeftButton, {}, QPoint(600, 80)); // released off the picture
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(Window, DamagedSnapshotAtStartUpIsReportedBeforeTheWindowOpens)
{
    std::ofstream("QX001.bmp") << "not a picture";
    TForm1* form = nullptr;
    ErrorBoxWatcher watcher;
    watcher.arm(&form);
    form = new TForm1;
    QApplication::processEvents();
    EXPECT_EQ(watcher.title, QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
    EXPECT_TRUE(watcher.text.contains("QX001.bmp")) << watcher.text.toStdString();
    EXPECT_EQ(watcher.icon, QMessageBox::Critical);
    EXPECT_FALSE(watcher.window_visible_then);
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
    EXPECT_TRUE(watcher.window_visible_then);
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
