#include "ui/Application.h"

#include "ui/Unit1.h"

#include <QApplication>

#include <csignal>

namespace boardmime {

int run_application(int argc, char* argv[], const std::function<void(TForm1&)>& shown)
{
    // A write past a file-size limit must fail like a full disk, not end the program.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication application(argc, argv);
    TForm1 form;
    form.show();
    if (shown)
        shown(form);
    return application.exec();
}

} // namespace boardmime
