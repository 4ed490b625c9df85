#pragma once
// The one well order: twelve column lists of eight cells each.
#include <array>
#include <vector>

#include "core/controls.h"
#include "core/outlets.h"
#include "core/read_out.h"

namespace results {

class PlateGrid {
public:
    using Column = std::vector<ui::TextCell*>;

    // Builds Col1 … Col12 and colArray from the well cells, once; a second
    // call leaves the lists as they are.
    void build(const core::Outlets& outlets);
    bool isBuilt() const { return !colArray_.empty(); }

    // colArray[c][r]: row r (0 = A), column c + 1. Empty until built.
    const std::vector<Column>& colArray() const { return colArray_; }
    // Col1 … Col12 by number (1 … 12); empty until built.
    const Column& col(int number) const { return cols_.at(static_cast<size_t>(number - 1)); }

    // The cell of row r, column c, or nullptr before the lists exist.
    ui::TextCell* cell(int column, int row) const;

    // Shows a read: the date and the two labels, then the 96 cell texts
    // through the column lists. The only code that writes the grid.
    void show(const core::ReadOut& read, const core::Outlets& outlets) const;

private:
    std::array<Column, core::kColumns> cols_{};
    std::vector<Column> colArray_;
};

}  // namespace results
