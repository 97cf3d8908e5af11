// The program as it starts, ending once the board picture has first been painted.
#include "ui/Application.h"
#include "ui/BoardView.h"
#include "ui/Unit1.h"

#include <QCoreApplication>
#include <QTimer>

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
    QuitAfterPaint quit;
    return boardmime::run_application(argc, argv,
                                      [&quit](boardmime::TForm1& form) { form.Image1->installEventFilter(&quit); });
}
