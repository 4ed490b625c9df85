/*
 * Opens the archive for a measuring run and puts the service and its recorder behind
 * ReadOutArchive. openArchive goes from the settings to the local file and then, if one is set, to
 * the server, and stops at the first problem; the archive is handed over only when there is none.
 * During the run store passes a read to the recorder and turns its alert into one line, and
 * finish, called after the last read, tries the kept reads again.
 */
#include "cli/archive_seam.h"

#include <memory>

#include "archive_qt/archive_database.h"
#include "archive_qt/archive_service.h"
#include "qtcore/qt_settings_store.h"
#include "storage/archive_recorder.h"

namespace cli {

namespace {

// "The archive file cannot be written: <detail>" on one line.
std::string oneLine(const std::string& message, const std::string& detail) {
    std::string text = message;
    // The full stop goes so that the detail can follow a colon: "Cannot write." with "disk full"
    // gives "Cannot write: disk full".
    if (!text.empty() && text.back() == '.') text.pop_back();
    if (!detail.empty()) text += ": " + detail;
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

class ProgramArchive : public ReadOutArchive {
public:
    explicit ProgramArchive(archive_qt::ArchiveConfig config)
        : service_(std::move(config)), recorder_(service_, archive_qt::currentProvenance()) {}

    storage::Fault open() { return service_.open(); }
    const archive_qt::ArchiveConfig& config() const { return service_.config(); }

    bool store(core::ReadOut& readOut, std::string& error) override {
        const storage::ArchiveEffects effects = recorder_.readOutArrived(readOut);
        if (!effects.alert) return true;
        // The alert's first line tells the read is shown; here it is written out.
        const std::string& informative = effects.alert->informative;
        // Without a line feed there is no second part, and the message stands alone.
        const size_t detail = informative.find('\n');
        error = oneLine(effects.alert->message, detail == std::string::npos ? "" : informative.substr(detail + 1));
        return false;
    }

    std::string finish() override {
        // The retry comes before kept() is asked, so the text names only reads that still wait
        // after it. runMeasure takes an empty text to mean that earlier failures have been made
        // good.
        recorder_.retryKept();
        return storage::lostText(recorder_.kept());
    }

private:
    // Must stay declared before recorder_, which is constructed from it and destroyed before it.
    archive_qt::ArchiveService service_;
    storage::ArchiveRecorder recorder_;
};

}  // namespace

ArchiveOpening openArchive() {
    ArchiveOpening opening;
    const qtcore::QtSettingsStore settings;
    std::string problem;
    const archive_qt::ArchiveConfig config = archive_qt::defaultArchiveConfig(settings, &problem);
    if (!problem.empty()) {
        opening.problem = std::string("the archive server: ") + problem;
        return opening;
    }
    if (config.path.isEmpty()) {
        opening.problem = "the archive has no folder: neither XDG_DATA_HOME nor HOME is set";
        return opening;
    }
    auto archive = std::make_unique<ProgramArchive>(config);
    if (const storage::Fault fault = archive->open()) {
        opening.problem =
            oneLine(storage::alertFor(fault, storage::FaultPlace::LocalArchive).message, config.path.toStdString()) +
            (fault.detail.empty() ? "" : " (" + fault.detail + ")");
        return opening;
    }
    if (config.server) {
        // Asked once now, so that a refused login is told before the read.
        archive_qt::ArchiveTarget target;
        target.dialect = storage::Dialect::Postgres;
        target.server = *config.server;
        target.connectTimeoutSeconds = config.connectTimeoutSeconds;
        // A connection of its own, used for this one question and closed below; the service in
        // archive is not touched.
        archive_qt::ArchiveDatabase server(target);
        const storage::Fault fault = server.open();
        const std::string said = oneLine(storage::alertFor(fault, storage::FaultPlace::Server).message, fault.detail);
        // Only an unreachable server leaves the archive usable, with a note. Any other fault, such
        // as a refused login, becomes a problem, and the return below then drops the opened
        // archive.
        if (fault.kind == storage::FaultKind::Unreachable)
            opening.note = said + "; the reads wait in the local archive";
        else if (fault)
            opening.problem = said;
        server.close();
        if (!opening.problem.empty()) return opening;
    }
    opening.archive = std::move(archive);
    return opening;
}

}  // namespace cli
