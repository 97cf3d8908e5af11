#include "ui/CommandLine.h"

#include "commands/series_walk.h"
#include "picture/error.h"

namespace boardmime {

CommandLine parse_command_line(const QStringList& arguments)
{
    CommandLine line;
    for (const QString& argument : arguments) {
        if (argument == "--help" || argument == "-h")
            return {CommandLine::Action::print_help, ".", {}};
        if (argument == "--version")
            return {CommandLine::Action::print_version, ".", {}};
    }
    if (arguments.isEmpty())
        return line;
    if (arguments.size() > 1) {
        line.error = "Only one folder can be given; got " + QString::number(arguments.size()) + " arguments";
        return line;
    }
    const QString& folder = arguments.front();
    if (folder.startsWith('-') && folder != "-") {
        line.error = "Unknown option \"" + folder + "\"";
        return line;
    }
    try {
        check_folder(folder.toStdString());
        line.folder = folder;
    } catch (const UserError& e) {
        line.error = QString::fromStdString(e.what());
    }
    return line;
}

QStringList without_qt_options(const QStringList& arguments)
{
    // QGuiApplication's, the X11 platform's and QApplication's, as their documentation lists them.
    static const QStringList with_value{"platform",
                                        "platformpluginpath",
                                        "platformtheme",
                                        "plugin",
                                        "qwindowgeometry",
                                        "qwindowicon",
                                        "qwindowtitle",
                                        "session",
                                        "display",
                                        "geometry",
                                        "title",
                                        "icon",
                                        "name",
                                        "style",
                                        "stylesheet"};
    static const QStringList without_value{"reverse", "widgetcount", "nograb", "dograb", "sync"};
    QStringList rest;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // Qt reads "--style" as "-style", and some of its options as "-style=NAME".
        QString name = argument.startsWith("--") ? argument.mid(2) : argument.startsWith('-') ? argument.mid(1) : "";
        const qsizetype equals = name.indexOf('=');
        if (name.isEmpty()) {
            rest.append(argument);
        } else if (equals > 0) {
            if (!with_value.contains(name.left(equals)) && name.left(equals) != "qmljsdebugger")
                rest.append(argument);
        } else if (with_value.contains(name) && i + 1 < arguments.size()) {
            ++i;
        } else if (!without_value.contains(name)) {
            rest.append(argument);
        }
    }
    return rest;
}

QString error_box_text(const CommandLine& line) { return line.error + ". The window opens on the current directory."; }

QString error_line(const QString& program_name, const QString& error)
{
    return program_name + ": " + (error.isEmpty() ? error : error.front().toLower() + error.mid(1));
}

QString usage_text(const QString& program_name)
{
    return "Usage: " + program_name + R"( [FOLDER]

Composes pictures of a networked Reversi game's window. Click a board cell to stamp the disc of
the side to move, choose the side with "Turn?", stamp the result with "Which Wins?".

The snapshots QX001.bmp, QX002.bmp ..., the templates QX000W.bmp and QX000B.bmp and MoveData.bmp
are read and written in FOLDER, or in the current directory when no folder is given. At start the
last snapshot of the unbroken series from QX001.bmp is loaded.

Keys:
  Ctrl+S              save the picture as the next free snapshot
  F5                  reload the last snapshot
  Page Up, Page Down  load the previous or next snapshot of the series
  Ctrl+O              work in another folder (its last snapshot is loaded)
  Ctrl+Z, Ctrl+Y      undo and redo an edit of the picture (files are never touched)
  Ctrl+C              copy the picture
  Ctrl+Shift+C        copy the board as text: eight rows of X, O and -, then who is to move
  Ctrl+V              paste a position or a game as text (the last position of a game)
  Ctrl+Q              exit

Options:
  --help     show this help and exit
  --version  show the version and exit

A wrong argument is reported on standard error and in a box, and the window opens on the
current directory.

Exit status: 0 when the window is closed; 1 when no display can be opened.
)";
}

} // namespace boardmime
