#pragma once
// The read-out as the command line writes it: a plate-shaped CSV, one line
// per well (csv-long), JSON, an Allotrope Simple Model document (asm), or the
// result text exactly as the window's Save writes it. Numbers always use '.', whatever the locale.
//
// The tables are laid out by the exports' CSV code with the command line's
// own columns.
#include <array>
#include <optional>
#include <string>

#include "core/read_out.h"
#include "exports/read_extras.h"

namespace cli {

enum class Format { Csv, CsvLong, Json, Result, Asm };

std::optional<Format> formatNamed(const std::string& name);

// What a plate layout adds to a read's output: columns at the end of the
// csv-long header and of each well's line (the exports' extras of the
// read), members at the end of the json object. Without additions the
// output is as it always was.
struct Additions {
    exports::ReadExtras extras;
    std::string jsonMembers;   // each ",\n  \"name\": value"
};

std::string render(const core::ReadOut& readOut, Format format, const Additions* additions = nullptr);

std::string renderCsv(const core::ReadOut& readOut);
std::string renderCsvLong(const core::ReadOut& readOut, const Additions* additions = nullptr);
// With the read's cycle and time in its series when it belongs to one.
std::string renderJson(const core::ReadOut& readOut, const Additions* additions = nullptr);
std::string renderResultText(const core::ReadOut& readOut);

// "12.345": seconds with three decimals and a '.'.
std::string secondsText(double seconds);

// The number a cell text stands for ("0.123", " 1.50", "-0.05"), read in
// the POSIX form; nothing for an empty or unreadable text.
std::optional<double> cellValue(const std::string& text);

// A JSON string literal, quotes and escapes included.
std::string jsonString(const std::string& text);

}  // namespace cli
