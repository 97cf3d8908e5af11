/*
 * ErrorBoxWatcher catches the modal message box a command shows, records its title, text, icon,
 * text format and whether the window was visible, and closes it with OK, so a test can run a
 * command that would otherwise wait on the box.
 */
#pragma once

#include "ui/Unit1.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace boardmime {

// Answers the next modal box with OK and keeps what it showed.
struct ErrorBoxWatcher {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::TextFormat format = Qt::AutoText;
    bool window_visible_then = true;

    // Arm before the command: the zero-delay timer runs in the box's own event loop once the box
    // is up. `form` is only read then, so it may still be null at arming, which records the window
    // as not visible.
    void arm(const TForm1* const* form)
    {
        QTimer::singleShot(0, [this, form] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            format = box->textFormat();
            window_visible_then = *form && (*form)->isVisible();
            box->accept();
        });
    }
};

} // namespace boardmime
