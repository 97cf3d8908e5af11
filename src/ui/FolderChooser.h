#pragma once

#include <QDialog>

class QFileSystemModel;
class QLineEdit;
class QTreeView;

namespace boardmime {

// The absolute folder a typed name stands for: `~` and `~/…` from the home folder, a relative
// name from `shown`, the folder the chooser shows; separators as typed, surrounding blanks and
// "." and ".." taken out.
QString resolve_folder(const QString& typed, const QString& shown);

// A folder chooser that keeps nothing between runs: Qt's own file dialog writes its history and
// last folder to the user's settings, and this program has none. The folder can be typed (with
// completion) or picked in the tree; OK takes what the line shows, once it is a folder the
// program can work in: otherwise an error box names the absolute path tried and the chooser
// stays open with the text as typed.
class FolderChooser : public QDialog {
    Q_OBJECT

public:
    FolderChooser(const QString& start, QWidget* parent = nullptr);

    // The absolute folder the line names.
    QString folder() const;
    QLineEdit* line() const { return line_; }
    QTreeView* tree() const { return tree_; }

    // Shows the chooser and returns the folder chosen, or an empty string when it was cancelled.
    static QString choose(const QString& start, QWidget* parent);

    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The folder current in the tree, or the start folder until one is.
    QString shown() const;

    QString start_;
    QFileSystemModel* model_ = nullptr;
    QTreeView* tree_ = nullptr;
    QLineEdit* line_ = nullptr;
};

} // namespace boardmime
