/*
 * Reads a layout from CSV text and writes one back. parseLayout cuts the text into records, splits
 * each with splitCsvLine, then checks field by field; it returns at the first error, so a layout
 * comes out just when the whole text passed. Reader and writer share the header constant, the type
 * words and the plain number format, so a change to one of them has to suit both directions. The
 * numbers are parsed and printed without a locale, which keeps '.' as the decimal point
 * everywhere.
 */
#include "analysis/layout_file.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <vector>

#include "core/utf8.h"
#include "exports/csv_writer.h"

namespace analysis {

namespace {

// One line's fields, quotes undone. False for a quote left open or text
// after a closing quote.
bool splitCsvLine(std::string_view line, std::vector<std::string>& fields) {
    // A field counts as quoted when the quote is its first character; a quote further on in an
    // unquoted field is kept as ordinary text.
    fields.clear();
    std::string field;
    size_t i = 0;
    while (true) {
        field.clear();
        if (i < line.size() && line[i] == '"') {
            ++i;
            while (true) {
                if (i >= line.size()) return false;
                if (line[i] == '"') {
                    // A doubled quote stands for one: "a""b" in quotes gives a"b. This test must
                    // come before the one that takes a quote as the end of the field.
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line[i++];
            }
            if (i < line.size() && line[i] != ',') return false;
        } else {
            while (i < line.size() && line[i] != ',') field += line[i++];
        }
        fields.push_back(field);
        // The end is tested before the comma is stepped over, so a trailing comma still yields a
        // last empty field: "a," gives "a" and "".
        if (i >= line.size()) return true;
        ++i;   // the comma
    }
}

std::string where(int line, const char* field) {
    return "line " + std::to_string(line) + ", field " + field + ": ";
}

}  // namespace

std::optional<int> wellNamed(std::string_view name) {
    // The length limit leaves at most two digits after the row letter, so the column sum cannot
    // overflow.
    if (name.size() < 2 || name.size() > 3) return std::nullopt;
    const char row = name[0];
    if (row < 'A' || row >= 'A' + core::kRows) return std::nullopt;
    int column = 0;
    for (char c : name.substr(1)) {
        if (c < '0' || c > '9') return std::nullopt;
        column = column * 10 + (c - '0');
    }
    // A leading zero is refused, so each well has a single spelling: "A1" is accepted and "A01" is
    // not.
    if (name[1] == '0' || column < 1 || column > core::kColumns) return std::nullopt;
    return core::wellIndex(row - 'A', column - 1);
}

std::optional<double> plainNumber(std::string_view text) {
    size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    // The scan comes first because from_chars alone would also take exponents, "inf" and "nan".
    // "1e5" is refused here, while ".5" and "5." pass since one digit anywhere is enough.
    bool digits = false, point = false;
    for (size_t j = i; j < text.size(); ++j) {
        if (text[j] >= '0' && text[j] <= '9') digits = true;
        else if (text[j] == '.' && !point) point = true;
        else return std::nullopt;
    }
    if (!digits) return std::nullopt;
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number beyond the range of a double sets ec and is refused like any other bad text.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string plainNumberText(double value) {
    // Fixed notation can be long: the largest double has 309 digits before the point, and the
    // smallest ones need well over 300 places after it. 400 characters hold either, sign included.
    char buf[400];
    // The shortest text that reads back the same, in fixed notation: no exponent.
    const auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    return std::string(buf, result.ptr);
}

LayoutParse parseLayout(std::string_view text) {
    LayoutParse out;
    if (!core::isValidUtf8(text)) {
        out.error = "the file is not UTF-8 text";
        return out;
    }
    // The byte order mark has to go before the split, or it would stick to the first header name
    // and "well" would not match.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

    Layout layout;
    std::set<int> seen;
    std::optional<std::string> unit;
    int dilutionColumn = -1, unitColumn = -1;
    size_t columns = 0;
    int lineNo = 0;
    std::vector<std::string> fields;
    bool header = true;
    int nextLine = 1;
    while (!text.empty()) {
        // One record: up to a line feed outside quotes (a quoted field may
        // hold line breaks). Errors name the line it begins on.
        size_t end = 0;
        bool quoted = false;
        while (end < text.size() && (quoted || text[end] != '\n')) {
            // A doubled quote flips the state twice and so leaves it as it was; a line feed inside
            // a quoted field therefore does not end the record.
            if (text[end] == '"') quoted = !quoted;
            ++end;
        }
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == text.size() ? end : end + 1);
        lineNo = nextLine;
        nextLine += 1 + static_cast<int>(std::count(line.begin(), line.end(), '\n'));
        // With CRLF line ends the carriage return is still there after the cut at the line feed;
        // left in place it would become part of the last field. Blank lines are skipped afterwards
        // but have already been counted.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        if (!splitCsvLine(line, fields)) {
            out.error = "line " + std::to_string(lineNo) + ": a quoted field is not closed properly";
            return out;
        }
        if (header) {
            header = false;
            static const char* const kNames[] = {"well", "type", "group", "concentration"};
            for (size_t i = 0; i < 4; ++i)
                if (fields.size() <= i || fields[i] != kNames[i]) {
                    out.error = "line " + std::to_string(lineNo) + ": the header must begin with " + kLayoutHeader;
                    return out;
                }
            // The two optional columns may come in either order. The tests for a negative index
            // also refuse a column named twice, as the second one falls through to the error.
            for (size_t i = 4; i < fields.size(); ++i) {
                if (fields[i] == "dilution" && dilutionColumn < 0) dilutionColumn = static_cast<int>(i);
                else if (fields[i] == "unit" && unitColumn < 0) unitColumn = static_cast<int>(i);
                else {
                    out.error = "line " + std::to_string(lineNo) + ": header column '" + fields[i] +
                                "' is not known; after concentration come only dilution and unit";
                    return out;
                }
            }
            columns = fields.size();
            continue;
        }
        // An exact match with the header's count is what makes the fixed indices 0 to 3 and the
        // two optional column indices below valid for this record.
        if (fields.size() != columns) {
            out.error = "line " + std::to_string(lineNo) + ": " + std::to_string(fields.size()) +
                        " fields; the header has " + std::to_string(columns);
            return out;
        }
        const auto well = wellNamed(fields[0]);
        if (!well) {
            out.error = where(lineNo, "well") + "'" + fields[0] + "' is not a well; wells are A1 to H12";
            return out;
        }
        // Wells may come in any order, but a repeated one is an error; otherwise the later line
        // would silently replace the earlier role.
        if (!seen.insert(*well).second) {
            out.error = where(lineNo, "well") + fields[0] + " is given twice";
            return out;
        }
        const auto type = typeNamed(fields[1]);
        if (!type) {
            out.error = where(lineNo, "type") + "'" + fields[1] +
                        "' is not a type; allowed are empty, blank, sample, standard, control";
            return out;
        }
        WellRole& role = layout.wells[static_cast<size_t>(*well)];
        role.type = *type;
        role.group = fields[2];
        if (*type == WellType::Standard) {
            const auto c = plainNumber(fields[3]);
            if (!c || *c < 0) {
                out.error = where(lineNo, "concentration") + "'" + fields[3] +
                            "' is not allowed; a standard needs a number of 0 or more with '.', e.g. 12.5";
                return out;
            }
            // 0 is a valid concentration for a standard, so a missing one is told apart by the
            // optional being unset, not by its value.
            role.concentration = *c;
        } else if (!fields[3].empty()) {
            out.error = where(lineNo, "concentration") + "only a standard takes a concentration";
            return out;
        }
        if (dilutionColumn >= 0 && !fields[static_cast<size_t>(dilutionColumn)].empty()) {
            const std::string& text = fields[static_cast<size_t>(dilutionColumn)];
            const auto d = plainNumber(text);
            if (!d || !(*d > 0)) {
                out.error = where(lineNo, "dilution") + "'" + text + "' is not allowed; a factor above 0, e.g. 10";
                return out;
            }
            if (role.group.empty()) {
                out.error = where(lineNo, "dilution") + "a dilution belongs to a group; give the well a group";
                return out;
            }
            // emplace keeps the factor seen first. Later lines of the group may repeat it or leave
            // the field empty; 10 on one line and 20 on another is an error.
            const auto [at, added] = layout.dilutions.emplace(role.group, *d);
            if (!added && at->second != *d) {
                out.error = where(lineNo, "dilution") + "group " + role.group + " has dilution " +
                            plainNumberText(at->second) + " on an earlier line";
                return out;
            }
        }
        if (unitColumn >= 0 && !fields[static_cast<size_t>(unitColumn)].empty()) {
            const std::string& text = fields[static_cast<size_t>(unitColumn)];
            // The layout has one unit for all concentrations, so every line that names a unit must
            // name the same one. Empty fields are passed over.
            if (unit && *unit != text) {
                out.error = where(lineNo, "unit") + "'" + text + "' differs from '" + *unit + "' on an earlier line";
                return out;
            }
            unit = text;
        }
    }
    // The flag is still set when no record but blank lines was found. A header without well lines
    // is accepted and gives an empty layout.
    if (header) {
        out.error = std::string("the file is empty; it must begin with the header ") + kLayoutHeader;
        return out;
    }
    layout.unit = unit.value_or("");
    out.layout = std::move(layout);
    return out;
}

std::string layoutText(const Layout& layout) {
    // Only the dilutions of groups that have wells can be written.
    bool dilutions = false;
    for (const WellRole& role : layout.wells)
        dilutions = dilutions || (role.type != WellType::Empty && layout.dilutions.count(role.group) > 0);
    const bool unit = !layout.unit.empty();
    std::string out = kLayoutHeader;
    if (dilutions) out += ",dilution";
    if (unit) out += ",unit";
    out += '\n';
    bool unitWritten = false;
    for (int i = 0; i < core::kWells; ++i) {
        const WellRole& role = layout.wells[static_cast<size_t>(i)];
        // An empty well that still has a group name is written as well, so the name survives
        // writing and reading back.
        if (role.type == WellType::Empty && role.group.empty()) continue;
        out += core::wellName(core::wellRow(i), core::wellColumn(i)) + ',' + std::string(typeName(role.type)) + ',' +
               exports::csvField(role.group) + ',' +
               (role.type == WellType::Standard && role.concentration ? plainNumberText(*role.concentration) : "");
        // The comma is written even without a factor, because parseLayout refuses a line whose
        // field count differs from the header's.
        if (dilutions) {
            const auto d = layout.dilutions.find(role.group);
            out += ',' + (d != layout.dilutions.end() ? plainNumberText(d->second) : std::string());
        }
        // On the standards' lines, and on the first line in any case.
        if (unit) {
            // The first line written carries the unit even if its well is no standard; without
            // that, a layout of samples alone would lose its unit when read back.
            const bool here = role.type == WellType::Standard || !unitWritten;
            out += ',' + (here ? exports::csvField(layout.unit) : std::string());
            unitWritten = true;
        }
        out += '\n';
    }
    return out;
}

}  // namespace analysis
