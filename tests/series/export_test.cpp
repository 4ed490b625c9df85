// The exports read back by Python's csv module and openpyxl, from real files
// in a temporary folder: every field where it belongs, numbers as numbers,
// quoting that survives, files replaced whole or not at all.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <clocale>
#include <cstdio>

#include "series/series_csv.h"
#include "series/series_export.h"
#include "series_fixture.h"

namespace {

using series::ExportForm;
using series_testing::makeRead;
using series_testing::runPython;

// Prints the CSV file's rows as JSON lists of strings, and whether every
// line ended in a bare LF.
const QString kReadCsv = QStringLiteral(R"(
import csv, json, sys
raw = open(sys.argv[1], 'rb').read()
with open(sys.argv[1], newline='', encoding='utf-8') as f:
    rows = list(csv.reader(f))
print(json.dumps({'rows': rows, 'crlf': b'\r\n' in raw, 'lf_end': raw.endswith(b'\n')}))
)");

// Prints every sheet as rows of [type, value] pairs.
const QString kReadXlsx = QStringLiteral(R"(
import json, sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1], read_only=True)
out = {'sheets': book.sheetnames}
for sheet in book.worksheets:
    out[sheet.title] = [[[type(c).__name__, c] for c in row] for row in sheet.iter_rows(values_only=True)]
print(json.dumps(out))
)");

// Three cycles: the second failed; A1 of cycle 3 has no value.
series::Series sampleSeries(const std::string& id) {
    // Well w of cycle 1 holds (100 + w) / 1000, so A1 is 0.1 and H12 (w = 95) is 0.195. The
    // expected values in the tests below are worked out from these formulas.
    series::Series s(id);
    s.append(makeRead(id, 1, 0, [](int w) -> std::optional<double> { return (100 + w) / 1000.0; }));
    auto failed = makeRead(id, 2, 30.25, [](int) -> std::optional<double> { return std::nullopt; });
    // The flag is set on top of the missing values. The read stays in the series, so reads()[2] is
    // cycle 3, yet the exports give it no row.
    failed.failed = true;
    s.append(failed);
    // Values run from negative to positive: A2 is (-250 + 12.5) / 1000 = -0.2375, B1 (w = 12) is
    // -0.1 and H12 is 0.9375. This puts signs and four decimals into the files.
    s.append(makeRead(id, 3, 60.5, [](int w) -> std::optional<double> {
        if (w == 0) return std::nullopt;
        return (-250 + w * 12.5) / 1000.0;
    }));
    return s;
}

// Each test gets a fresh fixture and so an empty folder of its own, removed with its contents at
// the end. The checks on leftover files depend on that.
class Export : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::string path(const char* name) const { return dir.filePath(QString::fromLatin1(name)).toStdString(); }
    QJsonObject readCsv(const std::string& file) const {
        return runPython(kReadCsv, {QString::fromStdString(file)}).object();
    }
    // Hidden files are listed too, so a temporary file with a leading dot would be noticed. The
    // list is sorted by name, and a blank sorts before a dot: "long parameters.csv" comes before
    // "long.csv".
    QStringList leftovers() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
};

// Turns one parsed row into strings for comparison with a QStringList. A JSON value that is not a
// string would come out empty, so this suits the CSV reader's output but not the typed pairs of
// the workbook reader.
QStringList row(const QJsonArray& rows, int i) {
    QStringList out;
    for (const auto& v : rows[i].toArray()) out << v.toString();
    return out;
}

