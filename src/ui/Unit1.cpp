#include "ui/Unit1.h"

#include "board/banner.h"
#include "board/placement.h"
#include "board/recount.h"
#include "board/turn.h"
#include "commands/file_commands.h"
#include "commands/position_picture.h"
#include "commands/series_walk.h"
#include "commands/start_up.h"
#include "commands/status.h"
#include "picture/error.h"
#include "positions/board_text.h"
#include "ui/BoardView.h"
#include "ui/FolderChooser.h"
#include "ui/Icon.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QActionGroup>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include <exception>
#include <optional>

namespace boardmime {

namespace {

QFont arial_pixels(int pixels)
{
    QFont font("Arial");
    font.setPixelSize(pixels);
    return font;
}

// The platform's keys for a standard action, then the given ones it lacks, so that the keys
// people know from elsewhere work whatever the platform's conventions say.
QList<QKeySequence> keys(QKeySequence::StandardKey standard, std::initializer_list<QKeySequence> also)
{
    QList<QKeySequence> list = QKeySequence::keyBindings(standard);
    for (const QKeySequence& key : also)
        if (!list.contains(key))
            list.append(key);
    return list;
}

// Text sizes in points follow the screen's logical resolution, read once as the window opens.
int screen_text_dpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? qRound(screen->logicalDotsPerInchY()) : default_text_dpi;
}

QString with_key(const QString& what, const QAction* action)
{
    return what + " (" + action->shortcut().toString(QKeySequence::NativeText) + ")";
}

} // namespace

