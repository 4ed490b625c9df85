/*
 * Runs an export as a job on a one-thread pool and brings progress and outcome back through queued
 * calls. start() claims the exporter, the job opens its own connection and gives the export code a
 * callback that loads one read per call, and the queued outcome frees the exporter again. The job
 * gets its own copy of the server target but reads extrasOf_ from the member, so that must not
 * change while it runs.
 */
#include "ui_qt/history/history_exporter.h"

#include <QMetaObject>
#include <malloc.h>
#include <memory>

#include "archive_qt/archive_sql.h"

namespace ui_qt {

HistoryExporter::HistoryExporter(archive_qt::ArchiveTarget archive, QObject* parent)
    : QObject(parent), archive_(std::move(archive)) {
    pool_.setMaxThreadCount(1);
}

// cancel() only raises a flag, so the wait can last until the job asks for its next read. Without
// the wait the job would go on using a destroyed object.
HistoryExporter::~HistoryExporter() {
    cancel();
    pool_.waitForDone();
}

bool HistoryExporter::start(std::vector<std::string> ids, exports::ExportFormat format, std::string path, Done done) {
    if (busy_) return false;
    busy_ = true;
    // Cleared before the job is queued, so a cancel() that follows start() at once still counts.
    cancelled_ = false;
    // The exporter outlives every job (its destructor waits for them), so
    // the outcome can be queued to it.
    pool_.start([this, ids = std::move(ids), format, path = std::move(path), done = std::move(done),
                 server = server_] {
        const Outcome outcome = run(ids, format, path, server);
        // The rows, sheets and buffers of the export back to the system.
        ::malloc_trim(0);
        QMetaObject::invokeMethod(
            this,
            [this, outcome, done] {
                // Freed before done is called, so that done may start the next export.
                busy_ = false;
                if (done) done(outcome);
            },
            Qt::QueuedConnection);
    });
    return true;
}

HistoryExporter::Outcome HistoryExporter::run(const std::vector<std::string>& ids, exports::ExportFormat format,
                                              const std::string& path, const std::optional<archive_qt::ArchiveTarget>& server) {
    Outcome outcome;
    archive_qt::SqlArchive archive(archive_, false);
    if (storage::Fault fault = archive.open()) {
        outcome.archiveFault = fault;
        outcome.result = exports::ExportResult::failed(fault.detail);
        return outcome;
    }
    const int total = static_cast<int>(ids.size());
    size_t next = 0;
    int toldPercent = -1;
    core::ReadOut current;
    std::unique_ptr<archive_qt::SqlArchive> remote;   // opened when a read is not here
    const exports::ReadOutSource source = [&]() -> const core::ReadOut* {
        while (next < ids.size()) {
            if (cancelled_) throw exports::ExportCancelled{};
            const int done = static_cast<int>(next);
            // Of 1000 reads, numbers 0 to 9 all give 0 percent and are told once; read 10 gives 1
            // and is told again.
            if (const int percent = total > 0 ? done * 100 / total : 100; percent != toldPercent) {
                toldPercent = percent;
                QMetaObject::invokeMethod(this, [this, done, total] { emit progressed(done, total); },
                                          Qt::QueuedConnection);
            }
            // A read that cannot be loaded (gone, damaged) is left out;
            // another PC's comes from the lab's server.
            const std::string& id = ids[next++];
            auto loaded = archive.load(id);
            if (loaded.fault.kind == storage::FaultKind::NotFound && server) {
                if (!remote) remote = std::make_unique<archive_qt::SqlArchive>(*server, false);
                loaded = remote->load(id);
            }
            if (!loaded.ok()) continue;
            // The pointer handed out leads to this one object, so a read is valid only until the
            // next is asked for.
            current = std::move(loaded.value);
            return &current;
        }
        return nullptr;
    };
    try {
        outcome.result = exports::exportReads(format, source, path, extrasOf_);
    } catch (const exports::ExportCancelled&) {
        outcome.cancelled = true;
        outcome.result = {};
    }
    return outcome;
}

}  // namespace ui_qt
