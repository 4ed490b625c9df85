#include "series/series_export.h"

#include "series/series_csv.h"
#include "series/series_xlsx.h"

namespace series {

WriteResult exportSeries(const Series& series, ExportForm form, const std::string& path) {
    switch (form) {
        case ExportForm::LongCsv:
            return writeFileAtomically(path, [&](const Sink& sink) { writeLongCsv(series, sink); });
        case ExportForm::MatrixCsv:
            return writeFileAtomically(path, [&](const Sink& sink) { writeMatrixCsv(series, sink); });
        case ExportForm::Xlsx:
            return writeXlsx(series, path);
    }
    return {false, "Unknown export form"};
}

std::string proposedFileName(const Series& series, ExportForm form) {
    std::string id;
    for (const char c : series.id())
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_') id += c;
    std::string name = id.empty() ? "series" : "series-" + id;
    switch (form) {
        case ExportForm::LongCsv: return name + "-long.csv";
        case ExportForm::MatrixCsv: return name + "-matrix.csv";
        case ExportForm::Xlsx: return name + ".xlsx";
    }
    return name;
}

}  // namespace series
