// The archive tests use Qt SQL and the archive's sending thread, which
// need an application object and its event loop.
#include <gtest/gtest.h>

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("platereader-storage-tests"));
    QCoreApplication::setApplicationVersion(QStringLiteral("0.1-test"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
