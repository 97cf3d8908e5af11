#pragma once

#include <QDialog>

class QFileSystemModel;
class QLineEdit;
class QTreeView;

namespace boardmime {

// A folder chooser that keeps nothing between runs: Qt's own file dialog writes its history and
// last folder to the user's settings, and this program has none. The folder can be typed (with
// completion) or picked in the tree; OK takes what the line shows.
class FolderChooser : public QDialog {
    Q_OBJECT

public:
    FolderChooser(const QString& start, QWidget* parent = nullptr);

    QString folder() const;
    QLineEdit* line() const { return line_; }
    QTreeView* tree() const { return tree_; }

    // Shows the chooser and returns the folder chosen, or an empty string when it was cancelled.
    static QString choose(const QString& start, QWidget* parent);

private:
    QFileSystemModel* model_ = nullptr;
    QTreeView* tree_ = nullptr;
    QLineEdit* line_ = nullptr;
};

} // namespace boardmime
