// Allotrope Simple Model JSON of a single, a dual and a series read: every
// document written validates as a whole and measurement by measurement, and
// says what the reads hold (mAU = 1000 × the read's value, wavelengths,
// counts, the read's id, the wells, the series in cycle order).
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

#include "exports/asm_json.h"
#include "exports/export_formats.h"
#include "exports/read_fields.h"
#include "files.h"
#include "sample_reads.h"
#include "support/asm_check.h"

namespace export_test {
namespace {

// Sends sample reads through the Allotrope export and checks the JSON from two sides: the schema
// check gives its verdict on the file, then fields of the parsed document are compared with the
// ReadOut values that went in. The parameterised test takes the whole path through exportReads and
// a file in a temporary folder. The gap and unit tests build the text with asmDocument and write
// it themselves, because the check reads files and not strings. The last test follows a refusal,
// where the folder must stay empty.
struct AsmCase {
    const char* name;
    std::vector<core::ReadOut> reads;
};

// Three dual reads tied together by one series id. The cycle number also picks the sample, so the
// reads go into the vector in the order the document must keep.
std::vector<core::ReadOut> series() {
    std::vector<core::ReadOut> reads;
    for (int cycle = 1; cycle <= 3; ++cycle) {
        core::ReadOut read = sampleRead(cycle, true);
        read.seriesId = "5a0c2f1e-0000-4000-8000-000000000001";
        read.cycle = cycle;
        // Time counts from the first cycle, so cycles 1, 2 and 3 get 0, 30 and 60 seconds.
        read.elapsedSeconds = 30.0 * (cycle - 1);
        reads.push_back(read);
    }
    return reads;
}

// Takes the read by value, so the caller's sample stays as it was. The single and dual cases get
// these adapter names; the series case keeps what sampleRead gives.
core::ReadOut withAdapter(core::ReadOut read) {
    read.port = "ttyUSB0";
    read.stableName = "usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0";
    return read;
}

class AsmDocuments : public ::testing::TestWithParam<AsmCase> {};

// The order matters: export, validate the file, then parse it again and compare contents. The
// ASSERT lines stop the test where a later step would otherwise index into something too short or
// read a file that was not written.
TEST_P(AsmDocuments, ValidateAndHoldTheReads) {
    const std::vector<core::ReadOut>& reads = GetParam().reads;
    QTemporaryDir folder;
    const std::string path = folder.filePath("reads.json").toStdString();
    const exports::ExportResult result = exports::exportReads(exports::ExportFormat::Asm, exports::readsOf(reads), path);
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.reads, static_cast<int>(reads.size()));

    const auto verdicts = asm_check::validate({QString::fromStdString(path)});
    ASSERT_EQ(verdicts.size(), 1u);
    // The joined messages go into the failure output, so a schema error can be read without
    // opening the temporary file, which is gone after the test.
    EXPECT_TRUE(verdicts[0].errors.isEmpty()) << verdicts[0].errors.join("\n").toStdString();
    EXPECT_TRUE(verdicts[0].measurementErrors.isEmpty()) << verdicts[0].measurementErrors.join("\n").toStdString();
    // One measurement for each well of each read: the series of three must give 3 × kWells.
    EXPECT_EQ(verdicts[0].measurements, core::kWells * static_cast<int>(reads.size()));

    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(readBytes(path)), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    // A missing key gives an empty object in Qt's JSON classes, so a renamed level shows up below
    // as an empty string that fails the comparison.
    const QJsonObject device =
        doc.object()["plate reader aggregate document"].toObject()["device system document"].toObject();
    // One device section serves the whole document, and its identifier is that of the first read.
    EXPECT_EQ(device["device identifier"].toString().toStdString(), exports::deviceIdentifier(reads.front()));
    EXPECT_EQ(device["model number"].toString(), exports::kReaderModel);

