/*
 * Turns a page-painting callback into a PDF file or into pages on a printer. The results routes
 * wrap a read in such a callback with resultsPage; writePdf and printPages then pass it to
 * paintOn, which sets the painter to points and reports whether the drawing worked. PDF bytes are
 * collected in memory and reach the disk through core::AtomicFile. A default PrintOutcome is
 * returned for success, and failures carry a text for the operator.
 */
#include "ui_qt/printing/qt_printer.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>

#include "core/atomic_file.h"
#include "qtcore/modal_gate.h"
#include "ui_qt/printing/reduction_page.h"
#include "ui_qt/printing/results_page.h"

namespace ui_qt {

namespace {

QPageLayout::Orientation orientationOf(const ui::PrintOptions& options) {
    return options.orientation == ui::Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

ui::PrintOutcome failure(const QString& why) { return {ui::PrintOutcome::Status::Failed, why.toStdString()}; }

// Paints the pages on a device whose paint rectangle the layout gives.
bool paintOn(QPagedPaintDevice& device, const QPageLayout& layout, int resolution, const PagePainter& paint) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    // A point is 1/72 inch: at the PDF's 1200 dots per inch one point is 1200 / 72, about 16.7
    // device units.
    const double dotsPerPoint = resolution / 72.0;
    painter.scale(dotsPerPoint, dotsPerPoint);
    // The rectangle starts at (0, 0) because the painter's origin is already the corner inside the
    // margins. A4 portrait with 15 mm margins gives about 510 by 757 points.
    const QRectF paper(QPointF(0, 0), layout.paintRectPoints().size());
    const bool painted = paint(painter, device, paper);
    // end() stands first so that it runs even when the callback failed; with the operands swapped,
    // && would skip it.
    return painter.end() && painted;
}

// The callback holds read and options by reference and must not outlive them; the callers here use
// it up within the same call. The reduction options are copied.
PagePainter resultsPage(const core::ReadOut& read, const ui::PrintOptions& options,
                        const analysis::ReductionOptions& reduction) {
    return [&read, &options, reduction](QPainter& painter, QPagedPaintDevice& device, const QRectF& paper) {
        paintResultsPage(painter, read, options, paper);
        // A read with a layout: its curve and groups on a page of their own.
        if (!hasReductionPage(read)) return true;
        // A page that cannot be started makes the callback return false, which paintOn passes on
        // as a failed drawing.
        if (!device.newPage()) return false;
        paintReductionPage(painter, read, paper, reduction);
        return true;
    };
}

// The target is opened before anything is drawn, so a path that cannot be written fails early.
// Each return before commit() leaves the existing file as it was.
ui::PrintOutcome writePdf(const QString& name, const QPageLayout& layout, const PagePainter& paint) {
    core::AtomicFile target(name.toStdString());
    if (!target.open()) return failure(QString::fromStdString(target.error()));
    // The pages are drawn in memory and written whole, so that a write that
    // fails (a full disk) says why in the system's words.
    QBuffer pages;
    pages.open(QIODevice::WriteOnly);
    {
        // The writer lives only in this block, so it is gone before the buffer's bytes are read.
        QPdfWriter writer(&pages);
        writer.setTitle(QStringLiteral("Plate Reader"));
        writer.setCreator(programTitle());
        writer.setPageLayout(layout);
        writer.setResolution(1200);
        // Layout and resolution are asked back from the writer, so the scale and the rectangle fit
        // what the device really uses.
        if (!paintOn(writer, writer.pageLayout(), writer.resolution(), paint))
            return failure(QStringLiteral("The page could not be drawn"));
    }
    const QByteArray& bytes = pages.data();
    target.write(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    if (const ui::FileWrite written = target.commit(); !written.ok) return failure(QString::fromStdString(written.error));
    return {};
}

QPageLayout a4(QPageLayout::Orientation orientation) {
    return QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
}

}  // namespace

ui::PrintOutcome writePdfPages(const QString& path, QPageLayout::Orientation orientation, const PagePainter& paint) {
    return writePdf(path, a4(orientation), paint);
}

ui::PrintOutcome printPages(QWidget* dialogParent, const QString& documentName, QPageLayout::Orientation orientation,
                            const PagePainter& paint) {
    const QString pdf = qEnvironmentVariable("PLATEREADER_PRINT_TO_PDF");
    if (!pdf.isEmpty()) {
        ui::PrintOutcome written = writePdfPages(pdf, orientation, paint);
        // The path goes on a line of its own before the reason; exportPdf and writePdfPages return
        // the reason alone.
        if (written.failed()) written.error = pdf.toStdString() + "\n" + written.error;
        return written;
    }

    // No reader data is handled while the dialog is open or the pages are drawn.
    const qtcore::ModalGate::Scope modal;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(documentName);
    // Only the dialog's starting value: the drawing below uses printer.pageLayout(), which
    // includes what the operator changed.
    printer.setPageOrientation(orientation);
    QPrintDialog dialog(&printer, dialogParent);
    if (dialog.exec() != QDialog::Accepted) return {ui::PrintOutcome::Status::Cancelled, {}};
    // "Print to file" in the dialog: through a temporary file as well, on the paper chosen.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        const QString file = printer.outputFileName();
        // The printer object supplies only its page layout here; the pages are drawn by the
        // QPdfWriter in writePdf.
        ui::PrintOutcome written = writePdf(file, printer.pageLayout(), paint);
        if (written.failed()) written.error = file.toStdString() + "\n" + written.error;
        return written;
    }
    // The state is checked after painting too, because a printer can be in error although every
    // drawing call succeeded.
    if (!paintOn(printer, printer.pageLayout(), printer.resolution(), paint) ||
        printer.printerState() == QPrinter::Error)
        return failure(QStringLiteral("The printer %1 did not take the page").arg(printer.printerName()));
    return {};
}

QtPrinter::QtPrinter(QWidget* dialogParent, QString pdfPath)
    : dialogParent_(dialogParent), pdfPath_(std::move(pdfPath)) {}

// A path from the constructor comes before the environment variable, which printPages looks at
// only when this path is empty.
ui::PrintOutcome QtPrinter::printResults(const core::ReadOut& read, const ui::PrintOptions& options) {
    if (!pdfPath_.isEmpty()) {
        ui::PrintOutcome written = exportPdf(read, options, pdfPath_.toStdString());
        if (written.failed()) written.error = pdfPath_.toStdString() + "\n" + written.error;
        return written;
    }
    return printPages(dialogParent_, QStringLiteral("Measurement"), orientationOf(options), resultsPage(read, options, reductionOptions_));
}

ui::PrintOutcome QtPrinter::exportPdf(const core::ReadOut& read, const ui::PrintOptions& options,
                                      const std::string& path) {
    return writePdf(QString::fromStdString(path), a4(orientationOf(options)), resultsPage(read, options, reductionOptions_));
}

}  // namespace ui_qt
