/*
 * Runs the program against simulated devices and compares what its driver reports with results
 * worked out here from the simulated plate. A case starts with startReader, which fills plate_,
 * then startProgram with the reader's link, then waitForFilters; the operator's moves come after
 * that, because they all go through program_. Moves send a request and wait for the answer that
 * shows it took effect, with most limits stretched by patience. Texts from the driver arrive
 * escaped and are turned back before they are compared. A failed ASSERT leaves only the helper it
 * stands in, so callers wrap these helpers in ASSERT_NO_FATAL_FAILURE.
 */
#include "e2e/fault_tour_fixture.h"

#include "e2e/e2e_checks.h"
#include "support/qt_events.h"

#include <QFile>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

namespace fault_tour {

namespace {

const char* const kIdle = "enabled=1 visible=1 checked=0";

// The driver writes line breaks, tabs and backslashes as escapes.
std::string unescaped(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        // Taking the escaped character in the same step keeps an escaped backslash followed by n
        // as those two characters, not as a line break. An unknown escape gives the character
        // itself.
        const char next = text[++i];
        out += next == 'n' ? '\n' : next == 'r' ? '\r' : next == 't' ? '\t' : next;
    }
    return out;
}

// The sign comes separately because an int cannot hold minus zero: 0 with minus gives "-0.000",
// and -45 with minus gives "-0.045".
std::string cellText(int value, bool minus) {
    char text[32];
    std::snprintf(text, sizeof text, "%s%d.%03d", minus ? "-" : " ", std::abs(value) / 1000, std::abs(value) % 1000);
    return text;
}

double slowdown() {
    // An unset or unreadable variable converts to 0, so it counts as 1, and a factor below 1 never
    // shortens a wait.
    const double factor = qEnvironmentVariable("PLATEREADER_E2E_SLOWDOWN").toDouble();
    return factor > 1 ? factor : 1;
}

}  // namespace

std::chrono::milliseconds patience(std::chrono::milliseconds limit) {
    return std::chrono::milliseconds(static_cast<long long>(static_cast<double>(limit.count()) * slowdown()));
}

// Trimmed so that a prefix of blanks counts as none, just as startProgramOn drops empty parts.
bool underPrefix() { return !qEnvironmentVariable("PLATEREADER_E2E_PREFIX").trimmed().isEmpty(); }

std::vector<Well> readPlate(const QString& path) {
    std::vector<Well> wells;
    QFile file(path);
    // No file yet means no wells, which lets startReader poll until the simulator has written it.
    if (!file.open(QIODevice::ReadOnly)) return wells;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.front().isEmpty() || fields.front().startsWith('#')) continue;
        Well well;
        well.measured = fields.front().toInt();
        // Read from the text, since toInt turns "-0" into plain 0. A line without a second field
        // keeps reference 0.
        well.measuredMinus = fields.front().startsWith('-');
        if (fields.size() > 1) well.reference = fields[1].toInt();
        wells.push_back(well);
    }
    return wells;
}

// Column-major plate to row-major grid. Every value a read-out carries is
// a whole number of thousandths, for which "%d.%03d" is the number text
// padded as the cells are.
Grid singleGrid(const std::vector<Well>& plate) {
    // The plate counts down the columns, the grid along the rows: well 9 is row 1, column 1, so it
    // lands at 1 * 12 + 1 = 13, which is B2. Wells missing from a short plate leave empty texts.
    Grid grid(96);
    for (size_t i = 0; i < plate.size() && i < 96; ++i)
        grid[(i % 8) * 12 + i / 8] = cellText(plate[i].measured, plate[i].measuredMinus);
    return grid;
}

Grid dualGrid(const std::vector<Well>& plate) {
    Grid grid(96);
    for (size_t i = 0; i < plate.size() && i < 96; ++i) {
        // The sign follows the difference, not measuredMinus, so equal values give " 0.000". A
        // difference of 12345 is first " 12.345" and then cut to " 12.34".
        const int d = plate[i].measured - plate[i].reference;
        // Values of 10 and more lose their last digit to the six characters.
        grid[(i % 8) * 12 + i / 8] = cellText(d, d < 0).substr(0, 6);
    }
    return grid;
}