    const QJsonArray plates = asm_check::plateReaderDocuments(doc);
    // One plate document per read. Document k is compared with read k below, which is what proves
    // that a series keeps its cycle order.
    ASSERT_EQ(plates.size(), static_cast<qsizetype>(reads.size()));
    for (size_t k = 0; k < reads.size(); ++k) {
        const core::ReadOut& read = reads[k];
        const QJsonObject aggregate = plates[k].toObject()["measurement aggregate document"].toObject();
        EXPECT_EQ(aggregate["measurement time"].toString().toStdString(), exports::isoTime(read));
        const QJsonArray measurements = asm_check::measurementDocuments(plates[k]);
        ASSERT_EQ(measurements.size(), core::kWells);
        // Measurement i must belong to well i. This holds only while every well has a value; the
        // test with gaps covers documents where wells drop out.
        for (int i = 0; i < core::kWells; ++i) {
            const QJsonObject m = measurements[i].toObject();
            const core::WellReading& well = read.wells[static_cast<size_t>(i)];
            const std::string name = core::wellName(core::wellRow(i), core::wellColumn(i));
            SCOPED_TRACE(name + " of read " + std::to_string(k));
            EXPECT_EQ(m["sample document"].toObject()["location identifier"].toString().toStdString(), name);
            // The well name is joined to the read's id, so wells of one read differ in this
            // identifier while they share the experimental data identifier below.
            EXPECT_EQ(m["measurement identifier"].toString().toStdString(), read.id + "_" + name);
            EXPECT_EQ(m["experimental data identifier"].toString().toStdString(), read.id);
            const QJsonObject absorbance = m["absorbance"].toObject();
            EXPECT_EQ(absorbance["unit"].toString(), "mAU");
            // The sample values are whole thousandths: 1000 × value is a whole number.
            EXPECT_EQ(absorbance["value"].toDouble(), std::round(*well.value * 1000.0));
            const QJsonObject control = m["device control aggregate document"]
                                            .toObject()["device control document"]
                                            .toArray()[0]
                                            .toObject();
            EXPECT_EQ(control["detector wavelength setting"].toObject()["value"].toDouble(), 450.0);
            // A single read must not have the key at all: isUndefined is true for an absent key
            // but false for a JSON null or a zero.
            const QJsonValue reference = control["electronic absorbance reference wavelength setting"];
            if (read.isDual())
                EXPECT_EQ(reference.toObject()["value"].toDouble(), 620.0);
            else
                EXPECT_TRUE(reference.isUndefined());
            const QJsonArray counts =
                m["custom information aggregate document"].toObject()["custom information document"].toArray();
            // The measurement count comes first and the reference count second. The size is
            // asserted before the entries are indexed, since counts[1] exists only for a dual
            // read.
            ASSERT_EQ(counts.size(), read.isDual() ? 2 : 1);
            EXPECT_EQ(counts[0].toObject()["datum label"].toString(), "measurement count");
            EXPECT_EQ(counts[0].toObject()["scalar double datum"].toInt(), *well.measurement);
            if (read.isDual()) EXPECT_EQ(counts[1].toObject()["scalar double datum"].toInt(), *well.reference);
        }
    }
}

// The lambda turns each case's name into the end of the test name, as in
// Reads/AsmDocuments.ValidateAndHoldTheReads/series. GoogleTest accepts only letters, digits and
// underscores there, and the names must differ.
INSTANTIATE_TEST_SUITE_P(Reads, AsmDocuments,
                         ::testing::Values(AsmCase{"single", {withAdapter(sampleRead(0, false))}},
                                           AsmCase{"dual", {withAdapter(sampleRead(1, true))}},
                                           AsmCase{"series", series()}),
                         [](const auto& info) { return std::string(info.param.name); });

// Compares exactly, not within a tolerance. A bare product can miss by the last bit: 1.001 × 1000
// gives 1000.9999999999999 in doubles.
TEST(AsmValues, MilliAbsorbanceIsAThousandTimesTheValueWithoutBinaryNoise) {
    EXPECT_EQ(exports::milliAbsorbance(1.234), 1234.0);
    EXPECT_EQ(exports::milliAbsorbance(-0.005), -5.0);
    EXPECT_EQ(exports::milliAbsorbance(0.001), 1.0);
    // Half a thousandth survives as 3999.5, so the result must not be rounded to whole mAU.
    EXPECT_EQ(exports::milliAbsorbance(3.9995), 3999.5);
}

// A well can lack a value in two ways, as a NaN or as an empty optional. Both must drop the whole
// measurement, which leaves kWells - 2.
TEST(AsmDocument, WellsWithoutAValueAreLeftOutAndTheRestStillValidates) {
    core::ReadOut read = sampleRead(2, true);
    read.wells[1].value = std::nan("");   // the cell shows "nan"
    read.wells[1].text = "   nan";
    read.wells[2].value.reset();
    QTemporaryDir folder;
    const std::string path = folder.filePath("gaps.json").toStdString();
    writeBytes(path, exports::asmDocument(read));
    const auto verdicts = asm_check::validate({QString::fromStdString(path)});
    ASSERT_EQ(verdicts.size(), 1u);
    EXPECT_TRUE(verdicts[0].errors.isEmpty()) << verdicts[0].errors.join("\n").toStdString();
    EXPECT_TRUE(verdicts[0].measurementErrors.isEmpty());
    EXPECT_EQ(verdicts[0].measurements, core::kWells - 2);
    const std::string text = readBytes(path);
    // Index 1 is the second well of the first row, hence A2.
    EXPECT_EQ(text.find("\"location identifier\": \"A2\""), std::string::npos);
    EXPECT_EQ(text.find("null"), std::string::npos);
}

TEST(AsmDocument, TheCheckCatchesAnAbsorbanceInAnotherUnit) {
    // Guards the check itself: a document that passes as a whole through
    // another detector type must still fail as an absorbance measurement.
    QString text = QString::fromStdString(exports::asmDocument(sampleRead(0, true)));
    // Only the unit changes; \1 puts the captured number back. The pattern depends on the writer's
    // spacing and on value coming before unit. If it stopped matching, the document would stay
    // valid and the last expectation would fail, so a changed layout does not go unnoticed.
    text.replace(QRegularExpression("\"absorbance\": \\{\"value\": ([-0-9.]+), \"unit\": \"mAU\"\\}"),
                 "\"absorbance\": {\"value\": \\1, \"unit\": \"AU\"}");
    QTemporaryDir folder;
    const std::string path = folder.filePath("wrong.json").toStdString();
    writeBytes(path, text.toStdString());
    const auto verdicts = asm_check::validate({QString::fromStdString(path)});
    ASSERT_EQ(verdicts.size(), 1u);
    EXPECT_FALSE(verdicts[0].measurementErrors.isEmpty());
}

// The good read comes first, so a writer that started before looking at all reads would leave a
// file behind and fail the last check.
TEST(AsmDocument, AFailedReadRefusesTheExportAndWritesNothing) {
    QTemporaryDir folder;
    const std::vector<core::ReadOut> reads{sampleRead(0), failedRead()};
    const std::string path = folder.filePath("reads.json").toStdString();
    const exports::ExportResult result = exports::exportReads(exports::ExportFormat::Asm, exports::readsOf(reads), path);
    EXPECT_EQ(result.status, exports::ExportResult::Status::Refused);
    EXPECT_NE(result.error.find("could not be decoded"), std::string::npos) << result.error;
    EXPECT_TRUE(entries(folder.path()).isEmpty());
}

}  // namespace
}  // namespace export_test
