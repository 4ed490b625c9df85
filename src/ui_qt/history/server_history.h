#pragma once
// The lab's history as its server holds it, asked on a thread of its own
// through connections of its own (to the server, and to this PC's file for
// what still waits in its outbox): the windows never wait on the network.
// Every answer comes back on the main loop, and like reader data never
// inside the dialogue's pause or an open alert.
#include <QObject>
#include <QThreadPool>
#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "core/read_out.h"
#include "series/series.h"
#include "archive_qt/archive_database.h"
#include "archive_qt/server_socket.h"
#include "storage/archive.h"
#include "storage/server_address.h"

namespace ui_qt {

class ServerHistory : public QObject {
    Q_OBJECT
public:
    // What History shows first: the server's count and first page for the
    // filter, this PC's reads still waiting for the server, the choices.
    struct Opening {
        storage::Fault fault;           // the server could not be asked
        std::int64_t count = 0;         // the server's rows passing the filter
        storage::HistoryPage first;     // its first page
        storage::HistoryPage waiting;   // reads only this PC has yet, marked waiting
        std::set<std::string> waitingOnServer;   // on the server, with a change still waiting here
        bool skipped = false;           // a later open() came first: not asked
    };
    // The most waiting reads listed above the server's.
    static constexpr int kWaitingShown = 1000;

    ServerHistory(archive_qt::ArchiveTarget local, storage::ServerAddress server, int connectTimeoutSeconds = 3,
                  QObject* parent = nullptr);
    ~ServerHistory() override;   // waits for the question under way

    const storage::ServerAddress& server() const { return server_; }
    archive_qt::ArchiveTarget serverTarget() const;

    // Only the latest open() asked is asked: one still waiting for the
    // thread when another comes is answered as skipped.
    void open(const storage::HistoryFilter& filter, int limit, std::function<void(const Opening&)> done);
    // The values History's choices offer, from the server.
    void choices(std::function<void(const storage::Result<storage::HistoryChoices>&)> done);
    void page(const storage::HistoryFilter& filter, std::optional<storage::HistoryKey> after, std::int64_t offset,
              int limit, std::function<void(const storage::Result<storage::HistoryPage>&)> done);
    // The whole read from the server.
    void load(const std::string& id, std::function<void(const storage::Result<core::ReadOut>&)> done);
    // Every read of a series from the server, in cycle order.
    void loadSeries(const std::string& seriesId, std::function<void(const storage::Result<series::Series>&)> done);

private:
    struct Connections;
    // Runs `job` on the history's thread; `done` gets its result later on this object's thread.
    template <class R>
    void ask(std::function<R(Connections&)> job, std::function<void(const R&)> done);

    archive_qt::ArchiveTarget local_;
    storage::ServerAddress server_;
    int connectTimeoutSeconds_;
    std::shared_ptr<archive_qt::ServerSocket> socket_;
    std::unique_ptr<Connections> connections_;   // touched on the pool's thread only
    std::atomic<std::uint64_t> latestOpen_{0};
    QThreadPool pool_;
};

}  // namespace ui_qt
