// The four windows as built: every outlet by its objectName with the right
// widget type, inside the right window; accessible names; the outlets reach
// those very widgets; the start state matches the memory windows.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QFontInfo>
#include <map>
#include <set>

#include "doubles/memory_windows.h"
#include "ui_qt/windows/outlet_windows.h"
#include "ui_qt/windows/results_window.h"

namespace {

// Checks the Qt windows from two sides: the widget tree, searched by object name, and the outlets
// the core works with. Outlet tests write through a pointer and read the result back from the
// named widget, so a crossed or dead connection shows. describe() flattens a set of outlets into
// strings, which lets the Qt windows and the memory windows be compared entry by entry. The
// remaining tests show a window first, because positions and visibility mean little before that.
// Each test builds its own OutletWindows, so changed titles and texts do not leak into another
// test.
enum class In { Main, Results, Setup, Settings };

// The switch has no default, so a compiler can warn when an enumerator is added without a window.
QWidget* windowOf(const ui_qt::OutletWindows& w, In in) {
    switch (in) {
        case In::Main: return w.mainWindow();
        case In::Results: return w.resultsWindow();
        case In::Setup: return w.setupWindow();
        case In::Settings: return w.settingsWindow();
    }
    return nullptr;
}

// One expected widget: where it must be, what it must be, and what assistive technology is told
// about it.
struct Control {
    const char* objectName;
    In in;
    // Passed to QObject::inherits, so a subclass passes too; "QWidget" accepts whatever widget
    // carries the name.
    const char* type;             // class the widget must be or inherit
    const char* accessibleName;   // nullptr: not checked here
};

// The filter buttons' accessible names carry position and title together; the dash in "Filter 1:
// -" is the title they start with. A control that is renamed or moved to another window needs its
// row changed here.
const Control kControls[] = {
    {"WL1button", In::Main, "QPushButton", "Filter 1: -"},
    {"WL2button", In::Main, "QPushButton", "Filter 2: -"},
    {"WL3button", In::Main, "QPushButton", "Filter 3: -"},
    {"WL4button", In::Main, "QPushButton", "Filter 4: -"},
    {"WL5button", In::Main, "QPushButton", "Filter 5: -"},
    {"WL6button", In::Main, "QPushButton", "Filter 6: -"},
    {"MeasureButton", In::Main, "QPushButton", "Measure"},
    {"SettingsButton", In::Main, "QPushButton", "Settings"},
    {"loadButton", In::Main, "QPushButton", "Load"},
    {"InitInfo", In::Main, "QLabel", "Status"},
    {"DataArray", In::Results, "QWidget", nullptr},
    {"arrayBox", In::Results, "QFrame", nullptr},
    {"Date", In::Results, "QLabel", "Date"},
    {"MeasFilter", In::Results, "QLabel", "Filter"},
    {"RefFilter", In::Results, "QLabel", "Reference"},
    {"readNote", In::Results, "QLabel", "Note"},
    {"saveButton", In::Results, "QPushButton", "Save"},
    {"copyButton", In::Results, "QPushButton", "Copy"},
    {"printButton", In::Results, "QPushButton", "Print"},
    {"exportButton", In::Results, "QPushButton", "Export…"},
    {"exportPdfButton", In::Results, "QPushButton", "Export PDF…"},
    {"heatMap", In::Results, "QCheckBox", "Heat map"},
    {"heatMinimum", In::Results, "QLabel", "Lowest value"},
    {"heatMaximum", In::Results, "QLabel", "Highest value"},
    {"WaveLengthDropButton", In::Setup, "QComboBox", "Measurement filter"},
    {"ReferenceWLbutton", In::Setup, "QComboBox", "Reference filter"},
    {"shakingMode", In::Setup, "QComboBox", "Shaking mode"},
    {"shakingTime", In::Setup, "QLineEdit", "Shaking time"},
    {"Doit", In::Setup, "QPushButton", "Start"},
    {"cancelButton", In::Setup, "QPushButton", "Cancel"},
    {"calibOnStart", In::Settings, "QCheckBox", "Calibrate on start"},
    {"movePlateIN", In::Settings, "QPushButton", "Plate in"},
    {"movePlateOUT", In::Settings, "QPushButton", "Plate out"},
};

TEST(WindowLayout, EveryControlIsFoundByItsOutletNameInItsWindow) {
    ui_qt::OutletWindows w;
    for (const Control& c : kControls) {
        SCOPED_TRACE(c.objectName);
        // findChildren instead of findChild, so that two widgets sharing a name fail the size
        // check instead of the first one silently winning.
        const QList<QWidget*> found = windowOf(w, c.in)->findChildren<QWidget*>(QString::fromLatin1(c.objectName));
        ASSERT_EQ(found.size(), 1);
        EXPECT_TRUE(found.front()->inherits(c.type)) << found.front()->metaObject()->className();
        // The search goes down through all descendants, including a dialog parented to the window.
        // Comparing window() makes sure the control's own top level is the expected one.
        EXPECT_EQ(found.front()->window(), windowOf(w, c.in));
        if (c.accessibleName) {
            EXPECT_EQ(found.front()->accessibleName().toStdString(), c.accessibleName);
        }
    }
}

TEST(WindowLayout, TheWindowsCarryTheirOutletNames) {
    ui_qt::OutletWindows w;
    EXPECT_EQ(w.mainWindow()->objectName(), "window");
    EXPECT_EQ(w.mainWindow()->windowTitle(), "Plate Reader");
    EXPECT_EQ(w.resultsWindow()->objectName(), "measurement");
    EXPECT_EQ(w.setupWindow()->objectName(), "MeasNaow");
    EXPECT_EQ(w.settingsWindow()->objectName(), "PrefsWindow");
    // Building the windows must not put them on screen; showing them is a separate step.
    for (QWidget* window : {w.mainWindow(), w.resultsWindow(), w.setupWindow(), w.settingsWindow()}) {
        EXPECT_TRUE(window->isWindow());
        EXPECT_FALSE(window->isVisible());
    }
}

// What is printed lies inside DataArray: the labels, the box and the 96
// cells, each cell named and accessible by its well name, in a fixed font.
TEST(WindowLayout, TheGridHoldsNinetySixNamedWellsInsideTheBoxInsideDataArray) {
    ui_qt::OutletWindows w;
    QWidget* data = w.dataArray();
    auto* box = w.resultsWindow()->findChild<QFrame*>("arrayBox");
    ASSERT_EQ(data->objectName(), "DataArray");
    ASSERT_TRUE(box);
    EXPECT_TRUE(data->isAncestorOf(box));
    for (const char* label : {"Date", "MeasFilter", "RefFilter"})
        EXPECT_TRUE(data->isAncestorOf(data->findChild<QLabel*>(label))) << label;
    // Buttons inside DataArray would end up on the printed page.
    for (const char* button : {"saveButton", "copyButton", "printButton"})
        EXPECT_FALSE(data->isAncestorOf(w.resultsWindow()->findChild<QPushButton*>(button))) << button;

    // Holds pointers, so it counts distinct widgets: 8 rows by 12 columns must give 96, with no
    // label serving two wells.
    std::set<QLabel*> cells;
    for (int r = 0; r < core::kRows; ++r)
        for (int c = 0; c < core::kColumns; ++c) {
            const QString name = QString::fromStdString(core::wellName(r, c));
            auto* cell = box->findChild<QLabel*>(name);
            ASSERT_TRUE(cell) << name.toStdString();
            EXPECT_EQ(cell->accessibleName(), name);
            // The font the desktop names for fixed-width text, whichever
            // font that is on this machine.
            EXPECT_EQ(cell->font(), QFontDatabase::systemFont(QFontDatabase::FixedFont)) << name.toStdString();
            // A well may take the focus, for instance to let text be selected, only if its text
            // cannot be edited.
            EXPECT_TRUE(cell->focusPolicy() == Qt::NoFocus || !(cell->textInteractionFlags() & Qt::TextEditable));
            cells.insert(cell);
        }
    EXPECT_EQ(cells.size(), 96u);
}

// Row letters left of each row and column numbers above each column.
TEST(WindowLayout, RowLettersAndColumnNumbersHeadTheGrid) {
    ui_qt::OutletWindows w;
    // The layout gives the labels their final places when the window is shown; the header test
    // goes by position and needs them.
    w.resultsWindow()->show();
    auto* box = w.resultsWindow()->findChild<QFrame*>("arrayBox");
    // Finds a header by where it lies, since header labels have no object name to search for. The
    // point is in the box's coordinates while geometry() is relative to the label's parent, so it
    // is mapped there first. With no header at that spot the result is an empty string, which
    // fails the comparison.
    auto headerAt = [box](QPoint point) -> QString {
        for (QLabel* l : box->findChildren<QLabel*>())
            if (l->objectName().isEmpty() && l->geometry().contains(l->parentWidget()->mapFrom(box, point))) return l->text();
        return {};
    };
    for (int r = 0; r < core::kRows; ++r) {
        auto* first = box->findChild<QLabel*>(QString::fromStdString(core::wellName(r, 0)));
        // Probes three pixels left of the row's first well, at half its height. For r = 2 the
        // label found there must read "C".
        EXPECT_EQ(headerAt(first->mapTo(box, QPoint(-3, first->height() / 2))), QString(QChar(u'A' + r)));
    }
    for (int c = 0; c < core::kColumns; ++c) {
        auto* top = box->findChild<QLabel*>(QString::fromStdString(core::wellName(0, c)));
        // The same probe three pixels above the column's top well; columns count from 1 on screen,
        // so c = 11 must read "12".
        EXPECT_EQ(headerAt(top->mapTo(box, QPoint(top->width() / 2, -3))), QString::number(c + 1));
    }
}

// Each outlet pointer reaches the widget of its name.
TEST(WindowLayout, TheOutletsReachTheNamedWidgets) {
    ui_qt::OutletWindows w;
    const core::Outlets& o = w.outlets();
    // Text outlets sit on different widget classes, labels and a line edit. The check below reads
    // the "text" property, which both have, so no cast per class is needed.
    const std::pair<ui::TextCell*, const char*> texts[] = {
        {o.InitInfo, "InitInfo"}, {o.Date, "Date"}, {o.MeasFilter, "MeasFilter"},
        {o.RefFilter, "RefFilter"}, {o.shakingTime, "shakingTime"}};
    for (const auto& [cell, name] : texts) {
        ASSERT_TRUE(cell) << name;
        // The text contains the outlet's own name, so two swapped pointers show up as the wrong
        // text.
        cell->setText(std::string("text of ") + name);
        QWidget* widget = nullptr;
        for (QWidget* window : {w.mainWindow(), w.resultsWindow(), w.setupWindow()})
            if (!widget) widget = window->findChild<QWidget*>(name);
        const QString shown = widget->property("text").toString();
        EXPECT_EQ(shown.toStdString(), std::string("text of ") + name);
    }
    for (int r = 0; r < core::kRows; ++r)
        for (int c = 0; c < core::kColumns; ++c) {
            ASSERT_TRUE(o.wells[r][c]);
            const std::string name = core::wellName(r, c);
            // Each well gets a text of its own, such as "vA2" for row 0, column 1; swapped rows
            // and columns in the outlet array would put it in another label.
            o.wells[r][c]->setText("v" + name);
            EXPECT_EQ(w.resultsWindow()->findChild<QLabel*>(QString::fromStdString(name))->text().toStdString(), "v" + name);
        }
    const std::pair<ui::Button*, const char*> buttons[] = {
        {o.WL1button, "WL1button"}, {o.WL2button, "WL2button"}, {o.WL3button, "WL3button"},
        {o.WL4button, "WL4button"}, {o.WL5button, "WL5button"}, {o.WL6button, "WL6button"},
        {o.MeasureButton, "MeasureButton"}, {o.SettingsButton, "SettingsButton"}, {o.loadButton, "loadButton"},
        {o.saveButton, "saveButton"}, {o.copyButton, "copyButton"}, {o.printButton, "printButton"},
        {o.Doit, "Doit"}};
    for (const auto& [button, name] : buttons) {
        ASSERT_TRUE(button) << name;
        // A title that differs per button, for the same reason as the texts above.
        button->setTitle(std::string("t-") + name);
        QPushButton* widget = nullptr;
        for (QWidget* window : {w.mainWindow(), w.resultsWindow(), w.setupWindow()})
            if (!widget) widget = window->findChild<QPushButton*>(name);
        EXPECT_EQ(widget->text().toStdString(), std::string("t-") + name);
    }
    const std::pair<ui::PopUp*, const char*> popUps[] = {
        {o.WaveLengthDropButton, "WaveLengthDropButton"}, {o.ReferenceWLbutton, "ReferenceWLbutton"},
        {o.shakingMode, "shakingMode"}};
    for (const auto& [popUp, name] : popUps) {
        ASSERT_TRUE(popUp) << name;
        popUp->addItem(name);
        // The new item must be the last one in the real combo box. shakingMode starts with five
        // items, so after adding one findText must give 5, which is 6 - 1; a box that never
        // received the item gives -1.
        EXPECT_EQ(w.setupWindow()->findChild<QComboBox*>(name)->findText(name), popUp->itemTitles().size() - 1) << name;
    }
    o.calibOnStart->setState(1);
    EXPECT_TRUE(w.settingsWindow()->findChild<QCheckBox*>("calibOnStart")->isChecked());
    const std::pair<ui::Window*, QWidget*> windows[] = {
        {o.window, w.mainWindow()}, {o.measurement, w.resultsWindow()},
        {o.MeasNaow, w.setupWindow()}, {o.PrefsWindow, w.settingsWindow()}};
    for (const auto& [window, widget] : windows) {
        ASSERT_TRUE(window);
        // The title stands in for the whole window outlet: if it arrives at the expected widget,
        // the pointer leads to the right window.
        window->setTitle("title of " + widget->objectName().toStdString());
        EXPECT_EQ(widget->windowTitle(), "title of " + widget->objectName());
    }
    ASSERT_TRUE(o.arrayBox);
    o.arrayBox->setBorderType(ui::BorderType::None);
    EXPECT_EQ(w.resultsWindow()->findChild<QFrame*>("arrayBox")->frameShape(), QFrame::NoFrame);
}

// One line per outlet describing its state, for comparing two realisations.
std::map<std::string, std::string> describe(const core::Outlets& o) {
    // Keys are outlet names and well names, the same for every realisation. An outlet that is not
    // entered here is not compared, so a new one needs a line of its own.
    std::map<std::string, std::string> d;
    auto button = [&](const char* n, const ui::Button* b) {
        // The flags print as 0 or 1, giving lines such as "- enabled=0 transparent=0".
        d[n] = b->title() + " enabled=" + std::to_string(b->isEnabled()) + " transparent=" + std::to_string(b->isTransparent());
    };
    auto popUp = [&](const char* n, const ui::PopUp* p) {
        std::string items;
        // The brackets keep item borders visible: "[low][medium]" cannot be mistaken for a single
        // item.
        for (const auto& t : p->itemTitles()) items += "[" + t + "]";
        d[n] = items + " selected=" + std::to_string(p->selectedIndex());
    };
    auto window = [&](const char* n, const ui::Window* w) { d[n] = w->title() + " visible=" + std::to_string(w->isVisible()); };
    button("WL1button", o.WL1button);
    button("WL2button", o.WL2button);
    button("WL3button", o.WL3button);
    button("WL4button", o.WL4button);
    button("WL5button", o.WL5button);
    button("WL6button", o.WL6button);
    button("SettingsButton", o.SettingsButton);
    button("MeasureButton", o.MeasureButton);
    button("loadButton", o.loadButton);
    button("copyButton", o.copyButton);
    button("printButton", o.printButton);
    button("saveButton", o.saveButton);
    button("Doit", o.Doit);
    d["InitInfo"] = o.InitInfo->text();
    d["Date"] = o.Date->text();
    d["MeasFilter"] = o.MeasFilter->text();
    d["RefFilter"] = o.RefFilter->text();
    d["shakingTime"] = o.shakingTime->text();
    for (int r = 0; r < core::kRows; ++r)
        for (int c = 0; c < core::kColumns; ++c) d[core::wellName(r, c)] = o.wells[r][c]->text();
    popUp("WaveLengthDropButton", o.WaveLengthDropButton);
    popUp("ReferenceWLbutton", o.ReferenceWLbutton);
    popUp("shakingMode", o.shakingMode);
    window("window", o.window);
    window("measurement", o.measurement);
    window("MeasNaow", o.MeasNaow);
    window("PrefsWindow", o.PrefsWindow);
    d["calibOnStart"] = std::to_string(o.calibOnStart->state());
    d["arrayBox"] = std::to_string(static_cast<int>(o.arrayBox->borderType()));
    return d;
}

// Core tests run against the memory windows; they must start as the real
// ones do (the main window on screen, the others hidden).
TEST(WindowLayout, TheMemoryWindowsStartAsTheRealOnes) {
    ui_qt::OutletWindows qt;
    // The memory main window starts as visible, so the real one has to be shown before the two
    // descriptions can agree.
    qt.mainWindow()->show();
    ui_memory::MemoryWindows memory;
    const auto real = describe(qt.outlets());
    const auto fake = describe(memory.outlets());
    // at() throws if a name is missing from the memory side, so a gap cannot pass as an empty
    // state.
    for (const auto& [name, state] : real) EXPECT_EQ(fake.at(name), state) << name;
    // Fixed expectations as well, because the comparison above would still pass if both
    // realisations drifted in the same way.
    EXPECT_EQ(real.at("shakingMode"), "[---][low][medium][high][wide] selected=0");
    EXPECT_EQ(real.at("ReferenceWLbutton"), "[---] selected=0");
    EXPECT_EQ(real.at("WL1button"), "- enabled=0 transparent=0");
    EXPECT_EQ(real.at("MeasureButton"), "Measure enabled=1 transparent=0");
}

}  // namespace

