// What a screen reader gets from the real program, read from a real
// accessibility bus by the probe (atspi_probe.py) as a screen reader reads
// it: the filter buttons with their titles, the status line and the result
// labels by their text, the grid as a table with headers and values (and,
// for a read with a plate layout, each well's role), the change events, and
// the check box's own toggle action storing the setting as a click does.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <map>
#include <memory>

#include "core/plate.h"
#include "e2e/e2e_checks.h"
#include "support/accessibility_bus.h"

using namespace e2e;
using testing_support::AccessibilityBus;

namespace {

const QString kApplication = "PlateReader";

// One object of the tree: role, name, description, states.
struct Node {
    int depth = 0;
    std::string role, name, description, states;
};

std::vector<Node> nodesOf(const AccessibilityBus::Answer& answer) {
    std::vector<Node> nodes;
    for (const std::string& line : answer.lines) {
        const auto f = split(line, '\t');
        if (f.size() >= 5) nodes.push_back({std::stoi(f[0]), f[1], f[2], f[3], f[4]});
    }
    return nodes;
}

std::vector<std::string> namesOf(const std::vector<Node>& nodes, const std::string& role) {
    std::vector<std::string> names;
    for (const Node& n : nodes)
        if (n.role == role) names.push_back(n.name);
    return names;
}

// The name of the object with this role and description ("" when none).
std::string nameBy(const std::vector<Node>& nodes, const std::string& role, const std::string& description) {
    for (const Node& n : nodes)
        if (n.role == role && n.description == description) return n.name;
    return "(none with description " + description + ")";
}

struct EndToEndAccessibility : ::testing::Test {
    Scratch scratch;
    AccessibilityBus bus;
    std::unique_ptr<Simulator> reader;
    std::unique_ptr<Application> app;
    QString configHome = scratch.path("config");
    QString dataHome = scratch.path("data");

    void SetUp() override {
        ASSERT_TRUE(bus.isRunning()) << bus.problem().toStdString();
        reader = std::make_unique<Simulator>(scratch.path("reader"));
        ASSERT_TRUE(reader->started());
        // A plate layout saved by name, for the set-up window to offer.
        ASSERT_TRUE(QDir().mkpath(dataHome + "/PlateReader/layouts"));
        QFile layout(dataHome + "/PlateReader/layouts/ELISA.csv");
        ASSERT_TRUE(layout.open(QIODevice::WriteOnly));
        layout.write("well,type,group,concentration,dilution,unit\n"
                     "A1,blank,,,,\nB1,standard,S1,100,,ng/mL\nC1,standard,S2,50,,ng/mL\n"
                     "D1,standard,S3,25,,ng/mL\nE1,standard,S4,12.5,,ng/mL\nA2,sample,patient 7,,,\n");
        layout.close();
        app = std::make_unique<Application>(Application::Options{.ports = {reader->link()},
                                                                  .configHome = configHome,
                                                                  .dataHome = dataHome,
                                                                  .sessionBus = bus.sessionBus(),
                                                                  .extraEnvironment = bus.programEnvironment()});
        ASSERT_TRUE(app->waitForAnswer("text WL4button", "620nm", 30s));
    }

