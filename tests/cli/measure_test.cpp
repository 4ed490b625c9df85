// measure end to end against the simulated reader: the values in every
// format, read back, and the wire dialogue the same as the window's.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "cli/cli_run.h"
#include "e2e/fault_tour_fixture.h"
#include "support/e2e.h"

using namespace cli_test;
using fault_tour::dualGrid;
using fault_tour::readPlate;
using fault_tour::singleGrid;

namespace {

const std::vector<std::string> kStartUp{"RS", "RS", "RLsf1", "RLsf2", "RLsf3", "RLsf4", "RLsf5", "RLsf6"};

std::vector<std::string> withStartUp(std::vector<std::string> tail) {
    std::vector<std::string> all = kStartUp;
    all.insert(all.end(), tail.begin(), tail.end());
    return all;
}

std::string trimmed(const std::string& text) {
    const size_t a = text.find_first_not_of(' ');
    return a == std::string::npos ? std::string() : text.substr(a, text.find_last_not_of(' ') - a + 1);
}

// The CSV grid back as 96 texts, row-major.
std::vector<std::string> csvGrid(const std::string& csv) {
    std::vector<std::string> cells;
    const auto lines = linesOf(csv);
    EXPECT_EQ(lines.size(), 9u);
    if (lines.empty()) return cells;
    EXPECT_EQ(lines[0], "row,1,2,3,4,5,6,7,8,9,10,11,12");
    for (size_t r = 1; r < lines.size(); ++r) {
        const auto fields = e2e::split(lines[r], ',');
        EXPECT_EQ(fields.size(), 13u);
        EXPECT_EQ(fields[0], std::string(1, char('A' + r - 1)));
        for (size_t c = 1; c < fields.size(); ++c) cells.push_back(fields[c]);
    }
    return cells;
}

std::vector<std::string> trimmedAll(std::vector<std::string> grid) {
    for (auto& cell : grid) cell = trimmed(cell);
    return grid;
}

class Measure : public ::testing::Test {
protected:
    e2e::Simulator& reader(const QStringList& switches = {}) {
        sim_ = std::make_unique<e2e::Simulator>(scratch_.path("reader"),
                                                QStringList{"--seed", "7", "--write-plate", plateFile()} + switches);
        EXPECT_TRUE(sim_->started());
        return *sim_;
    }
    QString plateFile() const { return scratch_.path("plate.txt"); }
    std::vector<fault_tour::Well> plate() const { return readPlate(plateFile()); }
    QString path(const QString& name) const { return scratch_.path(name); }

    e2e::Scratch scratch_;
    std::unique_ptr<e2e::Simulator> sim_;
};

}  // namespace

