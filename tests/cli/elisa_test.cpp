// From a plate layout to concentrations, end to end: the simulated reader's
// ELISA plate (a known 4PL standard curve), a layout file as a lab would
// write it, platereader-cli measure and reduce.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <map>

#include "analysis/layout_file.h"
#include "cli/cli_run.h"
#include "storage/archive_fixture.h"
#include "support/e2e.h"

using namespace cli_test;

namespace {

// The simulator's ELISA plate as its --help documents it.
const double kStandards[8] = {200, 100, 50, 25, 12.5, 6.25, 3.125, 1.5625};
// Group k takes entry k - 1. All values lie between the lowest standard, 1.5625, and the highest,
// 200, so each can be read off the curve.
const double kSamples[32] = {2.0, 2.5, 3.0, 3.5, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10, 12, 14, 16, 18, 20,
                             22,  25,  28,  32,  36,  40,  45,  50,  60,  70,  80, 90, 100, 110, 125, 150};
// Sample groups the lab diluted before plating: what it reports is the
// plate's concentration times the dilution.
const std::map<int, double> kDilutions{{5, 10}, {20, 2.5}};

// Row and column count from 0: well(3, 6) is "D7".
std::string well(int row, int column) { return std::string(1, char('A' + row)) + std::to_string(column + 1); }
// Pads to two digits, which is enough for the 32 groups: P05, P32.
std::string sampleName(int k) { return (k < 10 ? "P0" : "P") + std::to_string(k); }

// The truth per group: what each sample and control group must come to.
std::map<std::string, double> truth() {
    // The dilution multiplies the plate's value: group 5 comes to 4.0 * 10 = 40, group 20 to 32 *
    // 2.5 = 80. Groups without an entry count as undiluted, and so do both controls.
    std::map<std::string, double> out;
    for (int k = 1; k <= 32; ++k) {
        const auto d = kDilutions.find(k);
        out[sampleName(k)] = kSamples[k - 1] * (d == kDilutions.end() ? 1.0 : d->second);
    }
    out["low control"] = 5;
    out["high control"] = 40;
    return out;
}

// Columns 1 and 2 hold the standards, falling from row A to H, columns 3 to 10 the samples in
// neighbouring pairs, column 11 the controls and column 12 the blanks. The last two are filled in
// rows A to D only, so 88 wells are described and 8 are left out on purpose.
std::string layoutFile() {
    std::string text = "well,type,group,concentration,dilution,unit\n";
    for (int row = 0; row < 8; ++row) {
        for (int c = 0; c < 2; ++c) {
            char level[32];
            // "%g" writes 200 and 1.5625 as a person would; std::to_string would pad both to six
            // decimals.
            std::snprintf(level, sizeof level, "%g", kStandards[row]);
            text += well(row, c) + ",standard,S" + std::to_string(row + 1) + "," + level + ",,ng/mL\n";
        }
        for (int pair = 0; pair < 4; ++pair) {
            // Groups run down the rows first, then on to the next pair of columns: pair 2 and row
            // 3 give group 20, in wells D7 and D8.
            const int k = pair * 8 + row + 1;
            const auto d = kDilutions.find(k);
            // Cutting to four characters turns "10.000000" into "10.0" and "2.500000" into "2.50".
            // A dilution with three or more digits before the point would lose its decimals. An
            // empty field stands for no dilution.
            const std::string dilution = d == kDilutions.end() ? "" : std::to_string(d->second).substr(0, 4);
            for (int c = 0; c < 2; ++c)
                text += well(row, 2 + 2 * pair + c) + ",sample," + sampleName(k) + ",," + dilution + ",\n";
        }
        if (row < 4) {
            text += well(row, 10) + ",control," + (row < 2 ? "low control" : "high control") + ",,,\n";
            text += well(row, 11) + ",blank,,,,\n";
        }
    }
    return text;
}

// A failed ASSERT leaves only this helper: the test is marked as failed, but its caller carries
// on. The file is flushed and closed on return, so a program started afterwards sees all of it.
void writeFile(const QString& path, const std::string& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes.data(), static_cast<qint64>(bytes.size())), static_cast<qint64>(bytes.size()));
}

// Text that is not a JSON object fails the test but still returns, as an empty object; the
// caller's lookups then find nothing instead of crashing.
QJsonObject parseObject(const std::string& text) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    EXPECT_TRUE(doc.isObject()) << error.errorString().toStdString() << "\n" << text.substr(0, 400);
    return doc.object();
}

