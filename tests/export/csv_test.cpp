// CSV exports read back by Python's csv module: every label, count and value
// in its place, quoting that survives commas, quotes and line breaks, "." in
// numbers under a locale that writes ",", LF line ends, failed reads refused.
#include <QJsonArray>
#include <QTemporaryDir>
#include <clocale>
#include <cstdlib>
#include <gtest/gtest.h>

#include "exports/csv_writer.h"
#include "exports/read_fields.h"
#include "files.h"
#include "independent_reader.h"
#include "sample_reads.h"

namespace export_test {
namespace {

// Writes reads in both CSV shapes, the plate grid and one row per well, and compares the parsed
// cells with the reads they came from. Most tests use the fixture's temporary folder and go from
// an export call through csvRows back to the ReadOut. Raw bytes are looked at where parsing would
// hide the detail, such as line ends. The locale test writes to string sinks instead, because it
// changes state of the whole process and must put it back before checking. The last test needs no
// files and covers the texts for times, file names and numbers.
QString q(const std::string& text) { return QString::fromStdString(text); }

// GoogleTest builds a new fixture for each test, so each has its own folder, removed with it.
// Files of one test can't be seen by another.
class CsvExport : public ::testing::Test {
protected:
    // Only builds the name and creates nothing, so the refusal test can expect an empty folder
    // after calling it.
    std::string path(const std::string& name) const { return folder.filePath(q(name)).toStdString(); }
    QTemporaryDir folder;
};

TEST_F(CsvExport, PlateShapeHasColumnNumbersRowLettersAndEveryValue) {
    const core::ReadOut read = sampleRead(3);
    ASSERT_TRUE(exports::exportPlateCsv(read, path("plate.csv")).ok());

    const QJsonArray rows = csvRows(path("plate.csv")).array();
    ASSERT_EQ(rows.size(), 1 + core::kRows);
    QStringList header{""};
    for (int c = 1; c <= core::kColumns; ++c) header << QString::number(c);
    // The corner cell above the row letters is empty, so the file begins with ",1,2,".
    EXPECT_EQ(rows[0].toVariant().toStringList(), header);
    for (int r = 0; r < core::kRows; ++r) {
        const QJsonArray row = rows[r + 1].toArray();
        ASSERT_EQ(row.size(), 1 + core::kColumns);
        // Row 0 gives "A", row 1 gives "B", and so on; the letter takes the first cell, which
        // shifts the values one column to the right.
        EXPECT_EQ(row[0].toString(), QString(QChar('A' + r)));
        for (int c = 0; c < core::kColumns; ++c)
            EXPECT_DOUBLE_EQ(row[c + 1].toString().toDouble(), *read.well(r, c).value) << core::wellName(r, c);
    }
    // Checked on the raw bytes, since a CSV parser accepts either kind of line end and does not
    // tell whether the last line was closed.
    const std::string bytes = readBytes(path("plate.csv"));
    EXPECT_EQ(bytes.find('\r'), std::string::npos);
    EXPECT_EQ(bytes.back(), '\n');
}

// Both dual and single reads are in the list, so the reference columns are tested filled and empty
// in the same file.
TEST_F(CsvExport, LongFormHasOneRowPerWellOfEveryRead) {
    std::vector<core::ReadOut> reads = sampleReads(3);   // dual, single, dual
    reads[1].note = "plate 7, lot B";   // the operator's note goes with every well of its read
    const exports::ExportResult result = exports::exportLongCsv(exports::readsOf(reads), path("long.csv"));
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.reads, 3);

