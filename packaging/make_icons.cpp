// Writes the program's icon as hicolor theme PNG files, from the same miniature the window shows:
//   make_icons <folder>   ->   <folder>/16x16/apps/boardmime.png, <folder>/48x48/apps/boardmime.png
#include "ui/Icon.h"

#include <QDir>
#include <QString>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icons <folder>\n");
        return 2;
    }
    for (int side : {16, 48}) {
        const QString folder = QString("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[1])).arg(side);
        if (!QDir().mkpath(folder) || !boardmime::miniature(side).save(folder + "/boardmime.png", "PNG")) {
            std::fprintf(stderr, "make_icons: cannot write %s/boardmime.png\n", qPrintable(folder));
            return 1;
        }
    }
    return 0;
}
