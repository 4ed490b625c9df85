// The widget tests need a QApplication before any test runs. Without a
// platform chosen they run on Qt's offscreen platform.
//   widget_tests --screenshots DIR   shows each window with sample content and
//                                    saves DIR/{main,results,setup,settings}.png
#include <gtest/gtest.h>

#include <QApplication>
#include <cstring>

int takeScreenshots(const QString& directory);

int main(int argc, char** argv) {
    const bool screenshots = argc >= 3 && std::strcmp(argv[1], "--screenshots") == 0;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !(screenshots && qEnvironmentVariableIsSet("DISPLAY")))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("platereader-widget-tests"));
    if (screenshots) return takeScreenshots(QString::fromLocal8Bit(argv[2]));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