TEST_F(Measure, CsvSingleFilterIsThePlateAndTheWindowsDialogue) {
    e2e::Simulator& sim = reader();
    const Finished run = runCli({"--port", sim.link(), "measure", "--filter", "450"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(csvGrid(run.out), trimmedAll(singleGrid(plate())));
    EXPECT_EQ(sim.received(), withStartUp({"LN", "RI", "OD", "YI", "MNaf450", "RN", "OD"}));
    // Plain progress lines, the window's status texts among them.
    EXPECT_NE(run.err.find("platereader-cli: measuring\n"), std::string::npos) << run.err;
}

TEST_F(Measure, JsonDualWithShakingParsesBack) {
    e2e::Simulator& sim = reader();
    const Finished run = runCli({"--port", sim.link(), "measure", "--filter", "405", "--reference", "620", "--shake",
                                 "medium", "--seconds", "5", "--format", "json"});
    ASSERT_EQ(run.status, 0) << run.err;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(run.out), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << run.out;
    const QJsonObject o = doc.object();
    EXPECT_EQ(o["measurementFilter"].toString(), "405");
    EXPECT_EQ(o["referenceFilter"].toString(), "620");
    EXPECT_EQ(o["shaking"].toObject()["mode"].toString(), "medium");
    EXPECT_EQ(o["shaking"].toObject()["seconds"].toInt(), 5);
    EXPECT_EQ(o["port"].toString(), "reader");
    const QJsonArray wells = o["wells"].toArray();
    ASSERT_EQ(wells.size(), 96);
    const auto expected = dualGrid(plate());
    for (int i = 0; i < 96; ++i) {
        const QJsonObject w = wells[i].toObject();
        EXPECT_EQ(w["well"].toString().toStdString(), std::string(1, char('A' + i / 12)) + std::to_string(i % 12 + 1));
        EXPECT_EQ(w["text"].toString().toStdString(), expected[size_t(i)]);
        EXPECT_DOUBLE_EQ(w["value"].toDouble(), std::stod(expected[size_t(i)])) << i;
    }
    EXPECT_EQ(sim.received(), withStartUp({"LN", "RI", "OD", "SPcy005in2", "YI", "MDaf405bf620", "RD", "OD"}));
}

TEST_F(Measure, CsvLongAndResultTextToFiles) {
    e2e::Simulator& sim = reader();
    const QString longFile = path("long.csv");
    Finished run = runCli({"--port", sim.link(), "-q", "measure", "--filter", "620", "--format", "csv-long", "--output", longFile});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");   // --quiet
    const auto lines = linesOf(fault_tour::readFile(longFile.toStdString()));
    ASSERT_EQ(lines.size(), 97u);
    EXPECT_EQ(lines[0], "well,row,column,value,filter,reference");
    const auto expected = singleGrid(plate());
    for (size_t i = 0; i < 96; ++i) {
        const std::string name = std::string(1, char('A' + i / 12)) + std::to_string(i % 12 + 1);
        EXPECT_EQ(lines[i + 1], name + "," + char('A' + i / 12) + "," + std::to_string(i % 12 + 1) + "," +
                                    trimmed(expected[i]) + ",620,");
    }

    // The result text: the window's result file, byte for byte in its layout.
    const QString resultFile = path("Measurement.txt");
    run = runCli({"--port", sim.link(), "measure", "--filter", "620", "--format", "result", "--output", resultFile});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string text = fault_tour::readFile(resultFile.toStdString());
    const auto rows = linesOf(text, '\r');
    ASSERT_EQ(rows.size(), 12u) << text;
    for (size_t r = 0; r < 8; ++r) {
        std::string expectedRow;
        for (size_t c = 0; c < 12; ++c) expectedRow += expected[r * 12 + c] + " ";
        EXPECT_EQ(rows[r], expectedRow);
    }
    EXPECT_EQ(rows[8], "");
    EXPECT_EQ(rows[9].size(), 20u);
    EXPECT_EQ(rows[10], "Filter: 620");
    EXPECT_EQ(rows[11], "Reference: ---");
    EXPECT_EQ(text.size(), 729u);
}

// The same choices in the window and on the command line: the reader hears
// the same commands in the same order, with the same pauses between them.
TEST_F(Measure, SameDialogueAndPausesAsTheWindow) {
    e2e::Scratch scratch;
    e2e::Simulator windowReader(scratch.path("window-reader"), {"--seed", "7"});
    ASSERT_TRUE(windowReader.started());
    {
        e2e::Application app({{windowReader.link()}});
        ASSERT_TRUE(app.waitForAnswer("text WL4button", "620nm"));
        ASSERT_TRUE(app.waitForAnswer("state MeasureButton", "enabled=1 visible=1 checked=0"));
        ASSERT_EQ(app.request("click MeasureButton"), "ok");
        ASSERT_TRUE(app.waitForAnswer("state MeasNaow", "enabled=1 visible=1 checked=0"));
        ASSERT_TRUE(windowReader.waitForCommand("OD"));   // a person takes longer than the plate
        EXPECT_EQ(app.request("set WaveLengthDropButton 492"), "ok");
        EXPECT_EQ(app.request("set ReferenceWLbutton 405"), "ok");
        EXPECT_EQ(app.request("set shakingMode wide"), "ok");
        EXPECT_EQ(app.request("set shakingTime 3"), "ok");
        ASSERT_EQ(app.request("click Doit"), "ok");
        ASSERT_TRUE(windowReader.waitForCommand("OD", 30s, 2));
    }
    e2e::Simulator& cliReader = reader();
    const Finished run = runCli({"--port", cliReader.link(), "measure", "--filter", "492", "--reference", "405",
                                 "--shake", "wide", "--seconds", "3"});
    ASSERT_EQ(run.status, 0) << run.err;

    EXPECT_EQ(cliReader.received(), windowReader.received());
    auto times = [](const e2e::Simulator& sim) {
        std::vector<double> t;
        for (const auto& e : sim.log())
            if (e.kind == "RX") t.push_back(e.time);
        return t;
    };
    const auto w = times(windowReader), c = times(cliReader);
    ASSERT_EQ(w.size(), c.size());
    // Every gap but the person's own (between the plate's answer and Start).
    const size_t person = 10;   // "OD" after "RI" → the shaking command
    // The reader notices a new client only every 25 ms, so its log can be
    // late for the first command.
    // A busy machine can only lengthen a gap, on either side, so the gaps
    // are checked from below: both programs keep the half second after every
    // command. How close the command line comes to the dialogue's floor is
    // measured by bench/cli_bench.py, not here.
    for (size_t i = 2; i < c.size(); ++i) {
        if (i == person + 1) continue;
        EXPECT_GE(c[i] - c[i - 1], 0.45) << "before command " << i;
        EXPECT_GE(w[i] - w[i - 1], 0.45) << "before command " << i;
    }
}

// Ctrl-C, kill and a closed terminal alike: the read under way is
// finished and written, the reader left idle after "OD".
class InterruptMidRead : public Measure, public ::testing::WithParamInterface<int> {};

TEST_P(InterruptMidRead, FinishesTheReadFirst) {
    const int signal = GetParam();
    // Real delays: the shaking takes two seconds.
    sim_ = std::make_unique<e2e::Simulator>(scratch_.path("reader"), QStringList{"--seed", "3"}, "1");
    ASSERT_TRUE(sim_->started());
    CliProcess cli({"--port", sim_->link(), "measure", "--filter", "450", "--shake", "low", "--seconds", "2"});
    ASSERT_TRUE(sim_->waitForCommand("SPcy002in1", 30s));
    ::kill(static_cast<pid_t>(cli.pid()), signal);
    const Finished run = cli.wait();
    EXPECT_EQ(run.status, 128 + signal) << run.err;
    EXPECT_EQ(csvGrid(run.out).size(), 96u);
    const auto received = sim_->received();
    ASSERT_GE(received.size(), 2u);
    EXPECT_EQ(received[received.size() - 2], "RN");
    EXPECT_EQ(received.back(), "OD");
    EXPECT_NE(run.err.find("stopping once the reader has finished the current step"), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptMidRead, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

TEST_F(Measure, InterruptBeforeTheMeasurementSendsNothingMore) {
    sim_ = std::make_unique<e2e::Simulator>(scratch_.path("reader"), QStringList{"--seed", "3"}, "1");
    ASSERT_TRUE(sim_->started());
    CliProcess cli({"--port", sim_->link(), "measure", "--filter", "450"}, {});
    ASSERT_TRUE(sim_->waitForCommand("RLsf2", 30s));
    ::kill(static_cast<pid_t>(cli.pid()), SIGTERM);
    const Finished run = cli.wait();
    EXPECT_EQ(run.status, 143) << run.err;
    EXPECT_EQ(run.out, "");
    for (const auto& command : sim_->received()) EXPECT_NE(command, "LN");
}

// --repeat: N reads, each the window's whole dialogue, the output complete
// after every read, the interval counted from the start of one to the next.
TEST_F(Measure, RepeatedReadsAsASeriesInJsonAndCsv) {
    e2e::Simulator& sim = reader();
    // Two reads in real time, 12 s apart: give a busy machine room.
    Finished run = runCli({"--port", sim.link(), "measure", "--filter", "450", "--repeat", "2", "--every", "12",
                           "--format", "json"},
                          {}, std::chrono::seconds(150));
    ASSERT_EQ(run.status, 0) << run.err;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(run.out), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << run.out;
    const QJsonArray reads = doc.array();
    ASSERT_EQ(reads.size(), 2);
    EXPECT_EQ(reads[0].toObject()["cycle"].toInt(), 1);
    EXPECT_EQ(reads[1].toObject()["cycle"].toInt(), 2);
    EXPECT_EQ(reads[0].toObject()["elapsedSeconds"].toDouble(), 0.0);
    const double second = reads[1].toObject()["elapsedSeconds"].toDouble();
    EXPECT_GE(second, 11.8);
    EXPECT_LT(second, 12.5);
    const auto expected = singleGrid(plate());
    for (const auto& read : reads)
        EXPECT_EQ(read.toObject()["wells"].toArray()[5].toObject()["text"].toString().toStdString(), expected[5]);
    const std::vector<std::string> one{"LN", "RI", "OD", "YI", "MNaf450", "RN", "OD"};
    std::vector<std::string> both = one;
    both.insert(both.end(), one.begin(), one.end());
    EXPECT_EQ(sim.received(), withStartUp(both));

    run = runCli({"--port", sim.link(), "measure", "--filter", "450", "--repeat", "2", "--format", "csv"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto lines = linesOf(run.out);
    ASSERT_EQ(lines.size(), 17u) << run.out;
    EXPECT_EQ(lines[0], "cycle,row,1,2,3,4,5,6,7,8,9,10,11,12");
    EXPECT_EQ(lines[1].rfind("1,A,", 0), 0u);
    EXPECT_EQ(lines[16].rfind("2,H,", 0), 0u);
    EXPECT_EQ(lines[9].substr(2), lines[1].substr(2));
}

TEST_F(Measure, InterruptEndsASeriesAfterTheReadUnderWay) {
    e2e::Simulator& sim = reader();
    const QString file = path("series.csv");
    CliProcess cli({"--port", sim.link(), "measure", "--filter", "450", "--repeat", "5", "--every", "60",
                    "--format", "csv-long", "--output", file});
    ASSERT_TRUE(sim.waitForCommand("OD", 30s, 2));   // the first read is in
    ::kill(static_cast<pid_t>(cli.pid()), SIGINT);
    const Finished run = cli.wait();
    EXPECT_EQ(run.status, 130) << run.err;
    const auto lines = linesOf(fault_tour::readFile(file.toStdString()));
    ASSERT_EQ(lines.size(), 97u);
    EXPECT_EQ(lines[0], "cycle,elapsed_s,well,row,column,value,filter,reference");
    EXPECT_EQ(lines[1].rfind("1,", 0), 0u);
    int reads = 0;
    for (const auto& c : sim.received()) reads += c == "MNaf450";
    EXPECT_EQ(reads, 1);
}

// A series written to a file is the same array as on standard output: the
// file is rewritten whole after every read and closed once.
TEST_F(Measure, SeriesInJsonToAFileIsOneValidArray) {
    e2e::Simulator& sim = reader();
    const QString file = path("series.json");
    const Finished run = runCli({"--port", sim.link(), "measure", "--filter", "450", "--repeat", "2", "--format",
                                 "json", "--output", file},
                                {}, std::chrono::seconds(150));
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string text = fault_tour::readFile(file.toStdString());
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << text.substr(text.size() > 40 ? text.size() - 40 : 0);
    ASSERT_EQ(doc.array().size(), 2);
    EXPECT_EQ(doc.array()[1].toObject()["cycle"].toInt(), 2);
    EXPECT_EQ(text.substr(text.size() - 4), "}\n]\n") << "closed once";
}
