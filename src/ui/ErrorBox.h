#pragma once

#include <QString>

class QWidget;

namespace boardmime {

// The title of the error boxes: the program's file name without its extension.
QString error_title();

// Shows `message` in a modal error box over `parent` (standing alone when there is none) and
// waits for OK. The text is shown as it is, never read as HTML, and can be selected and copied.
void show_error_box(const QString& message, QWidget* parent);

} // namespace boardmime
