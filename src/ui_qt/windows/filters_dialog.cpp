/*
 * Shows the filters at the reader's six positions in a window that stays open beside the main one.
 * It keeps no copy of the names: refresh() asks the titles function for them when the dialog is
 * built, shown or activated, and writes them into the labels. Whatever that function captures must
 * therefore stay valid as long as the dialog does.
 */
#include "ui_qt/windows/filters_dialog.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui_qt/windows/widget_helpers.h"

namespace ui_qt {

FiltersDialog::FiltersDialog(std::function<QStringList()> titles, QWidget* parent)
    : QDialog(parent), titles_(std::move(titles)) {
    setObjectName(QStringLiteral("filtersDialog"));
    setWindowTitle(tr("Filters"));
    setModal(false);

    auto* intro = new QLabel(tr("The filters the reader reported at its six positions.\n"
                                "Exchange a filter with its button in the main window."),
                             this);
    dim(intro);
    auto* form = new QFormLayout;
    // Positions count from 1 on screen and in object names, but from 0 in the array:
    // filterLabels[0] is filterPosition1.
    for (int i = 0; i < 6; ++i) {
        const QString position = tr("Position %1").arg(i + 1);
        auto* value = new QLabel(this);
        value->setObjectName(QStringLiteral("filterPosition%1").arg(i + 1));
        value->setTextFormat(Qt::PlainText);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        value->setAccessibleName(position);
        auto* caption = new QLabel(position + u':', this);
        caption->setBuddy(value);
        form->addRow(caption, value);
        filterLabels[static_cast<size_t>(i)] = value;
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* close = buttons->button(QDialogButtonBox::Close);
    close->setObjectName(QStringLiteral("closeButton"));
    nameAfterLabel(close);
    connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::hide);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // The window's minimum size follows the layout, so a longer filter name is not cut off after a
    // refresh.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    refresh();
}

void FiltersDialog::showEvent(QShowEvent* event) {
    refresh();
    QDialog::showEvent(event);
}

void FiltersDialog::changeEvent(QEvent* event) {
    // ActivationChange also arrives when the window loses activation; the second test leaves that
    // case out.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) refresh();
    QDialog::changeEvent(event);
}

void FiltersDialog::refresh() {
    const QStringList titles = titles_ ? titles_() : QStringList();
    for (size_t i = 0; i < filterLabels.size(); ++i) {
        // A short or empty list is allowed: with "450nm" and "-", position 1 shows 450nm and
        // positions 2 to 6 show "no filter". Titles beyond the sixth are ignored.
        const QString title = static_cast<qsizetype>(i) < titles.size() ? titles[static_cast<qsizetype>(i)] : QString();
        // "-" is a position without a usable filter.
        filterLabels[i]->setText(title.isEmpty() || title == QStringLiteral("-") ? tr("no filter") : title);
    }
}

}  // namespace ui_qt
