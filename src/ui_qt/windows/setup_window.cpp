/*
 * Builds the window in which a measurement is set up, and keeps dependent fields enabled only
 * while they apply. The choices stay in the public widgets, to be read when Start is clicked;
 * nothing is measured here. Cancelling has one path, the Cancel button's click, which Escape also
 * takes, while closing the window from its frame runs a callback of its own.
 */
#include "ui_qt/windows/setup_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "ui_qt/windows/widget_helpers.h"

namespace ui_qt {

namespace {

// The width is set by a minimum of 12 characters, not by the longest item, so long filter or
// layout names don't widen the window.
QComboBox* popUp(QWidget* parent, const char* objectName, const QString& accessibleName) {
    auto* box = named(new QComboBox(parent), objectName, accessibleName);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(12);
    return box;
}

}  // namespace

SetupWindow::SetupWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("MeasNaow"));
    setWindowTitle(tr("New Measurement"));
    setModal(false);

    waveLength = popUp(this, "WaveLengthDropButton", tr("Measurement filter"));
    reference = popUp(this, "ReferenceWLbutton", tr("Reference filter"));
    // The first entry stands for no reference filter. No measurement filters are added here.
    reference->addItem(QStringLiteral("---"));
    shakingMode = popUp(this, "shakingMode", tr("Shaking mode"));
    // Shown in the operator's language; the English name, which the reader
    // dialogue and the stored settings use, is the item's title.
    shakingMode->addItem(QStringLiteral("---"), QStringLiteral("---"));
    shakingMode->addItem(tr("low"), QStringLiteral("low"));
    shakingMode->addItem(tr("medium"), QStringLiteral("medium"));
    shakingMode->addItem(tr("high"), QStringLiteral("high"));
    shakingMode->addItem(tr("wide"), QStringLiteral("wide"));
    shakingMode->setToolTip(tr("--- measures without shaking the plate"));
    shakingTime = named(new QLineEdit(QStringLiteral("30"), this), "shakingTime", tr("Shaking time"));
    shakingTime->setAlignment(Qt::AlignRight);
    // Room for five digits plus 16 pixels, measured in the field's own font. The field itself sets
    // no limit on what is typed; the range appears only in the tool tip.
    shakingTime->setFixedWidth(shakingTime->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);
    shakingTime->setToolTip(tr("1 to 999 seconds"));
    seconds_ = new QLabel(tr("seconds"), this);

    auto* time = new QHBoxLayout;
    time->addWidget(shakingTime);
    time->addWidget(seconds_);
    time->addStretch(1);

    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    auto* waveLabel = new QLabel(tr("&Measurement filter:"), this);
    auto* refLabel = new QLabel(tr("&Reference filter:"), this);
    auto* modeLabel = new QLabel(tr("S&haking mode:"), this);
    auto* timeLabel = new QLabel(tr("Shaking &time:"), this);
    waveLabel->setBuddy(waveLength);
    refLabel->setBuddy(reference);
    modeLabel->setBuddy(shakingMode);
    timeLabel->setBuddy(shakingTime);
    form->addRow(waveLabel, waveLength);
    form->addRow(refLabel, reference);
    form->addRow(modeLabel, shakingMode);
    form->addRow(timeLabel, time);

    // Repeated reads: N reads, one every T seconds from the start of the first.
    repeatCount = named(new QSpinBox(this), "repeatCount", tr("Number of reads"));
    repeatCount->setRange(1, 1000);
    repeatCount->setValue(1);
    repeatCount->setToolTip(tr("1 reads the plate once"));
    repeatInterval = named(new QSpinBox(this), "repeatInterval", tr("Seconds between reads"));
    // Up to 86400 seconds, which is one day between reads.
    repeatInterval->setRange(0, 86400);
    repeatInterval->setSuffix(tr(" s"));
    repeatInterval->setToolTip(tr("0 reads again as soon as the reader allows"));
    shakeEveryRead = named(new QCheckBox(tr("Shake &before every read"), this), "shakeEveryRead",
                           tr("Shake before every read"));
    shakeEveryRead->setToolTip(tr("Otherwise the plate is shaken only before the first read"));
    auto* repeat = new QHBoxLayout;
    auto* every = new QLabel(tr("times, every"), this);
    repeat->addWidget(repeatCount);
    repeat->addWidget(every);
    repeat->addWidget(repeatInterval);
    repeat->addStretch(1);
    auto* repeatLabel = new QLabel(tr("Re&peat:"), this);
    repeatLabel->setBuddy(repeatCount);
    form->addRow(repeatLabel, repeat);
    form->addRow(QString(), shakeEveryRead);

    // The plate layout the read is reduced with; its title is the layout's
    // name, "" for none.
    layoutChoice = popUp(this, "layoutChoice", tr("Plate layout"));
    layoutChoice->addItem(tr("None"), QString());
    layoutChoice->setToolTip(tr("The saved plate layout that says what each well holds"));
    auto* layoutLabel = new QLabel(tr("&Layout:"), this);
    layoutLabel->setBuddy(layoutChoice);
    form->addRow(layoutLabel, layoutChoice);
    // The interval and the shaking choice mean something only from two reads on. At a count of 1
    // they are disabled but keep their values, which return when the count goes up again.
    auto followCount = [this, every] {
        const bool repeating = repeatCount->value() > 1;
        repeatInterval->setEnabled(repeating);
        every->setEnabled(repeating);
        shakeEveryRead->setEnabled(repeating);
    };
    connect(repeatCount, &QSpinBox::valueChanged, this, followCount);
    // The count was set before the connection was made, so the starting state has to be applied by
    // hand.
    followCount();

    auto* buttons = new QDialogButtonBox(this);
    doit = buttons->addButton(tr("&Start"), QDialogButtonBox::AcceptRole);
    doit->setObjectName(QStringLiteral("Doit"));
    // Enter starts the measurement. Cancel gives up auto-default below so that it doesn't take
    // over that role when it has the focus.
    doit->setDefault(true);
    cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setAutoDefault(false);
    cancel->setIcon(QIcon());   // neither button shows an icon
    nameAfterLabel(doit);
    nameAfterLabel(cancel);
    doit->setToolTip(tr("Start the measurement"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch(1);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetMinimumSize);

    // Without shaking the time is not used.
    auto followMode = [this] {
        // Comparing the visible text works in every language because "---" is not passed through
        // tr(), unlike the other modes.
        const bool shaking = shakingMode->currentText() != QStringLiteral("---");
        shakingTime->setEnabled(shaking);
        seconds_->setEnabled(shaking);
    };
    connect(shakingMode, &QComboBox::currentIndexChanged, this, followMode);
    // Applies the state for the first entry, which was selected before the connection existed.
    followMode();

    setTabOrder(waveLength, reference);
    setTabOrder(reference, shakingMode);
    setTabOrder(shakingMode, shakingTime);
    setTabOrder(shakingTime, repeatCount);
    setTabOrder(repeatCount, repeatInterval);
    setTabOrder(repeatInterval, shakeEveryRead);
    setTabOrder(shakeEveryRead, layoutChoice);
    setTabOrder(layoutChoice, doit);
    setTabOrder(doit, cancel);
    waveLength->setFocus();
}

