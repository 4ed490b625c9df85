#include "qt/qt_services.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace ui_qt {

void QtClipboard::clear() {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->clear();
}

void QtClipboard::writeText(const std::string& text) {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(QString::fromStdString(text));
}

void QtTimers::singleShot(std::chrono::milliseconds delay, std::function<void()> action) {
    QTimer::singleShot(delay, QCoreApplication::instance(), std::move(action));
}

void QtPause::pause(std::chrono::microseconds duration) {
    if (duration.count() > 0) QThread::usleep(static_cast<unsigned long>(duration.count()));
}

StdoutConsole::StdoutConsole() : stamped_(qEnvironmentVariable(kLogTimeVariable) == QLatin1String("1")) {}

void StdoutConsole::line(const std::string& text) {
    if (stamped_)
        std::cout << QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz ")).toStdString();
    std::cout << text << std::endl;
}

void ExitProcess::exit(int status) {
    std::cout.flush();
    std::fflush(stdout);
    std::exit(status);
}

}  // namespace ui_qt
