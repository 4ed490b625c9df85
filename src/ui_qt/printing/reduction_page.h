#pragma once
// The print-out's second page for a read that carries a plate layout: the
// standard curve chart, the curve's parameters and the group table, drawn
// in points as the first page is; all text is real text.
#include <QRectF>

#include "analysis/reduction.h"
#include "core/read_out.h"

class QPainter;

namespace ui_qt {

// Whether the read has a page of its reduction (it carries a layout).
bool hasReductionPage(const core::ReadOut& read);

void paintReductionPage(QPainter& painter, const core::ReadOut& read, const QRectF& paper,
                        const analysis::ReductionOptions& options = {});

}  // namespace ui_qt