TEST_F(Export, LongCsvHasARowPerReadAndWell) {
    const std::string file = path("long.csv");
    ASSERT_TRUE(series::exportSeries(sampleSeries("3f0c-kin"), ExportForm::LongCsv, file).ok);
    const QJsonObject csv = readCsv(file);
    EXPECT_FALSE(csv["crlf"].toBool());
    EXPECT_TRUE(csv["lf_end"].toBool());
    const QJsonArray rows = csv["rows"].toArray();
    ASSERT_EQ(rows.size(), 1 + 2 * 96);   // the failed read gives no rows
    // Only the first eight columns are compared here; the seven detail columns that follow have
    // their own test in ExportDetails.
    EXPECT_EQ(row(rows, 0).mid(0, 8), (QStringList{"Series", "Cycle", "Elapsed (s)", "Time", "Well", "Value",
                                                   "Measurement count", "Reference count"}));
    EXPECT_EQ(row(rows, 1).mid(0, 8),
              (QStringList{"3f0c-kin", "1", "0", "2026-03-04T09:00:00+01:00", "A1", "0.1", "100", "100"}));
    // Well w of the n-th exported read, counting from 0, is in row 1 + 96n + w. H12 of the first
    // read is therefore row 96, and cycle 3, the second one exported, starts at row 97.
    EXPECT_EQ(row(rows, 96).mid(0, 8), (QStringList{"3f0c-kin", "1", "0", "2026-03-04T09:00:00+01:00", "H12", "0.195",
                                                    "195", "195"}));
    // Cycle 3: A1 without a value or counts; B1 = well 12.
    EXPECT_EQ(row(rows, 97).mid(0, 8),
              (QStringList{"3f0c-kin", "3", "60.5", "2026-03-04T09:01:00+01:00", "A1", "", "", ""}));
    // The time is written in whole seconds while the elapsed column keeps the half second. The
    // negative value stands as a plain number, without the apostrophe that text with a leading
    // minus gets.
    EXPECT_EQ(row(rows, 97 + 12).mid(0, 8), (QStringList{"3f0c-kin", "3", "60.5", "2026-03-04T09:01:00+01:00", "B1",
                                                         "-0.1", "-100", "112"}));
    // A parameter file appears even though no extras were passed. The exact list also shows that
    // no temporary file remains.
    EXPECT_TRUE(leftovers() == (QStringList{"long parameters.csv", "long.csv"})) << leftovers().join(",").toStdString();
}

TEST_F(Export, MatrixCsvHasARowPerReadAndAColumnPerWell) {
    const std::string file = path("matrix.csv");
    ASSERT_TRUE(series::exportSeries(sampleSeries("k"), ExportForm::MatrixCsv, file).ok);
    const QJsonArray rows = readCsv(file)["rows"].toArray();
    ASSERT_EQ(rows.size(), 3);
    const QStringList header = row(rows, 0);
    // Cycle and elapsed time, 96 wells, then the seven detail columns. Well w is in column 2 + w,
    // so B1 is in column 14 and H12 in column 97.
    ASSERT_EQ(header.size(), 98 + 7);
    EXPECT_EQ(header.mid(0, 4), (QStringList{"Cycle", "Elapsed (s)", "A1", "A2"}));
    EXPECT_EQ(header[2 + 12], "B1");
    EXPECT_EQ(header[97], "H12");
    const QStringList third = row(rows, 2);
    EXPECT_EQ(third.mid(0, 4), (QStringList{"3", "60.5", "", "-0.2375"}));
    EXPECT_EQ(third[97], "0.9375");
    // Every number reads back as the double written.
    const auto read = sampleSeries("k").reads()[2];
    // Starts at A2 because A1 of this cycle has no value to dereference. The comparison is exact,
    // so the digits written must be enough to restore the same double.
    for (int w = 1; w < 96; ++w) EXPECT_EQ(third[2 + w].toDouble(), *read.wells[static_cast<size_t>(w)].value) << w;
}

// Commas, quotes, line breaks and a leading '=' in the series id.
TEST_F(Export, TextFieldsSurviveQuotingAndStayText) {
    for (const std::string id : {"a,b", "say \"hi\"", "two\nlines", "=HYPERLINK(\"x\")", "-1"}) {
        const std::string file = path("quoted.csv");
        series::Series s(id);
        s.append(makeRead(id, 1, 0, [](int) -> std::optional<double> { return 1.0; }));
        ASSERT_TRUE(series::exportSeries(s, ExportForm::LongCsv, file).ok);
        const QJsonArray rows = readCsv(file)["rows"].toArray();
        // One header and 96 wells. The id with a line break would raise this count if its field
        // were not quoted.
        ASSERT_EQ(rows.size(), 97) << id;
        // A spreadsheet program may take text that starts with '=' or '-' for a formula, so such
        // an id is exported with an apostrophe in front: "-1" becomes "'-1". The other ids must
        // come back unchanged.
        const bool formula = id[0] == '=' || id[0] == '-';
        EXPECT_EQ(row(rows, 1)[0].toStdString(), (formula ? "'" : "") + id);
        // The well name still in column 4 shows that a comma or quote in the id did not shift the
        // fields after it.
        EXPECT_EQ(row(rows, 1)[4], "A1");
    }
}

