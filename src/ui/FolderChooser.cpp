/*
 * Provides a folder dialog built from a directory tree and a typed line with completion, and turns
 * whatever is typed into an absolute path. The tree and the line share one current folder: picking
 * in the tree rewrites the line, and the line's text decides the result, resolved against the
 * tree's current folder. Accepting goes through done, which checks the folder and keeps the dialog
 * open with an error box when the check fails. choose runs the whole exchange modally.
 */
#include "ui/FolderChooser.h"

#include "commands/series_walk.h"
#include "picture/error.h"
#include "ui/ErrorBox.h"

#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeView>
#include <QVBoxLayout>

namespace boardmime {

QString resolve_folder(const QString& typed, const QString& shown)
{
    // Blanks are trimmed and backslashes become slashes before the tilde test, so " ~/x" is still
    // read as under the home folder.
    QString path = QDir::fromNativeSeparators(typed.trimmed());
    // Only "~" alone or "~/" is expanded; "~name" stays a relative name under the shown folder.
    if (path == "~" || path.startsWith("~/"))
        path = QDir::homePath() + path.mid(1);
    // For example, "games/../x" with "/data" shown gives "/data/x"; an absolute typed path ignores
    // the shown folder.
    return QDir::cleanPath(QDir(shown).absoluteFilePath(path));
}

FolderChooser::FolderChooser(const QString& start, QWidget* parent) : QDialog(parent), start_(start)
{
    setWindowTitle("Open Folder");
    model_ = new QFileSystemModel(this);
    // Drives lists the roots on platforms that have several; the completion model below leaves
    // them out.
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    model_->setRootPath(QDir::rootPath());

    tree_ = new QTreeView(this);
    tree_->setModel(model_);
    // Column 0 is the name; the others are hidden, with the header, so the tree shows only folder
    // names.
    for (int column = 1; column < model_->columnCount(); ++column)
        tree_->hideColumn(column);
    tree_->header()->hide();
    const QString absolute = QDir(start).absolutePath();
    // The model lists folders as it gets to them, so the start is shown once its parent is listed.
    const auto show_start = [this, absolute] {
        const QModelIndex index = model_->index(absolute);
        // Until the parent folder has been listed there is no index for the start, so this returns
        // and is retried when directoryLoaded fires.
        if (!index.isValid())
            return;
        tree_->setCurrentIndex(index);
        tree_->scrollTo(index, QAbstractItemView::PositionAtCenter);
        line_->setText(QDir::toNativeSeparators(absolute));
        line_->selectAll();
    };
    // A listing is sorted a moment after it arrives, which moves the start out of view again.
    connect(model_, &QAbstractItemModel::layoutChanged, this, [this, absolute] {
        // The re-scroll happens only while nothing has been typed and the start is still current,
        // so it never pulls the view away from the user's choice.
        if (!line_->isModified() && tree_->currentIndex() == model_->index(absolute))
            tree_->scrollTo(tree_->currentIndex(), QAbstractItemView::PositionAtCenter);
    });
    connect(model_, &QFileSystemModel::directoryLoaded, this, [this, absolute, show_start](const QString& path) {
        // Any listed folder whose path is a prefix of the start may be the one that makes it
        // appear, so each is followed by a new attempt.
        if (absolute.startsWith(path) && !line_->isModified())
            show_start();
    });

    line_ = new QLineEdit(QDir::toNativeSeparators(absolute), this);
    auto* completer = new QCompleter(this);
    // The completer has its own model, parented to it, so that the completion filter does not
    // change the tree's listing.
    auto* completion_model = new QFileSystemModel(completer);
    completion_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    completion_model->setRootPath(QDir::rootPath());
    completer->setModel(completion_model);
    line_->setCompleter(completer);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("The folder whose snapshots to work on:", this));
    layout->addWidget(tree_);
    layout->addWidget(line_);
    layout->addWidget(buttons);
    resize(480, 360);

    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        // setText clears the line's modified flag, so a folder picked in the tree still lets the
        // later listings move the view.
        line_->setText(QDir::toNativeSeparators(model_->filePath(current)));
    });
    // Return in the line, with the completions shown too (which keep the key from the dialog).
    connect(line_, &QLineEdit::returnPressed, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    show_start();
    line_->setFocus();
    line_->selectAll();
}

QString FolderChooser::shown() const
{
    const QModelIndex current = tree_->currentIndex();
    // Before the tree has a current index, relative names are resolved from the start folder.
    return current.isValid() ? model_->filePath(current) : QDir(start_).absolutePath();
}

QString FolderChooser::folder() const { return resolve_folder(line_->text(), shown()); }

void FolderChooser::keyPressEvent(QKeyEvent* event)
{
    // Return in the line has accepted already; OK pressed a second time would check again.
    const bool in_line = focusWidget() == line_;
    // Without this the same key would reach the dialog's default button and check the folder
    // again.
    if (in_line && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter))
        return;
    QDialog::keyPressEvent(event);
}

void FolderChooser::done(int result)
{
    if (result == QDialog::Accepted) {
        try {
            // The folder is resolved and checked again here, so both OK and Return go through the
            // same test.
            check_folder(folder().toStdString());
        } catch (const UserError& e) {
            // A typing mistake is put right in place: the text stays as typed.
            show_error_box(QString::fromStdString(e.what()), this);
            line_->setFocus();
            // Returning without calling the base done keeps the dialog open.
            return;
        }
    }
    QDialog::done(result);
}

QString FolderChooser::choose(const QString& start, QWidget* parent)
{
    FolderChooser chooser(start, parent);
    // Cancel, Escape or closing the window all give an empty string, which no accepted folder can
    // be.
    if (chooser.exec() != QDialog::Accepted)
        return {};
    return chooser.folder();
}

} // namespace boardmime
