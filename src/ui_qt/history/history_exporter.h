#pragma once
// Exports the reads chosen in the history on a thread of its own, reading
// them one at a time through a connection of its own to the archive file:
// neither the windows nor the dialogue with the reader wait for it. One
// export at a time; progress and the outcome come on the main loop. The
// memory an export took is handed back to the system when it ends.
#include <QObject>
#include <QThreadPool>
#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "exports/export_formats.h"
#include "exports/read_extras.h"
#include "archive_qt/archive_database.h"
#include "storage/archive_fault.h"

namespace ui_qt {

class HistoryExporter : public QObject {
    Q_OBJECT
public:
    struct Outcome {
        exports::ExportResult result;
        bool cancelled = false;   // Cancel: nothing written, an old file as it was
        storage::Fault archiveFault;   // the archive could not be opened
    };
    using Done = std::function<void(const Outcome&)>;

    explicit HistoryExporter(archive_qt::ArchiveTarget archive, QObject* parent = nullptr);
    ~HistoryExporter() override;   // cancels what runs and waits for it

    // False (and nothing done) while an export is under way.
    bool start(std::vector<std::string> ids, exports::ExportFormat format, std::string path, Done done);
    // The lab's server: a read this PC does not have is loaded from there
    // (set between exports; none: this PC's archive only).
    void setServer(std::optional<archive_qt::ArchiveTarget> server) { server_ = std::move(server); }
    // What each read adds to the long CSV and the spreadsheet (set before any start).
    void setExtras(exports::ExtrasOf extrasOf) { extrasOf_ = std::move(extrasOf); }
    // The export under way stops before its next read.
    void cancel() { cancelled_ = true; }
    bool busy() const { return busy_; }

signals:
    // Reads taken so far of `total`; told as the share done changes.
    void progressed(int done, int total);

private:
    Outcome run(const std::vector<std::string>& ids, exports::ExportFormat format, const std::string& path,
                const std::optional<archive_qt::ArchiveTarget>& server);

    archive_qt::ArchiveTarget archive_;
    std::optional<archive_qt::ArchiveTarget> server_;
    exports::ExtrasOf extrasOf_;
    QThreadPool pool_;
    std::atomic<bool> cancelled_{false};
    bool busy_ = false;
};

}  // namespace ui_qt