    const QJsonArray rows = csvRows(path("long.csv")).array();
    ASSERT_EQ(rows.size(), 1 + 3 * core::kWells);
    EXPECT_EQ(rows[0].toVariant().toStringList(),
              QStringList({"read_id", "time", "well", "row", "column", "measurement_filter", "reference_filter",
                           "measurement_count", "reference_count", "value", "note"}));
    for (int n = 0; n < 3; ++n)
        for (int i = 0; i < core::kWells; ++i) {
            const core::ReadOut& read = reads[static_cast<size_t>(n)];
            const core::WellReading& well = read.wells[static_cast<size_t>(i)];
            // Row 0 is the header, then the reads follow one another with their wells in index
            // order. The first well of the second read is therefore row 1 + kWells.
            const QJsonArray row = rows[1 + n * core::kWells + i].toArray();
            const std::string where = "read " + std::to_string(n) + " well " + std::to_string(i);
            ASSERT_EQ(row.size(), 11) << where;
            EXPECT_EQ(row[0].toString(), q(read.id)) << where;
            // The samples are one second apart: 9 + n padded to two digits gives 09, 10 and 11.
            EXPECT_EQ(row[1].toString(), QString("2024-03-05T14:07:%1+01:00").arg(9 + n, 2, 10, QChar('0'))) << where;
            EXPECT_EQ(row[2].toString(), q(core::wellName(core::wellRow(i), core::wellColumn(i)))) << where;
            EXPECT_EQ(row[3].toString(), QString(QChar('A' + core::wellRow(i)))) << where;
            EXPECT_EQ(row[4].toString(), QString::number(core::wellColumn(i) + 1)) << where;
            EXPECT_EQ(row[5].toString(), "450") << where;
            // The read in the middle is the single one, so its reference filter must be an empty
            // cell.
            EXPECT_EQ(row[6].toString(), n % 2 ? "" : "620") << where;
            EXPECT_EQ(row[7].toString(), QString::number(*well.measurement)) << where;
            // A missing reference count is written as an empty cell, not as 0, which would look
            // like a real count.
            EXPECT_EQ(row[8].toString(), well.reference ? QString::number(*well.reference) : QString()) << where;
            EXPECT_DOUBLE_EQ(row[9].toString().toDouble(), *well.value) << where;
            EXPECT_EQ(row[10].toString(), n == 1 ? "plate 7, lot B" : "") << where;
        }
}

TEST_F(CsvExport, TextsWithSeparatorsQuotesAndLineBreaksReadBackWhole) {
    core::ReadOut read = sampleRead(0);
    read.id = "run \"7\", plate 2";
    read.measurementFilter = "450\nnm";
    read.referenceFilter = "=HYPERLINK(\"http://example.invalid\")";
    ASSERT_TRUE(exports::exportLongCsv(exports::readsOf({&read, 1}), path("quoted.csv")).ok());

    const QJsonArray rows = csvRows(path("quoted.csv")).array();
    // The line break inside the filter must not start a new record, so the row count is the same
    // as for plain texts.
    ASSERT_EQ(rows.size(), 1 + core::kWells);
    const QJsonArray first = rows[1].toArray();
    EXPECT_EQ(first[0].toString(), q(read.id));
    EXPECT_EQ(first[5].toString(), "450\nnm");
    // A text a spreadsheet would run as a formula stays text.
    EXPECT_EQ(first[6].toString(), "'" + q(read.referenceFilter));
}

// The steps depend on their order: build the locale, point LOCPATH at it, switch, write, and
// switch back. setlocale and the environment belong to the whole process, so anything left set
// would reach the tests that run later.
TEST_F(CsvExport, NumbersKeepTheirPointUnderACommaLocale) {
    // A locale whose decimal separator is "," built for the test.
    const QString locales = folder.filePath("locales");
    // The exit status is not checked here; it only goes into the skip message. Whether the locale
    // can be used is decided by setlocale below.
    const int built = std::system(("mkdir -p '" + locales.toStdString() + "' && localedef -i de_DE -f UTF-8 '" +
                                   locales.toStdString() + "/de_DE.UTF-8' >/dev/null 2>&1")
                                      .c_str());
    ::setenv("LOCPATH", locales.toLocal8Bit().constData(), 1);
    const char* set = std::setlocale(LC_ALL, "de_DE.UTF-8");
    // A null result means the locale could not be set. LOCPATH is cleared first because GTEST_SKIP
    // returns from the test at once.
    if (!set) {
        ::unsetenv("LOCPATH");
        GTEST_SKIP() << "no comma locale here (localedef " << built << ")";
    }
    char probe[16];
    // Without this probe the test could pass under a locale that writes a point anyway, and would
    // prove nothing.
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    EXPECT_STREQ(probe, "0,5");   // the locale is really in force

    const core::ReadOut read = sampleRead(1, false);   // A1 holds 1.001
    exports::StringSink plate;
    exports::writePlateCsv(read, plate);
    exports::StringSink rows;
    // This call writes no header, so the first line in the sink is already the row of A1.
    exports::writeLongCsvLines(read, exports::exportLongColumns(), rows);
    // The sinks hold the finished text, so the locale can go back before the checks.
    std::setlocale(LC_ALL, "C");
    ::unsetenv("LOCPATH");

    // The line break before "A" ties the match to the start of the first plate row, and the comma
    // after 1.001 shows that the cell ends there.
    EXPECT_NE(plate.text().find("\nA,1.001,"), std::string::npos) << plate.text();
    EXPECT_EQ(plate.text().find("1,001"), std::string::npos);
    // The row of A1: 11 fields, so no value was split by a decimal comma.
    const std::string firstRow = rows.text().substr(0, rows.text().find('\n'));
    // Eleven fields have ten commas between them; a value written as 1,001 would make it eleven
    // commas.
    EXPECT_EQ(std::count(firstRow.begin(), firstRow.end(), ','), 10) << firstRow;
}

TEST_F(CsvExport, FailedReadIsRefusedWithItsReasonAndWritesNothing) {
    const core::ReadOut failed = failedRead();
    const exports::ExportResult plate = exports::exportPlateCsv(failed, path("plate.csv"));
    EXPECT_EQ(plate.status, exports::ExportResult::Status::Refused);
    EXPECT_EQ(plate.error, "The read-out of 2024-03-05 14:07:09 could not be decoded: it holds no values to export.");

    // Among others: the whole export is refused, not cut off after the good reads.
    const std::vector<core::ReadOut> reads = {sampleRead(0), sampleRead(1), failed};
    // The failed read is last, so a writer that streamed read by read would already have written
    // two of them.
    const exports::ExportResult long_ = exports::exportLongCsv(exports::readsOf(reads), path("long.csv"));
    EXPECT_EQ(long_.status, exports::ExportResult::Status::Refused);
    EXPECT_EQ(long_.error, plate.error);
    // One look at the folder covers both refused exports above.
    EXPECT_TRUE(entries(folder.path()).isEmpty()) << entries(folder.path()).join(",").toStdString();
}

TEST(ReadFields, TimesNamesAndNumbers) {
    core::ReadOut read = sampleRead(0);
    EXPECT_EQ(exports::isoTime(read), "2024-03-05T14:07:09+01:00");
    // The moment stays the same and only the offset changes: 14:07:09+01:00 is 13:07:09 UTC, and
    // three and a half hours less is 09:37:09.
    read.utcOffsetSeconds = -(3 * 3600 + 30 * 60);
    EXPECT_EQ(exports::isoTime(read), "2024-03-05T09:37:09-03:30");
    EXPECT_EQ(exports::suggestedName(read, ".csv"), "Measurement 2024-03-05 09-37-09.csv");

    core::ReadOut loaded;   // from a result file: a date label, no arrival time
    // The trailing blank must be dropped. No offset is added to the time, since a label does not
    // say one.
    loaded.dateLabel = "2023-12-31 23:59:58 ";
    EXPECT_EQ(exports::isoTime(loaded), "2023-12-31T23:59:58");
    EXPECT_EQ(exports::suggestedName(loaded, ".xlsx"), "Measurement 2023-12-31 23-59-58.xlsx");
    // With neither an arrival time nor a label the name has no date part.
    EXPECT_EQ(exports::suggestedName(core::ReadOut{}, ".pdf"), "Measurement.pdf");

    EXPECT_EQ(exports::numberText(-0.25), "-0.25");
    EXPECT_EQ(exports::numberText(1.037), "1.037");
    // The sum is not the same double as 0.3, so a shorter text would read back as another number.
    EXPECT_EQ(exports::numberText(0.1 + 0.2), "0.30000000000000004");   // reads back to the same double
    EXPECT_EQ(exports::shakingText({"high", 30}), "high, 30 s");
    EXPECT_EQ(exports::shakingText({}), "none");
}

}  // namespace
}  // namespace export_test