TForm1::TForm1(const std::filesystem::path& folder, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      program_(initial_program(screen_text_dpi(), folder))
{
    setFont(arial_pixels(12));
    // The installed icon's pictures, built into the program (packaging/icons.cmake, CMakeLists.txt).
    // Only the sizes a title bar and a task switcher draw: Qt decodes each as it is added, and the
    // large ones cost more start-up than the whole rest of the window (desktops take those from
    // the installed theme).
    QIcon icon;
    for (int side : {16, 32, 48})
        icon.addFile(QString(":/icons/%1x%1/apps/boardmime.png").arg(side), QSize(side, side));
    setWindowIcon(icon);
    create_controls();
    create_shortcuts();
    create_menu();
    connect_events();
    // The window's one-time set-up; "Reload Last" runs only the start-up below again.
    setWindowTitle("Boardmime");
    setFixedSize(672, 480);
    place_controls();
    FormCreate();
    opening_ = false;
}

QString TForm1::error_title()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

void TForm1::create_controls()
{
    Image1 = new BoardView(program_.board.picture, this);

    RadioGroup1 = new QGroupBox("Turn?", this);
    RadioGroup1->setFont(arial_pixels(13));
    RadioWhite = new QRadioButton("White", RadioGroup1);
    RadioBlack = new QRadioButton("Black", RadioGroup1);
    auto* items = new QVBoxLayout(RadioGroup1);
    items->setContentsMargins(8, 2, 8, 2);
    items->setSpacing(0);
    items->addWidget(RadioWhite);
    items->addWidget(RadioBlack);
    turn_items_ = new QButtonGroup(this);
    turn_items_->addButton(RadioWhite, int(Turn::white));
    turn_items_->addButton(RadioBlack, int(Turn::black));

    Button1 = new QPushButton("Save", this);
    Button1->setFont(arial_pixels(15));
    Button3 = new QPushButton("Which Wins?", this);
    Button4 = new QPushButton("Reload Last", this);
    Button6 = new QPushButton("Clear 1st 4", this);
    Button5 = new QPushButton("Exit", this);
    Button7 = new QPushButton("Move Data", this);
    for (QPushButton* button : {Button1, Button3, Button4, Button6, Button5, Button7})
        button->setAutoDefault(false);

    // Tab order: the selector, then the buttons in the order they were laid out.
    setTabOrder(RadioWhite, RadioBlack);
    setTabOrder(RadioBlack, Button1);
    setTabOrder(Button1, Button3);
    setTabOrder(Button3, Button4);
    setTabOrder(Button4, Button6);
    setTabOrder(Button6, Button5);
    setTabOrder(Button5, Button7);

    StatusText = new QLabel(this);
    StatusText->setFont(arial_pixels(11));
    StatusText->setWordWrap(true);
    StatusText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    StatusText->setTextFormat(Qt::PlainText);

    Action1 = new QAction("Black's turn indicators", this);
    Action2 = new QAction("White's turn indicators", this);
    Action3 = new QAction("Recount", this);

}

void TForm1::create_shortcuts()
{
    const auto add = [this](const QString& text, const QList<QKeySequence>& shortcuts) {
        auto* action = new QAction(text, this);
        action->setShortcuts(shortcuts);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        return action;
    };
    SaveAction = add("Save", keys(QKeySequence::Save, {QKeySequence(Qt::CTRL | Qt::Key_S)}));
    ReloadAction = add("Reload Last", {QKeySequence(Qt::Key_F5)});
    ExitAction = add("Exit", keys(QKeySequence::Quit, {QKeySequence(Qt::CTRL | Qt::Key_Q)}));
    UndoAction = add("Undo", keys(QKeySequence::Undo, {QKeySequence(Qt::CTRL | Qt::Key_Z)}));
    RedoAction = add("Redo", keys(QKeySequence::Redo, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                                                        QKeySequence(Qt::CTRL | Qt::Key_Y)}));
    CopyAction = add("Copy Picture", keys(QKeySequence::Copy, {QKeySequence(Qt::CTRL | Qt::Key_C)}));
    CopyTextAction = add("Copy Board as Text", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)});
    PasteAction = add("Paste Position", keys(QKeySequence::Paste, {QKeySequence(Qt::CTRL | Qt::Key_V)}));
    OpenFolderAction = add("Open Folder...", keys(QKeySequence::Open, {QKeySequence(Qt::CTRL | Qt::Key_O)}));
    PreviousSnapshotAction = add("Previous Snapshot", {QKeySequence(Qt::Key_PageUp)});
    NextSnapshotAction = add("Next Snapshot", {QKeySequence(Qt::Key_PageDown)});

    Button1->setToolTip(with_key("Save the board picture as the next snapshot, QX001.bmp onwards", SaveAction));
    Button3->setToolTip("Stamp the result, from the last count, over the board");
    Button4->setToolTip(with_key("Load the last snapshot of the unbroken series from QX001.bmp, which need not be "
                                 "the last one saved, after a recount of the picture shown",
                                 ReloadAction));
    Button6->setToolTip("Clear the four centre discs and write the templates QX000W.bmp and QX000B.bmp");
    Button5->setToolTip(with_key("Exit the program without saving", ExitAction));
    Button7->setToolTip("Write MoveData.bmp, a picture of the board as last counted");
    Image1->setToolTip("Click a cell to stamp the disc of the side to move there; right-click for the menu");
    StatusText->setToolTip("The folder the snapshots are in, the snapshot the series is at (Page Up and Page "
                           "Down step through it) and what the last command wrote");
}

void TForm1::create_menu()
{
    // The window's own four items first, with their accelerators; the rest show their keys.
    PopupMenu1 = new QMenu(this);
    White1 = PopupMenu1->addAction("&White");
    Black1 = PopupMenu1->addAction("&Black");
    auto* sides = new QActionGroup(this);
    for (QAction* side : {White1, Black1}) {
        side->setCheckable(true);
        sides->addAction(side);
    }
    N1 = PopupMenu1->addSeparator();
    Save1 = PopupMenu1->addAction("&Save");
    N2 = PopupMenu1->addSeparator();
    PopupMenu1->addActions({UndoAction, RedoAction, CopyAction, CopyTextAction, PasteAction, OpenFolderAction});
}

void TForm1::place_controls()
{
    Image1->setGeometry(0, 0, 548, 489);
    RadioGroup1->setGeometry(560, 8, 97, 65);
    Button1->setGeometry(560, 80, 97, 25);
    Button3->setGeometry(560, 184, 97, 25);
    Button4->setGeometry(560, 216, 97, 25);
    Button6->setGeometry(560, 248, 97, 25);
    Button5->setGeometry(560, 448, 97, 25);
    Button7->setGeometry(560, 280, 97, 25);
    StatusText->setGeometry(560, 312, 97, 128);
}

