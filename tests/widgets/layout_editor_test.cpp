// The plate layout editor and where layouts show: wells painted by dragging
// the mouse and from the keyboard, a standard series filled in, layouts
// saved and opened by name in a real folder (and a name that tries to leave
// it refused), the set-up window's Layout pop-up, and the results window's
// reduction panel for a read that carries a layout (its grid:
// results_reduction_test.cpp).
#include <QApplication>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "analysis/layout_file.h"
#include "gui_input.h"
#include "ui_qt/layouts/layout_editor_window.h"
#include "ui_qt/layouts/layout_grid.h"
#include "qtcore/qt_layout_store.h"
#include "ui_qt/layouts/reduction_panel.h"
#include "ui_qt/windows/results_window.h"
#include "ui_qt/windows/setup_window.h"
#include "support/layout_plate.h"

namespace {

using analysis::WellType;

// Row and column count from zero, so (0, 0) is A1. The reference points into `layout` and is good
// only as long as that layout is.
const analysis::WellRole& roleOf(const analysis::Layout& layout, int row, int column) {
    return layout.wells[static_cast<size_t>(core::wellIndex(row, column))];
}

// Gives each test its own temporary folder, layout store and shown editor window. The tests drive
// the editor through its widgets or its methods and then read the result from `layout()`, the
// grid, the status text or the files on disk.
class LayoutEditor : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        // Two levels below the temporary folder, so that a name with "../" in it would still land
        // inside the temporary folder, where a test can look for it.
        store = std::make_unique<qtcore::QtLayoutStore>(folder.filePath("PlateReader/layouts"));
        editor = std::make_unique<ui_qt::LayoutEditorWindow>(*store);
        // The window has to be shown and active: `mouse` needs its window handle, and the key
        // presses go to whichever of its widgets has the focus.
        ASSERT_TRUE(gui::showActive(editor.get()));
    }

    // A mouse event on the grid's cell (row, column), through the window system.
    void mouse(QEvent::Type type, int row, int column, Qt::MouseButtons held) {
        // Static, so event times go on rising by 100 from call to call, also across the tests of
        // one run.
        static int timestamp = 1;
        QWidget* viewport = editor->grid->viewport();
        // The cell's rectangle is in the viewport's coordinates; the event goes to the top-level
        // window, so the point is mapped to the editor and from there to the screen.
        const QPointF at = editor->grid->visualRect(editor->grid->model()->index(row, column)).center();
        const QPointF local = viewport->mapTo(editor.get(), at);
        // `held` is the buttons down once the event has happened: left for a press or a drag, none
        // for a release. The button after it is the one that changed, which for a move is none.
        qt_handleMouseEvent(editor->windowHandle(), local, editor->mapToGlobal(local), held,
                            type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, type, Qt::NoModifier,
                            timestamp += 100);
        QCoreApplication::processEvents();
    }
    // `data` is the entry's stored value, not its visible text. A value the box does not have
    // gives index -1, which leaves nothing chosen instead of failing here.
    void choose(QComboBox* box, const QString& data) { box->setCurrentIndex(box->findData(data)); }

    // Members are destroyed in reverse order, so the editor goes before the store it was built on,
    // and the store before the folder is removed. Keep this order.
    QTemporaryDir folder;
    std::unique_ptr<qtcore::QtLayoutStore> store;
    std::unique_ptr<ui_qt::LayoutEditorWindow> editor;
};

TEST_F(LayoutEditor, DraggingOverTheGridPaintsEveryWellPassedWithTheChosenTypeAndGroup) {
    choose(editor->wellType, "blank");
    editor->groupName->setText("buffer");
    // Pressed on A1, dragged over B1 to C1 and released there; D1 is passed only after the
    // release, so three wells are painted and D1 stays empty.
    mouse(QEvent::MouseButtonPress, 0, 0, Qt::LeftButton);
    mouse(QEvent::MouseMove, 1, 0, Qt::LeftButton);
    mouse(QEvent::MouseMove, 2, 0, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, 2, 0, Qt::NoButton);
    mouse(QEvent::MouseMove, 3, 0, Qt::NoButton);   // released: no longer painting

    const analysis::Layout& layout = editor->layout();
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(roleOf(layout, row, 0).type, WellType::Blank) << row;
        EXPECT_EQ(roleOf(layout, row, 0).group, "buffer") << row;
    }
    EXPECT_EQ(roleOf(layout, 3, 0).type, WellType::Empty);
    // What the grid shows and tells assistive technology.
    QTableWidgetItem* a1 = editor->grid->item(0, 0);
    EXPECT_EQ(a1->text(), "buffer");
    EXPECT_EQ(a1->data(Qt::AccessibleDescriptionRole).toString(), "A1: blank, group buffer");
    EXPECT_EQ(a1->background().color(), ui_qt::wellTypeColour(WellType::Blank));
}

