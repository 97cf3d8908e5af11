/*
 * Reads the command line into a CommandLine and supplies the usage text. A help or version option
 * wins wherever it appears; otherwise at most one argument is taken as a folder, and every problem
 * leaves the folder at "." with an error that ends by saying the window opens on the current
 * directory.
 */
#include "ui/CommandLine.h"

#include "commands/series_walk.h"
#include "picture/error.h"

namespace boardmime {

CommandLine parse_command_line(const QStringList& arguments)
{
    CommandLine line;
    // The options are looked for before the count is checked, so "a --help b" still prints the
    // usage rather than a too-many-arguments error.
    for (const QString& argument : arguments) {
        if (argument == "--help" || argument == "-h")
            return {CommandLine::Action::print_help, ".", {}};
        if (argument == "--version")
            return {CommandLine::Action::print_version, ".", {}};
    }
    if (arguments.isEmpty())
        return line;
    if (arguments.size() > 1) {
        // For example, "a b" gives "got 2 arguments"; no argument is used as the folder.
        line.error = "Only one folder can be given; got " + QString::number(arguments.size()) +
                     " arguments. The window opens on the current directory.";
        return line;
    }
    const QString& folder = arguments.front();
    // A lone "-" is taken as a folder name, so it goes on to check_folder like any other name.
    if (folder.startsWith('-') && folder != "-") {
        line.error = "Unknown option \"" + folder + "\". The window opens on the current directory.";
        return line;
    }
    try {
        // check_folder signals a folder that cannot be used by throwing UserError, and the folder
        // is assigned only after it returns, so a failing one leaves ".".
        check_folder(folder.toStdString());
        line.folder = folder;
    } catch (const UserError& e) {
        line.error = QString::fromStdString(e.what()) + ". The window opens on the current directory.";
    }
    return line;
}

QString usage_text(const QString& program_name)
{
    // The raw string keeps the layout and quotes as printed; only the program's name is put in
    // front.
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

Exit status: 0 when the window is closed; 1 when no display can be opened.
)";
}

} // namespace boardmime
