#pragma once
// A connection of its own to the program's archive file, as another
// program (or a person with sqlite3) would have.
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QUuid>
#include <string>
#include <vector>

namespace e2e {

class ArchiveConnection {
public:
    explicit ArchiveConnection(const QString& path) : name_(QUuid::createUuid().toString()) {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name_);
        db.setDatabaseName(path);
        opened_ = db.open();
    }
    ~ArchiveConnection() {
        { QSqlDatabase::database(name_).close(); }
        QSqlDatabase::removeDatabase(name_);
    }
    ArchiveConnection(const ArchiveConnection&) = delete;
    ArchiveConnection& operator=(const ArchiveConnection&) = delete;

    bool exec(const QString& sql) {
        QSqlQuery query(QSqlDatabase::database(name_));
        return query.exec(sql);
    }
    // The first column of every row, as text.
    std::vector<std::string> column(const QString& sql) const {
        QSqlQuery query(QSqlDatabase::database(name_));
        std::vector<std::string> out;
        if (!query.exec(sql)) return {"error: " + query.lastError().text().toStdString()};
        while (query.next()) out.push_back(query.value(0).toString().toStdString());
        return out;
    }
    std::string value(const QString& sql) const {
        const auto all = column(sql);
        return all.empty() ? "error: no row" : all.front();
    }
    bool opened_ = false;

private:
    QString name_;
};

}  // namespace e2e
