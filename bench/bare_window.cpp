// The yardstick for the program's memory and start-up: a bare Qt Widgets
// window with the 96 cells of a plate grid as labels, and nothing else.
// Prints "shown" as soon as the window has been shown, "ready" once the
// event loop has run for a moment, then runs until it is ended (or for
// --seconds S).
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    double seconds = 0;
    const QStringList args = QApplication::arguments();
    const qsizetype at = args.indexOf("--seconds");
    if (at >= 0 && at + 1 < args.size()) seconds = args[at + 1].toDouble();

    QWidget window;
    window.setWindowTitle("Results");
    auto* grid = new QGridLayout(&window);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 12; ++c) {
            auto* cell = new QLabel(QStringLiteral(" 0.000"), &window);
            cell->setObjectName(QString(QChar('A' + r)) + QString::number(c + 1));
            grid->addWidget(cell, r, c);
        }
    window.show();
    std::printf("shown\n");
    std::fflush(stdout);

    QTimer::singleShot(500, [] {
        std::printf("ready\n");
        std::fflush(stdout);
    });
    if (seconds > 0) QTimer::singleShot(static_cast<int>(seconds * 1000), &application, &QApplication::quit);
    return application.exec();
}
