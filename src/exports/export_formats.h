#pragma once
// The formats the Export… panel offers, in the order of its name filters,
// and one call that writes a read (or the reads chosen in the history) in
// the format chosen.
#include <string>
#include <vector>

#include "core/read_out.h"
#include "exports/export_result.h"
#include "exports/read_extras.h"
#include "exports/read_source.h"

namespace exports {

enum class ExportFormat { PlateCsv, LongCsv, Xlsx, Asm };

struct FormatEntry {
    ExportFormat format;
    std::string nameFilter;   // as the save panel shows it
    std::string extension;    // ".csv", ".xlsx", ".json"
};

// The shown read: plate-shaped CSV, long CSV, spreadsheet, Allotrope JSON.
const std::vector<FormatEntry>& readFormats();
// Several reads from the history: long CSV, spreadsheet, Allotrope JSON (a plate-shaped
// CSV holds one read).
const std::vector<FormatEntry>& historyFormats();
std::vector<std::string> nameFilters(const std::vector<FormatEntry>& formats);

inline const std::string kPdfNameFilter = "PDF (*.pdf)";

// `path` with the format's extension appended when it has none of its own
// ("Run 5" gives "Run 5.csv"; "Run 5.txt" stays).
std::string withExtension(const std::string& path, const FormatEntry& format);

// The format a name typed in the panel asks for: the chosen one, unless the
// name ends in the extension of another one offered ("plate.xlsx" while a
// CSV type is chosen gives the spreadsheet). Case does not matter.
const FormatEntry& formatForName(const std::string& path, const std::vector<FormatEntry>& formats, size_t chosen);

// The long CSV and the spreadsheet take the reads' extras; the plate-shaped CSV never.
ExportResult exportRead(ExportFormat format, const core::ReadOut& read, const std::string& path,
                        const ExtrasOf& extrasOf = {});
// PlateCsv takes exactly one read; more are refused.
ExportResult exportReads(ExportFormat format, const ReadOutSource& reads, const std::string& path,
                         const ExtrasOf& extrasOf = {});

}  // namespace exports
