#pragma once
// The series report for paper or PDF: a title (the series' label), how it
// was read (filters, shaking, interval, reader, version), the large chart
// as the window shows it, and the kinetic parameter table, continued on
// further pages as it needs.
#include <QString>
#include <QStringList>

#include "ui_qt/printing/qt_printer.h"
#include "series/parameter_table.h"

class QChartView;

namespace ui_qt {

struct SeriesReport {
    QString title;
    QStringList details;              // one line each
    QChartView* chart = nullptr;      // drawn as shown; may be null
    series::ParameterTable parameters;
};

// The pages of the report, for writePdfPages / printPages.
PagePainter seriesReportPages(const SeriesReport& report);

}  // namespace ui_qt
