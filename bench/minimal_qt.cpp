// The least a Qt 6 program needs to show the same window: the picture, the selector and six buttons.
// It ends once the picture has first been painted.
#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// Draws a fixed image at its top-left corner, and on each paint asks the application to quit.
class PictureView : public QWidget {
public:
    PictureView(QImage image, QWidget* parent) : QWidget(parent), image_(std::move(image)) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).drawImage(0, 0, image_);
        // A zero-delay single shot posts the quit to the event loop, so it runs after this paint
        // has finished, and exec in main then returns.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }

private:
    QImage image_;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle("Boardmime");
    window.setFixedSize(672, 480);
    auto* view = new PictureView(QImage(BOARDMIME_SCREENSHOT).convertToFormat(QImage::Format_RGB32), &window);
    view->setGeometry(0, 0, 548, 489);
    auto* group = new QGroupBox("Turn?", &window);
    group->setGeometry(560, 8, 97, 65);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(new QRadioButton("White", group));
    auto* black = new QRadioButton("Black", group);
    black->setChecked(true);
    layout->addWidget(black);
    // Each button's caption and top edge; every button shares left edge 560, width 97 and height
    // 25, set in the loop below.
    const struct {
        const char* caption;
        int top;
    } buttons[] = {{"Save", 80}, {"Which Wins?", 184}, {"Reload Last", 216}, {"Clear 1st 4", 248}, {"Exit", 448}, {"Move Data", 280}};
    for (const auto& b : buttons)
        (new QPushButton(b.caption, &window))->setGeometry(560, b.top, 97, 25);
    window.show();
    // Returns once the quit queued by the picture's first paint is processed.
    return application.exec();
}
