/*
 * Runs a private PostgreSQL cluster for the tests by calling the installed initdb and pg_ctl as
 * child processes. The first start creates the cluster and the password file, later ones only
 * launch it; stop and freeze work on the data folder that start filled, and createDatabase needs a
 * running server. The server tools go through one helper that switches to nobody when the tests
 * run as root. The password reaches libpq through an environment variable of the whole test
 * process, so switching it affects later logins of all connections.
 */
#include "storage/postgres_server.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <csignal>
#include <fstream>
#include <sstream>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace storage_test {

namespace {

const char* kUser = "archive";
const char* kPassword = "Pl4te-archive-test";

// Runs a program without a shell; its exit status, or -1.
int runProgram(const std::vector<std::string>& args) {
    // The pointers refer into `args`, which outlives the spawn; posix_spawnp needs the closing
    // null to find the end.
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only input and output go to /dev/null; stderr is inherited, so the tools' error messages
    // still show in the test output.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) < 0) return -1;
    // A program ended by a signal has no exit status and counts as -1, like one that could not be
    // spawned.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void writeFile(const std::string& path, const std::string& text, mode_t mode) {
    // The temporary stream is destroyed at the end of this statement, so the text is written and
    // the file closed before the mode changes.
    std::ofstream(path) << text;
    ::chmod(path.c_str(), mode);
}

}  // namespace

std::string PostgresServer::binaries() {
    std::error_code error;
    std::string best;
    // With the error code, a missing folder gives an empty loop instead of an exception, and the
    // result stays "".
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", error)) {
        const std::filesystem::path bin = entry.path() / "bin";
        if (std::filesystem::exists(bin / "initdb") && std::filesystem::exists(bin / "pg_ctl") && bin.string() > best)
            best = bin.string();
    }
    return best;
}

PostgresServer::PostgresServer() : bin_(binaries()) {
    char pattern[] = "/tmp/pgarchive-XXXXXX";
    // mkdtemp fills in the pattern in place; on failure folder_ stays empty, which start() and the
    // destructor check.
    if (::mkdtemp(pattern)) folder_ = pattern;
    asNobody_ = ::geteuid() == 0;
}

PostgresServer::~PostgresServer() {
    if (running_) stop(false);
    if (!folder_.empty()) {
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
    }
}

bool PostgresServer::runAsOwner(const std::vector<std::string>& args, std::string* why) {
    std::vector<std::string> command;
    if (asNobody_) command = {"runuser", "-u", "nobody", "--"};
    command.insert(command.end(), args.begin(), args.end());
    const int status = runProgram(command);
    if (status != 0 && why) *why = args.front() + " failed with status " + std::to_string(status);
    return status == 0;
}

bool PostgresServer::start(std::string* why) {
    if (running_) return true;
    if (bin_.empty() || folder_.empty()) {
        if (why) *why = "PostgreSQL's binaries are not installed";
        return false;
    }
    if (!initialised_) {
        if (asNobody_) {
            const passwd* nobody = ::getpwnam("nobody");
            // mkdtemp makes the folder for its owner alone, so without the chown initdb as nobody
            // could not create the data folder in it.
            if (!nobody || ::chown(folder_.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) {
                if (why) *why = "cannot hand the folder to nobody";
                return false;
            }
        }
        writeFile(folder_ + "/password", kPassword, 0644);
        if (!runAsOwner({bin_ + "/initdb", "--pgdata=" + folder_ + "/data", "--username=" + std::string(kUser),
                         "--pwfile=" + folder_ + "/password", "--auth=scram-sha-256", "--encoding=UTF8",
                         "--locale=C", "--no-sync", "--no-instructions"},
                        why))
            return false;
        std::filesystem::remove(folder_ + "/password");
        // Set only after initdb succeeded, so a failed first start is tried again in full by the
        // next one.
        initialised_ = true;
        useRightPassword();
    }
    // TCP is off, so the port merely names the socket file, and clusters in different folders do
    // not clash. With --wait, success means the server has come up.
    running_ = runAsOwner({bin_ + "/pg_ctl", "--pgdata=" + folder_ + "/data", "--log=" + folder_ + "/server.log",
                           "--wait", "--timeout=60", "--silent",
                           "--options=-k " + folder_ + " -c listen_addresses= -c fsync=off -p 5432", "start"},
                          why);
    return running_;
}

bool PostgresServer::stop(bool immediate) {
    if (!running_) return true;
    // A failed pg_ctl leaves running_ true, so the destructor tries once more.
    running_ = !runAsOwner({bin_ + "/pg_ctl", "--pgdata=" + folder_ + "/data", "--wait", "--silent",
                            std::string("--mode=") + (immediate ? "immediate" : "fast"), "stop"},
                           nullptr);
    return !running_;
}

bool PostgresServer::freeze(bool frozen) {
    std::ifstream pidFile(folder_ + "/data/postmaster.pid");
    pid_t postmaster = 0;
    if (!(pidFile >> postmaster) || postmaster <= 0) return false;
    std::vector<pid_t> processes{postmaster};
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // The command name stands in parentheses and may hold spaces or a ')', so parsing begins
        // after the last one: "812 (postgres) S 790" gives state S and parent 790.
        const size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        char state = 0;
        pid_t parent = 0;
        std::istringstream rest(line.substr(close + 1));
        if (rest >> state >> parent && parent == postmaster) processes.push_back(std::stoi(name));
    }
    bool ok = true;
    // kill stands left of &&, so the remaining processes are still signalled after one has failed.
    for (const pid_t pid : processes) ok = ::kill(pid, frozen ? SIGSTOP : SIGCONT) == 0 && ok;
    return ok;
}

storage::ServerAddress PostgresServer::address(const std::string& database) const {
    // A host that begins with a slash makes libpq look for the Unix socket in that folder.
    return {folder_, 5432, database, kUser};
}

void PostgresServer::useRightPassword() const {
    const std::string file = folder_ + "/pgpass-right";
    // The fields are host, port, database, user and password. libpq ignores the file if group or
    // others can read it, hence mode 0600.
    writeFile(file, std::string("*:*:*:") + kUser + ":" + kPassword + "\n", 0600);
    ::setenv("PGPASSFILE", file.c_str(), 1);
    ::unsetenv("PGPASSWORD");
}

void PostgresServer::useWrongPassword() const {
    const std::string file = folder_ + "/pgpass-wrong";
    writeFile(file, std::string("*:*:*:") + kUser + ":not-the-password\n", 0600);
    ::setenv("PGPASSFILE", file.c_str(), 1);
}

bool PostgresServer::createDatabase(const std::string& name) {
    bool ok = false;
    {
        // The inner block destroys the query and the handle before removeDatabase, which Qt
        // requires to be called with no user of the connection left.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("pg-admin"));
        const storage::ServerAddress a = address("postgres");
        db.setHostName(QString::fromStdString(a.host));
        db.setPort(a.port);
        db.setDatabaseName(QStringLiteral("postgres"));
        db.setUserName(QString::fromStdString(a.user));
        if (db.open()) {
            QSqlQuery query(db);
            ok = query.exec(QStringLiteral("CREATE DATABASE \"%1\"").arg(QString::fromStdString(name)));
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("pg-admin"));
    return ok;
}

}  // namespace storage_test
