#pragma once

#include <QString>
#include <QStringList>

namespace boardmime {

// What the program's arguments ask for: the usage or the version on the terminal, or the window
// in a folder. A wrong command line still opens the window, in the current directory, after the
// error box and standard error have said what was wrong.
struct CommandLine {
    enum class Action { open_window, print_help, print_version };
    Action action = Action::open_window;
    QString folder = ".";
    // What was wrong, without what follows from it: 'Unknown option "--bogus"'.
    QString error;
};

// Reads the arguments after the program's name, once Qt has taken its own options out.
// `--help`, `-h` and `--version` are recognised anywhere; a folder is checked here.
CommandLine parse_command_line(const QStringList& arguments);

// The arguments without the options Qt takes for itself as it starts (`-platform NAME`,
// `-style=NAME`, `-reverse` …), so that they can be read before Qt has started, which needs a
// display.
QStringList without_qt_options(const QStringList& arguments);

// The error as the box shows it, with what the program does about it.
QString error_box_text(const CommandLine& line);

// The error as one line on standard error, after the program's name: "boardmime: unknown option …".
QString error_line(const QString& program_name, const QString& error);

// The text `--help` prints.
QString usage_text(const QString& program_name);

} // namespace boardmime
