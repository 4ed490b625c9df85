// The renderings of a read-out that the end-to-end reads cannot reach:
// cells without a number, texts that need quoting, a series' framing.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "cli/cli_run.h"
#include "cli/read_json.h"
#include "cli/read_out_render.h"
#include "cli/reduction_render.h"
#include "cli/series_render.h"

namespace {

// A full plate of 0.100 with three odd cells at the start of row A: a negative number, a text that
// is no number, and an empty cell. Text and value are separate fields, so a test that changes one
// must keep the other in step if it relies on both.
core::ReadOut sample() {
    core::ReadOut r;
    for (int i = 0; i < core::kWells; ++i) {
        auto& w = r.wells[size_t(i)];
        w.text = " 0.100";
        w.value = cli::cellValue(w.text);
    }
    r.well(0, 0).text = "-0.050";
    r.well(0, 0).value = cli::cellValue("-0.050");
    r.well(0, 1).text = "nan";                    // what the grid shows for a value out of range
    r.well(0, 1).value = cli::cellValue("nan");
    r.well(0, 2).text = "";                       // a cell never filled
    r.well(0, 2).value = std::nullopt;
    r.measurementFilter = "450";
    // The quotes and the backslash must be escaped in JSON to come back unchanged.
    r.stableName = "usb-\"odd\"\\name";
    r.dateLabel = "2026-12-18 20:00:00 ";
    r.filterLabel = "Filter: 450";
    r.referenceLabel = "Reference: ---";
    return r;
}

}  // namespace

TEST(Render, CellValuesReadInThePosixFormOnly) {
    EXPECT_EQ(cli::cellValue(" 1.500"), 1.5);
    EXPECT_EQ(cli::cellValue("-0.050"), -0.05);
    EXPECT_EQ(cli::cellValue("+2.0"), 2.0);
    // A decimal comma, an empty text and trailing characters each give no value at all, rather
    // than zero or the part that could be read.
    EXPECT_FALSE(cli::cellValue("1,500"));
    EXPECT_FALSE(cli::cellValue(""));
    EXPECT_FALSE(cli::cellValue("1.5x"));
    EXPECT_EQ(cli::secondsText(12.3456), "12.346");
}

TEST(Render, CellsWithoutANumberStayEmptyInCsvAndNullInJson) {
    const core::ReadOut r = sample();
    const std::string csv = cli::renderCsv(r);
    // The 30 characters after the header line reach just into the seventh cell. A2 and A3 are both
    // empty fields, so three commas follow -0.050, and the leading space of " 0.100" is gone.
    EXPECT_EQ(csv.substr(csv.find('\n') + 1, 30), "A,-0.050,,,0.100,0.100,0.100,0");
    const std::string longCsv = cli::renderCsvLong(r);
    EXPECT_NE(longCsv.find("\nA2,A,2,,450,\n"), std::string::npos);

    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(cli::renderJson(r)), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << cli::renderJson(r);
    const QJsonArray wells = doc.object()["wells"].toArray();
    EXPECT_EQ(wells[0].toObject()["value"].toDouble(), -0.05);
    EXPECT_TRUE(wells[1].toObject()["value"].isNull());
    // The value is null, but the text still tells what the grid showed.
    EXPECT_EQ(wells[1].toObject()["text"].toString(), "nan");
    EXPECT_TRUE(wells[2].toObject()["value"].isNull());
    EXPECT_EQ(doc.object()["stableName"].toString(), "usb-\"odd\"\\name");
    EXPECT_TRUE(doc.object()["referenceFilter"].isNull());
    EXPECT_TRUE(doc.object()["shaking"].isNull());
}

TEST(Render, ResultTextKeepsTheFixedPositions) {
    core::ReadOut r = sample();
    // Gives the odd cells six characters too, so that the size below can be counted.
    for (auto& w : r.wells) w.text = " 0.100";
    const std::string text = cli::renderResultText(r);
    // Each cell takes six characters and a space: 96 * 7 = 672. Eight row ends make 680, and the
    // 49 characters checked below bring it to 729.
    EXPECT_EQ(text.size(), 729u);
    EXPECT_EQ(text.substr(0, 14), " 0.100  0.100 ");
    EXPECT_EQ(text.substr(text.size() - 49), "\r2026-12-18 20:00:00 \rFilter: 450\rReference: ---\r");
}

