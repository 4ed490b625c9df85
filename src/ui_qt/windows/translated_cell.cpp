/*
 * Stores the English text before looking at the label, so text() returns what was set even once
 * the label is destroyed.
 */
#include "ui_qt/windows/translated_cell.h"

#include <QLabel>

#include "ui_qt/accessibility/accessibility.h"
#include "qtcore/core_texts.h"

namespace ui_qt {

TranslatedLabelCell::TranslatedLabelCell(QLabel* label) : label_(label) {
    if (label_) text_ = label_->text().toStdString();
}

void TranslatedLabelCell::setText(const std::string& text) {
    text_ = text;
    if (!label_) return;
    label_->setText(qtcore::coreText(text));
    a11y::textChanged(label_);
}

}  // namespace ui_qt
