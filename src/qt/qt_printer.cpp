#include "qt/qt_printer.h"

#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>

#include "qt/modal_gate.h"
#include "qt/reduction_page.h"
#include "qt/results_page.h"

namespace ui_qt {

namespace {

QPageLayout::Orientation orientationOf(const ui::PrintOptions& options) {
    return options.orientation == ui::Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

ui::PrintOutcome failure(const QString& why) { return {ui::PrintOutcome::Status::Failed, why.toStdString()}; }

// Paints the page on a device whose paint rectangle the layout gives.
bool paintOn(QPagedPaintDevice& device, const QPageLayout& layout, int resolution, const core::ReadOut& read,
             const ui::PrintOptions& options) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    const double dotsPerPoint = resolution / 72.0;
    painter.scale(dotsPerPoint, dotsPerPoint);
    const QRectF paper(QPointF(0, 0), layout.paintRectPoints().size());
    paintResultsPage(painter, read, options, paper);
    // A read with a layout: its curve and groups on a page of their own.
    if (hasReductionPage(read)) {
        if (!device.newPage()) return false;
        paintReductionPage(painter, read, paper);
    }
    return painter.end();
}

}  // namespace

QtPrinter::QtPrinter(QWidget* dialogParent, QString pdfPath)
    : dialogParent_(dialogParent), pdfPath_(std::move(pdfPath)) {}

ui::PrintOutcome QtPrinter::printResults(const core::ReadOut& read, const ui::PrintOptions& options) {
    const QString pdf = pdfPath_.isEmpty() ? qEnvironmentVariable("PLATEREADER_PRINT_TO_PDF") : pdfPath_;
    if (!pdf.isEmpty()) {
        ui::PrintOutcome written = exportPdf(read, options, pdf.toStdString());
        if (written.failed()) written.error = pdf.toStdString() + "\n" + written.error;
        return written;
    }

    // No reader data is handled while the dialog is open or the page is drawn.
    const ModalGate::Scope modal;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Measurement"));
    printer.setPageOrientation(orientationOf(options));
    QPrintDialog dialog(&printer, dialogParent_);
    if (dialog.exec() != QDialog::Accepted) return {ui::PrintOutcome::Status::Cancelled, {}};
    // "Print to file" in the dialog: through a temporary file as well, on the paper chosen.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        const QString file = printer.outputFileName();
        ui::PrintOutcome written = writePdf(read, options, file, printer.pageLayout());
        if (written.failed()) written.error = file.toStdString() + "\n" + written.error;
        return written;
    }
    if (!paintOn(printer, printer.pageLayout(), printer.resolution(), read, options) ||
        printer.printerState() == QPrinter::Error)
        return failure(QStringLiteral("The printer %1 did not take the page").arg(printer.printerName()));
    return {};
}

ui::PrintOutcome QtPrinter::exportPdf(const core::ReadOut& read, const ui::PrintOptions& options,
                                      const std::string& path) {
    const QPageLayout a4(QPageSize(QPageSize::A4), orientationOf(options), QMarginsF(15, 15, 15, 15),
                         QPageLayout::Millimeter);
    return writePdf(read, options, QString::fromStdString(path), a4);
}

ui::PrintOutcome QtPrinter::writePdf(const core::ReadOut& read, const ui::PrintOptions& options, const QString& name,
                                     const QPageLayout& layout) {
    const QFileInfo target(name);
    // QSaveFile would replace a device node or a pipe with a regular file.
    if (target.isDir()) return failure(QStringLiteral("Is a directory"));
    if (target.exists() && !QFileInfo(target.canonicalFilePath()).isFile())
        return failure(QStringLiteral("Not a regular file"));

    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly)) return failure(file.errorString());
    {
        QPdfWriter writer(&file);
        writer.setTitle(QStringLiteral("Plate Reader"));
        writer.setCreator(programTitle());
        writer.setPageLayout(layout);
        writer.setResolution(1200);
        if (!paintOn(writer, writer.pageLayout(), writer.resolution(), read, options)) {
            file.cancelWriting();
            file.commit();
            return failure(QStringLiteral("The page could not be drawn"));
        }
    }
    // Flushed and checked here: commit() does not notice a flush that fails
    // (a full disk) and would leave a cut-off file.
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        const QString why = file.errorString();
        file.cancelWriting();
        file.commit();   // removes the temporary file
        return failure(why);
    }
    if (!file.commit()) return failure(file.errorString());
    return {};
}

}  // namespace ui_qt