// A comma-decimal C locale changes printf's numbers, not the files'.
TEST_F(Export, NumbersUseADotWhateverTheLocale) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // A copy is needed because the next setlocale call may overwrite the string that the pointer
    // refers to.
    const std::string saved = old ? old : "C";
    const bool german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    std::string text;
    series::writeMatrixCsv(sampleSeries("k"), [&](std::string_view bytes) { text.append(bytes); });
    // The locale belongs to the whole process, so it is put back as soon as the text is written;
    // otherwise later tests would run with decimal commas.
    std::setlocale(LC_NUMERIC, saved.c_str());
    // The two commas in a row are the missing A1 of cycle 3. With a decimal comma 60.5 would read
    // "60,5" and look like two fields.
    EXPECT_NE(text.find("\n3,60.5,,-0.2375,"), std::string::npos) << text.substr(0, 400);
    if (!german) std::printf("no de_DE.UTF-8 locale here: numbers checked in the C locale only\n");
}

TEST_F(Export, XlsxHasASheetPerFormWithNumbersAsNumbers) {
    const std::string file = path("series.xlsx");
    ASSERT_TRUE(series::exportSeries(sampleSeries("3f0c-kin"), ExportForm::Xlsx, file).ok);
    const QJsonObject book = runPython(kReadXlsx, {QString::fromStdString(file)}).object();
    EXPECT_EQ(book["sheets"].toArray(), (QJsonArray{"Long form", "Matrix", "Parameters"}));

    const QJsonArray longRows = book["Long form"].toArray();
    ASSERT_EQ(longRows.size(), 1 + 2 * 96);
    // Gives the [type, value] pair of one cell: element 0 is the Python type name, element 1 the
    // value.
    const auto cell = [](const QJsonArray& rows, int r, int c) { return rows[r].toArray()[c].toArray(); };
    EXPECT_EQ(cell(longRows, 0, 0)[1].toString(), "Series");
    EXPECT_EQ(cell(longRows, 0, 7)[1].toString(), "Reference count");
    EXPECT_EQ(cell(longRows, 1, 0)[1].toString(), "3f0c-kin");
    EXPECT_EQ(cell(longRows, 1, 3)[1].toString(), "2026-03-04T09:00:00+01:00");
    EXPECT_EQ(cell(longRows, 1, 4)[1].toString(), "A1");
    // Cycle, elapsed time, value and both counts must not be stored as text. Python may report int
    // or float depending on the number, so the check only rules out "str".
    for (const int c : {1, 2, 5, 6, 7}) EXPECT_NE(cell(longRows, 96, c)[0].toString(), "str") << c;
    EXPECT_DOUBLE_EQ(cell(longRows, 96, 5)[1].toDouble(), 0.195);
    EXPECT_EQ(cell(longRows, 96, 6)[1].toInt(), 195);
    EXPECT_DOUBLE_EQ(cell(longRows, 97, 2)[1].toDouble(), 60.5);
    // A missing value must be an empty cell; a zero or an empty string would be taken for data.
    EXPECT_EQ(cell(longRows, 97, 5)[0].toString(), "NoneType");   // A1 of cycle 3: empty

    const QJsonArray matrix = book["Matrix"].toArray();
    ASSERT_EQ(matrix.size(), 3);
    EXPECT_EQ(cell(matrix, 0, 2)[1].toString(), "A1");
    EXPECT_EQ(cell(matrix, 0, 97)[1].toString(), "H12");
    EXPECT_EQ(cell(matrix, 2, 0)[1].toInt(), 3);
    EXPECT_EQ(cell(matrix, 2, 2)[0].toString(), "NoneType");
    EXPECT_DOUBLE_EQ(cell(matrix, 2, 3)[1].toDouble(), -0.2375);
    // The parameters have their own sheet here, so unlike a CSV export no second file appears.
    EXPECT_TRUE(leftovers() == QStringList{"series.xlsx"}) << leftovers().join(",").toStdString();
}

