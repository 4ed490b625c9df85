// Test helper: stores reads into the archive file given, one after
// another, and prints "stored <id>" once each read's transaction is
// committed. The archive tests kill it at random moments.
//   archive_writer FILE COUNT
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

#include "archive_qt/archive_sql.h"
#include "support/sample_read_out.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: archive_writer FILE COUNT\n");
        return 2;
    }
    archive_qt::ArchiveTarget target;
    target.path = QString::fromLocal8Bit(argv[1]);
    target.busyTimeoutMs = 5000;
    archive_qt::SqlArchive archive(target, true);
    const int count = std::atoi(argv[2]);
    for (int i = 0; i < count; ++i) {
        const storage::Result<std::string> stored =
            archive.store(testing_support::sampleReadOut(i), {"writer", "writer", "writer"});
        if (!stored.ok()) {
            std::fprintf(stderr, "archive_writer: %s\n", stored.fault.detail.c_str());
            return 1;
        }
        std::printf("stored %s\n", stored.value.c_str());
        std::fflush(stdout);
    }
    return 0;
}
