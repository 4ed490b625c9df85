#include "qt/qt_printer.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include "qt/modal_gate.h"

namespace ui_qt {

namespace {

// The results view at full scale, in points.
constexpr double kRowHeaderWidth = 28;
constexpr double kCellWidth = 58;
constexpr double kLineHeight = 22;
constexpr int kFontSize = 11;

QString qt(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

QtPrinter::QtPrinter(QWidget* dialogParent, QString pdfPath)
    : dialogParent_(dialogParent), pdfPath_(std::move(pdfPath)) {}

void QtPrinter::printResults(const ui::ResultsPage& page, ui::Orientation orientation,
                             double scalingFactor) {
    const QString pdf = pdfPath_.isEmpty() ? qEnvironmentVariable("PLATEREADER_PRINT_TO_PDF") : pdfPath_;
    // No reader data is handled while the dialog is open or the page is drawn.
    const ModalGate::Scope modal;

    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Measurement"));
    if (!pdf.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    }
    printer.setPageOrientation(orientation == ui::Orientation::Landscape ? QPageLayout::Landscape
                                                                         : QPageLayout::Portrait);
    if (pdf.isEmpty()) {
        QPrintDialog dialog(&printer, dialogParent_);
        if (dialog.exec() != QDialog::Accepted) return;
    }

    QPainter painter;
    if (!painter.begin(&printer)) return;   // a failed print shows no message
    paintResultsPage(painter, page, printer.resolution() / 72.0, scalingFactor);
    painter.end();
}

void QtPrinter::paintResultsPage(QPainter& painter, const ui::ResultsPage& page, double dotsPerPoint,
                                 double scalingFactor) {
    painter.save();
    painter.scale(dotsPerPoint * scalingFactor, dotsPerPoint * scalingFactor);
    painter.setPen(Qt::black);

    QFont labelFont = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    labelFont.setPixelSize(kFontSize);
    QFont valueFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    valueFont.setPixelSize(kFontSize);

    const auto cellRect = [](int column, int line) {
        return QRectF(kRowHeaderWidth + column * kCellWidth, line * kLineHeight, kCellWidth, kLineHeight);
    };

    painter.setFont(labelFont);
    for (int c = 0; c < 12; ++c) painter.drawText(cellRect(c, 0), Qt::AlignCenter, QString::number(c + 1));
    for (size_t r = 0; r < page.rows.size(); ++r) {
        const int line = static_cast<int>(r) + 1;
        painter.setFont(labelFont);
        painter.drawText(QRectF(0, line * kLineHeight, kRowHeaderWidth, kLineHeight), Qt::AlignCenter,
                         QString(QChar(u'A' + static_cast<char16_t>(r))));
        painter.setFont(valueFont);
        const auto& row = page.rows[r];
        for (size_t c = 0; c < row.size(); ++c)
            painter.drawText(cellRect(static_cast<int>(c), line), Qt::AlignCenter, qt(row[c]));
    }

    painter.setFont(labelFont);
    const int firstLabelLine = static_cast<int>(page.rows.size()) + 2;
    const std::string* labels[] = {&page.date, &page.measFilter, &page.refFilter};
    for (int i = 0; i < 3; ++i)
        painter.drawText(QRectF(kRowHeaderWidth, (firstLabelLine + i) * kLineHeight, 12 * kCellWidth, kLineHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, qt(*labels[i]));
    painter.restore();
}

}  // namespace ui_qt