// Refills the list and keeps the operator's choice by name. The first item, None, always stays in
// place.
void SetupWindow::setLayoutNames(const std::vector<std::string>& names) {
    // Read before the items are removed, since removing the selected one changes the selection.
    const QString chosen = layoutChoice->currentData().toString();
    while (layoutChoice->count() > 1) layoutChoice->removeItem(1);
    for (const std::string& name : names) {
        const QString title = QString::fromStdString(name);
        layoutChoice->addItem(title, title);
    }
    const int index = layoutChoice->findData(chosen);
    // If the chosen layout is gone, findData returns -1 and the choice falls back to item 0, None.
    // Otherwise the layout is selected at its new position.
    layoutChoice->setCurrentIndex(index < 0 ? 0 : index);
}

// Escape arrives here and is turned into a click on Cancel, so whatever is connected to that
// button runs in both cases. While Cancel is disabled Escape does nothing. QDialog::reject is not
// called, so this does not hide the window by itself.
void SetupWindow::reject() {
    if (cancel->isEnabled()) cancel->click();
}

// Replaces QDialog's handling, which would go through reject() and so click Cancel. The event is
// accepted even while Cancel is disabled.
void SetupWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    // A window that is already hidden can still receive a close event; the callback then stays
    // silent. It is also optional, hence the test before the call.
    if (isVisible() && onCloseControl) onCloseControl();
}

}  // namespace ui_qt
