// The curve model and CV limit the results window reduces with hold for the
// read's print-out (the PDF's second page read back by pdftotext) and for
// what its layout adds to the exports.
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "analysis/reduction_exports.h"
#include "ui_qt/printing/qt_printer.h"
#include "support/layout_plate.h"

namespace export_test {
namespace {

std::string cellText(const exports::ExtraCell& cell) {
    const auto* text = std::get_if<std::string>(&cell);
    return text ? *text : std::string();
}

// The Value of the named row of the read's Curve sheet.
std::string curveRow(const exports::ReadExtras& extras, const std::string& name) {
    for (const exports::ExtraSheet& sheet : extras.sheets)
        if (sheet.name == "Curve")
            for (const auto& row : sheet.rows)
                if (row.size() > 1 && cellText(row[0]) == name) return cellText(row[1]);
    return "(no row " + name + ")";
}

TEST(ReductionChoiceExport, TheExportsCurveFollowsTheModelChosen) {
    const core::ReadOut read = layout_plate::read();
    EXPECT_EQ(curveRow(*analysis::layoutExtras(read), "model"), "4pl");
    for (const analysis::CurveModel model : {analysis::CurveModel::Linear, analysis::CurveModel::FivePL}) {
        const auto extras = analysis::layoutExtrasWith(read, {model, 20.0});
        ASSERT_TRUE(extras);
        EXPECT_EQ(curveRow(*extras, "model"), analysis::curveModelName(model));
    }
}

TEST(ReductionChoiceExport, ThePrintOutsCurveFollowsTheModelChosen) {
    QTemporaryDir folder;
    const QString pdf = folder.filePath("read.pdf");
    ui_qt::QtPrinter printer;
    printer.setReductionOptions({analysis::CurveModel::FivePL, 20.0});
    ASSERT_FALSE(printer.exportPdf(layout_plate::read(), {ui::Orientation::Landscape, 0.9, false}, pdf.toStdString()).failed());
    QProcess text;
    text.start("pdftotext", {"-f", "2", "-l", "2", "-layout", pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString page = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(page.contains("Standard curve (5PL")) << page.toStdString();
    EXPECT_FALSE(page.contains("Standard curve (4PL")) << page.toStdString();
}

}  // namespace
}  // namespace export_test
