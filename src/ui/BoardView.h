#pragma once

#include "picture/picture.h"

#include <QImage>
#include <QWidget>

namespace boardmime {

// The board picture's control: shows the picture unscaled at its top-left and reports the
// pointer, primary clicks and the secondary button's release. It owns nothing but the view.
class BoardView : public QWidget {
    Q_OBJECT

public:
    explicit BoardView(Picture& picture, QWidget* parent = nullptr);

    // Brings the display copy up to date with what the picture says it changed, or all of it when
    // the picture was replaced at another size; the screen catches up on the next paint.
    void refresh();

    const QImage& shown_image() const { return display_; }

signals:
    void pointer_moved(int x, int y);
    void clicked();
    void context_menu_requested(QPoint global_position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void copy_to_display(Rect area);

    Picture& picture_;
    QImage display_; // the picture in the screen's format, refreshed only where it changed
    bool primary_pressed_ = false;
};

} // namespace boardmime
