#include "results/plate_grid.h"

namespace results {

void PlateGrid::build(const core::Outlets& outlets) {
    if (isBuilt()) return;
    for (int c = 0; c < core::kColumns; ++c) {
        Column column;
        column.reserve(core::kRows);
        for (int r = 0; r < core::kRows; ++r) column.push_back(outlets.wells[r][c]);
        cols_[static_cast<size_t>(c)] = std::move(column);
    }
    colArray_.assign(cols_.begin(), cols_.end());
}

ui::TextCell* PlateGrid::cell(int column, int row) const {
    if (column < 0 || row < 0 || static_cast<size_t>(column) >= colArray_.size()) return nullptr;
    const Column& list = colArray_[static_cast<size_t>(column)];
    if (static_cast<size_t>(row) >= list.size()) return nullptr;
    return list[static_cast<size_t>(row)];
}

void PlateGrid::show(const core::ReadOut& read, const core::Outlets& outlets) const {
    // The labels go through their cells, which show them in the operator's
    // language; a view that renders a whole read (tool tips, heat map) takes
    // the wells at once.
    if (outlets.Date) outlets.Date->setText(read.dateLabel);
    if (outlets.MeasFilter) outlets.MeasFilter->setText(read.filterLabel);
    if (outlets.RefFilter) outlets.RefFilter->setText(read.referenceLabel);
    if (outlets.readOutView && isBuilt()) {
        outlets.readOutView->showReadOut(read);
        return;
    }
    for (int c = 0; c < core::kColumns; ++c)
        for (int r = 0; r < core::kRows; ++r)
            if (ui::TextCell* cell = this->cell(c, r)) cell->setText(read.well(r, c).text);
}

}  // namespace results