// A file in the way is replaced whole; a folder in the way or a missing
// folder is an error with the system's reason, and nothing is left behind.
TEST_F(Export, ReplacesWholeOrRefuses) {
    const std::string file = path("out.csv");
    {
        QFile old(QString::fromStdString(file));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // The old content is much larger than the matrix CSV, so a tail that survived would show
        // as "xxxx". The enclosing block closes the file before the export replaces it.
        old.write(QByteArray(100000, 'x'));
    }
    for (const auto form : {ExportForm::MatrixCsv, ExportForm::Xlsx}) {
        ASSERT_TRUE(series::exportSeries(sampleSeries("k"), form, file).ok);
        QFile back(QString::fromStdString(file));
        ASSERT_TRUE(back.open(QIODevice::ReadOnly));
        const QByteArray bytes = back.readAll();
        EXPECT_FALSE(bytes.contains("xxxx"));
        // "PK" opens every zip archive that has entries, which an .xlsx file is; "Cycle," is the
        // start of the matrix header. The second round also replaces a CSV by a workbook at the
        // same path.
        EXPECT_TRUE(bytes.startsWith(form == ExportForm::Xlsx ? "PK" : "Cycle,"));
    }

    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    for (const auto form : {ExportForm::LongCsv, ExportForm::MatrixCsv, ExportForm::Xlsx}) {
        const auto intoFolder = series::exportSeries(sampleSeries("k"), form, path("folder"));
        EXPECT_FALSE(intoFolder.ok);
        EXPECT_EQ(intoFolder.error, "Is a directory");
        // The exporter does not create missing folders, so the path fails with the system's own
        // message.
        const auto missing = series::exportSeries(sampleSeries("k"), form, path("gone/out.csv"));
        EXPECT_FALSE(missing.ok);
        EXPECT_EQ(missing.error, "No such file or directory");
    }
    // Both files come from the successful matrix export. The refused exports must not leave a
    // parameter file either, such as one named after the folder.
    EXPECT_TRUE(leftovers() == (QStringList{"out parameters.csv", "out.csv"})) << leftovers().join(",").toStdString();
}

// Every row ends in how the series was read, after the columns it always
// had; the parameters go beside a CSV export and into a sheet of the .xlsx.
class ExportDetails : public Export {
protected:
    // Cycles 1, 2 and 4 at 0, 30.02 and 89.98 s: one missed, the interval 30.
    static series::Series shakenSeries() {
        series::Series s("kin-d");
        // The steps are 30.02 s for one cycle and 59.96 s for two, or 29.98 s per cycle, which
        // gives the interval of 30 that the tests expect.
        for (const auto& [cycle, t] : {std::pair{1, 0.0}, {2, 30.02}, {4, 89.98}}) {
            auto read = makeRead("kin-d", cycle, t, [t](int w) -> std::optional<double> { return 0.1 + w * t / 1000; });
            read.shaking = {"medium", 10};
            read.port = "ttyUSB0";
            // The "Reader" column shows this name, while the "Port" column shows the port, which
            // is why the two differ here.
            read.stableName = "usb-FTDI_FT232R_A1-if00-port0";
            s.append(read);
        }
        return s;
    }
    static series::ExportExtras extras() {
        series::ExportExtras e;
        e.programVersion = "9.8.7";
        // values[i] ends up in column 5 + i of the parameter table, after kind, name, type, wells
        // and points. Entries left unset must come out empty, not as 0.
        series::ParameterRow well{"well", "A1", "sample", "A1", 3, {}};
        well.values[0] = 12.5;
        well.values[4] = 0.25;
        // The comma and quotes in the name test quoting in the CSV and must reach the workbook
        // unchanged.
        series::ParameterRow group{"group", "ctrl, \"high\"", "control", "B1 B2", 3, {}};
        group.values[6] = -3.75;
        e.parameters.rows = {well, group};
        return e;
    }
};

