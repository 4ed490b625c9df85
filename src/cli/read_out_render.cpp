/*
 * Renders one read-out as text in the chosen format and parses format names and cell texts. The
 * layouts come from the exports and results code; what is decided here is which columns, extras
 * and labels they receive. The CSV renderers collect header and lines in a string sink and return
 * its text, so each result stands complete on its own.
 */
#include "cli/read_out_render.h"

#include <charconv>
#include <cmath>

#include "exports/asm_json.h"
#include "exports/csv_writer.h"
#include "exports/read_fields.h"
#include "exports/json_text.h"
#include "exports/read_json.h"
#include "results/result_text.h"

namespace cli {

namespace {

// Strips spaces only. A tab stays in the text and makes cellValue() return nothing.
std::string trimmed(const std::string& text) {
    const size_t a = text.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return text.substr(a, text.find_last_not_of(' ') - a + 1);
}


}  // namespace

std::string secondsText(double seconds) { return exports::secondsText(seconds); }

std::string jsonString(const std::string& text) { return exports::jsonString(text); }

std::optional<Format> formatNamed(const std::string& name) {
    if (name == "csv") return Format::Csv;
    if (name == "csv-long") return Format::CsvLong;
    if (name == "json") return Format::Json;
    if (name == "result") return Format::Result;
    if (name == "asm") return Format::Asm;
    return std::nullopt;
}

std::optional<double> cellValue(const std::string& text) {
    std::string t = trimmed(text);
    // std::from_chars takes neither leading spaces nor a plus sign, so both are removed first: "
    // +0.50" is parsed as "0.50".
    if (!t.empty() && t[0] == '+') t.erase(0, 1);
    if (t.empty()) return std::nullopt;
    double value = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    // The whole text must be used up: "1.5x" stops at the x and gives nothing instead of 1.5. A
    // number out of double's range fails through `ec`.
    if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
    return value;
}

// Additions reach only csv-long and json; the other three formats ignore them.
std::string render(const core::ReadOut& readOut, Format format, const Additions* additions) {
    switch (format) {
    case Format::Csv: return renderCsv(readOut);
    case Format::CsvLong: return renderCsvLong(readOut, additions);
    case Format::Json: return renderJson(readOut, additions);
    case Format::Result: return renderResultText(readOut);
    case Format::Asm: return exports::asmDocument(readOut);
    }
    return {};
}

std::string renderCsv(const core::ReadOut& readOut) {
    // `false` picks the columns of a single read; SeriesRender asks for the series form with
    // `true`.
    const exports::PlateForm& form = exports::measurementPlateForm(false);
    exports::StringSink out;
    out.write(exports::plateCsvHeader(form));
    exports::writePlateCsvLines(readOut, out, form);
    return out.text();
}

std::string renderCsvLong(const core::ReadOut& readOut, const Additions* additions) {
    const exports::LongColumns& columns = exports::measurementLongColumns(false);
    exports::StringSink out;
    // Header and lines must be given the same extra columns, or the values no longer stand under
    // their names. Without additions both get none.
    out.write(exports::longCsvHeader(columns, additions ? additions->extras.longColumns : std::vector<std::string>{}));
    exports::writeLongCsvLines(readOut, columns, out, additions ? &additions->extras : nullptr,
                               additions ? additions->extras.longColumns.size() : 0);
    return out.text();
}

std::string renderJson(const core::ReadOut& readOut, const Additions* additions) {
    return exports::readJson(readOut, false, additions ? additions->jsonMembers : std::string());
}

std::string renderResultText(const core::ReadOut& readOut) {
    results::ResultTexts texts;
    // The cells take the stored text and not the parsed value, so a cell without a number keeps
    // what it said.
    for (int r = 0; r < core::kRows; ++r)
        for (int c = 0; c < core::kColumns; ++c) texts.cells[r][c] = readOut.well(r, c).text;
    texts.date = readOut.dateLabel;
    texts.measFilter = readOut.filterLabel;
    texts.refFilter = readOut.referenceLabel;
    return results::composeResultText(texts, results::kFileSeparator);
}

}  // namespace cli