void TForm1::connect_events()
{
    connect(Image1, &BoardView::pointer_moved, this, &TForm1::Image1MouseMove);
    connect(Image1, &BoardView::clicked, this, &TForm1::Image1Click);
    connect(Image1, &BoardView::context_menu_requested, this, [this](QPoint at) { PopupMenu1->popup(at); });
    connect(turn_items_, &QButtonGroup::idClicked, this, &TForm1::RadioGroup1Click);
    connect(White1, &QAction::triggered, this, &TForm1::White1Click);
    connect(Black1, &QAction::triggered, this, &TForm1::Black1Click);
    connect(Save1, &QAction::triggered, this, &TForm1::Save1Click);
    connect(Action1, &QAction::triggered, this, &TForm1::Action1Execute);
    connect(Action2, &QAction::triggered, this, &TForm1::Action2Execute);
    connect(Action3, &QAction::triggered, this, &TForm1::Action3Execute);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &TForm1::Button6Click);
    connect(Button7, &QPushButton::clicked, this, &TForm1::Button7Click);
    connect(SaveAction, &QAction::triggered, this, &TForm1::Button1Click);
    connect(ReloadAction, &QAction::triggered, this, &TForm1::Button4Click);
    connect(ExitAction, &QAction::triggered, this, &TForm1::Button5Click);
    connect(UndoAction, &QAction::triggered, this, &TForm1::UndoClick);
    connect(RedoAction, &QAction::triggered, this, &TForm1::RedoClick);
    connect(CopyAction, &QAction::triggered, this, &TForm1::CopyClick);
    connect(CopyTextAction, &QAction::triggered, this, &TForm1::CopyTextClick);
    connect(PasteAction, &QAction::triggered, this, &TForm1::PasteClick);
    connect(OpenFolderAction, &QAction::triggered, this, &TForm1::OpenFolderClick);
    connect(PreviousSnapshotAction, &QAction::triggered, this, &TForm1::PreviousSnapshotClick);
    connect(NextSnapshotAction, &QAction::triggered, this, &TForm1::NextSnapshotClick);
}

void TForm1::FormCreate()
{
    run([this] { start_up(program_); });
}

void TForm1::run(const std::function<void()>& command)
{
    // The history keeps the picture as the last step left it and compares only the areas the
    // command marked changed, so a click copies no whole picture (it did, 0.3 ms a click).
    // Opening the window makes no step.
    QString error;
    try {
        // Undo starts from the picture the window opened on, copied only once a command comes, so
        // that opening the window costs no second picture.
        if (!opening_ && !history_.synced())
            history_.sync(program_.board);
        command();
    } catch (...) {
        error = QString::fromStdString(failure_message(std::current_exception()));
    }
    // Recorded even after a failure, so that what the command drew can be taken back.
    try {
        if (!opening_)
            history_.record(program_.board);
    } catch (...) {
        // The step is lost, not the picture: record() changes the history only once the step is built.
        if (error.isEmpty())
            error = QString::fromStdString(failure_message(std::current_exception()));
        // Older steps no longer lead to this picture; start again from it if there is memory for that.
        history_.clear();
        try {
            history_.sync(program_.board);
        } catch (...) {
        }
    }
    show_state();
    if (!error.isEmpty())
        show_error(error);
}

void TForm1::edit(const std::function<void()>& command)
{
    run([this, &command] {
        command();
        note_edit(program_.board);
    });
}

void TForm1::say_written(const std::vector<std::filesystem::path>& paths)
{
    QStringList names;
    for (const std::filesystem::path& path : paths)
        names.append(QString::fromStdString(path.filename().string()));
    last_written_ = "Wrote " + names.join(" and ");
}