    AccessibilityBus::Answer probe(const QStringList& arguments) {
        auto answer = bus.probe(QStringList{kApplication} + arguments);
        EXPECT_EQ(answer.status, 0) << answer.errors;
        return answer;
    }
    std::vector<Node> tree() { return nodesOf(probe({"tree"})); }
    // Measure, and the set-up window filled in for a read with this filter without shaking.
    void setUpSingleRead(const std::string& filter = "450") {
        ASSERT_EQ(app->request("click MeasureButton"), "ok");
        ASSERT_TRUE(app->waitForAnswer("state MeasNaow", "enabled=1 visible=1 checked=0"));
        ASSERT_EQ(app->request("set WaveLengthDropButton " + filter), "ok");
        ASSERT_EQ(app->request("set ReferenceWLbutton ---"), "ok");
        ASSERT_EQ(app->request("set shakingMode ---"), "ok");
    }
    // A single read with this filter, set up and started.
    void startRead(const std::string& filter) {
        ASSERT_NO_FATAL_FAILURE(setUpSingleRead(filter));
        ASSERT_EQ(app->request("click Doit"), "ok");
    }
};

TEST_F(EndToEndAccessibility, AScreenReaderReadsWhatTheWindowsShow) {
    std::vector<Node> nodes = tree();
    ASSERT_FALSE(nodes.empty());
    const auto windows = namesOf(nodes, "frame");
    EXPECT_NE(std::find(windows.begin(), windows.end(), "Plate Reader"), windows.end());
    std::vector<std::string> filters;
    for (const std::string& name : namesOf(nodes, "push button"))
        if (name.rfind("Filter ", 0) == 0) filters.push_back(name);
    EXPECT_EQ(filters, (std::vector<std::string>{"Filter 1: 405nm", "Filter 2: 450nm", "Filter 3: 492nm",
                                                 "Filter 4: 620nm", "Filter 5: -", "Filter 6: -"}));
    EXPECT_EQ(namesOf(nodes, "status bar").size(), 1u);

    // A measurement with shaking long enough for the status to be read.
    ASSERT_EQ(app->request("click MeasureButton"), "ok");
    ASSERT_TRUE(app->waitForAnswer("state MeasNaow", "enabled=1 visible=1 checked=0"));
    ASSERT_EQ(app->request("set WaveLengthDropButton 450"), "ok");
    ASSERT_EQ(app->request("set ReferenceWLbutton 620"), "ok");
    ASSERT_EQ(app->request("set shakingMode low"), "ok");
    ASSERT_EQ(app->request("set shakingTime 300"), "ok");   // 6 s at the reader's time scale
    ASSERT_EQ(app->request("click Doit"), "ok");
    ASSERT_TRUE(app->waitForAnswer("text InitInfo", "...shaking 300 seconds..."));
    nodes = tree();
    EXPECT_EQ(nameBy(nodes, "label", "Status"), "...shaking 300 seconds...");

    ASSERT_TRUE(app->waitForAnswer("text RefFilter", "Reference: 620", 60s));
    const std::vector<std::string> grid = app->grid();
    ASSERT_EQ(grid.size(), 96u);
    nodes = tree();
    EXPECT_EQ(nameBy(nodes, "label", "Date"), app->request("text Date"));
    EXPECT_EQ(nameBy(nodes, "label", "Filter"), "Filter: 450");
    EXPECT_EQ(nameBy(nodes, "label", "Reference"), "Reference: 620");
    EXPECT_EQ(namesOf(nodes, "table"), std::vector<std::string>{"Wells"});
    // Only windows are frames (a screen reader takes a frame for a window).
    EXPECT_EQ(namesOf(nodes, "frame"), (std::vector<std::string>{"Plate Reader", "Results"}));

    const auto table = probe({"table", "Wells"});
    std::map<std::string, std::vector<std::string>> rows;   // first field → the lines' other fields
    std::vector<std::vector<std::string>> cells;
    for (const std::string& line : table.lines) {
        auto f = split(line, '\t');
        if (f.empty()) continue;
        if (f[0] == "cell") cells.push_back(f);
        else rows[f[0] + (f.size() > 1 ? " " + f[1] : "")] = f;
    }
    EXPECT_EQ(rows["size 8"], (std::vector<std::string>{"size", "8", "12"}));
    for (int r = 0; r < core::kRows; ++r) {
        const std::string letter(1, char('A' + r));
        // description and header cell
        EXPECT_EQ(rows["row " + std::to_string(r)], (std::vector<std::string>{"row", std::to_string(r), letter, letter}));
    }
    for (int c = 0; c < core::kColumns; ++c) {
        const std::string number = std::to_string(c + 1);
        EXPECT_EQ(rows["column " + std::to_string(c)],
                  (std::vector<std::string>{"column", std::to_string(c), number, number}));
    }
    ASSERT_EQ(cells.size(), 96u);
    for (int r = 0; r < core::kRows; ++r)
        for (int c = 0; c < core::kColumns; ++c) {
            const auto& cell = cells[size_t(r * core::kColumns + c)];
            const std::string at[] = {std::to_string(r), std::to_string(c)};
            // row, column, role, name (the value shown), description (the well), row and column of its index
            EXPECT_EQ(cell, (std::vector<std::string>{"cell", at[0], at[1], "table cell", grid[size_t(r * 12 + c)],
                                                      core::wellName(r, c), at[0], at[1]}));
        }
    EXPECT_NE(grid[0], "");
}

// The program tells the bus when what is shown changes, so a screen reader
// that keeps what it read before hears of the new text. (The bus carries
// which object changed; the watcher reads the name on arrival, so a status
// text that is gone by then is read as its successor.)
TEST_F(EndToEndAccessibility, ChangedTextsAreAnnouncedOnTheBus) {
    std::unique_ptr<QProcess> watch = bus.startProbe({kApplication, "watch", "60"});
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return watch->canReadLine(); }, 30s));
    ASSERT_EQ(watch->readLine().trimmed().toStdString(), "watching");
    ASSERT_EQ(app->request("click MeasureButton"), "ok");
    ASSERT_TRUE(app->waitForAnswer("state MeasNaow", "enabled=1 visible=1 checked=0"));
    ASSERT_EQ(app->request("set shakingMode ---"), "ok");
    ASSERT_EQ(app->request("click Doit"), "ok");
    ASSERT_TRUE(app->waitForAnswer("text MeasFilter", "Filter: 405", 30s));
    const std::vector<std::string> grid = app->grid();
    ASSERT_EQ(grid.size(), 96u);

    // role, description → the names read, in order
    std::map<std::pair<std::string, std::string>, std::vector<std::string>> heard;
    testing_support::processEventsUntil(
        [&] {
            while (watch->canReadLine()) {
                const auto f = split(watch->readLine().chopped(1).toStdString(), '\t');
                if (f.size() == 3) heard[{f[0], f[1]}].push_back(f[2]);
            }
            return heard.count({"label", "Status"}) && heard[{"label", "Status"}].size() >= 3 &&
                   heard.count({"table cell", "H12"});
        },
        20s);
    watch->kill();
    watch->waitForFinished(3000);
    auto names = [&](const std::string& role, const std::string& description) { return heard[{role, description}]; };
    // "...init Plate...", "...measuring...", "" at the end.
    EXPECT_GE(names("label", "Status").size(), 3u);
    EXPECT_EQ(names("label", "Date"), std::vector<std::string>{app->request("text Date")});
    EXPECT_EQ(names("label", "Filter"), std::vector<std::string>{"Filter: 405"});
    EXPECT_EQ(names("label", "Reference"), std::vector<std::string>{"Reference: ---"});
    for (int r = 0; r < core::kRows; ++r)
        for (int c = 0; c < core::kColumns; ++c)
            EXPECT_EQ(names("table cell", core::wellName(r, c)), std::vector<std::string>{grid[size_t(r * 12 + c)]})
                << core::wellName(r, c);
}

