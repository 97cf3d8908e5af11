#include "ui/BoardView.h"

#include "picture/bgr_rows.h"

#include <QMouseEvent>
#include <QPainter>

namespace boardmime {

BoardView::BoardView(Picture& picture, QWidget* parent) : QWidget(parent), picture_(picture)
{
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    // paintEvent covers every pixel itself, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    refresh();
}

void BoardView::copy_to_display(Rect area)
{
    const Rect clipped = area.intersected(picture_.bounds());
    for (int y = clipped.top; y < clipped.bottom; ++y) {
        const Colour* from = picture_.row(y).data();
        auto* to = reinterpret_cast<QRgb*>(display_.scanLine(y));
        // 0x00BBGGRR to the screen's 0xFFRRGGBB: a plain loop the compiler turns into vector code.
        for (int x = clipped.left; x < clipped.right; ++x)
            to[x] = 0xFF000000u | swap_red_blue(from[x].value);
    }
}

void BoardView::refresh()
{
    std::vector<Rect> changed = picture_.take_changed();
    if (display_.width() != picture_.width() || display_.height() != picture_.height()) {
        display_ = QImage(picture_.width(), picture_.height(), QImage::Format_RGB32);
        copy_to_display(picture_.bounds());
        // The whole view, not only the new picture: where a larger one was, the background shows now.
        update();
        return;
    }
    for (const Rect& area : changed) {
        copy_to_display(area);
        update(area.left, area.top, area.width(), area.height());
    }
}

void BoardView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.drawImage(0, 0, display_);
    // Below or beside a smaller picture the window's background shows.
    const QRegion uncovered = event->region() - QRect(0, 0, display_.width(), display_.height());
    for (const QRect& area : uncovered)
        painter.fillRect(area, palette().window());
}

void BoardView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    emit pointer_moved(p.x(), p.y());
}

void BoardView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // No move may have reached the view since the pointer came back from a menu, so the
        // press tells where it is, as a move there would.
        const QPoint p = event->position().toPoint();
        emit pointer_moved(p.x(), p.y());
        primary_pressed_ = true;
    }
}

void BoardView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const bool click = primary_pressed_ && rect().contains(event->position().toPoint());
        primary_pressed_ = false;
        if (click)
            emit clicked();
    } else if (event->button() == Qt::RightButton && rect().contains(event->position().toPoint())) {
        emit context_menu_requested(event->globalPosition().toPoint());
    }
}

void BoardView::mouseDoubleClickEvent(QMouseEvent*)
{
    // The second press of a double-click makes no click of its own: the first already did.
}

} // namespace boardmime