namespace {

// The series bar appears while the main window is on screen at its size:
// nothing else moves or shrinks, and no text of the filter row is cut.
TEST(WindowLayout, TheSeriesBarTakesNoRoomFromTheFilterRow) {
    ui_qt::OutletWindows windows;
    QWidget* main = windows.mainWindow();
    main->show();
    // Lets pending layout work finish, so the first measurement is of the settled window.
    QCoreApplication::processEvents();
    // Records place and size of each visible, named widget except the bar itself. Positions are
    // mapped to the main window, so a widget also counts as moved when only its container moved.
    auto geometries = [&] {
        std::map<std::string, QRect> placed;
        for (QWidget* w : main->findChildren<QWidget*>())
            if (w->isVisible() && !w->objectName().isEmpty() && w->objectName() != "seriesProgress")
                placed[w->objectName().toStdString()] = QRect(w->mapTo(main, QPoint()), w->size());
        return placed;
    };
    const auto before = geometries();
    // Guards the comparison below: two empty maps would be equal and prove nothing.
    ASSERT_TRUE(before.count("WL1button"));
    windows.outlets().seriesProgress->setRange(0, 40);
    windows.outlets().seriesProgress->setVisible(true);
    QCoreApplication::processEvents();
    auto* bar = main->findChild<QWidget*>("seriesProgress");
    ASSERT_TRUE(bar && bar->isVisible());
    EXPECT_GT(bar->width(), 0);
    EXPECT_GT(bar->height(), 0);
    // Map equality also fails when a widget appears or disappears, not only when one moves or
    // changes size.
    EXPECT_EQ(geometries(), before);
    for (int i = 1; i <= 6; ++i) {
        auto* button = main->findChild<QPushButton*>(QStringLiteral("WL%1button").arg(i));
        ASSERT_TRUE(button);
        // A button's minimum size hint takes its text into account, so a smaller button would cut
        // the text.
        EXPECT_GE(button->width(), button->minimumSizeHint().width());
        EXPECT_GE(button->height(), button->minimumSizeHint().height());
    }
    main->hide();
}

}  // namespace

namespace {

// A read opened from the history shows its note beside its other facts; a
// read without one shows none.
TEST(WindowLayout, TheResultsWindowShowsTheReadsNote) {
    ui_qt::OutletWindows windows;
    auto* results = static_cast<ui_qt::ResultsWindow*>(windows.resultsWindow());
    // isVisible() is true only when the parents are visible too, so the note can be checked only
    // in a shown window.
    results->show();
    auto* note = results->findChild<QLabel*>("readNote");
    ASSERT_TRUE(note);
    core::ReadOut read;
    // The ampersand and the tags are deliberate: as rich text the tags would vanish and the B turn
    // bold. The note must appear exactly as it was written.
    read.note = "plate 7 & lot <b>B</b>";
    results->showReadOut(read);
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text().toStdString(), "Note: plate 7 & lot <b>B</b>");
    EXPECT_EQ(note->textFormat(), Qt::PlainText);
    // A second read without a note goes into the same window, so the first read's note must not
    // stay behind.
    results->showReadOut(core::ReadOut{});
    EXPECT_FALSE(note->isVisible());
    results->hide();
}

}  // namespace
