#pragma once
// A series as CSV (RFC 4180 quoting, UTF-8, LF line ends, '.' as the decimal
// separator whatever the locale), streamed row by row to a sink.
//
// Long form, one row per read and well:
//   Series,Cycle,Elapsed (s),Time,Well,Value,Measurement count,Reference count
// Matrix form, one row per read:
//   Cycle,Elapsed (s),A1,A2,…,H12
// Both end every row in how it was read (series_details.h):
//   …,Measurement filter,Reference filter,Shaking,Interval (s),Port,Reader,Program version
// Failed reads give no rows; a missing number is an empty field.
#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "series/series.h"

namespace series {

using Sink = std::function<void(std::string_view)>;

void writeLongCsv(const Series& series, const Sink& sink, const std::string& programVersion = {});
void writeMatrixCsv(const Series& series, const Sink& sink, const std::string& programVersion = {});

// Shortest text that reads back as the same double, '.' separated.
std::string numberText(double value);
// The field as RFC 4180 wants it: quoted when it holds a comma, a quote or a
// line break. A text that a spreadsheet would take for a formula (leading
// '=', '+', '-', '@', tab or CR) is kept as text by a leading apostrophe.
std::string csvTextField(std::string_view text);

}  // namespace series
