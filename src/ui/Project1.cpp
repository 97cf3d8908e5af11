#include "picture/text.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <QScreen>

#include <csignal>

int main(int argc, char* argv[])
{
    // A write past a file-size limit must fail like a full disk, not end the program.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication application(argc, argv);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        boardmime::set_text_dpi(qRound(screen->logicalDotsPerInchY()));
    boardmime::TForm1 form;
    form.show();
    return application.exec();
}