TEST_F(ExportDetails, CsvRowsEndInTheDetailsAndParametersGoBeside) {
    const QStringList details{"Measurement filter", "Reference filter", "Shaking", "Interval (s)",
                              "Port", "Reader", "Program version"};
    // Both filters come from makeRead, the program version from the extras and the rest from
    // shakenSeries. Shaking mode and duration are joined into one field.
    const QStringList values{"450", "620", "medium, 10 s", "30", "ttyUSB0", "usb-FTDI_FT232R_A1-if00-port0", "9.8.7"};
    for (const auto form : {ExportForm::LongCsv, ExportForm::MatrixCsv}) {
        const std::string file = path(form == ExportForm::LongCsv ? "s long.csv" : "s matrix.csv");
        ASSERT_TRUE(series::exportSeries(shakenSeries(), form, file, extras()).ok);
        const QJsonArray rows = readCsv(file)["rows"].toArray();
        // The number of columns in front of the details: 8 in the long form, 2 + 96 = 98 in the
        // matrix.
        const int before = form == ExportForm::LongCsv ? 8 : 98;
        ASSERT_EQ(rows.size(), form == ExportForm::LongCsv ? 1 + 3 * 96 : 4);
        EXPECT_EQ(row(rows, 0).mid(before), details);
        // The details are repeated in each data row of both forms, so a single row is complete
        // without the others.
        for (int r = 1; r < rows.size(); ++r) EXPECT_EQ(row(rows, r).mid(before), values) << r;

        const std::string beside = series::parameterCsvPath(file);
        // " parameters" goes in front of the extension, so exports with different names in one
        // folder keep separate parameter files.
        EXPECT_EQ(beside, form == ExportForm::LongCsv ? path("s long parameters.csv") : path("s matrix parameters.csv"));
        const QJsonArray parameters = readCsv(beside)["rows"].toArray();
        ASSERT_EQ(parameters.size(), 3);
        EXPECT_EQ(row(parameters, 0),
                  (QStringList{"Kind", "Name", "Type", "Wells", "Points", "Max slope (mOD/min)", "Lag time (min)",
                               "Max specific growth rate (1/h)", "Doubling time (min)", "Max value",
                               "Time to half max (min)", "Area under curve (value × min)"}));
        // values[0] is in column 5 and values[4] in column 9; the five unset ones are empty
        // fields.
        EXPECT_EQ(row(parameters, 1),
                  (QStringList{"well", "A1", "sample", "A1", "3", "12.5", "", "", "", "0.25", "", ""}));
        EXPECT_EQ(row(parameters, 2),
                  (QStringList{"group", "ctrl, \"high\"", "control", "B1 B2", "3", "", "", "", "", "", "", "-3.75"}));
    }
}

TEST_F(ExportDetails, XlsxCarriesTheDetailsAndAParameterSheet) {
    const std::string file = path("s.xlsx");
    ASSERT_TRUE(series::exportSeries(shakenSeries(), ExportForm::Xlsx, file, extras()).ok);
    const QJsonObject book = runPython(kReadXlsx, {QString::fromStdString(file)}).object();
    const auto cell = [](const QJsonArray& rows, int r, int c) { return rows[r].toArray()[c].toArray(); };
    // `first` is the first detail column, so the offsets 0 to 6 mean the same detail on both
    // sheets.
    for (const auto& [sheet, first] : {std::pair{"Long form", 8}, {"Matrix", 98}}) {
        const QJsonArray rows = book[QLatin1String(sheet)].toArray();
        EXPECT_EQ(cell(rows, 0, first)[1].toString(), "Measurement filter") << sheet;
        EXPECT_EQ(cell(rows, 0, first + 6)[1].toString(), "Program version") << sheet;
        EXPECT_EQ(cell(rows, 1, first + 2)[1].toString(), "medium, 10 s") << sheet;
        EXPECT_EQ(cell(rows, 1, first + 3)[0].toString(), "int") << sheet;   // the interval, a number
        EXPECT_EQ(cell(rows, 1, first + 3)[1].toInt(), 30) << sheet;
        EXPECT_EQ(cell(rows, 1, first + 5)[1].toString(), "usb-FTDI_FT232R_A1-if00-port0") << sheet;
        EXPECT_EQ(cell(rows, 1, first + 6)[1].toString(), "9.8.7") << sheet;
    }
    const QJsonArray parameters = book["Parameters"].toArray();
    ASSERT_EQ(parameters.size(), 3);
    EXPECT_EQ(cell(parameters, 0, 5)[1].toString(), "Max slope (mOD/min)");
    EXPECT_EQ(cell(parameters, 1, 1)[1].toString(), "A1");
    EXPECT_DOUBLE_EQ(cell(parameters, 1, 5)[1].toDouble(), 12.5);
    EXPECT_EQ(cell(parameters, 1, 6)[0].toString(), "NoneType");
    EXPECT_EQ(cell(parameters, 2, 1)[1].toString(), "ctrl, \"high\"");
    // The group's values[6] is in column 5 + 6 = 11, the last one, and stays a number despite its
    // minus sign.
    EXPECT_DOUBLE_EQ(cell(parameters, 2, 11)[1].toDouble(), -3.75);
    EXPECT_TRUE(leftovers() == QStringList{"s.xlsx"}) << leftovers().join(",").toStdString();
}

