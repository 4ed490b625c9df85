/*
 * Builds the main window once, in the constructor: widgets, layout, shortcuts and tab order. The
 * buttons' clicks are not connected here; the public pointers let other code connect, enable and
 * retitle them, while Qt's parent ownership deletes the widgets with the window. The Quit keys
 * call close(), so they pass through closeEvent() and onClose just as the window's own close
 * control does.
 */
#include "qt/main_window.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "qt/widget_helpers.h"

namespace ui_qt {

MainWindow::MainWindow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("window"));
    setWindowTitle(QStringLiteral("Plate Reader"));

    // Filter positions: the reader's six slots, titled by the filter check.
    auto* filters = new QGroupBox(QStringLiteral("Filters"), this);
    filters->setObjectName(QStringLiteral("filterGroup"));
    auto* filterGrid = new QGridLayout(filters);
    filterGrid->setHorizontalSpacing(8);
    for (int i = 0; i < 6; ++i) {
        // Positions count from one on screen and in the object names, from zero in filterButtons:
        // index 0 is position 1 and "WL1button".
        const QString number = QString::number(i + 1);
        auto* position = new QLabel(number, filters);
        position->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        position->setAccessibleName(QStringLiteral("Position ") + number);
        dim(position);

        auto* button = new QPushButton(QStringLiteral("-"), filters);
        button->setObjectName(QStringLiteral("WL%1button").arg(i + 1));
        button->setAccessibleName(QStringLiteral("Filter ") + number);
        button->setAccessibleDescription(QStringLiteral("Exchange and recalibrate the filter at position ") + number);
        button->setToolTip(QStringLiteral("Exchange the filter at position %1 and recalibrate").arg(number));
        // Measured from a sample text in the button's own font, so a title with a four-digit
        // wavelength fits at any font size.
        button->setMinimumWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("0000nm")) + 24);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setEnabled(false);   // until the filter check has run
        filterGrid->addWidget(position, 0, i);
        filterGrid->addWidget(button, 1, i);
        filterButtons[static_cast<size_t>(i)] = button;
    }
    auto* hint = new QLabel(QStringLiteral("Click a filter to exchange it."), filters);
    dim(hint);
    // Row 0 holds the position numbers and row 1 the buttons; the hint spans all six columns below
    // them.
    filterGrid->addWidget(hint, 2, 0, 1, 6);

    measureButton = new QPushButton(QStringLiteral("&Measure"), this);
    measureButton->setObjectName(QStringLiteral("MeasureButton"));
    measureButton->setDefault(true);
    loadButton = new QPushButton(QStringLiteral("&Load"), this);
    loadButton->setObjectName(QStringLiteral("loadButton"));
    settingsButton = new QPushButton(QStringLiteral("&Settings"), this);
    settingsButton->setObjectName(QStringLiteral("SettingsButton"));
    // stopButton is created further down and is still null here, so it cannot join this list.
    for (QPushButton* b : {measureButton, loadButton, settingsButton}) {
        nameAfterLabel(b);
        b->setMinimumWidth(b->sizeHint().width() + 16);
    }
    addShortcut(this, QKeySequence(Qt::CTRL | Qt::Key_M), measureButton, QStringLiteral("Set up and start a measurement"));
    addShortcut(this, QKeySequence::Open, loadButton, QStringLiteral("Load a result file"));
    addShortcut(this, QKeySequence(Qt::CTRL | Qt::Key_Comma), settingsButton, QStringLiteral("Show or hide the settings"));

    // A series of repeated reads: how far it has come, and its end.
    stopButton = new QPushButton(QStringLiteral("S&top"), this);
    stopButton->setObjectName(QStringLiteral("StopButton"));
    stopButton->setToolTip(QStringLiteral("End the series after the read under way"));
    // The button starts disabled and the progress bar hidden, as no series is running yet.
    stopButton->setEnabled(false);
    nameAfterLabel(stopButton);
    seriesProgress = named(new QProgressBar(this), "seriesProgress", QStringLiteral("Series progress"));
    // QProgressBar fills in %v with the value and %m with the maximum: a value of 3 with a maximum
    // of 10 shows "3 of 10 reads".
    seriesProgress->setFormat(QStringLiteral("%v of %m reads"));
    seriesProgress->setVisible(false);

    auto* actions = new QHBoxLayout;
    actions->addWidget(measureButton);
    actions->addWidget(stopButton);
    actions->addWidget(loadButton);
    // The stretch takes the spare width and so pushes Settings to the far end of the row.
    actions->addStretch(1);
    actions->addWidget(settingsButton);

    // The status line, at the foot of the window.
    auto* statusFrame = new QFrame(this);
    statusFrame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    auto* statusLayout = new QHBoxLayout(statusFrame);
    statusLayout->setContentsMargins(6, 3, 6, 3);
    auto* statusCaption = new QLabel(QStringLiteral("Status:"), statusFrame);
    initInfo = named(new QLabel(statusFrame), "InitInfo", QStringLiteral("Status"));
    // Without this, QLabel guesses the format and could take a status text that looks like markup
    // for rich text.
    initInfo->setTextFormat(Qt::PlainText);
    // The label starts out empty. These minimums reserve room for a shaking message with three
    // digits and for one line of text, so the status line does not collapse while there is nothing
    // to show.
    initInfo->setMinimumWidth(initInfo->fontMetrics().horizontalAdvance(QStringLiteral("...shaking 999 seconds...")));
    initInfo->setMinimumHeight(initInfo->fontMetrics().height());
    statusCaption->setBuddy(initInfo);
    statusLayout->addWidget(statusCaption);
    statusLayout->addWidget(initInfo, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(filters);
    layout->addLayout(actions);
    layout->addWidget(seriesProgress);
    // Extra height goes in here, which keeps the status frame at the foot when the window is
    // enlarged.
    layout->addStretch(1);
    layout->addWidget(statusFrame);

    // Each call links one pair, and the next starts where the last ended, so the chain must have
    // no gap. It puts the actions before the filters, although the filter buttons were created
    // first. A new button has to be linked in between its neighbours.
    setTabOrder(measureButton, stopButton);
    setTabOrder(stopButton, loadButton);
    setTabOrder(loadButton, settingsButton);
    setTabOrder(settingsButton, filterButtons[0]);
    for (size_t i = 1; i < filterButtons.size(); ++i) setTabOrder(filterButtons[i - 1], filterButtons[i]);
    measureButton->setFocus();

    // The desktop's Quit keys, and Ctrl+Q where the platform names none
    // (a Windows-like key scheme, as on Qt's offscreen platform).
    QList<QKeySequence> quitKeys = QKeySequence::keyBindings(QKeySequence::Quit);
    if (quitKeys.isEmpty()) quitKeys << QKeySequence(Qt::CTRL | Qt::Key_Q);
    auto* quit = new QShortcut(this);
    quit->setKeys(quitKeys);
    // The Quit keys also work while another window of the program has the focus; the default
    // context would limit them to this one.
    quit->setContext(Qt::ApplicationShortcut);
    connect(quit, &QShortcut::activated, this, &QWidget::close);

    // Set last, since the size hint comes from the finished layout: a widget added after this line
    // would not count towards the minimum.
    setMinimumSize(sizeHint());
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // onClose may be unset. It runs before the window goes and cannot keep it open, as the event
    // is accepted whatever it does.
    if (onClose) onClose();
    event->accept();
}

}  // namespace ui_qt
