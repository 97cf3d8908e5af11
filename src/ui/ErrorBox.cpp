#include "ui/ErrorBox.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

namespace boardmime {

QString error_title() { return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(); }

void show_error_box(const QString& message, QWidget* parent)
{
    QMessageBox box(QMessageBox::Critical, error_title(), message, QMessageBox::Ok, parent);
    // Messages quote pasted text, file and folder names: shown as they are, never read as HTML
    // (an <img> in pasted text would otherwise make Qt read the file it names).
    box.setTextFormat(Qt::PlainText);
    // A path or a line in a message is often wanted elsewhere.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box.exec();
}

} // namespace boardmime
