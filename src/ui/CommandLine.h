#pragma once

#include <QString>
#include <QStringList>

namespace boardmime {

// What the program's arguments ask for: the usage or the version on the terminal, or the window
// in a folder. A wrong command line still opens the window, in the current directory, after the
// error box has said what was wrong.
struct CommandLine {
    enum class Action { open_window, print_help, print_version };
    Action action = Action::open_window;
    QString folder = ".";
    QString error; // shown in the error box before the window opens
};

// Reads the arguments after the program's name, once Qt has taken its own options out.
// `--help`, `-h` and `--version` are recognised anywhere; a folder is checked here.
CommandLine parse_command_line(const QStringList& arguments);

// The text `--help` prints.
QString usage_text(const QString& program_name);

} // namespace boardmime
