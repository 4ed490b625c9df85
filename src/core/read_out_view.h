#pragma once
// A view that renders a whole read: the results window's grid, tool tips
// and heat map from one record, instead of cell by cell (the labels go
// through their own cells).
#include "core/read_out.h"

namespace ui {

class ReadOutView {
public:
    virtual ~ReadOutView() = default;
    virtual void showReadOut(const core::ReadOut& read) = 0;
};

}  // namespace ui
