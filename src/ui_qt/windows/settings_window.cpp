/*
 * Lays out the settings window and exposes its controls as public members. It stores no settings
 * and moves no plate itself: apart from closing, what a control does is connected from outside.
 * Closing only hides the window, so the same object can be shown again.
 */
#include "ui_qt/windows/settings_window.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "ui_qt/windows/widget_helpers.h"

namespace ui_qt {

SettingsWindow::SettingsWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PrefsWindow"));
    setWindowTitle(tr("Settings"));
    // Modeless, so the other windows stay usable while this one is open.
    setModal(false);

    auto* reader = new QGroupBox(tr("Reader"), this);
    calibOnStart = new QCheckBox(tr("&Calibrate on start"), reader);
    calibOnStart->setObjectName(QStringLiteral("calibOnStart"));
    nameAfterLabel(calibOnStart);
    auto* calibHint = new QLabel(tr("Recalibrates the reader when the program finds it.\n"
                                    "Takes effect at the next start."),
                                 reader);
    dim(calibHint);
    // Indents the hint by the width of the check mark plus 6 pixels, to line it up roughly with
    // the text of the check box in the current style.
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
        // Buttons in a dialog are auto-default unless told otherwise, and pressing Enter elsewhere
        // in the window could then move the plate carrier.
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
    // Which adapter is the reader, with several serial devices or readers.
    readerAdapter = new QPushButton(tr("Reader a&dapter…"), this);
    readerAdapter->setObjectName(QStringLiteral("readerAdapterButton"));
    readerAdapter->setToolTip(tr("The reader's adapter, whether to look for the reader there only, and its name"));
    readerAdapter->setAutoDefault(false);
    nameAfterLabel(readerAdapter);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    closeButton = buttons->button(QDialogButtonBox::Close);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    // An empty icon removes the one some desktop styles put on standard buttons.
    closeButton->setIcon(QIcon());
    nameAfterLabel(closeButton);
    // The Close button has the reject role, so a click arrives here as rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::hide);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(reader);
    layout->addWidget(plate);
    auto* services = new QHBoxLayout;
    services->addWidget(archiveServer);
    services->addWidget(readerAdapter);
    services->addStretch(1);
    layout->addLayout(services);
    layout->addStretch(1);
    layout->addWidget(buttons);
    // The window can't be made smaller than its content needs, also when translated texts are
    // longer.
    layout->setSizeConstraint(QLayout::SetMinimumSize);

    // The order follows the layout from top to bottom; a new control has to be linked into this
    // chain.
    setTabOrder(calibOnStart, plateIn);
    setTabOrder(plateIn, plateOut);
    setTabOrder(plateOut, archiveServer);
    setTabOrder(archiveServer, readerAdapter);
    setTabOrder(readerAdapter, closeButton);
}

}  // namespace ui_qt