TEST(ExportInterval, MedianStepPerCycle) {
    struct Case {
        std::vector<std::pair<int, double>> reads;
        std::optional<double> interval;
    };
    // Each step is divided by the cycles it spans, and the median is rounded to a tenth of a
    // second. In the third case 59.96, 60.08 and 59.96 give 59.96, so 60.0; in the fourth 20.1 / 2
    // = 10.05 gives 10.1. Fewer than two reads have no step and so no interval.
    const Case cases[] = {
        {{}, std::nullopt},
        {{{1, 0}}, std::nullopt},
        {{{1, 0}, {2, 59.96}, {3, 120.04}, {4, 180}}, 60.0},
        {{{1, 0}, {3, 20.1}}, 10.1},                         // a missed cycle counts
        {{{1, 0}, {2, 30}, {3, 60}, {4, 200}}, 30.0},        // one late read does not move it
    };
    for (const Case& c : cases) {
        series::Series s("i");
        for (const auto& [cycle, t] : c.reads) s.append(makeRead("i", cycle, t, [](int) { return 1.0; }));
        // An exact comparison of optionals: it checks the rounding and tells "no interval" from an
        // interval of 0.
        EXPECT_EQ(series::readInterval(s), c.interval) << c.reads.size();
    }
}

// The names offered: the first read's time, the filters and the series'
// note, never its UUID, and nothing that leads out of the folder.
TEST(ExportNames, FromTimeFiltersAndNoteWithoutPathCharacters) {
    // The label is for display and keeps the note as it was typed, while the file name is made
    // from the same parts with unsuitable characters replaced.
    struct Case {
        const char* note;
        const char* reference;
        const char* label;
        const char* longName;
    };
    // In the file name the colons become '-', and so does the slash between the filters. A slash
    // or tab in the note becomes a blank, and a blank left at the end of the note is dropped. An
    // empty reference filter or note leaves no separator behind.
    const Case cases[] = {
        {"", "620", "2026-03-04 09:00:00, 450/620", "Series 2026-03-04 09-00-00 450-620 long.csv"},
        {"", "", "2026-03-04 09:00:00, 450", "Series 2026-03-04 09-00-00 450 long.csv"},
        {"plate 7", "620", "2026-03-04 09:00:00, 450/620, plate 7", "Series 2026-03-04 09-00-00 450-620 plate 7 long.csv"},
        {"../../etc/pass wd", "", "2026-03-04 09:00:00, 450, ../../etc/pass wd",
         "Series 2026-03-04 09-00-00 450 .. .. etc pass wd long.csv"},
        {"Zellen: Hü\tgel/", "", "2026-03-04 09:00:00, 450, Zellen: Hü\tgel/", "Series 2026-03-04 09-00-00 450 Zellen- Hü gel long.csv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        auto read = makeRead("3f0c-uuid", 1, 0, [](int) { return 0.5; });
        read.referenceFilter = c.reference;
        read.note = c.note;
        series::Series s("3f0c-uuid");
        s.append(read);
        EXPECT_EQ(series::seriesLabel(s), c.label);
        EXPECT_EQ(series::proposedFileName(s, ExportForm::LongCsv), c.longName);
    }
    series::Series plain("3f0c-uuid");
    // makeRead's own filters, 450 and 620, are used here without a note.
    plain.append(makeRead("3f0c-uuid", 1, 0, [](int) { return 0.5; }));
    EXPECT_EQ(series::proposedFileName(plain, ExportForm::MatrixCsv), "Series 2026-03-04 09-00-00 450-620 matrix.csv");
    // The workbook holds both forms, so its name carries neither "long" nor "matrix".
    EXPECT_EQ(series::proposedFileName(plain, ExportForm::Xlsx), "Series 2026-03-04 09-00-00 450-620.xlsx");
    // Without a read there is no time or filter to name: the file name falls back to the bare word
    // and the label is empty.
    EXPECT_EQ(series::proposedFileName(series::Series(), ExportForm::Xlsx), "Series.xlsx");
    EXPECT_EQ(series::seriesLabel(series::Series()), "");
}

}  // namespace
