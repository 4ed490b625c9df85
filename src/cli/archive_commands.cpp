/*
 * Runs the command line's archive commands: one lists the history as CSV or JSON, the other
 * exports chosen reads in one of several formats. runArchiveCommand() checks the arguments and the
 * output path, then hands over to listHistory() or exportReads(), which both get their archive
 * from openForReading(). Listing goes page by page to standard output, while an export loads all
 * its reads first and then writes them to standard output or a file. Messages go to standard
 * error, so they never mix with the data, and each outcome has its exit code.
 */
#include "cli/archive_commands.h"

#include <QFileInfo>
#include <cstdio>
#include <iostream>
#include <memory>

#include "cli/archive_options.h"
#include "cli/exit_codes.h"
#include "cli/options.h"
#include "core/atomic_file.h"
#include "core/iso_time.h"
#include "exports/asm_json.h"
#include "exports/csv_writer.h"
#include "exports/export_formats.h"
#include "exports/json_text.h"
#include "exports/read_fields.h"
#include "exports/read_json.h"
#include "exports/xlsx_writer.h"
#include "archive_qt/archive_service.h"
#include "archive_qt/archive_sql.h"
#include "qtcore/qt_settings_store.h"

namespace cli {

namespace {

// Rows asked for at a time; listHistory() takes a page shorter than this as the last one.
constexpr int kPage = 2000;

void complain(const std::string& text) { std::cerr << "platereader-cli: " << text << "\n"; }

// Standard output as an export's sink.
class StdoutSink final : public exports::TextSink {
public:
    void write(std::string_view text) override {
        // After one short write the rest is dropped, so the output never goes on past a gap, and
        // failed_ stays set for finish().
        if (failed_ || text.empty()) return;
        failed_ = std::fwrite(text.data(), 1, text.size(), stdout) != text.size();
    }
    // Flushing is part of the check: fwrite() may only have filled the buffer, and a full disk or
    // closed pipe then shows up here.
    bool finish() { return !failed_ && std::fflush(stdout) == 0; }
    bool failed() const override { return failed_; }

private:
    bool failed_ = false;
};

// The archive to read: this PC's file, or the lab's server. Nothing when it
// cannot be used, with the reason told.
std::unique_ptr<archive_qt::SqlArchive> openForReading(bool server, int& status) {
    // `status` is set only where null is returned, so callers start it at kSuccess. Null with
    // kSuccess still there means that this PC has no archive file, which each caller treats in its
    // own way.
    qtcore::QtSettingsStore settings;
    std::string problem;
    const archive_qt::ArchiveConfig config = archive_qt::defaultArchiveConfig(settings, &problem);
    archive_qt::ArchiveTarget target;
    if (server) {
        if (!config.server) {
            // `problem` is what defaultArchiveConfig() had to say about the settings; it is added
            // in brackets when there is something to tell.
            complain("--server: no archive server is set" + (problem.empty() ? "" : " (" + problem + ")") +
                     "; choose one in Settings > Archive server… or set " + storage::kServerEnvironment);
            status = kBadArguments;
            return nullptr;
        }
        target.dialect = storage::Dialect::Postgres;
        target.server = *config.server;
        target.connectTimeoutSeconds = config.connectTimeoutSeconds;
    } else {
        target.dialect = storage::Dialect::Sqlite;
        target.path = config.path;
        target.busyTimeoutMs = config.busyTimeoutMs;
        // Looked for before opening, so that a missing file counts as an empty history and not as
        // a fault.
        if (!QFileInfo::exists(config.path)) {
            status = kSuccess;   // nothing archived yet: an empty history
            return nullptr;
        }
    }
    // Nothing is queued for the server through this connection, as it serves reading alone.
    auto archive = std::make_unique<archive_qt::SqlArchive>(target, false);
    if (const storage::Fault fault = archive->open()) {
        complain(std::string(server ? "the archive server" : "the archive " + config.path.toStdString()) +
                 " cannot be read: " + fault.detail);
        status = kFailure;
        return nullptr;
    }
    return archive;
}

int listHistory(const ArchiveOptions& options) {
    int status = kSuccess;
    const auto archive = openForReading(options.server, status);
    // Without an archive file the listing still goes on, and gives the bare CSV header or an empty
    // JSON array.
    if (!archive && status != kSuccess) return status;
    StdoutSink out;
    const bool json = options.format == ArchiveFormat::Json;
    out.write(json ? "[" : kHistoryCsvHeader);
    bool first = true;
    if (archive) {
        std::optional<storage::HistoryKey> after;
        while (true) {
            // Each page starts after the key of the last row before it, with offset 0, so rows
            // added at the top meanwhile don't shift the later pages and repeat rows.
            const auto page = archive->history(options.filter, after, 0, kPage);
            if (!page.ok()) {
                complain("the history cannot be read: " + page.fault.detail);
                return kFailure;
            }
            std::string text;
            for (const storage::HistoryRow& row : page.value.rows) {
                if (json) {
                    // The comma goes before each object but the first, across pages too, so the
                    // last row needs no special case.
                    text += first ? "\n  " : ",\n  ";
                    text += historyJsonObject(row);
                } else {
                    text += historyCsvLine(row);
                }
                first = false;
            }
            out.write(text);
            // With 4500 rows the pages hold 2000, 2000 and 500, and the third ends the loop; with
            // exactly 4000 a third, empty page does. A failed output also stops here, which saves
            // reading the rest of the history.
            if (out.failed() || page.value.rows.size() < static_cast<size_t>(kPage)) break;
            // Reached only after a full page, so there is a last row to go on from.
            after = page.value.keys.back();
        }
    }
    // With no rows the output is "[]" on one line; otherwise the bracket gets a line of its own.
    if (json) out.write(first ? "]\n" : "\n]\n");
    if (!out.finish()) {
        complain("standard output could not be written");
        return kOutputNotWritable;
    }
    return kSuccess;
}

void writeJson(const std::vector<core::ReadOut>& reads, exports::TextSink& sink) {
    // A single read is written as a bare object, and two or more as an array, so a reader of the
    // output has to expect both.
    if (reads.size() == 1) {
        sink.write(exports::readJson(reads.front(), true));
        return;
    }
    sink.write("[\n");
    for (size_t i = 0; i < reads.size(); ++i) {
        std::string object = exports::readJson(reads[i], true);
        // The object's last character comes off, so that the comma or the closing line break
        // follows directly; the separators here bring their own line breaks.
        object.pop_back();
        sink.write((i ? ",\n" : "") + object);
    }
    sink.write("\n]\n");
}

exports::ExportResult writeTo(ArchiveFormat format, const std::vector<core::ReadOut>& reads, exports::TextSink& sink) {
    // All reads are checked before the first byte goes out, so one refused read among several
    // leaves the output empty.
    for (const core::ReadOut& read : reads)
        if (const auto why = exports::refusal(read)) return exports::ExportResult::refused(*why);
    switch (format) {
    case ArchiveFormat::Csv: exports::writePlateCsv(reads.front(), sink); break;
    case ArchiveFormat::CsvLong: return exports::writeLongCsv(exports::readsOf(reads), sink);
    case ArchiveFormat::Json: writeJson(reads, sink); break;
    case ArchiveFormat::Asm: return exports::writeAsm(exports::readsOf(reads), sink);
    case ArchiveFormat::Xlsx: return exports::ExportResult::failed("xlsx is written to a file only");
    }
    // Reached by the formats whose writers return no result of their own. A failed write to
    // standard output isn't seen here but by StdoutSink::finish() in the caller.
    return {exports::ExportResult::Status::Written, {}, static_cast<int>(reads.size())};
}

exports::ExportResult writeFile(ArchiveFormat format, const std::vector<core::ReadOut>& reads,
                                const std::string& path) {
    using exports::ExportFormat;
    switch (format) {
    case ArchiveFormat::Csv: return exports::exportReads(ExportFormat::PlateCsv, exports::readsOf(reads), path);
    case ArchiveFormat::CsvLong: return exports::exportReads(ExportFormat::LongCsv, exports::readsOf(reads), path);
    case ArchiveFormat::Xlsx: return exports::exportReads(ExportFormat::Xlsx, exports::readsOf(reads), path);
    case ArchiveFormat::Asm: return exports::exportReads(ExportFormat::Asm, exports::readsOf(reads), path);
    case ArchiveFormat::Json: {
        // JSON is put together here and not by exports::exportReads(), so the refusal check and
        // the handling of the file are done in this case itself. The check comes before the file
        // is opened, and a refused read therefore leaves the path alone.
        for (const core::ReadOut& read : reads)
            if (const auto why = exports::refusal(read)) return exports::ExportResult::refused(*why);
        core::AtomicFile file(path);
        if (!file.open()) return exports::ExportResult::failed(file.error());
        exports::FileSink sink(file);
        writeJson(reads, sink);
        // The export counts as written only once commit() has succeeded.
        if (!file.commit().ok) return exports::ExportResult::failed(file.error());
        return {exports::ExportResult::Status::Written, {}, static_cast<int>(reads.size())};
    }
    }
    return exports::ExportResult::failed("unknown format");
}

int exportReads(const ArchiveOptions& options) {
    int status = kSuccess;
    const auto archive = openForReading(options.server, status);
    if (!archive) {
        // Here a missing archive file is a failure, unlike in listHistory(): an id was asked for
        // and cannot be found.
        if (status == kSuccess) {
            complain("export: no read with id " + options.ids.front() + " (nothing is archived on this PC)");
            return kFailure;
        }
        return status;
    }
    // Every read is found before anything is written.
    std::vector<core::ReadOut> reads;
    reads.reserve(options.ids.size());
    for (const std::string& id : options.ids) {
        auto loaded = archive->load(id);
        if (!loaded.ok()) {
            // An unknown id gets plain words; other faults are told with their own detail. Either
            // way one bad id ends the whole export.
            complain("export: " + id + ": " +
                     (loaded.fault.kind == storage::FaultKind::NotFound ? std::string("no read with this id")
                                                                         : loaded.fault.detail));
            return kFailure;
        }
        reads.push_back(std::move(loaded.value));
    }
    exports::ExportResult result;
    if (options.output.empty()) {
        StdoutSink out;
        result = writeTo(options.format, reads, out);
        // Flushed only after a good result, so a refusal or failure keeps its own message and exit
        // code below.
        if (result.ok() && !out.finish()) {
            complain("standard output could not be written");
            return kOutputNotWritable;
        }
    } else {
        result = writeFile(options.format, reads, options.output);
    }
    // Refused means the reads themselves can't be exported and gives kFailure; Failed means the
    // writing went wrong and gives kOutputNotWritable.
    if (result.status == exports::ExportResult::Status::Refused) {
        complain("export: " + result.error);
        return kFailure;
    }
    if (result.status == exports::ExportResult::Status::Failed) {
        complain("--output: " + options.output + " could not be written: " + result.error);
        return kOutputNotWritable;
    }
    return kSuccess;
}

}  // namespace

// The fields must stay in the order of kHistoryCsvHeader, which listHistory() writes above them.
// The line brings its own line break, and `failed` is 1 or 0.
std::string historyCsvLine(const storage::HistoryRow& row) {
    using exports::csvText;
    return csvText(row.id) + ',' + csvText(core::localIsoTime(row.arrived)) + ',' + csvText(row.measurementFilter) +
           ',' + csvText(row.referenceFilter) + ',' + csvText(row.host) + ',' + csvText(row.login) + ',' +
           csvText(row.readerName) + ',' + csvText(row.stableName) + ',' + csvText(row.note) + ',' + (row.failed ? "1" : "0") + '\n';
}

// Gives the object without comma or line break, which listHistory() puts between the rows.
std::string historyJsonObject(const storage::HistoryRow& row) {
    using exports::jsonString;
    // For the reference filter and the reader an empty text becomes null; the other texts stay
    // strings even when empty, so a read without a note has "note": "".
    auto orNull = [](const std::string& text) { return text.empty() ? std::string("null") : jsonString(text); };
    return "{\"id\": " + jsonString(row.id) + ", \"time\": " + jsonString(core::localIsoTime(row.arrived)) +
           ", \"measurementFilter\": " + jsonString(row.measurementFilter) +
           ", \"referenceFilter\": " + orNull(row.referenceFilter) + ", \"pc\": " + jsonString(row.host) +
           ", \"user\": " + jsonString(row.login) + ", \"reader\": " + orNull(row.readerName) +
           ", \"adapter\": " + jsonString(row.stableName) +
           ", \"note\": " + jsonString(row.note) + ", \"failed\": " + (row.failed ? "true" : "false") + "}";
}

int runArchiveCommand(const QStringList& arguments) {
    ArchiveOptions options;
    std::string error;
    if (!parseArchiveOptions(arguments, options, error)) {
        complain(error);
        return kBadArguments;
    }
    if (!options.output.empty()) {
        // Checked before the archive is read, as measure does.
        std::string reason;
        if (!outputWritable(options.output, reason)) {
            complain("--output: " + options.output + " cannot be written: " + reason);
            return kOutputNotWritable;
        }
    }
    // Whatever is not "history" is taken as an export, so a further command accepted by
    // parseArchiveOptions() needs its own branch here.
    return options.command == "history" ? listHistory(options) : exportReads(options);
}

}  // namespace cli
