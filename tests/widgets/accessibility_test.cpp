// What assistive technology gets from the real windows, through Qt's
// accessibility interfaces: names that carry what is shown, the grid as a
// table with headers, and the check box's toggle action acting as the
// operator's click. (Change events reach only an active bridge, which the
// offscreen platform lacks: the end-to-end test on the accessibility bus
// watches them.)
#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <utility>
#include <vector>

#include "gui_input.h"
#include "recording_target.h"
#include "core/plate.h"
#include "ui_qt/accessibility/accessibility.h"
#include "ui_qt/windows/outlet_windows.h"

namespace {

QAccessibleInterface* of(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

std::string nameOf(QObject* object) { return of(object)->text(QAccessible::Name).toStdString(); }
std::string descriptionOf(QObject* object) { return of(object)->text(QAccessible::Description).toStdString(); }

template <class W>
W* find(QWidget* window, const char* name) {
    W* widget = window->findChild<W*>(QString::fromLatin1(name));
    EXPECT_TRUE(widget) << name;
    return widget;
}

TEST(Accessibility, FilterButtonsAreNamedByPositionAndTitle) {
    ui_qt::OutletWindows w;
    const auto buttons = w.outlets().filterButtons();
    auto* first = find<QPushButton>(w.mainWindow(), "WL1button");
    EXPECT_EQ(nameOf(first), "Filter 1: -");
    buttons[0]->setTitle("405nm");
    buttons[4]->setTitle("-");
    EXPECT_EQ(nameOf(first), "Filter 1: 405nm");
    EXPECT_EQ(nameOf(find<QPushButton>(w.mainWindow(), "WL5button")), "Filter 5: -");
    // What the operator reads is what is read out, an "&" included.
    buttons[1]->setTitle("A&B");
    EXPECT_EQ(nameOf(find<QPushButton>(w.mainWindow(), "WL2button")), "Filter 2: A&B");
}

// A button named after its label keeps the name in step when retitled.
TEST(Accessibility, AButtonNamedAfterItsLabelFollowsANewTitle) {
    ui_qt::OutletWindows w;
    w.outlets().MeasureButton->setTitle("Measure again");
    EXPECT_EQ(nameOf(find<QPushButton>(w.mainWindow(), "MeasureButton")), "Measure again");
}

TEST(Accessibility, LabelsTheProgramWritesReadOutTheirText) {
    ui_qt::OutletWindows w;
    const core::Outlets& o = w.outlets();
    struct Case {
        ui::TextCell* cell;
        QWidget* window;
        const char* objectName;
        const char* description;
        const char* text;
    } cases[] = {
        {o.InitInfo, w.mainWindow(), "InitInfo", "Status", "...measuring..."},
        {o.Date, w.resultsWindow(), "Date", "Date", "2026-12-18 10:11:12 "},
        {o.MeasFilter, w.resultsWindow(), "MeasFilter", "Filter", "Filter: 405"},
        {o.RefFilter, w.resultsWindow(), "RefFilter", "Reference", "Reference: ---"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.objectName);
        auto* label = find<QLabel>(c.window, c.objectName);
        EXPECT_EQ(nameOf(label), "");
            c.cell->setText(c.text);
        EXPECT_EQ(nameOf(label), c.text);
        EXPECT_EQ(descriptionOf(label), c.description);
        EXPECT_EQ(of(label)->role(), QAccessible::StaticText);
    }
    // The status line is the main window's status bar.
    EXPECT_EQ(of(find<QLabel>(w.mainWindow(), "InitInfo")->parentWidget())->role(), QAccessible::StatusBar);
    for (QWidget* window : {w.mainWindow(), w.resultsWindow()}) EXPECT_EQ(of(window)->role(), QAccessible::Window);
    // The grid's box is a named group, not a window-like frame.
    QAccessibleInterface* box = of(find<QWidget>(w.resultsWindow(), "arrayBox"));
    EXPECT_EQ(box->role(), QAccessible::Grouping);
    EXPECT_EQ(box->text(QAccessible::Name).toStdString(), "Plate");
}

TEST(Accessibility, TheGridIsATableOfWellsWithRowAndColumnHeaders) {
    ui_qt::OutletWindows w;
    const core::Outlets& o = w.outlets();
    auto* a1 = find<QLabel>(w.resultsWindow(), "A1");
    QAccessibleInterface* table = of(a1->parentWidget());
    ASSERT_EQ(table->role(), QAccessible::Table);
    EXPECT_EQ(table->text(QAccessible::Name).toStdString(), "Wells");
    QAccessibleTableInterface* grid = table->tableInterface();
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->rowCount(), core::kRows);
    ASSERT_EQ(grid->columnCount(), core::kColumns);
    EXPECT_EQ(grid->cellAt(core::kRows, 0), nullptr);
    EXPECT_EQ(grid->cellAt(0, -1), nullptr);

    for (int r = 0; r < core::kRows; ++r)
        for (int c = 0; c < core::kColumns; ++c) o.wells[r][c]->setText(std::to_string(r * 100 + c) + ".5");
    for (int r = 0; r < core::kRows; ++r) {
        EXPECT_EQ(grid->rowDescription(r), QString(QChar(u'A' + r)));
        for (int c = 0; c < core::kColumns; ++c) {
            const std::string well = core::wellName(r, c);
            SCOPED_TRACE(well);
            QAccessibleInterface* cell = grid->cellAt(r, c);
            ASSERT_TRUE(cell);
            EXPECT_EQ(cell->object(), w.resultsWindow()->findChild<QLabel*>(QString::fromStdString(well)));
            EXPECT_EQ(cell->role(), QAccessible::Cell);
            EXPECT_EQ(cell->text(QAccessible::Name).toStdString(), std::to_string(r * 100 + c) + ".5");
            EXPECT_EQ(cell->text(QAccessible::Description).toStdString(), well);
            QAccessibleTableCellInterface* place = cell->tableCellInterface();
            ASSERT_TRUE(place);
            EXPECT_EQ(place->rowIndex(), r);
            EXPECT_EQ(place->columnIndex(), c);
            EXPECT_EQ(place->table(), table);
            ASSERT_EQ(place->rowHeaderCells().size(), 1);
            ASSERT_EQ(place->columnHeaderCells().size(), 1);
            EXPECT_EQ(place->rowHeaderCells()[0]->text(QAccessible::Name), QString(QChar(u'A' + r)));
            EXPECT_EQ(place->rowHeaderCells()[0]->role(), QAccessible::RowHeader);
            EXPECT_EQ(place->columnHeaderCells()[0]->text(QAccessible::Name), QString::number(c + 1));
            EXPECT_EQ(place->columnHeaderCells()[0]->role(), QAccessible::ColumnHeader);
            // The cell sits in the tree under the table.
            EXPECT_EQ(cell->parent(), table);
            EXPECT_GE(table->indexOfChild(cell), 0);
        }
    }
    for (int c = 0; c < core::kColumns; ++c) EXPECT_EQ(grid->columnDescription(c), QString::number(c + 1));
}

struct CheckBoxAction : ::testing::Test {
    ui_qt::OutletWindows windows;
    RecordingTarget target;
    QCheckBox* box = nullptr;
    void SetUp() override {
        windows.connectActions(target);
        box = find<QCheckBox>(windows.settingsWindow(), "calibOnStart");
    }
    void TearDown() override { windows.settingsWindow()->hide(); }
};

// Toggling through the assistive technology's own action is the operator's
// click: the action runs, and the box shows the new state.
TEST_F(CheckBoxAction, TheToggleActionActsLikeAClick) {
    ASSERT_TRUE(gui::showActive(windows.settingsWindow()));
    QAccessibleInterface* iface = of(box);
    ASSERT_EQ(iface->role(), QAccessible::CheckBox);
    EXPECT_EQ(iface->text(QAccessible::Name).toStdString(), "Calibrate on start");
    QAccessibleActionInterface* actions = iface->actionInterface();
    ASSERT_TRUE(actions);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    EXPECT_TRUE(iface->state().checkable);
    EXPECT_FALSE(iface->state().checked);

    actions->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(box->isDown());   // pressed at once, released and clicked on the main loop
    ASSERT_TRUE(gui::waitFor([&] { return !target.calls.empty(); }));
    EXPECT_EQ(target.calls, std::vector<std::string>{"calibOnStartSwitch"});
    EXPECT_EQ(windows.outlets().calibOnStart->state(), 1);
    EXPECT_TRUE(iface->state().checked);

    actions->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(gui::waitFor([&] { return target.calls.size() == 2; }));
    EXPECT_EQ(windows.outlets().calibOnStart->state(), 0);
    EXPECT_FALSE(iface->state().checked);
}

TEST_F(CheckBoxAction, ADisabledCheckBoxIgnoresTheAction) {
    box->setEnabled(false);
    of(box)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_FALSE(box->isDown());   // a click would have pressed it at once
    QCoreApplication::processEvents();
    EXPECT_TRUE(target.calls.empty());
    EXPECT_FALSE(box->isChecked());
}

// Qt makes an interface the first time anything asks for one (while
// assistive technology listens, already while the widget is built); a widget
// marked after that still gets its own.
TEST(Accessibility, AWidgetMarkedAfterQtMadeItsInterfaceGetsItsOwn) {
    QCheckBox box(QStringLiteral("&Box"));
    int clicks = 0;
    QObject::connect(&box, &QAbstractButton::clicked, [&] { ++clicks; });
    QLabel label(QStringLiteral("shown"));
    label.setAccessibleName(QStringLiteral("fixed"));
    ASSERT_TRUE(of(&box));
    EXPECT_EQ(nameOf(&label), "fixed");

    ui_qt::a11y::clicksOnToggle(&box);
    ui_qt::a11y::readsItsText(&label);
    of(&box)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(gui::waitFor([&] { return clicks == 1; }));
    EXPECT_EQ(nameOf(&label), "shown");
    EXPECT_EQ(descriptionOf(&label), "fixed");
}

}  // namespace
