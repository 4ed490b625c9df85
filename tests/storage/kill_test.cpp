// A program killed at any moment of a write leaves an archive that passes
// SQLite's integrity check, each read in it whole or absent.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <set>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "storage/archive_fixture.h"

extern char** environ;

using storage_test::ArchiveFolder;
using storage_test::RawConnection;

namespace {

// Runs the writer and kills it right after it reported `reads` stored
// reads; gives the ids it reported.
std::vector<std::string> writeAndKill(const std::string& file, int reads) {
    int out[2];
    if (::pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string program = PLATEREADER_ARCHIVE_WRITER;
    std::string count = "100000";
    char* argv[] = {program.data(), const_cast<char*>(file.c_str()), count.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::vector<std::string> ids;
    if (spawned != 0) {
        ::close(out[0]);
        return ids;
    }
    FILE* lines = ::fdopen(out[0], "r");
    char line[128];
    while (static_cast<int>(ids.size()) < reads && std::fgets(line, sizeof line, lines)) {
        std::string text(line);
        if (text.rfind("stored ", 0) == 0) ids.push_back(text.substr(7, 36));
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::fclose(lines);
    return ids;
}

}  // namespace

TEST_F(ArchiveFolder, KilledWriterLeavesEachReadWholeOrAbsent) {
    const std::string file = path().toStdString();
    std::set<std::string> reported;
    for (int reads : {1, 2, 5, 9, 17, 33, 3, 64}) {
        SCOPED_TRACE("killed after " + std::to_string(reads) + " reads");
        const std::vector<std::string> ids = writeAndKill(file, reads);
        ASSERT_EQ(static_cast<int>(ids.size()), reads);
        reported.insert(ids.begin(), ids.end());

        RawConnection raw(path(), QStringLiteral("check-%1").arg(reads));
        ASSERT_TRUE(raw.ok());
        EXPECT_EQ(raw.value("PRAGMA integrity_check").toString(), "ok");
        EXPECT_EQ(raw.value("PRAGMA foreign_key_check").toString(), "");
        // Every read has its 96 wells and its place in the outbox.
        EXPECT_EQ(raw.value("SELECT count(*) FROM reads WHERE (SELECT count(*) FROM wells WHERE read_seq = seq) <> 96")
                      .toInt(),
                  0);
        EXPECT_EQ(raw.value("SELECT count(*) FROM reads WHERE id NOT IN (SELECT item_id FROM outbox)").toInt(), 0);
        // Every read reported as stored is there; the writer may have gone
        // on a few reads before the kill reached it.
        EXPECT_GE(raw.value("SELECT count(*) FROM reads").toLongLong(), static_cast<long long>(reported.size()));
        for (const std::string& id : ids)
            EXPECT_EQ(raw.value(QStringLiteral("SELECT count(*) FROM reads WHERE id = '%1'")
                                    .arg(QString::fromStdString(id)))
                          .toInt(),
                      1);
    }
}
