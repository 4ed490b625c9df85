#pragma once
// A PostgreSQL server of the test's own: a cluster made with initdb in a
// temporary folder, listening only on a Unix socket in that folder, run as
// `nobody` when the tests run as root (the server refuses root). Logins
// need a password, which the client finds through PGPASSFILE.
#include <string>
#include <vector>

#include "storage/server_address.h"

namespace storage_test {

class PostgresServer {
public:
    PostgresServer();
    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    // Folder of initdb, pg_ctl, postgres; "" when PostgreSQL is not installed.
    static std::string binaries();

    // Makes the cluster on first use; false with the reason in `why`.
    bool start(std::string* why = nullptr);
    // `immediate`: as if the server went away, without a clean shutdown.
    bool stop(bool immediate = false);

    // Stops (SIGSTOP) or resumes (SIGCONT) the postmaster and every
    // server process under it: a server that stops answering.
    bool freeze(bool frozen);

    // A new empty database on the server.
    bool createDatabase(const std::string& name);
    storage::ServerAddress address(const std::string& database) const;

    // Points libpq at a password file with the right or a wrong password.
    void useRightPassword() const;
    void useWrongPassword() const;

private:
    bool runAsOwner(const std::vector<std::string>& args, std::string* why);

    std::string folder_;
    std::string bin_;
    bool initialised_ = false;
    bool running_ = false;
    bool asNobody_ = false;
};

}  // namespace storage_test
