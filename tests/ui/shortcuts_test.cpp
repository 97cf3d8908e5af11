/*
 * Drives the main window through its keyboard shortcuts as a user would, each test in a fresh
 * empty folder with the window shown and active. Tests take snapshots of the program's board
 * picture, converted with to_image, and of the view's shown image before and after key presses, so
 * a key passes only when the model and the display move together. Board clicks go through
 * click_board_at. After each step the tests check the undo history counts, the clipboard contents
 * and the files written to the current folder.
 */
#include "positions/board_text.h"
#include "ui/BoardView.h"
#include "ui/Icon.h"
#include "ui/Unit1.h"
#include "fresh_folder.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace boardmime {
namespace {

// Adds nothing to WithKeys; it only gives these tests their own suite name.
class Shortcuts : public WithKeys {};

// A primary click on the board picture at `at`, after a pointer move that surely reports it.
void click_board_at(TForm1& form, QPoint at)
{
    // A move to where the pointer already is may report nothing, so stepping one pixel off first
    // makes the move to `at` a real change that the view sees before the press.
    QTest::mouseMove(form.Image1, at + QPoint(1, 1));
    QTest::mouseMove(form.Image1, at);
    QTest::mouseClick(form.Image1, Qt::LeftButton, {}, at);
}

// Reads the program's picture rather than the widget, so comparisons check the model; the view is
// checked separately through shown_image.
QImage board_image(const TForm1& form)
{
    return to_image(form.program().board.picture);
}

TEST_F(Shortcuts, EachActionHasItsKeysAndEachButtonSaysWhatItDoes)
{
    TForm1 form;
    const struct {
        QAction* action;
        QPushButton* button; // the button it does the work of, if any
        std::vector<const char*> keys;
    } table[] = {
        {form.SaveAction, form.Button1, {"Ctrl+S"}},
        {form.ReloadAction, form.Button4, {"F5"}},
        {form.ExitAction, form.Button5, {"Ctrl+Q"}},
        {form.UndoAction, nullptr, {"Ctrl+Z"}},
        {form.RedoAction, nullptr, {"Ctrl+Shift+Z", "Ctrl+Y"}},
        {form.CopyAction, nullptr, {"Ctrl+C"}},
        {form.CopyTextAction, nullptr, {"Ctrl+Shift+C"}},
    };
    // Gathers every shortcut of every row in table order, so a key reused by a later action fails
    // on that later row.
    QList<QKeySequence> taken;
    for (const auto& row : table) {
        const QString name = row.action->text();
        // Each action must belong to the form itself and use the window-wide context, so it fires
        // whichever child control has the focus.
        EXPECT_TRUE(form.actions().contains(row.action)) << name.toStdString();
        EXPECT_EQ(row.action->shortcutContext(), Qt::WindowShortcut) << name.toStdString();
        for (const char* key : row.keys)
            EXPECT_TRUE(row.action->shortcuts().contains(QKeySequence(key))) << name.toStdString() << " " << key;
        // Two actions on one key would make the key do neither.
        for (const QKeySequence& key : row.action->shortcuts()) {
            EXPECT_FALSE(taken.contains(key)) << key.toString().toStdString();
            taken.append(key);
        }
        if (row.button) {
            // A button's caption must equal its action's text, and its tooltip must name the first
            // key listed; Save's tooltip must contain "Ctrl+S", for example.
            EXPECT_EQ(name, row.button->text());
            EXPECT_TRUE(row.button->toolTip().contains(row.keys.front())) << row.button->toolTip().toStdString();
        }
    }
    // Button3, Button6 and Button7 have no action, but like the others they need a tooltip of more
    // than 20 characters.
    for (QPushButton* button : {form.Button1, form.Button3, form.Button4, form.Button6, form.Button5, form.Button7})
        EXPECT_GT(button->toolTip().size(), 20) << button->text().toStdString();
}

TEST_F(Shortcuts, KeysSaveReloadAndExitLikeTheirButtons)
{
    TForm1 form;
    open(form);
    press(form, QKeySequence("Ctrl+S"));
    // Ctrl+S writes the first snapshot, QX001.bmp, and the series number goes from 0 to 1.
    EXPECT_TRUE(QFileInfo::exists("QX001.bmp"));
    EXPECT_EQ(form.program().series.number, 1);

    const QImage saved = board_image(form);
    // The click stamps a disc, so the picture differs from the saved one; F5 must then restore the
    // saved picture in the model and in the view.
    click_board_at(form, QPoint(141, 89));
    ASSERT_NE(board_image(form), saved);
    press(form, QKeySequence(Qt::Key_F5));
    EXPECT_EQ(board_image(form), saved);
    EXPECT_EQ(form.Image1->shown_image(), saved);

    form.RadioBlack->setFocus(); // keys work whichever control has the focus
    press(form, QKeySequence("Ctrl+Q"));
    EXPECT_FALSE(form.isVisible());
}

TEST_F(Shortcuts, UndoAndRedoWalkTheEditsAndTheSelectorFollows)
{
    TForm1 form;
    open(form);
    const QImage start = board_image(form);
    const Program at_start = form.program();

    click_board_at(form, QPoint(141, 89));
    const QImage with_disc = board_image(form);
    QTest::mouseClick(form.RadioWhite, Qt::LeftButton);
    const QImage white_to_move = board_image(form);
    // The disc click and the turn change count as two separate undo steps.
    ASSERT_EQ(form.history().undo_steps(), 2u);

    press(form, QKeySequence("Ctrl+Z"));
    // The first undo takes back only the turn change, and the selector must follow the restored
    // turn back to Black.
    EXPECT_EQ(form.program().board.turn, Turn::black);
    EXPECT_TRUE(form.RadioBlack->isChecked());
    EXPECT_EQ(board_image(form), with_disc);
    EXPECT_EQ(form.Image1->shown_image(), with_disc);
    press(form, QKeySequence("Ctrl+Z"));
    EXPECT_EQ(board_image(form), start);
    EXPECT_EQ(form.Image1->shown_image(), start);
    // Undo restores the disc count as well as the picture.
    EXPECT_EQ(form.program().board.last_count, at_start.board.last_count);
    press(form, QKeySequence("Ctrl+Z")); // nothing left: nothing happens
    EXPECT_EQ(board_image(form), start);

    // Ctrl+Y and Ctrl+Shift+Z both redo, replaying the steps in order; the redone click brings
    // black_count back to 3, the two starting discs plus one.
    press(form, QKeySequence("Ctrl+Y"));
    EXPECT_EQ(board_image(form), with_disc);
    EXPECT_EQ(form.program().board.last_count.black_count, 3);
    press(form, QKeySequence("Ctrl+Shift+Z"));
    EXPECT_EQ(board_image(form), white_to_move);
    EXPECT_TRUE(form.RadioWhite->isChecked());
    EXPECT_EQ(form.Image1->shown_image(), white_to_move);

    // A new edit after an undo drops what could have been redone; an idle one records nothing.
    press(form, QKeySequence("Ctrl+Z"));
    QTest::mouseClick(form.RadioBlack, Qt::LeftButton); // already selected
    // Clicking Black when it is already selected records nothing, so the one redo step left by the
    // undo survives.
    EXPECT_EQ(form.history().redo_steps(), 1u);
    // A new disc is a real edit: it drops that redo step, and undo then holds two steps, the first
    // click and this one.
    click_board_at(form, QPoint(179, 89));
    EXPECT_EQ(form.history().redo_steps(), 0u);
    EXPECT_EQ(form.history().undo_steps(), 2u);
}

TEST_F(Shortcuts, UndoLeavesFilesAloneAndCanTakeBackAFailedCommandsDrawing)
{
    TForm1 form;
    open(form);
    EXPECT_FALSE(form.history().can_undo()); // opening the window is no step
    const QImage start = board_image(form);

    press(form, QKeySequence("Ctrl+S"));
    EXPECT_FALSE(form.history().can_undo()); // saving changes no picture

    // "Clear 1st 4" paints the centre out, then cannot write its first template.
    QDir().mkdir("QX000W.bmp");
    // The error box is modal, so the click below would block until the box closes; a zero-delay
    // timer queued now runs inside the box's event loop and accepts the box.
    QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->accept();
    });
    QTest::mouseClick(form.Button6, Qt::LeftButton);
    // The painting done before the failure stays, and it is recorded as one step that undo can
    // take back.
    ASSERT_NE(board_image(form), start);
    ASSERT_TRUE(form.history().can_undo());
    press(form, QKeySequence("Ctrl+Z"));
    EXPECT_EQ(board_image(form), start);
    EXPECT_EQ(form.program().board.turn, Turn::black);

    // Undo restores only the picture and the turn: the saved QX001.bmp remains, no QX000B.bmp
    // appears, and the series number stays at 1.
    EXPECT_TRUE(QFileInfo::exists("QX001.bmp"));
    EXPECT_FALSE(QFileInfo::exists("QX000B.bmp"));
    EXPECT_EQ(form.program().series.number, 1);
}

TEST_F(Shortcuts, CopyPutsThePictureAndTheBoardTextOnTheClipboard)
{
    TForm1 form;
    open(form);
    click_board_at(form, QPoint(141, 89));

    press(form, QKeySequence("Ctrl+C"));
    const QImage copied = QGuiApplication::clipboard()->image();
    // The clipboard may return a different pixel format, so the copy is converted to RGB32 before
    // it is compared with the board.
    EXPECT_EQ(copied.size(), QSize(548, 480));
    EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32), board_image(form));

    QTest::mouseClick(form.RadioWhite, Qt::LeftButton);
    // The expected text has X at the top-left for the black disc the click stamped, the four
    // starting discs in the centre, and "O to move" because White was selected just before.
    press(form, QKeySequence("Ctrl+Shift+C"));
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
              "X-------\n"
              "--------\n"
              "--------\n"
              "---OX---\n"
              "---XO---\n"
              "--------\n"
              "--------\n"
              "--------\n"
              "O to move\n");
}

} // namespace
} // namespace boardmime