TEST_F(LayoutEditor, ArrowsWithShiftChooseWellsAndSpacePaintsThem) {
    choose(editor->wellType, "standard");
    editor->groupName->setText("top");
    editor->concentration->setText("12,5");   // a decimal comma is taken as the point
    editor->grid->setFocus();
    // E5 is the current cell; Shift and Right extend the selection to E6, and Space paints both.
    // E7, just beyond, must stay empty.
    editor->grid->setCurrentCell(4, 4);
    gui::key(editor.get(), Qt::Key_Right, Qt::ShiftModifier);
    gui::key(editor.get(), Qt::Key_Space, Qt::NoModifier, " ");
    for (int column : {4, 5}) {
        EXPECT_EQ(roleOf(editor->layout(), 4, column).type, WellType::Standard) << column;
        EXPECT_EQ(roleOf(editor->layout(), 4, column).concentration, 12.5) << column;
    }
    EXPECT_EQ(roleOf(editor->layout(), 4, 6).type, WellType::Empty);

    // A concentration that is not a plain number paints nothing and says why.
    editor->concentration->setText("1e3");
    // `paint` takes well indexes and answers whether it painted. A1 was not touched above, so
    // finding it empty shows that the refused call changed nothing.
    EXPECT_FALSE(editor->paint({core::wellIndex(0, 0)}));
    EXPECT_EQ(roleOf(editor->layout(), 0, 0).type, WellType::Empty);
    EXPECT_FALSE(editor->status->text().isEmpty());
}

TEST_F(LayoutEditor, StandardSeriesFillsLevelsWithTheirReplicatesFromTheCurrentWell) {
    struct Case {
        const char* direction;
        int levels, replicates;
        std::vector<std::pair<int, int>> s3;   // the wells of level 3 from B2
        int filled;
    };
    // "down" puts levels on successive rows and replicates side by side: from B2, level 3 is D2
    // and D3, and 4 levels of 2 fill 8 wells. "across" swaps the two: level 3 is column 4, rows B
    // to D. With 12 levels down, only rows B to H have room, so 7 are filled.
    for (const Case& c : {Case{"down", 4, 2, {{3, 1}, {3, 2}}, 8}, Case{"across", 3, 3, {{1, 3}, {2, 3}, {3, 3}}, 9},
                          // Off the plate's foot: levels beyond row H are left out.
                          Case{"down", 12, 1, {{3, 1}}, 7}}) {
        // Cleared for each case, or the wells of the case before would be counted too.
        editor->setLayout({});
        editor->seriesStart->setText("800");
        editor->seriesFactor->setText("4");
        editor->seriesLevels->setValue(c.levels);
        editor->seriesReplicates->setValue(c.replicates);
        choose(editor->seriesDirection, c.direction);
        editor->groupName->setText("Std");
        editor->grid->setCurrentCell(1, 1);
        gui::click(editor->fillButton);
        int filled = 0;
        for (const analysis::WellRole& role : editor->layout().wells) filled += role.type == WellType::Standard;
        EXPECT_EQ(filled, c.filled) << c.direction << c.levels;
        // The group is the typed name with the level's number added. Each level is the one before
        // divided by the factor: 800, 200, 50.
        for (auto [row, column] : c.s3) {
            const analysis::WellRole& role = roleOf(editor->layout(), row, column);
            EXPECT_EQ(role.group, "Std3") << c.direction << row << column;
            EXPECT_EQ(role.concentration, 50.0) << c.direction;   // 800 / 4²
        }
    }
}

TEST_F(LayoutEditor, SavedByNameInTheFolderAndOpenedAgain) {
    // Parsed from the text the sample read carries, and compared further down with
    // `layout_plate::layout()`, so the two must describe the same plate.
    editor->setLayout(analysis::parseLayout(layout_plate::read().layout).layout.value());
    editor->layoutName->setEditText("ELISA IL-6");
    gui::click(editor->saveButton);
    const QString file = store->folder() + "/ELISA IL-6.csv";
    ASSERT_TRUE(QFile::exists(file)) << editor->status->text().toStdString();
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll().toStdString(), analysis::layoutText(layout_plate::layout()));
    EXPECT_EQ(store->names(), std::vector<std::string>{"ELISA IL-6"});

    // Emptied first, so that the layout found after opening can only have come from the file.
    gui::click(editor->clearButton);
    EXPECT_TRUE(editor->layout().empty());
    editor->layoutName->setEditText("ELISA IL-6");
    gui::click(editor->openButton);
    EXPECT_EQ(editor->layout(), layout_plate::layout());
    EXPECT_EQ(editor->unit->text(), "ng/mL");
    EXPECT_FALSE(editor->open("no such layout"));
}