void TForm1::show_error(const QString& message)
{
    // Before the window is shown the box stands alone, so it appears ahead of the window.
    QMessageBox box(QMessageBox::Critical, error_title(), message, QMessageBox::Ok, isVisible() ? this : nullptr);
    // Messages quote pasted text, file and folder names: shown as they are, never read as HTML
    // (an <img> in pasted text would otherwise make Qt read the file it names).
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void TForm1::show_state()
{
    QAbstractButton* selected = turn_items_->button(int(program_.board.turn));
    if (!selected->isChecked())
        selected->setChecked(true);
    (program_.board.turn == Turn::white ? White1 : Black1)->setChecked(true);
    Image1->refresh();
    show_status();
}

void TForm1::show_status()
{
    const QString folder = QDir(QString::fromStdString(program_.series.folder.string())).absolutePath();
    QString text = "Folder: " + (QDir(folder).dirName().isEmpty() ? folder : QDir(folder).dirName()) + "\n" +
                   QString::fromStdString(series_status(program_));
    if (!last_written_.isEmpty())
        text += "\n" + last_written_;
    StatusText->setText(text);
    StatusText->setToolTip(folder);
}

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (centred_)
        return;
    centred_ = true;
    // Centred once on the whole virtual desktop, frame included, never past its top-left.
    const QRect desktop = screen() ? screen()->virtualGeometry() : QRect();
    const QSize outer = frameGeometry().size();
    move(std::max(0, desktop.x() + (desktop.width() - outer.width()) / 2),
         std::max(0, desktop.y() + (desktop.height() - outer.height()) / 2));
}

void TForm1::Action1Execute()
{
    edit([this] { draw_turn_indicators(program_.board.picture, program_.board.panel_colour, Turn::black); });
}

void TForm1::Action2Execute()
{
    edit([this] { draw_turn_indicators(program_.board.picture, program_.board.panel_colour, Turn::white); });
}

void TForm1::Action3Execute()
{
    edit([this] { recount(program_.board); });
}

void TForm1::Image1MouseMove(int x, int y)
{
    pointer_ = {x, y};
}

void TForm1::Image1Click()
{
    edit([this] { click_board(program_.board, pointer_); });
}

void TForm1::RadioGroup1Click(int item)
{
    edit([this, item] { set_turn(program_.board, Turn(item)); });
}

void TForm1::White1Click()
{
    edit([this] { set_turn(program_.board, Turn::white); });
}

void TForm1::Black1Click()
{
    edit([this] { set_turn(program_.board, Turn::black); });
}

void TForm1::Button1Click()
{
    run([this] { say_written({save_snapshot(program_)}); });
}

void TForm1::Save1Click()
{
    Button1Click();
}

void TForm1::Button3Click()
{
    edit([this] { show_result(program_.board); });
}

void TForm1::Button4Click()
{
    FormCreate();
}

void TForm1::Button5Click()
{
    close();
}

void TForm1::Button6Click()
{
    run([this] {
        const auto written = write_templates(program_);
        say_written({written.begin(), written.end()});
        start_up(program_);
    });
}

void TForm1::Button7Click()
{
    run([this] { say_written({write_move_data(program_)}); });
}

void TForm1::UndoClick()
{
    if (!history_.undo(program_.board))
        return;
    go_on_from_shown(program_);
    show_state();
}

void TForm1::RedoClick()
{
    if (!history_.redo(program_.board))
        return;
    go_on_from_shown(program_);
    show_state();
}

void TForm1::CopyClick()
{
    QGuiApplication::clipboard()->setImage(to_image(program_.board.picture));
}

void TForm1::PasteClick()
{
    const std::string text = QGuiApplication::clipboard()->text().toStdString();
    edit([this, &text] { paste_position(program_.board, text); });
}

void TForm1::OpenFolderClick()
{
    const QString chosen =
        FolderChooser::choose(QString::fromStdString(program_.series.folder.string()), isVisible() ? this : nullptr);
    if (!chosen.isEmpty())
        open_folder(chosen);
}

void TForm1::open_folder(const QString& folder)
{
    const std::filesystem::path before = program_.series.folder;
    run([this, folder] { boardmime::open_folder(program_, std::filesystem::path(folder.toStdString())); });
    if (program_.series.folder == before)
        return;
    // Another folder is no undo step: an undo would show the old folder's picture under the new
    // folder's name, and Save would write it there. The history starts again from what is shown.
    history_.clear();
    try {
        history_.sync(program_.board);
    } catch (...) {
        // Without memory for the copy, the next command takes it (run syncs an unsynced history).
    }
    last_written_.clear();
    show_status();
}

void TForm1::PreviousSnapshotClick()
{
    run([this] { step_through_series(program_, Step::previous); });
}

void TForm1::NextSnapshotClick()
{
    run([this] { step_through_series(program_, Step::next); });
}

void TForm1::CopyTextClick()
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(board_text(program_.board.last_count, program_.board.turn)));
}

} // namespace boardmime