// A read with a layout: each well's role (type, group, concentration) is
// its description, beside the name of the well; the view pop-up reads out
// the view shown.
TEST_F(EndToEndAccessibility, AScreenReaderReadsEachWellsRoleInAReadWithALayout) {
    ASSERT_NO_FATAL_FAILURE(setUpSingleRead());
    ASSERT_EQ(app->request("set layoutChoice ELISA"), "ok");
    ASSERT_EQ(app->request("click Doit"), "ok");
    ASSERT_TRUE(app->waitForAnswer("text MeasFilter", "Filter: 450", 60s));
    ASSERT_TRUE(app->waitForAnswer("state reductionView", "enabled=1 visible=1 checked=0"));
    const std::vector<std::string> grid = app->grid();
    ASSERT_EQ(grid.size(), 96u);

    std::map<std::string, std::vector<std::string>> cells;   // well → fields
    for (const std::string& line : probe({"table", "Wells"}).lines) {
        auto f = split(line, '\t');
        if (f.size() >= 6 && f[0] == "cell") cells[core::wellName(std::stoi(f[1]), std::stoi(f[2]))] = f;
    }
    ASSERT_EQ(cells.size(), 96u);
    const auto starts = [&](const std::string& well, const std::string& beginning) {
        const std::string& description = cells[well][5];
        EXPECT_EQ(description.rfind(beginning, 0), 0u) << well << ": " << description;
    };
    starts("A1", "A1: blank; value ");
    starts("B1", "B1: standard, group S1, 100 ng/mL; value ");
    starts("A2", "A2: sample, group patient 7; value ");
    starts("H12", "H12: empty; value ");
    EXPECT_EQ(cells["B1"][4], grid[12]);   // the name: what the cell shows
    // The view pop-up reads out the view shown, and what it does.
    EXPECT_EQ(nameBy(tree(), "combo box", "Show the raw values, the values less the blank or the concentrations"),
              "Raw values");
    ASSERT_EQ(app->request("close window"), "ok");
}