TEST_F(LayoutEditor, NamesThatWouldLeaveTheFolderOrHideAFileAreRefused) {
    editor->setLayout(layout_plate::layout());
    for (const char* name : {"../escape", "a/b", "..", ".hidden", "", " padded", "tab\there", "back\\slash"}) {
        EXPECT_FALSE(editor->saveAs(QString::fromUtf8(name))) << name;
        EXPECT_TRUE(editor->status->text().startsWith("Not saved")) << name;
    }
    // From the layouts folder, "../escape" would lead to PlateReader/escape.csv. The folder above
    // is looked at as well, and the store must list no layout under an altered name.
    EXPECT_FALSE(QDir(folder.path()).exists("PlateReader/escape.csv"));
    EXPECT_FALSE(QFile::exists(folder.filePath("escape.csv")));
    EXPECT_TRUE(store->names().empty());
    // Nor can such a name be opened from outside the folder.
    ASSERT_TRUE(QDir().mkpath(store->folder()));
    QFile outside(folder.filePath("PlateReader/secret.csv"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write(analysis::layoutText(layout_plate::layout()).c_str());
    outside.close();
    // The file exists and holds a proper layout, so getting nothing back comes from the name and
    // not from a missing or unreadable file.
    EXPECT_FALSE(store->text("../secret").has_value());
}

TEST_F(LayoutEditor, ImportAndExportALayoutFile) {
    editor->setLayout(layout_plate::layout());
    const QString path = folder.filePath("exchange.csv");
    ASSERT_TRUE(editor->exportFile(path));
    // Without this the comparison would pass even if the import did nothing.
    editor->setLayout({});
    ASSERT_TRUE(editor->importFile(path));
    EXPECT_EQ(editor->layout(), layout_plate::layout());

    QFile bad(folder.filePath("bad.csv"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The type is misspelt on purpose; the status has to quote the word so that the user can find
    // it in the file.
    bad.write("well,type,group,concentration\nA1,smaple,,\n");
    bad.close();
    EXPECT_FALSE(editor->importFile(bad.fileName()));
    EXPECT_TRUE(editor->status->text().contains("smaple")) << editor->status->text().toStdString();
    EXPECT_EQ(editor->layout(), layout_plate::layout());   // kept as it was
}

TEST(SetupLayoutChoice, OffersNoneAndTheSavedLayoutsAndKeepsTheChoiceWhileOffered) {
    ui_qt::SetupWindow setup;
    ASSERT_EQ(setup.layoutChoice->objectName(), "layoutChoice");
    EXPECT_EQ(setup.layoutChoice->count(), 1);
    setup.setLayoutNames({"ELISA", "Growth"});
    setup.layoutChoice->setCurrentIndex(2);
    // "Growth" moves from index 2 to 3, so the choice has to be kept by name; keeping the index
    // would select "ELISA".
    setup.setLayoutNames({"Another", "ELISA", "Growth"});
    EXPECT_EQ(setup.layoutChoice->currentText(), "Growth");
    // The chosen layout is no longer offered, so the choice falls back to the first entry.
    setup.setLayoutNames({"ELISA"});
    EXPECT_EQ(setup.layoutChoice->currentIndex(), 0);
    EXPECT_EQ(setup.layoutChoice->currentData().toString(), "");
}

TEST(ReductionPanelView, ShowsTheCurveAndGroupsOnlyForAReadWithALayout) {
    ui_qt::ResultsWindow results;
    results.show();
    EXPECT_EQ(results.reductionPanel, nullptr);
    const core::ReadOut read = layout_plate::read();
    results.showReadOut(read);
    // The window owns the panel and replaces the pointer with null later in this test; `panel`
    // must not be used after a read without a layout is shown.
    ui_qt::ReductionPanel* panel = results.reductionPanel;
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->isVisible());

    ASSERT_EQ(panel->groups->rowCount(), 13);
    EXPECT_EQ(panel->groups->item(0, 0)->text(), "blank");
    EXPECT_EQ(panel->groups->item(0, 2)->text(), "2");
    EXPECT_TRUE(panel->summary->text().contains("4PL")) << panel->summary->text().toStdString();
    EXPECT_TRUE(panel->chart->accessibleDescription().startsWith("Standard curve 4PL"));
    ASSERT_NE(panel->chart->chart(), nullptr);
    EXPECT_EQ(panel->chart->chart()->series().size(), 3);

    // The same read but for its layout, so the missing layout is the only reason for the panel to
    // go.
    core::ReadOut plain = read;
    plain.layout.clear();
    // A QPointer turns null when its object is deleted. It shows that the panel is really gone by
    // the time `showReadOut` returns, not just hidden or forgotten by the window.
    QPointer<ui_qt::ReductionPanel> gone(panel);
    results.showReadOut(plain);
    EXPECT_EQ(results.reductionPanel, nullptr);
    EXPECT_TRUE(gone.isNull());
}

}  // namespace
