/*
 * Renders the parameter table as text for the clipboard or for a CSV file. Both forms take their
 * titles from parameterHeader and their cells from fieldsOf, which keeps the columns in step, and
 * differ in separator and in how a field is made fit.
 */
#include "series/parameter_table.h"

#include "exports/csv_writer.h"
#include "exports/read_fields.h"

namespace series {

// The order is that of ParameterRow::values: title k heads value k, so the two must change
// together.
const std::array<const char*, kParameterCount> kParameterTitles = {
    "Max slope (mOD/min)", "Lag time (min)",         "Max specific growth rate (1/h)",
    "Doubling time (min)", "Max value",              "Time to half max (min)",
    "Area under curve (value × min)"};

std::vector<std::string> parameterHeader() {
    std::vector<std::string> header{"Kind", "Name", "Type", "Wells", "Points"};
    for (const char* title : kParameterTitles) header.emplace_back(title);
    return header;
}

namespace {

// The row's fields as text, each made fit by `field`.
template <typename Field>
std::string line(const std::vector<std::string>& fields, char separator, Field field) {
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) out += separator;
        out += field(fields[i]);
    }
    out += '\n';
    return out;
}

// A missing value still adds an empty field, so a row has 5 + 7 = 12 fields like the header.
std::vector<std::string> fieldsOf(const ParameterRow& row) {
    std::vector<std::string> fields{row.kind, row.name, row.type, row.wells, exports::numberText(row.points)};
    for (const auto& value : row.values) fields.push_back(value ? exports::numberText(*value) : std::string());
    return fields;
}

std::string tsvField(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return out;
}

}  // namespace

std::string parameterTsv(const ParameterTable& table) {
    std::string out = line(parameterHeader(), '\t', tsvField);
    for (const auto& row : table.rows) out += line(fieldsOf(row), '\t', tsvField);
    return out;
}

void writeParameterCsv(const ParameterTable& table, const Sink& sink) {
    sink(line(parameterHeader(), ',', exports::csvText));
    for (const auto& row : table.rows) {
        // Numbers stay bare; only the texts are quoted when they need it.
        const std::vector<std::string> fields = fieldsOf(row);
        std::string out;
        for (size_t i = 0; i < fields.size(); ++i) {
            if (i) out += ',';
            // Fields 0 to 3 are kind, name, type and wells; from 4 on they are numbers. csvText
            // would put an apostrophe before the minus of -0.5 and turn it into text.
            out += i < 4 ? exports::csvText(fields[i]) : fields[i];
        }
        out += '\n';
        sink(out);
    }
}

}  // namespace series
