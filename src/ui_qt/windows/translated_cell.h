#pragma once
// A label that shows the core's English text in the operator's language
// while the core reads back exactly what it set: the status line and the
// results' filter labels, whose English text also goes into the result file.
#include <QPointer>
#include <string>

#include "core/controls.h"

class QLabel;

namespace ui_qt {

class TranslatedLabelCell : public ui::TextCell {
public:
    explicit TranslatedLabelCell(QLabel* label);
    std::string text() const override { return text_; }
    void setText(const std::string& text) override;

private:
    QPointer<QLabel> label_;
    std::string text_;
};

}  // namespace ui_qt
