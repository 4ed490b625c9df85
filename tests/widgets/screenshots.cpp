// widget_tests --screenshots DIR: each window in a state the operator sees,
// saved as DIR/main.png (the filters being checked after a filter exchange:
// the status shows it, every control that sends a reader command waits),
// results.png (after a dual-filter read), setup.png and settings.png (idle),
// layout_editor.png (an ELISA layout), results_curve.png and
// results_layout.png (a read with it: the wells coloured by their type with
// the standard curve below; the concentrations with the group table).
// Run it under Xvfb for the real window system, or offscreen.
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>
#include <cstdio>

#include "gui_input.h"
#include "analysis/layout_file.h"
#include "ui_qt/layouts/layout_editor_window.h"
#include "ui_qt/windows/outlet_windows.h"
#include "ui_qt/layouts/reduction_panel.h"
#include <QTabWidget>
#include "ui_qt/windows/results_window.h"
#include "support/layout_plate.h"

namespace {

void fillSample(const core::Outlets& o) {
    const char* filters[] = {"405nm", "450nm", "492nm", "620nm", "-", "-"};
    const auto buttons = o.filterButtons();
    for (size_t i = 0; i < buttons.size(); ++i) {
        buttons[i]->setTitle(filters[i]);
        buttons[i]->setEnabled(true);
    }

    o.WaveLengthDropButton->removeAllItems();
    o.ReferenceWLbutton->removeAllItems();
    o.ReferenceWLbutton->addItem("---");
    for (const char* w : {"405", "450", "492", "620"}) {
        o.WaveLengthDropButton->addItem(w);
        o.ReferenceWLbutton->addItem(w);
    }
    o.WaveLengthDropButton->selectIndex(0);
    o.ReferenceWLbutton->selectIndex(4);
    o.shakingMode->selectIndex(2);
    o.shakingTime->setText("30");

    o.Date->setText("2024-05-14 10:32:07 ");
    o.MeasFilter->setText("Filter: 405");
    o.RefFilter->setText("Reference: 620");
    for (int r = 0; r < core::kRows; ++r)
        for (int c = 0; c < core::kColumns; ++c) {
            // A dilution series down the plate, blanks in column 12.
            const int milli = c == 11 ? (r % 3 == 0 ? -4 : 3) : (2480 >> r) + 37 * c;
            char text[16];
            if (milli < 0)
                std::snprintf(text, sizeof text, "-%d.%03d", -milli / 1000, -milli % 1000);
            else
                std::snprintf(text, sizeof text, " %d.%03d", milli / 1000, milli % 1000);
            o.wells[r][c]->setText(text);
        }
}

// As while the reader answers the six filter queries.
void checkingFilters(const core::Outlets& o, bool checking) {
    o.InitInfo->setText(checking ? "..checking filters.." : "");
    for (ui::Button* b : {o.MeasureButton, o.SettingsButton, o.loadButton, o.plateInButton, o.plateOutButton})
        b->setEnabled(!checking);
    for (ui::Button* b : o.filterButtons()) b->setEnabled(!checking);
}

bool save(QWidget* window, const QDir& dir, const char* name) {
    if (!gui::showActive(window)) gui::waitFor([window] { return window->isVisible(); });
    window->adjustSize();
    QCoreApplication::processEvents();
    const QString path = dir.filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
    const bool ok = window->grab().save(path);
    std::printf("%s %s (%dx%d)\n", ok ? "saved" : "FAILED", qPrintable(path), window->width(), window->height());
    window->hide();
    return ok;
}

}  // namespace

int takeScreenshots(const QString& directory) {
    QDir dir(directory);
    if (!dir.mkpath(QStringLiteral("."))) return 1;
    ui_qt::OutletWindows windows;
    fillSample(windows.outlets());
    checkingFilters(windows.outlets(), true);
    bool ok = save(windows.mainWindow(), dir, "main");
    checkingFilters(windows.outlets(), false);
    windows.mainWindow()->show();
    ok = save(windows.resultsWindow(), dir, "results") && ok;
    ok = save(windows.setupWindow(), dir, "setup") && ok;
    ok = save(windows.settingsWindow(), dir, "settings") && ok;

    core::MemoryLayoutStore layouts;
    layouts.save("ELISA IL-6", layout_plate::read().layout);
    ui_qt::LayoutEditorWindow editor(layouts);
    editor.open(QStringLiteral("ELISA IL-6"));
    editor.resize(1100, 560);
    ok = save(&editor, dir, "layout_editor") && ok;
    ui_qt::ResultsWindow results;
    results.showReadOut(layout_plate::read());
    ok = save(&results, dir, "results_curve") && ok;
    results.setView(analysis::PlateView::Concentration);
    results.reductionPanel->tabs->setCurrentIndex(1);
    ok = save(&results, dir, "results_layout") && ok;
    return ok ? 0 : 1;
}
