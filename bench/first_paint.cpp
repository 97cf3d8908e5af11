// The program as it starts, ending once the board picture has first been painted.
#include "picture/text.h"
#include "ui/BoardView.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>

#include <csignal>

namespace {

class QuitAfterPaint : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return false;
    }
};

} // namespace

int main(int argc, char* argv[])
{
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication application(argc, argv);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        boardmime::set_text_dpi(qRound(screen->logicalDotsPerInchY()));
    boardmime::TForm1 form;
    QuitAfterPaint quit;
    form.Image1->installEventFilter(&quit);
    form.show();
    return application.exec();
}
