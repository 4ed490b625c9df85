#pragma once
// A test fixture on the PostgreSQL server the tests start: the server once
// for the suite, a new empty database for each test.
#include <gtest/gtest.h>

#include <string>

#include "storage/postgres_server.h"

namespace storage_test {

class ServerDatabase : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (PostgresServer::binaries().empty()) return;
        server = new PostgresServer;
        server->start(&startProblem);
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    // Skips without PostgreSQL; `prefix` names the test's database.
    void makeDatabase(const std::string& prefix) {
        if (!server) GTEST_SKIP() << "PostgreSQL is not installed (no /usr/lib/postgresql/*/bin/initdb)";
        ASSERT_TRUE(startProblem.empty()) << startProblem;
        ASSERT_TRUE(server->start());
        server->useRightPassword();
        database = prefix + std::to_string(++databases);
        ASSERT_TRUE(server->createDatabase(database));
    }

    static inline PostgresServer* server = nullptr;
    static inline std::string startProblem;
    static inline int databases = 0;
    std::string database;
};

}  // namespace storage_test
