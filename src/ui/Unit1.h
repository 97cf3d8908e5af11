#pragma once

#include "board/history.h"
#include "commands/program.h"
#include "picture/geometry.h"

#include <QWidget>

#include <filesystem>
#include <functional>
#include <vector>

class QAction;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;

namespace boardmime {

class BoardView;

// The main window. It owns the program's state and routes every user action to the core;
// each handler is a few lines, and drawing reaches the screen through the board view.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    // Runs the start-up sequence in `folder`; an error in it is reported before the window is shown.
    explicit TForm1(const std::filesystem::path& folder = ".", QWidget* parent = nullptr);

    const Program& program() const { return program_; }
    Point pointer() const { return pointer_; }
    BoardView* Image1 = nullptr;
    QGroupBox* RadioGroup1 = nullptr;
    QRadioButton* RadioWhite = nullptr;
    QRadioButton* RadioBlack = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button5 = nullptr;
    QPushButton* Button6 = nullptr;
    QPushButton* Button7 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* White1 = nullptr;
    QAction* Black1 = nullptr;
    QAction* N1 = nullptr;
    QAction* Save1 = nullptr;
    QAction* N2 = nullptr;
    // What the window shows of the series and of the last command, below "Move Data".
    QLabel* StatusText = nullptr;
    // The operations other commands reuse, bound to no control: Black's-turn indicators,
    // White's-turn indicators, and the recount.
    QAction* Action1 = nullptr;
    QAction* Action2 = nullptr;
    QAction* Action3 = nullptr;

    // Window-wide keyboard shortcuts; the first three do what their buttons do.
    QAction* SaveAction = nullptr;
    QAction* ReloadAction = nullptr;
    QAction* ExitAction = nullptr;
    QAction* UndoAction = nullptr;
    QAction* RedoAction = nullptr;
    QAction* CopyAction = nullptr;
    QAction* CopyTextAction = nullptr;
    QAction* PasteAction = nullptr;
    QAction* OpenFolderAction = nullptr;
    QAction* PreviousSnapshotAction = nullptr;
    QAction* NextSnapshotAction = nullptr;

    const History& history() const { return history_; }

    // The title of the error box: the program's file name without its extension.
    static QString error_title();

public slots:
    void FormCreate();
    void Action1Execute();
    void Action2Execute();
    void Action3Execute();
    void Image1MouseMove(int x, int y);
    void Image1Click();
    void RadioGroup1Click(int item);
    void White1Click();
    void Black1Click();
    void Button1Click();
    void Save1Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void UndoClick();
    void RedoClick();
    // The board picture as an image, and the board as text, to the clipboard.
    void CopyClick();
    void CopyTextClick();
    // Ctrl+V: the clipboard's text as a position, drawn as boardmime-render draws it.
    void PasteClick();
    // Ctrl+O: a folder chooser, then start-up in the folder chosen.
    void OpenFolderClick();
    void open_folder(const QString& folder);
    // Page Up and Page Down: the snapshot before or after the one the series is at.
    void PreviousSnapshotClick();
    void NextSnapshotClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void create_controls();
    void create_shortcuts();
    void place_controls();
    void connect_events();
    // Runs a command; a failure ends it and goes to the error box. The screen then shows
    // whatever the command drew before it stopped, and what it changed is one undo step.
    void run(const std::function<void()>& command);
    // Runs a command that edits the picture: once it changed, the picture is no longer the
    // snapshot it was loaded or saved as.
    void edit(const std::function<void()>& command);
    // Says what a file command wrote, in the status text.
    void say_written(const std::vector<std::filesystem::path>& paths);
    void show_error(const QString& message);
    void show_state();
    void create_menu();
    void show_status();

    Program program_;
    Point pointer_; // the last pointer position over the picture
    History history_;
    bool opening_ = true; // while the constructor runs the start-up sequence
    QString last_written_; // what the last file command wrote, for the status text
    QButtonGroup* turn_items_ = nullptr;
    bool centred_ = false;
};

} // namespace boardmime
