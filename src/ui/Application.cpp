#include "ui/Application.h"

#include "ui/CommandLine.h"
#include "ui/Unit1.h"
#include "version.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace boardmime {

namespace {

const char* g_program_name = "boardmime";
QtMessageHandler g_previous_handler = nullptr;
// What Qt said while starting, passed on once it has started: on a failure it only explains the
// failure at length, and the one line below says it all.
struct HeldMessage {
    QtMsgType type;
    QString message;
};
std::vector<HeldMessage>* g_held = nullptr;

// While the application starts, a platform that cannot open a display ends the program through
// qFatal, which aborts with a page of advice. Say it in one line and exit with status 1 instead.
void while_starting(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg) {
        if (g_held)
            g_held->push_back({type, message});
        return;
    }
    (void)context;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!display || !*display) && (!wayland || !*wayland))
        std::fprintf(stderr, "%s: cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set\n", g_program_name);
    else
        std::fprintf(stderr, "%s: cannot open the display %s\n", g_program_name,
                     display && *display ? display : wayland);
    std::fflush(stderr);
    ::_exit(1);
}

// --help and --version answer on the terminal before any display is needed.
bool answered_on_terminal(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine line = parse_command_line(arguments.filter(QRegularExpression("^-")));
    if (line.action == CommandLine::Action::print_help) {
        std::fputs(usage_text(g_program_name).toLocal8Bit().constData(), stdout);
        return true;
    }
    if (line.action == CommandLine::Action::print_version) {
        std::printf("%s %.*s\n", g_program_name, int(version.size()), version.data());
        return true;
    }
    return false;
}

} // namespace

int run_application(int argc, char* argv[], const std::function<void(TForm1&)>& shown)
{
    if (argc > 0 && argv[0] && *argv[0]) {
        const char* slash = std::strrchr(argv[0], '/');
        g_program_name = slash ? slash + 1 : argv[0];
    }
    if (answered_on_terminal(argc, argv))
        return 0;
    // A write past a file-size limit must fail like a full disk, not end the program.
    std::signal(SIGXFSZ, SIG_IGN);
    std::vector<HeldMessage> held;
    g_held = &held;
    g_previous_handler = qInstallMessageHandler(while_starting);
    QApplication application(argc, argv);
    qInstallMessageHandler(g_previous_handler);
    g_held = nullptr;
    for (const HeldMessage& m : held)
        qt_message_output(m.type, QMessageLogContext(), m.message);

    const CommandLine line = parse_command_line(application.arguments().mid(1));
    if (!line.error.isEmpty()) {
        QMessageBox box(QMessageBox::Critical, TForm1::error_title(), line.error, QMessageBox::Ok);
        // The message quotes the argument, which is shown as typed, never read as HTML.
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
    TForm1 form(line.folder.toStdString());
    form.show();
    if (shown)
        shown(form);
    return application.exec();
}

} // namespace boardmime
