#pragma once
// The read-out as the command line writes it: a plate-shaped CSV, one line
// per well (csv-long), JSON, an Allotrope Simple Model document (asm), or the
// result text exactly as the window's Save writes it. Numbers always use '.', whatever the locale.
//
// A small rendering of its own; the shared exporters can take its place.
#include <optional>
#include <string>

#include "core/read_out.h"

namespace cli {

enum class Format { Csv, CsvLong, Json, Result, Asm };

std::optional<Format> formatNamed(const std::string& name);

std::string render(const core::ReadOut& readOut, Format format);

std::string renderCsv(const core::ReadOut& readOut);
std::string renderCsvLong(const core::ReadOut& readOut);
// With the read's cycle and time in its series when it belongs to one.
std::string renderJson(const core::ReadOut& readOut);
std::string renderResultText(const core::ReadOut& readOut);

// "12.345": seconds with three decimals and a '.'.
std::string secondsText(double seconds);

// The number a cell text stands for ("0.123", " 1.50", "-0.05"), read in
// the POSIX form; nothing for an empty or unreadable text.
std::optional<double> cellValue(const std::string& text);

}  // namespace cli
