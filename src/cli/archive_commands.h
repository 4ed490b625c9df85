#pragma once
// history and export: the archive from a script, without a reader. They
// read this PC's archive, or with --server the lab's server, and never
// write to either.
#include <QStringList>
#include <string>

#include "storage/archive.h"

namespace cli {

// Runs the command; the exit status (0, 1, 2 or 9 as --help lists them).
// Needs a QCoreApplication.
int runArchiveCommand(const QStringList& arguments);

// The history's header line and one line per row, for --format csv.
inline constexpr const char* kHistoryCsvHeader = "id,time,measurement_filter,reference_filter,pc,user,reader,adapter,note,failed\n";
std::string historyCsvLine(const storage::HistoryRow& row);
// One JSON object, without a line feed.
std::string historyJsonObject(const storage::HistoryRow& row);

}  // namespace cli