// A single read's blank holds what the reference filter would take off too.
void expectTruth(const QJsonObject& reduction, double blank = 0.090) {
    const QJsonObject curve = reduction["curve"].toObject();
    EXPECT_EQ(curve["model"].toString(), "4pl");
    EXPECT_TRUE(curve["ok"].toBool()) << curve["failure"].toString().toStdString();
    EXPECT_GT(curve["rSquared"].toDouble(), 0.9999);
    EXPECT_NEAR(curve["parameters"]["c"]["value"].toDouble(), 20.0, 0.2);
    EXPECT_NEAR(reduction["blank"]["mean"].toDouble(), blank, 1e-9);
    EXPECT_EQ(reduction["unit"].toString(), "ng/mL");
    // A working copy: each group found is struck off, so what remains at the end was never
    // reported.
    std::map<std::string, double> expected = truth();
    for (const QJsonValue& g : reduction["groups"].toArray()) {
        const std::string name = g["name"].toString().toStdString();
        const auto want = expected.find(name);
        // Passes over groups without a known truth, such as a standard's. A name reported twice is
        // checked only the first time, as it is gone from the map by then.
        if (want == expected.end()) continue;
        SCOPED_TRACE(name);
        EXPECT_EQ(g["n"].toInt(), 2);
        // A group without a number ends the helper here, with its range text as the explanation.
        ASSERT_TRUE(g["concentration"].isDouble()) << g["range"].toString().toStdString();
        // The tolerance is 1 % of the value itself: 0.4 for the high control at 40, 0.05 for the
        // low one at 5.
        EXPECT_NEAR(g["concentration"].toDouble(), want->second, 0.01 * want->second);
        expected.erase(want);
    }
    // The message is built only when the check fails, which is why begin() may be dereferenced
    // here: the map then holds at least one entry.
    EXPECT_TRUE(expected.empty()) << expected.size() << " groups missing, e.g. " << expected.begin()->first;
}

class Elisa : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running, so tests can rely on sim_ being
    // set.
    void SetUp() override {
        sim_ = std::make_unique<e2e::Simulator>(scratch_.path("reader"), QStringList{"--assay", "elisa"});
        ASSERT_TRUE(sim_->started());
        writeFile(layout(), layoutFile());
    }
    QString layout() const { return scratch_.path("layout.csv"); }
    QString path(const QString& name) const { return scratch_.path(name); }

    // Declared before the simulator and therefore destroyed after it: the folder outlasts the
    // program that has its link there.
    e2e::Scratch scratch_;
    std::unique_ptr<e2e::Simulator> sim_;
};

}  // namespace

