#pragma once
// The command line of the archive's commands, which open no port:
//   history [--since DATE] [--until DATE] [--filter NM] [--text T] [--server] [--format csv|json]
//   export ID... --format csv|csv-long|json|xlsx|asm [--output FILE] [--server]
#include <QStringList>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "storage/archive.h"

namespace cli {

enum class ArchiveFormat { Csv, CsvLong, Json, Xlsx, Asm };

struct ArchiveOptions {
    std::string command;             // history, export
    storage::HistoryFilter filter;   // history
    bool server = false;             // the lab's server instead of this PC's archive
    ArchiveFormat format = ArchiveFormat::Csv;
    std::vector<std::string> ids;    // export
    std::string output;              // export: "" for standard output
};

// Whether the command line names one of the archive's commands.
bool isArchiveCommand(const QStringList& arguments);

// `arguments` includes the program name. False with `error` naming the
// argument and what is allowed.
bool parseArchiveOptions(const QStringList& arguments, ArchiveOptions& options, std::string& error);

// "2026-12-18" (local midnight; for --until the end of that day) or
// "2026-12-18T14:30[:05]" with an optional "Z" or offset (local without).
std::optional<std::chrono::system_clock::time_point> parseDate(const std::string& text, bool endOfDay);

// The lines of --help for these commands.
std::string archiveHelpText();

}  // namespace cli
