// The archive's plain decisions: where the file lives, which server is
// meant, how faults read, how sending is retried, how migrations are planned.
#include <gtest/gtest.h>

#include "core/settings_store.h"
#include "storage/archive_location.h"
#include "storage/outbox_rules.h"
#include "storage/schema.h"
#include "storage/server_address.h"
#include "core/uuid.h"

using namespace std::chrono_literals;

// The XDG rules call for an absolute path, so a relative one is treated like an unset variable and
// the home folder is used.
TEST(ArchiveLocation, FollowsXdgDataHomeOnlyWhenAbsolute) {
    EXPECT_EQ(storage::archivePath("/data/me", "/home/me"), "/data/me/PlateReader/archive.sqlite");
    EXPECT_EQ(storage::archivePath("/data/me/", "/home/me"), "/data/me/PlateReader/archive.sqlite");
    EXPECT_EQ(storage::archivePath("relative/dir", "/home/me"), "/home/me/.local/share/PlateReader/archive.sqlite");
    EXPECT_EQ(storage::archivePath(nullptr, "/home/me"), "/home/me/.local/share/PlateReader/archive.sqlite");
    // With neither a data folder nor a home folder there is no place for the file, and the empty
    // path says so.
    EXPECT_EQ(storage::archivePath("", nullptr), "");
}

