#pragma once
// ui::Printer over QPrinter: the standard print dialog, then the results
// page drawn as real text (row letters, column numbers, the 96 values, the
// date and the two filter labels) at the given scale. The save, copy and
// print buttons and the grid's frame are not part of the page.
//
// For tests and unattended runs the page can go straight to a PDF file
// without a dialog: a path given to the constructor, or else the
// environment variable PLATEREADER_PRINT_TO_PDF. Without either the dialog
// is shown.
#include <QString>

#include "core/printer.h"

class QPainter;
class QWidget;

namespace ui_qt {

class QtPrinter final : public ui::Printer {
public:
    explicit QtPrinter(QWidget* dialogParent = nullptr, QString pdfPath = {});

    void printResults(const ui::ResultsPage& page, ui::Orientation orientation,
                      double scalingFactor) override;

    // Draws the page from the painter's origin; `dotsPerPoint` is the
    // device's resolution over 72.
    static void paintResultsPage(QPainter& painter, const ui::ResultsPage& page, double dotsPerPoint,
                                 double scalingFactor);

private:
    QWidget* dialogParent_;
    QString pdfPath_;
};

}  // namespace ui_qt