TEST(Render, SeriesFramingIsCompleteAfterEveryRead) {
    core::ReadOut first = sample(), second = sample();
    first.cycle = 1;
    second.cycle = 2;
    second.elapsedSeconds = 60.0;

    cli::SeriesRender json(cli::Format::Json, true);
    // Nothing has been opened before the first read, so there is nothing to close.
    EXPECT_EQ(json.footer(), "");
    std::string all = json.next(first);
    // The footer goes on a temporary copy; all itself stays open so that the second read can still
    // be appended.
    EXPECT_TRUE(QJsonDocument::fromJson(QByteArray::fromStdString(all + json.footer())).isArray());
    all += json.next(second);
    all += json.footer();
    const QJsonArray reads = QJsonDocument::fromJson(QByteArray::fromStdString(all)).array();
    ASSERT_EQ(reads.size(), 2);
    EXPECT_EQ(reads[1].toObject()["elapsedSeconds"].toDouble(), 60.0);

    cli::SeriesRender csvLong(cli::Format::CsvLong, true);
    std::string text = csvLong.next(first);
    text += csvLong.next(second);
    EXPECT_EQ(text.rfind("cycle,elapsed_s,well,row,column,value,filter,reference\n1,0.000,A1,A,1,-0.050,450,\n", 0), 0u) << text.substr(0, 120);
    EXPECT_NE(text.find("\n2,60.000,H12,H,12,0.100,450,\n"), std::string::npos);

    // One read is the plain rendering.
    cli::SeriesRender single(cli::Format::Csv, false);
    EXPECT_EQ(single.next(sample()), cli::renderCsv(sample()));
    EXPECT_EQ(single.footer(), "");
}

TEST(Render, ALayoutAddsItsColumnsAndMembersToEveryRead) {
    cli::ReductionSetup setup;
    setup.layout.wells[0] = {analysis::WellType::Blank, "", std::nullopt};
    setup.layout.wells[1] = {analysis::WellType::Sample, "=cmd", std::nullopt};   // a formula-looking name
    for (const bool series : {false, true}) {
        SCOPED_TRACE(series ? "series" : "one read");
        cli::SeriesRender csv(cli::Format::CsvLong, series);
        // The lambda holds setup by reference, so setup has to outlive csv.
        csv.setAdditions([&](const core::ReadOut& r) { return cli::reductionAdditions(r, setup); },
                         cli::layoutCsvLongColumns());
        core::ReadOut read = sample();
        read.cycle = series ? 1 : 0;
        const auto lines = cli_test::linesOf(csv.next(read) + csv.footer());
        // One header and 96 wells, so lines[n] is well n of row A for n from 1 to 12.
        ASSERT_EQ(lines.size(), 97u);
        const std::string prefix = series ? "cycle,elapsed_s," : "";
        const std::string cycle = series ? "1,0.000," : "";
        EXPECT_EQ(lines[0], prefix + "well,row,column,value,filter,reference,type,group,blank_corrected,concentration");
        // A1 is the only blank, so the blank mean is its own -0.050 and the corrected value is
        // -0.050 - (-0.050) = 0.
        EXPECT_EQ(lines[1], cycle + "A1,A,1,-0.050,450,,blank,,0,");
        // The apostrophe before =cmd makes a spreadsheet take the name as text instead of a
        // formula.
        EXPECT_EQ(lines[2], cycle + "A2,A,2,,450,,sample,'=cmd,,");   // no value: nothing corrected
        EXPECT_EQ(lines[4], cycle + "A4,A,4,0.100,450,,,,,");         // not in the layout
    }
}

TEST(Render, TheJsonOfAReadReadsBackToTheSameJson) {
    core::ReadOut read = sample();
    read.referenceFilter = "620";
    read.shaking = {"medium", 5};
    read.well(1, 1).measurement = 1234;
    read.well(1, 1).reference = -12;
    // This is 14:40:00 UTC on 2026-12-11. With the nine seconds and the offset of 19800 s, which
    // is 5 h 30 min, the arrival reads 20:10:09+05:30.
    read.started = std::chrono::system_clock::time_point(std::chrono::seconds(1797000000));
    read.arrived = read.started + std::chrono::seconds(9);
    read.utcOffsetSeconds = 19800;   // the times keep the offset they were taken at
    for (const bool series : {false, true}) {
        SCOPED_TRACE(series ? "series" : "one read");
        cli::SeriesRender json(cli::Format::Json, series);
        std::string text;
        // A series gets cycles 1 to 3 at 0, 60 and 120 seconds; a single read keeps cycle 0.
        for (int cycle = 1; cycle <= (series ? 3 : 1); ++cycle) {
            read.cycle = series ? cycle : 0;
            read.elapsedSeconds = series ? 60.0 * (cycle - 1) : 0;
            text += json.next(read);
        }
        text += json.footer();
        EXPECT_NE(text.find("\"arrived\": \"2026-12-11T"), std::string::npos) << text.substr(0, 400);
        EXPECT_NE(text.find(":09+05:30\""), std::string::npos) << text.substr(0, 400);
        const cli::JsonReads back = cli::readOutsFromJson(text);
        ASSERT_TRUE(back.error.empty()) << back.error;
        EXPECT_EQ(back.series, series);
        cli::SeriesRender again(cli::Format::Json, series);
        std::string text2;
        for (const auto& r : back.reads) text2 += again.next(r);
        // Comparing the rendered text instead of single fields means that a rendered member
        // changed or lost on reading back shows up here without a check of its own.
        EXPECT_EQ(text2 + again.footer(), text);
    }
}
