#pragma once
// What a series export says about how the series was read, after the
// existing columns of every row: the filters, the shaking, the interval,
// the reader (port and stable name) and the program's version; and what
// goes with every export beside the values: the kinetic parameters.
#include <optional>
#include <string>
#include <vector>

#include "series/parameter_table.h"
#include "series/series.h"

namespace series {

struct ExportExtras {
    ParameterTable parameters;
    std::string programVersion;   // e.g. "1.4.0"
};

// "Measurement filter", "Reference filter", "Shaking", "Interval (s)",
// "Port", "Reader", "Program version".
std::vector<std::string> detailHeader();

// The interval the reads came at: the median step between the arrivals of
// consecutive cycles, per cycle, to a tenth of a second; nothing with fewer
// than two reads that give values.
std::optional<double> readInterval(const Series& series);

// The detail fields of one read, in the header's order, as plain text
// (numbers as the exports write them, "" where a field is not known).
std::vector<std::string> detailFields(const core::ReadOut& read, std::optional<double> interval,
                                      const std::string& programVersion);

// The CSV file the parameters go to beside a CSV export at `path`:
// "… long.csv" gives "… long parameters.csv".
std::string parameterCsvPath(const std::string& path);

}  // namespace series