TEST(ServerAddress, EnvironmentTextIsParsedOrRefusedWithAReason) {
    struct Case {
        const char* text;
        std::optional<storage::ServerAddress> address;
        const char* problemPart;   // "" for none
    };
    // A missing port becomes 5432. Empty text and "none" both mean no server and are no problem,
    // while a malformed text gives no address but a reason. "5432;" is refused as a whole instead
    // of being read up to the semicolon, and 99999 exceeds the highest port, 65535.
    const Case cases[] = {
        {"host=db.lab port=5433 dbname=reads user=reader", storage::ServerAddress{"db.lab", 5433, "reads", "reader"}, ""},
        {"host=/run/postgresql dbname=reads user=reader",
         storage::ServerAddress{"/run/postgresql", 5432, "reads", "reader"}, ""},
        {"host='my host' dbname='it\\'s' user=r", storage::ServerAddress{"my host", 5432, "it's", "r"}, ""},
        {"", std::nullopt, ""},
        {"none", std::nullopt, ""},
        {"host=db dbname=reads user=r password=secret", std::nullopt, "password"},
        {"host=db dbname=reads user=r sslmode=disable", std::nullopt, "Unknown key"},
        {"host=db port=99999 dbname=reads user=r", std::nullopt, "port"},
        {"host=db port=5432; dbname=reads user=r", std::nullopt, "port"},
        {"host=db dbname=reads", std::nullopt, "user"},
        {"host='db dbname=reads user=r", std::nullopt, "not closed"},
        {"db.lab:5432", std::nullopt, "key=value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const storage::ParsedAddress parsed = storage::parseServerAddress(c.text);
        EXPECT_EQ(parsed.address, c.address);
        // An empty problemPart demands that there is no problem text at all, not just that some
        // part is found in it.
        if (*c.problemPart)
            EXPECT_NE(parsed.problem.find(c.problemPart), std::string::npos) << parsed.problem;
        else
            EXPECT_EQ(parsed.problem, "");
    }
}

TEST(ServerAddress, EnvironmentWinsOverTheSettingsWhichKeepNoPassword) {
    core::MemorySettingsStore settings;
    // A null text stands for an environment variable that is not set, so the settings decide; they
    // are still empty here.
    EXPECT_FALSE(storage::chooseServer(nullptr, settings).address);
    const storage::ServerAddress saved{"db.lab", 5433, "reads", "reader"};
    storage::saveServerAddress(settings, saved);
    EXPECT_EQ(storage::chooseServer(nullptr, settings).address, saved);
    EXPECT_EQ(settings.stringForKey(storage::kServerHostKey), "db.lab");
    EXPECT_EQ(settings.integerForKey(storage::kServerPortKey), 5433);
    // The saved port is 5433, yet the result has 5432: the environment text replaces the saved
    // address as a whole and is not merged with it.
    EXPECT_EQ(storage::chooseServer("host=other dbname=d user=u", settings).address,
              (storage::ServerAddress{"other", 5432, "d", "u"}));
    // "none" switches the server off even though the settings still name one.
    EXPECT_FALSE(storage::chooseServer("none", settings).address);
    // A bad environment text means no server, with the reason.
    const storage::ServerChoice refused = storage::chooseServer("password=x", settings);
    // The saved address is not used as a fallback here, so a typing error cannot send reads to a
    // server that was not meant.
    EXPECT_FALSE(refused.address);
    EXPECT_FALSE(refused.problem.empty());
    // Cleared in the settings: no server.
    storage::saveServerAddress(settings, {});
    EXPECT_FALSE(storage::chooseServer(nullptr, settings).address);
}

TEST(ArchiveFaults, DatabaseCodesNameTheCause) {
    using K = storage::FaultKind;
    EXPECT_EQ(storage::faultFromSqlite(5, "").kind, K::Locked);
    // An extended SQLite code carries its primary code in the low byte: 517 & 255 is 5, the same
    // as the line above.
    EXPECT_EQ(storage::faultFromSqlite(517, "").kind, K::Locked);   // SQLITE_BUSY_SNAPSHOT
    EXPECT_EQ(storage::faultFromSqlite(13, "").kind, K::DiskFull);
    EXPECT_EQ(storage::faultFromSqlite(8, "").kind, K::NotWritable);
    EXPECT_EQ(storage::faultFromSqlite(26, "").kind, K::Damaged);
    // The code alone says only that input or output failed; the message text is what turns this
    // into a full disk.
    EXPECT_EQ(storage::faultFromSqlite(10, "disk I/O error: No space left on device").kind, K::DiskFull);
    EXPECT_EQ(storage::faultFromPostgres("28P01", "").kind, K::LoginRefused);
    EXPECT_EQ(storage::faultFromPostgres("57P01", "").kind, K::Unreachable);
    EXPECT_EQ(storage::faultFromPostgres("08006", "").kind, K::Unreachable);
    // A statement cut off by its timeout counts as a server that does not answer.
    EXPECT_EQ(storage::faultFromPostgres("57014", "canceling statement due to statement timeout").kind, K::Unreachable);
    // A failed connection attempt may come without an SQLSTATE, so with an empty code the message
    // text has to name the cause.
    EXPECT_EQ(storage::faultFromPostgres("", "FATAL:  password authentication failed for user \"r\"").kind,
              K::LoginRefused);
    EXPECT_EQ(storage::faultFromPostgres("", "connection to server on socket failed: No such file").kind,
              K::Unreachable);
}

TEST(ArchiveFaults, ServerFaultIsToldOnceUntilTheServerIsBack) {
    storage::FaultTeller teller;
    const storage::Fault gone{storage::FaultKind::Unreachable, "gone"};
    EXPECT_TRUE(teller.failed(gone));
    EXPECT_FALSE(teller.failed(gone));
    // A different kind of fault is told at once, although the server has not worked in between.
    EXPECT_TRUE(teller.failed({storage::FaultKind::LoginRefused, ""}));
    // True only for the first success after a fault; the second call has nothing to announce.
    // After that the same fault is told again.
    EXPECT_TRUE(teller.succeeded());
    EXPECT_FALSE(teller.succeeded());
    EXPECT_TRUE(teller.failed(gone));
    const ui::Alert alert = storage::alertFor(gone, storage::FaultPlace::Server);
    EXPECT_EQ(alert.message, "The archive server cannot be reached.");
    EXPECT_NE(alert.informative.find("sent when the server is back"), std::string::npos);
}

TEST(OutboxRules, RetriesSlowDownToAMinute) {
    // The argument counts the failed attempts. The wait grows from 2 s to 5 s, and by the fiftieth
    // attempt it stands at 60 s.
    EXPECT_EQ(storage::retryDelay(1), 2s);
    EXPECT_EQ(storage::retryDelay(2), 5s);
    EXPECT_EQ(storage::retryDelay(50), 60s);
}

TEST(Schema, PlansOnlyTheMissingStepsAndRefusesNewer) {
    // Both dialects must have the same versions, because one number, kSchemaVersion, describes
    // either database.
    for (storage::Dialect d : {storage::Dialect::Sqlite, storage::Dialect::Postgres}) {
        EXPECT_EQ(storage::planMigrations(0, d).steps.size(), static_cast<size_t>(storage::kSchemaVersion));
        // An archive at version 1 begins with step 2, so steps that were already applied are not
        // run again.
        EXPECT_EQ(storage::planMigrations(1, d).steps.front().version, 2);
        EXPECT_TRUE(storage::planMigrations(storage::kSchemaVersion, d).steps.empty());
        EXPECT_EQ(storage::planMigrations(storage::kSchemaVersion + 1, d).fault.kind, storage::FaultKind::NewerSchema);
        EXPECT_EQ(storage::migrations(d).back().version, storage::kSchemaVersion);
    }
}

TEST(Uuid, RandomVersionFourForm) {
    const std::string a = core::newUuid(), b = core::newUuid();
    EXPECT_TRUE(core::isUuid(a)) << a;
    EXPECT_NE(a, b);
    // Index 14 holds the version digit. Index 19 holds the variant, whose top two bits are 10,
    // which leaves the digits 8, 9, a and b.
    EXPECT_EQ(a[14], '4');
    EXPECT_NE(std::string("89ab").find(a[19]), std::string::npos);
    // Upper-case digits are refused, so an id has just one spelling and can be compared as plain
    // text.
    EXPECT_FALSE(core::isUuid("6F1C2E0A-0000-4000-8000-000000000001"));
}
