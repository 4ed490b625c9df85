/*
 * Builds a modeless dialog in its constructor: a calibration check box with a hint, the two plate
 * carrier buttons, and a button row whose Close hides the window. Nothing here acts on the reader.
 * Only the button row is connected, and the other controls are handed out through members, so what
 * a tick or click does has to be connected from outside the constructor.
 */
#include "qt/settings_window.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "qt/widget_helpers.h"

namespace ui_qt {

SettingsWindow::SettingsWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PrefsWindow"));
    setWindowTitle(tr("Settings"));
    setModal(false);

    auto* reader = new QGroupBox(tr("Reader"), this);
    calibOnStart = new QCheckBox(tr("&Calibrate on start"), reader);
    calibOnStart->setObjectName(QStringLiteral("calibOnStart"));
    nameAfterLabel(calibOnStart);
    auto* calibHint = new QLabel(tr("Recalibrates the reader when the program finds it.\n"
                                    "Takes effect at the next start."),
                                 reader);
    dim(calibHint);
    // Indicator width plus 6 pixels puts the hint under the check box's words, not under its box;
    // a 16 pixel indicator gives an indent of 22.
    calibHint->setIndent(calibOnStart->style()->pixelMetric(QStyle::PM_IndicatorWidth) + 6);
    auto* readerLayout = new QVBoxLayout(reader);
    readerLayout->addWidget(calibOnStart);
    readerLayout->addWidget(calibHint);

    auto* plate = new QGroupBox(tr("Plate carrier"), this);
    plateIn = new QPushButton(tr("Plate &in"), plate);
    plateIn->setObjectName(QStringLiteral("movePlateIN"));
    plateIn->setToolTip(tr("Move the plate carrier into the reader"));
    plateOut = new QPushButton(tr("Plate &out"), plate);
    plateOut->setObjectName(QStringLiteral("movePlateOUT"));
    plateOut->setToolTip(tr("Move the plate carrier out of the reader"));
    auto* plateLayout = new QHBoxLayout(plate);
    for (QPushButton* b : {plateIn, plateOut}) {
        nameAfterLabel(b);
        // Push buttons in a QDialog are auto-default unless told otherwise, and Return could then
        // press one and move the carrier.
        b->setAutoDefault(false);
        plateLayout->addWidget(b);
    }
    plateLayout->addStretch(1);

    // Where every read is kept besides this computer.
    archiveServer = new QPushButton(tr("&Archive server…"), this);
    archiveServer->setObjectName(QStringLiteral("archiveServerButton"));
    archiveServer->setToolTip(tr("Send every read to the lab's PostgreSQL server as well"));
    archiveServer->setAutoDefault(false);
    nameAfterLabel(archiveServer);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    closeButton = buttons->button(QDialogButtonBox::Close);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    // Some styles put an icon on standard buttons; the empty one removes it.
    closeButton->setIcon(QIcon());
    nameAfterLabel(closeButton);
    // Close has the reject role, so its click arrives as rejected. Hiding keeps the object and its
    // controls' state for the next show.
    connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::hide);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(reader);
    layout->addWidget(plate);
    layout->addWidget(archiveServer, 0, Qt::AlignLeft);
    layout->addStretch(1);
    layout->addWidget(buttons);
    // The layout's minimum becomes the window's, so it can be enlarged but not shrunk until
    // controls are cut off.
    layout->setSizeConstraint(QLayout::SetMinimumSize);

    // Each call links just two widgets, so every call has to start from the widget where the one
    // before ended.
    setTabOrder(calibOnStart, plateIn);
    setTabOrder(plateIn, plateOut);
    setTabOrder(plateOut, archiveServer);
    setTabOrder(archiveServer, closeButton);
}

}  // namespace ui_qt