// Toggling through the screen reader is the operator's click: the setting
// is stored and the console line printed. The settings window is opened
// through the bus as well.
TEST_F(EndToEndAccessibility, TheToggleActionStoresTheSettingAsAClickDoes) {
    ASSERT_EQ(app->request("state calibOnStart"), "enabled=1 visible=0 checked=0");
    probe({"do", "push button", "Settings", "press"});
    ASSERT_TRUE(app->waitForAnswer("state PrefsWindow", "enabled=1 visible=1 checked=0"));
    const auto toggled = probe({"do", "check box", "Calibrate on start", "toggle"});
    ASSERT_EQ(toggled.lines.size(), 2u);
    EXPECT_EQ(toggled.lines[0].find("checked"), std::string::npos) << toggled.lines[0];
    EXPECT_TRUE(app->waitForLine("calib-start 1 stored"));
    EXPECT_EQ(app->request("state calibOnStart"), "enabled=1 visible=1 checked=1");
    ASSERT_EQ(app->request("close window"), "ok");
    ASSERT_EQ(app->waitForExit(), 0);
    QFile store(configHome + "/PlateReader/PlateReader.conf");
    ASSERT_TRUE(store.open(QIODevice::ReadOnly));
    EXPECT_TRUE(store.readAll().contains("calibOnStart=1"));
}

}  // namespace

namespace {

// The history opened from the keyboard is a window to a screen reader (a
// frame, announced when it opens), and walking its table leaves Qt nothing
// to complain about.
TEST_F(EndToEndAccessibility, TheHistoryIsAWindowItsTableReadsCleanly) {
    ASSERT_NO_FATAL_FAILURE(startRead("450"));
    ASSERT_TRUE(app->waitForAnswer("text MeasFilter", "Filter: 450", 60s));
    ASSERT_EQ(app->request("key window Ctrl+H"), "ok");
    ASSERT_TRUE(app->waitForAnswer("state historyClose", "enabled=1 visible=1 checked=0"));
    const std::vector<Node> nodes = tree();
    const auto frames = namesOf(nodes, "frame");
    EXPECT_NE(std::find(frames.begin(), frames.end(), "History"), frames.end());
    for (const Node& n : nodes) EXPECT_FALSE(n.role == "filler" && n.name == "History") << "the history as a filler";
    const std::string errors = app->process().readAllStandardError().toStdString();
    EXPECT_EQ(errors.find("QAccessibleTable::child: Invalid index"), std::string::npos) << errors;
    ASSERT_EQ(app->request("close window"), "ok");
}

}  // namespace