TEST_F(Elisa, MeasureWithALayoutGivesTheTrueConcentrations) {
    const Finished run =
        runCli({"--port", sim_->link(), "--quiet", "measure", "--filter", "450", "--layout", layout(), "--format", "json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const QJsonObject read = parseObject(run.out);
    EXPECT_EQ(read["wells"].toArray().size(), 96);
    // Standards, samples, controls and blanks; the 8 wells missing from the layout file are not
    // invented.
    EXPECT_EQ(read["layout"]["wells"].toArray().size(), 16 + 64 + 4 + 4);
    expectTruth(read["reduction"].toObject());
}

TEST_F(Elisa, ADualReadInTheLongCsvCarriesTypesGroupsAndConcentrations) {
    const Finished run = runCli({"--port", sim_->link(), "--quiet", "measure", "--filter", "450", "--reference",
                                 "620", "--layout", layout(), "--fit", "4pl", "--format", "csv-long"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto lines = linesOf(run.out);
    // The header and all 96 wells, including those without a place in the layout.
    ASSERT_EQ(lines.size(), 97u);
    EXPECT_EQ(lines[0], "well,row,column,value,filter,reference,type,group,blank_corrected,concentration");
    const auto expected = truth();
    int checked = 0;
    for (size_t i = 1; i < lines.size(); ++i) {
        const auto f = e2e::split(lines[i], ',');
        ASSERT_EQ(f.size(), 10u) << lines[i];
        EXPECT_EQ(f[4], "450");
        EXPECT_EQ(f[5], "620");
        if (f[6] == "standard") {
            // A standard shows the concentration given in the layout, not one read back from the
            // curve. The row letter picks it: 'H' gives index 7, so 1.5625.
            EXPECT_EQ(std::stod(f[9]), kStandards[f[1][0] - 'A']) << lines[i];   // its own concentration
            continue;
        }
        if (f[6].empty()) {
            // The three texts are joined, so one comparison shows that all are empty.
            EXPECT_EQ(f[7] + f[8] + f[9], "") << lines[i];   // not in the layout
            continue;
        }
        if (f[6] == "blank") {
            EXPECT_NEAR(std::stod(f[8]), 0.0, 1e-9);
            EXPECT_EQ(f[9], "");
            continue;
        }
        SCOPED_TRACE(lines[i]);
        // at() throws for a group without a known truth, which fails the test instead of skipping
        // the well.
        const double want = expected.at(f[7]);
        // A single well carries the reader's rounding alone: still within 1 %.
        EXPECT_NEAR(std::stod(f[9]), want, 0.01 * want);
        ++checked;
    }
    // Guards against a loop that passes because it skipped too much: 32 samples in two wells each,
    // and 4 control wells.
    EXPECT_EQ(checked, 64 + 4);
}

TEST_F(Elisa, ReduceGivesFromTheSavedReadWhatMeasureGave) {
    // Saved without a layout, so the reduction checked below can only come from the reduce
    // command.
    const Finished plain =
        runCli({"--port", sim_->link(), "--quiet", "measure", "--filter", "450", "--format", "json", "--output",
                path("read.json")});
    ASSERT_EQ(plain.status, 0) << plain.err;
    const Finished reduced = runCli({"reduce", "--layout", layout(), "--input", path("read.json")});
    ASSERT_EQ(reduced.status, 0) << reduced.err;
    const QJsonObject read = parseObject(reduced.out);
    expectTruth(read["reduction"].toObject());

    const Finished measured =
        runCli({"--port", sim_->link(), "--quiet", "measure", "--filter", "450", "--layout", layout(), "--format", "json"});
    ASSERT_EQ(measured.status, 0) << measured.err;
    // Compared exactly, with no tolerance. This relies on the simulator giving the same values for
    // both reads.
    EXPECT_EQ(parseObject(measured.out)["reduction"], read["reduction"]);
    EXPECT_EQ(parseObject(measured.out)["layout"], read["layout"]);

    // A straight line through standards that bend is a curve, and says so.
    const Finished linear = runCli({"reduce", "--layout", layout(), "--input", path("read.json"), "--fit", "linear"});
    ASSERT_EQ(linear.status, 0) << linear.err;
    const QJsonObject line = parseObject(linear.out)["reduction"].toObject()["curve"].toObject();
    EXPECT_EQ(line["model"].toString(), "linear");
    // A poor fit is still a result: the status stays 0 and only R squared tells.
    EXPECT_LT(line["rSquared"].toDouble(), 0.999);
}

TEST_F(Elisa, TheLayoutGoesIntoTheArchiveWithTheReadAndAReadWithoutOneHasNone) {
    const QString data = path("data");
    ASSERT_TRUE(QDir().mkpath(data));
    // Both runs need the same data folder to share one archive; by default each gets a temporary
    // one that vanishes with its process.
    const QStringList environment{"XDG_DATA_HOME=" + data};
    Finished run = runCli({"--port", sim_->link(), "--quiet", "measure", "--filter", "450", "--layout", layout()},
                          environment);
    ASSERT_EQ(run.status, 0) << run.err;
    run = runCli({"--port", sim_->link(), "--quiet", "measure", "--filter", "450"}, environment);
    ASSERT_EQ(run.status, 0) << run.err;

    storage_test::RawConnection raw(data + "/PlateReader/archive.sqlite");
    ASSERT_TRUE(raw.ok());
    ASSERT_EQ(raw.value("SELECT count(*) FROM reads").toInt(), 2);
    // In SQL a NULL compared with '' is not true, so this finds the read with a layout whether the
    // other holds NULL or an empty text.
    const std::string kept = raw.value("SELECT layout FROM reads WHERE layout <> ''").toString().toStdString();
    const analysis::LayoutParse archived = analysis::parseLayout(kept);
    ASSERT_TRUE(archived.layout) << archived.error << "\n" << kept;
    // Compares the parsed layouts, so the archived text may be written differently as long as it
    // means the same.
    EXPECT_EQ(*archived.layout, *analysis::parseLayout(layoutFile()).layout);
    EXPECT_EQ(raw.value("SELECT count(*) FROM reads WHERE layout IS NULL OR layout = ''").toInt(), 1);
}

TEST_F(Elisa, ABadLayoutFileStopsBeforeTheReaderIsTouched) {
    writeFile(layout(), "well,type,group,concentration\nA1,standard,S1,2oo\n");
    const Finished run = runCli({"--port", sim_->link(), "measure", "--filter", "450", "--layout", layout()});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("layout.csv: line 2, field concentration: '2oo' is not allowed"), std::string::npos)
        << run.err;
    EXPECT_TRUE(sim_->received().empty());
}

TEST(Reduce, RefusesWhatIsNotASavedRead) {
    e2e::Scratch scratch;
    // A valid layout, so that the refusal can only be about the saved read.
    writeFile(scratch.path("layout.csv"), "well,type,group,concentration\nA1,blank,,\n");
    struct Case {
        const char* name;
        std::string input;
        const char* message;
    };
    // Each case gets one step further: text that does not parse, an object with the wrong number
    // of wells, and a well-formed series without a read in it.
    const Case cases[] = {
        {"not JSON", "{\"wells\": [", "not JSON"},
        {"too few wells", "{\"wells\": []}", "\"wells\" must be an array of 96 wells"},
        {"an empty series", "[]", "the file holds no read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(scratch.path("read.json"), c.input);
        const Finished run = runCli({"reduce", "--layout", scratch.path("layout.csv"), "--input", scratch.path("read.json")});
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty());
    }
}
