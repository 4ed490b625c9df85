#include "cli/read_out_render.h"

#include <charconv>
#include <cmath>
#include <ctime>

#include "export/csv_writer.h"
#include "results/result_text.h"

namespace cli {

namespace {

std::string trimmed(const std::string& text) {
    const size_t a = text.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return text.substr(a, text.find_last_not_of(' ') - a + 1);
}

// The value as the cell shows it, or "" when there is none.
std::string valueText(const core::WellReading& well) {
    if (!well.value || !std::isfinite(*well.value)) return {};
    return trimmed(well.text);
}

using exports::csvField;

}  // namespace

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + '"';
}

namespace {

// "2026-12-18T20:01:02Z"
std::string isoTime(std::chrono::system_clock::time_point when) {
    if (when == std::chrono::system_clock::time_point{}) return {};
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char buf[32];
    const size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return std::string(buf, n);
}

std::string jsonNumberOrNull(const std::optional<int>& value) {
    return value ? std::to_string(*value) : "null";
}

}  // namespace

std::string secondsText(double seconds) {
    char buf[32];
    const auto end = std::to_chars(buf, buf + sizeof buf, seconds, std::chars_format::fixed, 3).ptr;
    return std::string(buf, end);
}

std::optional<Format> formatNamed(const std::string& name) {
    if (name == "csv") return Format::Csv;
    if (name == "csv-long") return Format::CsvLong;
    if (name == "json") return Format::Json;
    if (name == "result") return Format::Result;
    return std::nullopt;
}

std::optional<double> cellValue(const std::string& text) {
    std::string t = trimmed(text);
    if (!t.empty() && t[0] == '+') t.erase(0, 1);
    if (t.empty()) return std::nullopt;
    double value = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
    return value;
}

std::string render(const core::ReadOut& readOut, Format format, const Additions* additions) {
    switch (format) {
    case Format::Csv: return renderCsv(readOut);
    case Format::CsvLong: return renderCsvLong(readOut, additions);
    case Format::Json: return renderJson(readOut, additions);
    case Format::Result: return renderResultText(readOut);
    }
    return {};
}

std::string renderCsv(const core::ReadOut& readOut) {
    std::string out = "row";
    for (int c = 0; c < core::kColumns; ++c) out += "," + std::to_string(c + 1);
    out += '\n';
    for (int r = 0; r < core::kRows; ++r) {
        out += static_cast<char>('A' + r);
        for (int c = 0; c < core::kColumns; ++c) out += "," + valueText(readOut.well(r, c));
        out += '\n';
    }
    return out;
}

std::string renderCsvLong(const core::ReadOut& readOut, const Additions* additions) {
    std::string out = "well,row,column,value,filter,reference" + (additions ? additions->csvLongHeader : "") + "\n";
    for (int r = 0; r < core::kRows; ++r)
        for (int c = 0; c < core::kColumns; ++c) {
            out += core::wellName(r, c) + ',' + static_cast<char>('A' + r) + ',' + std::to_string(c + 1) + ',' +
                   valueText(readOut.well(r, c)) + ',' + csvField(readOut.measurementFilter) + ',' +
                   csvField(readOut.referenceFilter) +
                   (additions ? additions->csvLongWells[static_cast<size_t>(core::wellIndex(r, c))] : "") + '\n';
        }
    return out;
}

std::string renderJson(const core::ReadOut& readOut, const Additions* additions) {
    std::string out = "{\n";
    if (readOut.cycle > 0) {
        out += "  \"cycle\": " + std::to_string(readOut.cycle) + ",\n";
        out += "  \"elapsedSeconds\": " + secondsText(readOut.elapsedSeconds) + ",\n";
    }
    out += "  \"measurementFilter\": " + jsonString(readOut.measurementFilter) + ",\n";
    out += "  \"referenceFilter\": " +
           (readOut.referenceFilter.empty() ? std::string("null") : jsonString(readOut.referenceFilter)) + ",\n";
    out += "  \"shaking\": " +
           (readOut.shaking.mode.empty()
                ? std::string("null")
                : "{\"mode\": " + jsonString(readOut.shaking.mode) +
                      ", \"seconds\": " + std::to_string(readOut.shaking.seconds) + "}") +
           ",\n";
    out += "  \"started\": " + jsonString(isoTime(readOut.started)) + ",\n";
    out += "  \"arrived\": " + jsonString(isoTime(readOut.arrived)) + ",\n";
    out += "  \"date\": " + jsonString(readOut.dateLabel) + ",\n";
    out += "  \"port\": " + jsonString(readOut.port) + ",\n";
    out += "  \"stableName\": " + jsonString(readOut.stableName) + ",\n";
    out += "  \"wells\": [\n";
    for (int i = 0; i < core::kWells; ++i) {
        const core::WellReading& w = readOut.wells[static_cast<size_t>(i)];
        const std::string value = valueText(w);
        out += "    {\"well\": " + jsonString(core::wellName(core::wellRow(i), core::wellColumn(i))) +
               ", \"row\": " + jsonString(std::string(1, static_cast<char>('A' + core::wellRow(i)))) +
               ", \"column\": " + std::to_string(core::wellColumn(i) + 1) +
               ", \"value\": " + (value.empty() ? std::string("null") : value) +
               ", \"text\": " + jsonString(w.text);
        if (w.measurement) out += ", \"measurement\": " + jsonNumberOrNull(w.measurement);
        if (w.reference) out += ", \"reference\": " + jsonNumberOrNull(w.reference);
        out += i + 1 < core::kWells ? "},\n" : "}\n";
    }
    out += "  ]";
    if (additions) out += additions->jsonMembers;
    out += "\n}\n";
    return out;
}

std::string renderResultText(const core::ReadOut& readOut) {
    results::ResultTexts texts;
    for (int r = 0; r < core::kRows; ++r)
        for (int c = 0; c < core::kColumns; ++c) texts.cells[r][c] = readOut.well(r, c).text;
    texts.date = readOut.dateLabel;
    texts.measFilter = readOut.filterLabel;
    texts.refFilter = readOut.referenceLabel;
    return results::composeResultText(texts, results::kFileSeparator);
}

}  // namespace cli
