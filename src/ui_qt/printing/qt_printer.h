#pragma once
// ui::Printer over Qt: the standard print dialog and QPrinter for paper,
// QPdfWriter for PDF files. The page is the read's print-out
// (qt/results_page.h) in the orientation and at the scale asked for.
//
// A PDF file is written through a temporary file in its folder that
// replaces the target only when the whole page has been written (core::AtomicFile):
// a missing folder, a read-only folder, a full disk or a name that is a
// folder leaves no partial file and gives the reason.
//
// "Print to file" chosen in the print dialog takes the same way.
//
// For tests and unattended runs printing can go straight to a PDF file
// without a dialog: a path given to the constructor, or else the
// environment variable PLATEREADER_PRINT_TO_PDF. Without either the dialog
// is shown.
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <functional>

#include "analysis/reduction.h"
#include "core/printer.h"

class QPagedPaintDevice;
class QPainter;
class QWidget;

namespace ui_qt {

// Paints a document in points within `paper` (the paint rectangle); for a
// second page it calls device.newPage() itself. False: it could not.
using PagePainter = std::function<bool(QPainter& painter, QPagedPaintDevice& device, const QRectF& paper)>;

// Writes the pages as an A4 PDF file at `path`, replacing it only when
// complete (see above).
ui::PrintOutcome writePdfPages(const QString& path, QPageLayout::Orientation orientation, const PagePainter& paint);

// The standard print dialog, then the pages on the printer chosen (or the
// file its "Print to file" names). With PLATEREADER_PRINT_TO_PDF set, to
// that file without a dialog.
ui::PrintOutcome printPages(QWidget* dialogParent, const QString& documentName, QPageLayout::Orientation orientation,
                            const PagePainter& paint);

class QtPrinter final : public ui::Printer {
public:
    explicit QtPrinter(QWidget* dialogParent = nullptr, QString pdfPath = {});

    ui::PrintOutcome printResults(const core::ReadOut& read, const ui::PrintOptions& options) override;
    ui::PrintOutcome exportPdf(const core::ReadOut& read, const ui::PrintOptions& options,
                               const std::string& path) override;
    // How the page of a read with a layout reduces it: as the results window does.
    void setReductionOptions(const analysis::ReductionOptions& options) { reductionOptions_ = options; }

private:
    QWidget* dialogParent_;
    QString pdfPath_;
    analysis::ReductionOptions reductionOptions_;
};

}  // namespace ui_qt
