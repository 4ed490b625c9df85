/*
 * Puts the lab server's archive behind calls that return at once: each question runs as a job on a
 * pool of one thread, and its answer goes back through this object's event loop. The public calls
 * all pass through ask(), which makes the connections at the first job and keeps them for later
 * ones, while checked() closes the server's after a fault. Only open() uses both connections,
 * setting this PC's waiting reads beside the server's rows. On destruction the socket is shut down
 * first, then the connections are destroyed on the thread that made them.
 */
#include "ui_qt/history/server_history.h"

#include <QMetaObject>
#include <QPointer>

#include "archive_qt/archive_sql.h"
#include "qtcore/modal_gate.h"
#include "ui_qt/history/series_loader.h"

namespace ui_qt {

namespace {
// Up to this many rows passing a filter, its first page is sorted out of them.
constexpr std::int64_t kSortedUpTo = 5000;
}  // namespace

// Created by ask() and reset by the destructor's last job, both on the pool's thread. Nothing else
// may touch it from another thread.
struct ServerHistory::Connections {
    Connections(const archive_qt::ArchiveTarget& local, const archive_qt::ArchiveTarget& server, const std::string& serverKey,
                const std::shared_ptr<archive_qt::ServerSocket>& socket)
        : local(local, false), server(server, false) {
        // The parameters hide the members of the same name, so without this-> the call would go to
        // the target that was passed in.
        this->local.setServerKey(serverKey);
        // The callback keeps its own share of the socket, through which the destructor can end a
        // blocked question from another thread.
        this->server.database().onConnected([socket](int descriptor) { socket->set(descriptor); });
    }
    // A connection that failed is opened afresh at the next question.
    template <class R>
    R checked(R result, const std::shared_ptr<archive_qt::ServerSocket>& socket) {
        // NotFound is an answer from a working server, so the connection is kept for it.
        if (result.fault && result.fault.kind != storage::FaultKind::NotFound) {
            // Cleared before the close: the system may give a closed descriptor's number to
            // something else, which a later shutDown() must not reach.
            socket->clear();
            server.database().close();
        }
        return result;
    }
    archive_qt::SqlArchive local;
    archive_qt::SqlArchive server;
};

ServerHistory::ServerHistory(archive_qt::ArchiveTarget local, storage::ServerAddress server, int connectTimeoutSeconds,
                             QObject* parent)
    : QObject(parent),
      local_(std::move(local)),
      server_(std::move(server)),
      connectTimeoutSeconds_(connectTimeoutSeconds),
      socket_(std::make_shared<archive_qt::ServerSocket>()) {
    // One thread that stays: the connections belong to the thread that opened them.
    pool_.setMaxThreadCount(1);
    // A negative expiry keeps the idle thread. By default it would end after a while, and the next
    // job would run on a new thread with connections opened by the old one.
    pool_.setExpiryTimeout(-1);
}

ServerHistory::~ServerHistory() {
    // A question waiting on a server that stopped answering ends at once.
    socket_->shutDown();
    // Jobs of equal priority run in order, so this one follows the questions already queued and
    // resets the connections after their last use.
    pool_.start([this] {
        socket_->clear();
        connections_.reset();
    });
    // Queued jobs hold this and use its members, so none may outlive the destructor.
    pool_.waitForDone();
}

// Reads only members set in the constructor, so it can be called from the owner's thread and from
// the pool's, as ask() does.
archive_qt::ArchiveTarget ServerHistory::serverTarget() const {
    archive_qt::ArchiveTarget target;
    target.dialect = storage::Dialect::Postgres;
    target.server = server_;
    target.connectTimeoutSeconds = connectTimeoutSeconds_;
    return target;
}

template <class R>
void ServerHistory::ask(std::function<R(Connections&)> job, std::function<void(const R&)> done) {
    pool_.start([this, job = std::move(job), done = std::move(done)] {
        // Made here and not in the constructor, which runs on the owner's thread.
        if (!connections_)
            connections_ = std::make_unique<Connections>(local_, serverTarget(), storage::serverKey(server_), socket_);
        R result = job(*connections_);
        // Posted with this as context: Qt drops the call if the object is destroyed before its
        // event loop gets to it.
        QMetaObject::invokeMethod(
            this,
            [done, result = std::move(result)] { qtcore::ModalGate::instance().deliver([done, result] { done(result); }); },
            Qt::QueuedConnection);
    });
}

void ServerHistory::open(const storage::HistoryFilter& filter, int limit, std::function<void(const Opening&)> done) {
    // Numbered on the caller's thread, before queueing, so a job can tell when it runs whether a
    // newer open() has come.
    const std::uint64_t number = ++latestOpen_;
    ask<Opening>(
        [this, filter, limit, number](Connections& c) {
            Opening opening;
            // If opens 2 and 3 come while 1 is being asked, 2 finds the number at 3 and is
            // skipped, 3 runs, and 1 still delivers its answer.
            if (number != latestOpen_) {
                opening.skipped = true;
                return opening;
            }
            if (!filter.text.empty()) {
                // A text search scans the reads: once, for the count and the page.
                auto counted = c.checked(c.server.countedHistory(filter, limit), socket_);
                if (!counted.ok()) {
                    opening.fault = counted.fault;
                    return opening;
                }
                opening.count = counted.value.first;
                opening.first = std::move(counted.value.second);
            } else {
                const storage::Result<std::int64_t> count = c.checked(c.server.count(filter), socket_);
                if (!count.ok()) {
                    opening.fault = count.fault;
                    return opening;
                }
                opening.count = count.value;
                // Few rows: sorted out of the matches, rather than walked to
                // through the history's order past every read that does not pass.
                storage::Result<storage::HistoryPage> first;
                // 5000 matches are still sorted; from 5001 on the page is read in the history's
                // order.
                if (count.value <= kSortedUpTo) {
                    auto counted = c.checked(c.server.countedHistory(filter, limit), socket_);
                    // Only the page and the fault are taken; opening.count keeps the number
                    // count() gave.
                    first = {std::move(counted.value.second), counted.fault};
                } else {
                    first = c.checked(c.server.history(filter, std::nullopt, 0, limit), socket_);
                }
                if (!first.ok()) {
                    opening.fault = first.fault;
                    return opening;
                }
                opening.first = std::move(first.value);
            }
            // What waits here: those the server has already are marked in its
            // rows, the others listed above them. A local file that cannot be
            // read shows the server's rows unmarked.
            storage::Result<storage::HistoryPage> waiting = c.local.waitingHistory(filter, kWaitingShown);
            std::vector<std::string> ids;
            for (const storage::HistoryRow& row : waiting.value.rows) ids.push_back(row.id);
            const storage::Result<std::vector<std::string>> there = c.checked(c.server.presentIds(ids, "reads"), socket_);
            opening.waitingOnServer.insert(there.value.begin(), there.value.end());
            for (size_t i = 0; i < waiting.value.rows.size(); ++i) {
                // With A, B and C waiting and B on the server, A and C are listed as waiting here,
                // while B is left to the server's rows and shown once.
                if (opening.waitingOnServer.count(waiting.value.rows[i].id)) continue;
                opening.waiting.rows.push_back(std::move(waiting.value.rows[i]));
                // Rows and keys are added in step, so the same index serves both.
                opening.waiting.keys.push_back(waiting.value.keys[i]);
            }
            // Only the first page is marked here; page() adds no mark, and the ids go along in
            // waitingOnServer.
            for (storage::HistoryRow& row : opening.first.rows) row.waiting = opening.waitingOnServer.count(row.id) > 0;
            return opening;
        },
        std::move(done));
}

void ServerHistory::choices(std::function<void(const storage::Result<storage::HistoryChoices>&)> done) {
    ask<storage::Result<storage::HistoryChoices>>(
        [this](Connections& c) { return c.checked(c.server.historyChoices(), socket_); }, std::move(done));
}

void ServerHistory::page(const storage::HistoryFilter& filter, std::optional<storage::HistoryKey> after,
                         std::int64_t offset, int limit,
                         std::function<void(const storage::Result<storage::HistoryPage>&)> done) {
    ask<storage::Result<storage::HistoryPage>>(
        [this, filter, after, offset, limit](Connections& c) {
            return c.checked(c.server.history(filter, after, offset, limit), socket_);
        },
        std::move(done));
}

void ServerHistory::load(const std::string& id, std::function<void(const storage::Result<core::ReadOut>&)> done) {
    ask<storage::Result<core::ReadOut>>([this, id](Connections& c) { return c.checked(c.server.load(id), socket_); },
                                        std::move(done));
}

void ServerHistory::loadSeries(const std::string& seriesId,
                               std::function<void(const storage::Result<series::Series>&)> done) {
    // The free function needs its namespace, as the member of the same name hides it. The whole
    // series is loaded in one job, so later questions wait until its last read has come.
    ask<storage::Result<series::Series>>(
        [this, seriesId](Connections& c) { return c.checked(ui_qt::loadSeries(c.server, seriesId), socket_); },
        std::move(done));
}

}  // namespace ui_qt