namespace {

// A screen reader's action on a control: thrown away when it comes while
// the dialogue pauses (here the 1.5 s after "RN", the read-out awaited),
// as a click is; the same action once the read is over does its work.
struct PausedAction {
    const char* title;
    QStringList target;          // role, name, action for the probe
    std::string request;         // what shows whether it acted
    std::string unchanged;       // its answer when it did not
};

void PrintTo(const PausedAction& a, std::ostream* out) { *out << a.title; }

class ActionDuringAPause : public EndToEndAccessibility, public ::testing::WithParamInterface<PausedAction> {
protected:
    // Runs the armed action; the wall-clock time its call returned.
    double act(QProcess& armed) {
        armed.write("\n");
        std::string done;
        testing_support::processEventsUntil(
            [&] {
                while (armed.canReadLine()) {
                    const std::string line = armed.readLine().trimmed().toStdString();
                    if (line.rfind("done", 0) == 0) done = line;
                }
                return !done.empty() || armed.state() == QProcess::NotRunning;
            },
            60s);
        doneLines += done + "\n";
        const auto fields = split(done, '\t');
        return fields.size() == 3 ? std::stod(fields[2]) : -1;
    }
    // When the reader received its `count`-th `command`.
    double receivedAt(const std::string& command, int count) {
        for (const WireEvent& e : reader->log())
            if (e.kind == "RX" && e.text == command && --count == 0) return e.time;
        return -1;
    }
    std::string doneLines;
};

TEST_P(ActionDuringAPause, IsThrownAwayAndActsOutsideIt) {
    const PausedAction& row = GetParam();
    // A result shown, so that the results window's controls are usable.
    ASSERT_NO_FATAL_FAILURE(startRead("405"));
    ASSERT_TRUE(reader->waitForCommand("OD", 60s, 2));
    ASSERT_TRUE(app->waitForAnswer("state MeasureButton", "enabled=1 visible=1 checked=0", 30s));
    ASSERT_EQ(app->request(row.request), row.unchanged);

    std::unique_ptr<QProcess> armed = bus.startProbe(QStringList{kApplication, "armed"} + row.target);
    ASSERT_TRUE(testing_support::processEventsUntil(
        [&] { return armed->canReadLine() || armed->state() == QProcess::NotRunning; }, 60s));
    ASSERT_EQ(armed->readLine().trimmed().toStdString(), "ready") << armed->readAllStandardError().toStdString();

    ASSERT_NO_FATAL_FAILURE(startRead("405"));
    ASSERT_TRUE(reader->waitForCommand("RN", 60s, 2));
    const double answered = act(*armed);
    ASSERT_GT(answered, 0) << armed->readAllStandardError().toStdString();
    ASSERT_TRUE(reader->waitForCommand("OD", 60s, 4));
    // The answer to the last "OD" is handled once its pause is over.
    const auto odHandled = [&] {
        const auto lines = app->lines();
        return std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("ODer00", 0) == 0; });
    };
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return odHandled() == 4; }, 30s))
        << odHandled() << "\n" << escapedLines(app->lines());
    // The pause ends with the read-out, right before "OD"; a machine so
    // busy that the action came later says nothing here.
    if (answered >= receivedAt("OD", 4)) GTEST_SKIP() << "the action came after the pause";
    EXPECT_EQ(app->request(row.request), row.unchanged) << "acted on during the pause";
    EXPECT_EQ(countOf(reader->received(), "RN"), 2);

    // Outside a pause the same action works.
    ASSERT_GT(act(*armed), 0);
    EXPECT_TRUE(app->waitFor(row.request, [&](const std::string& a) { return a != row.unchanged; }, 30s))
        << doneLines << armed->readAllStandardError().toStdString() << escapedLines(app->lines());
    armed->closeWriteChannel();
    armed->waitForFinished(10000);
    if (app->request("panel") != "none") {
        ASSERT_EQ(app->request("dismiss"), "ok");
        ASSERT_TRUE(app->waitForAnswer("panel", "none"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Actions, ActionDuringAPause,
    ::testing::Values(PausedAction{"PressOnSave", {"push button", "Save", "press"}, "panel", "none"},
                      PausedAction{"ToggleOfTheHeatMap", {"check box", "Heat map", "toggle"}, "state heatMap",
                                   "enabled=1 visible=1 checked=0"},
                      PausedAction{"HistoryFromTheMenu", {"menu item", "History", "press"}, "state historyClose",
                                   "enabled=1 visible=0 checked=0"}),
    [](const auto& info) { return std::string(info.param.title); });

}  // namespace