const ResultFile& sampleResult() {
    static const ResultFile file = [] {
        ResultFile f;
        f.date = "2024-05-06 07:08:09 ";
        f.measFilter = "Filter: 492";
        f.refFilter = "Reference: 620";
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 12; ++c) {
                // Runs from " 7.000" to " 7.095", six characters each, so a cell shown in the
                // wrong place is noticed.
                f.cells.push_back(cellText(7000 + r * 12 + c, false));
                f.text += f.cells.back() + " ";
            }
            f.text += "\r";
        }
        // The grid takes 8 * (12 * 7 + 1) = 680 characters; the empty line, the date of 20 and the
        // two filter lines bring it to 681 + 21 + 12 + 15 = 729. The date thus starts at 681, its
        // trailing blank included.
        f.text += "\r" + f.date + "\r" + f.measFilter + "\r" + f.refFilter + "\r";
        return f;
    }();
    return file;
}

long residentKiB(qint64 pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    // Stays -1 when the process has no status file or no such entry.
    long value = -1;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> value;
            return value;
        }
        status.ignore(4096, '\n');
    }
    return value;
}

double cpuSeconds(qint64 pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    // The command name may itself hold blanks and parentheses, so counting starts after the last
    // closing one.
    std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Fields after the command name, which is in parentheses: state is the
    // 3rd field overall, utime the 14th and stime the 15th.
    std::istringstream rest(all.substr(all.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    // Adds user and system time, both in clock ticks, which sysconf converts to seconds.
    for (int n = 3; rest >> field && n <= 15; ++n)
        if (n >= 14) ticks += std::stod(field);
    return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

std::vector<std::string> commandsAfter(const e2e::Simulator& sim, const std::string& command) {
    const auto all = sim.received();
    auto it = std::find(all.begin(), all.end(), command);
    // A text in place of an empty list, so that a command that never came is not mistaken for one
    // that nothing followed.
    if (it == all.end()) return {"(no " + command + ")"};
    return {it + 1, all.end()};
}

std::string wireLog(const e2e::Simulator& sim) {
    std::string text;
    for (const e2e::WireEvent& e : sim.log()) text += e.kind + " " + e.text + "\n";
    return text;
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// --- the case ---------------------------------------------------------------

e2e::Simulator& FaultTour::startDevice(const QString& name, const QStringList& switches) {
    // Held by pointer so that references handed out earlier stay valid when another device is
    // added.
    devices_.push_back(std::make_unique<e2e::Simulator>(scratch_.path(name), switches));
    EXPECT_TRUE(devices_.back()->started()) << name.toStdString();
    return *devices_.back();
}

e2e::Simulator& FaultTour::startReader(const QStringList& switches) {
    const QString plateFile = scratch_.path("plate.txt");
    // A reader started again under the same name finds the link of the one
    // before: its plate is read once it has written the whole of it.
    QFile::remove(plateFile);
    // The caller's switches come after the fixed ones. plate_ always belongs to the reader started
    // last.
    e2e::Simulator& reader = startDevice("reader", QStringList{"--seed", "11", "--write-plate", plateFile} + switches);
    testing_support::processEventsUntil([&] { return readPlate(plateFile).size() == 96u; }, std::chrono::seconds(10));
    plate_ = readPlate(plateFile);
    EXPECT_EQ(plate_.size(), 96u);
    return reader;
}

e2e::Application& FaultTour::startProgram(const std::vector<e2e::Simulator*>& devices,
                                          const QStringList& extraEnvironment) {
    QStringList links;
    for (const e2e::Simulator* device : devices) links << device->link();
    return startProgramOn(links, extraEnvironment);
}

e2e::Application& FaultTour::startProgramOn(const QStringList& links, const QStringList& extraEnvironment) {
    e2e::Application::Options options;
    options.extraEnvironment = extraEnvironment;
    options.ports = links;
    // Split at blanks without regard to quotes, so no single argument of the prefix can contain
    // one.
    options.programPrefix = qEnvironmentVariable("PLATEREADER_E2E_PREFIX").split(' ', Qt::SkipEmptyParts);
    program_ = std::make_unique<e2e::Application>(options);
    return *program_;
}

void FaultTour::TearDown() {
    // The order matters: program_ must exist before it is asked anything. With an alert open, the
    // window is not asked to close.
    if (!program_ || !program_->running() || program().request("alert") != "none") return;
    ASSERT_EQ(program().request("close window"), "ok");
    EXPECT_EQ(program().waitForExit(patience(20s)), 0);
}

void FaultTour::waitForFilters() {
    // The text of the last filter and the reference list are separate signs of the finished check,
    // so both are awaited before the buttons.
    ASSERT_TRUE(program().waitForAnswer("text WL4button", "620nm", patience(30s)))
        << "no filter check; alert: " << program().request("alert") << "\nconsole:\n" << consoleTail();
    ASSERT_TRUE(program().waitForAnswer("items ReferenceWLbutton", "---\t405\t450\t492\t620", patience(10s)));
    waitUntilIdle();
}

void FaultTour::waitUntilIdle() {
    // The buttons are awaited one after the other, each with its own limit; "checked=0" also rules
    // out a button that is still pressed.
    for (const char* button : {"MeasureButton", "SettingsButton", "loadButton"})
        ASSERT_TRUE(program().waitForAnswer(std::string("state ") + button, kIdle, patience(30s)))
            << button << ": " << program().request(std::string("state ") + button)
            << "; alert: " << program().request("alert");
    ASSERT_TRUE(program().waitForAnswer("text InitInfo", "", patience(10s))) << program().request("text InitInfo");
}

void FaultTour::measure(const Choice& choice) {
    e2e::Application& app = program();
    ASSERT_EQ(app.request("click MeasureButton", patience(10s)), "ok");
    ASSERT_TRUE(app.waitForAnswer("state MeasNaow", kIdle, patience(20s)));
    ASSERT_EQ(app.request("set WaveLengthDropButton " + choice.filter), "ok");
    ASSERT_EQ(app.request("set ReferenceWLbutton " + choice.reference), "ok");
    ASSERT_EQ(app.request("set shakingMode " + choice.mode), "ok");
    if (!choice.time.empty()) {
        ASSERT_EQ(app.request("set shakingTime " + choice.time), "ok");
    }
    // Returns once the click is accepted; waiting for the read-out is up to the caller.
    ASSERT_EQ(app.request("click Doit"), "ok");
}

void FaultTour::measureAndCheck(const Choice& choice) {
    const Grid expected = choice.reference == "---" ? singleGrid(plate_) : dualGrid(plate_);
    ASSERT_NO_FATAL_FAILURE(measure(choice));
    // Waits for an exact match, so a wrong grid shows up as a time-out. The log printed is that of
    // the device started last.
    ASSERT_TRUE(waitForGrid(expected, patience(40s))) << "alert: " << program().request("alert") << "\nwire:\n" << wireLog(*devices_.back());
    EXPECT_EQ(text("MeasFilter"), "Filter: " + choice.filter);
    EXPECT_EQ(text("RefFilter"), "Reference: " + choice.reference);
    EXPECT_EQ(text("Date").size(), 20u);
    ASSERT_NO_FATAL_FAILURE(waitUntilIdle());
}

void FaultTour::choose(const char* button, const std::string& file) {
    e2e::Application& app = program();
    // Any button other than loadButton is expected to open a save panel.
    const std::string kind = std::string(button) == "loadButton" ? "open" : "save";
    ASSERT_EQ(app.request(std::string("click ") + button), "ok");
    ASSERT_TRUE(app.waitForAnswer("panel", kind, patience(10s)));
    // Only hands over the path. Whether the file was taken shows later, in the title or in an
    // alert.
    ASSERT_EQ(app.request("choose " + file), "ok");
}

void FaultTour::load(const std::string& file) {
    ASSERT_NO_FATAL_FAILURE(choose("loadButton", file));
    // The title shows the name without its folder; a path without a slash is kept whole, as npos +
    // 1 is 0.
    const std::string name = file.substr(file.rfind('/') + 1);
    ASSERT_TRUE(program().waitForAnswer("title A1", name, patience(10s)))
        << "title: " << program().request("title A1") << "; panel: " << program().request("panel")
        << "; alert: " << program().request("alert");
    EXPECT_EQ(program().request("panel"), "none");
}

FaultTour::ShownAlert FaultTour::openAlert() {
    const auto alert = program().waitForAlert(patience(30s));
    if (!alert) {
        ADD_FAILURE() << "no alert; wire:\n" << (devices_.empty() ? "" : wireLog(*devices_.back()));
        return {};
    }
    // Split before unescaping, so a tab or line break inside a text cannot be taken for a
    // separator.
    const auto parts = e2e::split(*alert, '\t');
    if (parts.size() != 3) {
        ADD_FAILURE() << *alert;
        return {};
    }
    return {unescaped(parts[0]), unescaped(parts[1]), e2e::split(parts[2], '|')};
}

void FaultTour::answerAlert(const std::string& button) {
    // The alert must already be open here: this answer is what the wait below compares with, and
    // "none" would never be seen to change once the alert is gone.
    const std::string raw = program().request("alert");
    const ShownAlert alert = openAlert();
    const auto it = std::find(alert.buttons.begin(), alert.buttons.end(), button);
    ASSERT_NE(it, alert.buttons.end()) << "no button " << button << " in " << raw;
    // The driver takes the button's position: with "OK" and "Continue Without Reader" the second
    // is "answer 1".
    ASSERT_EQ(program().request("answer " + std::to_string(it - alert.buttons.begin())), "ok");
    // Gone, or followed by another one.
    ASSERT_TRUE(program().waitFor("alert", [&](const std::string& a) { return a != raw; }, patience(10s)));
}

void FaultTour::expectAlert(const std::string& message, const std::string& informative) {
    const ShownAlert alert = openAlert();
    EXPECT_EQ(alert.message, message);
    EXPECT_EQ(alert.informative, informative);
    if (message == e2e::kNoReaderMessage)
        EXPECT_EQ(alert.buttons, e2e::kNoReaderButtons);
    else
        EXPECT_EQ(alert.buttons, std::vector<std::string>{"OK"}) << "the one default button";
    // The checks above do not stop the case, so the alert is answered even when its texts differ
    // and does not block later steps.
    answerAlert();
}

void FaultTour::expectShown(const ResultFile& result) {
    EXPECT_EQ(grid(), result.cells);
    EXPECT_EQ(text("Date"), result.date);
    EXPECT_EQ(text("MeasFilter"), result.measFilter);
    EXPECT_EQ(text("RefFilter"), result.refFilter);
}

// Looks once and does not wait, so the action that might raise an alert must have finished.
void FaultTour::expectNoAlert() { EXPECT_EQ(program().request("alert"), "none"); }

bool FaultTour::waitForGrid(const Grid& expected, std::chrono::milliseconds limit) {
    return program().waitFor("grid", [&](const std::string& answer) {
        Grid cells = e2e::split(answer, '\t');
        // Cells can hold carriage returns and line feeds after a shifted load, which arrive
        // escaped.
        for (std::string& cell : cells) cell = unescaped(cell);
        return cells == expected;
    }, limit);
}

Grid FaultTour::grid() {
    Grid cells = program().grid();
    for (std::string& cell : cells) cell = unescaped(cell);
    return cells;
}

std::string FaultTour::consoleTail() {
    std::string tail;
    std::string previous;
    int repeats = 0;
    for (const std::string& line : program().lines()) {
        const std::string shown = line.substr(0, 100);
        // Two lines cut at 100 characters count as alike whatever they say. Three long lines in a
        // row give the first one and "(2 more like it)".
        if (shown == previous || (shown.size() == 100 && previous.size() == 100)) {
            ++repeats;
            continue;
        }
        if (repeats) tail += "  (" + std::to_string(repeats) + " more like it)\n";
        repeats = 0;
        tail += shown + "\n";
        previous = shown;
    }
    // A run that lasts to the end has no following line to report it, so it is added here.
    if (repeats) tail += "  (" + std::to_string(repeats) + " more like it)\n";
    return tail;
}

std::string FaultTour::text(const std::string& control) { return unescaped(program().request("text " + control)); }

}  // namespace fault_tour
