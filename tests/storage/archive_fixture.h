/*
 * Gives each storage test a fresh folder and two ways into the archive file there. Tests write
 * through an archive from openArchive(), then look at the same file through a RawConnection, which
 * goes around the archive classes. Both reach the same file through path(), and the folder
 * outlives the local objects of a test body.
 */
#pragma once
// A temporary folder holding an archive file, and ways to look at that file
// from outside the archive classes.
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>
#include <string>

#include "archive_qt/archive_sql.h"
#include "storage/archive.h"

namespace storage_test {

inline archive_qt::ArchiveTarget sqliteTarget(const QString& path, int busyTimeoutMs = 500) {
    archive_qt::ArchiveTarget target;
    target.dialect = storage::Dialect::Sqlite;
    target.path = path;
    target.busyTimeoutMs = busyTimeoutMs;
    return target;
}

inline storage::Provenance testProvenance() { return {"0.1-test", "operator", "bench-3"}; }

// A plain connection of its own, as another program would have.
class RawConnection {
public:
    // The name must differ between connections alive at the same time, as Qt replaces an existing
    // connection of the same name.
    explicit RawConnection(const QString& path, const QString& name = QStringLiteral("raw"))
        : name_(name) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(path);
        // Without a waiting time, a locked file makes a statement fail at once.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        ok_ = db.open();
    }
    ~RawConnection() {
        // The false keeps Qt from opening the connection again. The temporary handle is gone by
        // the end of this statement, as removeDatabase() needs.
        QSqlDatabase::database(name_, false).close();
        QSqlDatabase::removeDatabase(name_);
    }
    bool ok() const { return ok_; }
    bool exec(const QString& sql) {
        QSqlQuery query(QSqlDatabase::database(name_, false));
        return query.exec(sql);
    }
    QVariant value(const QString& sql) {
        QSqlQuery query(QSqlDatabase::database(name_, false));
        // A failed query and one without rows both give an invalid QVariant, which toInt() turns
        // into 0.
        if (!query.exec(sql) || !query.next()) return {};
        return query.value(0);
    }

private:
    QString name_;
    bool ok_ = false;
};

class ArchiveFolder : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }
    QString path(const QString& name = QStringLiteral("archive.sqlite")) const { return folder_.filePath(name); }
    std::unique_ptr<archive_qt::SqlArchive> openArchive(bool queue = false, int busyTimeoutMs = 500) {
        auto archive = std::make_unique<archive_qt::SqlArchive>(sqliteTarget(path(), busyTimeoutMs), queue);
        const storage::Fault fault = archive->open();
        EXPECT_FALSE(fault) << fault.detail;
        return archive;
    }

    QTemporaryDir folder_;
};

}  // namespace storage_test
