/*
 * Reads the stamp setting once, at construction, prints lines to standard output, and empties both
 * the C++ and the C buffers before exiting.
 */
#include "qtcore/console.h"

#include <QDateTime>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace qtcore {

StdoutConsole::StdoutConsole() : stamped_(qEnvironmentVariable(kLogTimeVariable) == QLatin1String("1")) {}

void StdoutConsole::line(const std::string& text) {
    if (stamped_)
        std::cout << QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz ")).toStdString();
    // endl flushes, so a line reaches a pipe or file at once.
    std::cout << text << std::endl;
}

void ExitProcess::exit(int status) {
    std::cout.flush();
    std::fflush(stdout);
    std::exit(status);
}

}  // namespace qtcore
