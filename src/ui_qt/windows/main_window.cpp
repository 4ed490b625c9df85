/*
 * Lays out the main window once, in the constructor, and opens the smaller windows on request. The
 * constructor hands its controls out through public pointers and has buildMainMenu fill the menu
 * actions. It connects just the entries this window serves itself, so the buttons do nothing until
 * outside code connects them. The about, filters and manual windows are made at their first
 * request as children of this window and then reused.
 */
#include "ui_qt/windows/main_window.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QProgressBar>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui_qt/windows/about_dialog.h"
#include "ui_qt/windows/filters_dialog.h"
#include "ui_qt/windows/manual_window.h"
#include "ui_qt/windows/widget_helpers.h"

namespace ui_qt {

MainWindow::MainWindow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("window"));
    setWindowTitle(tr("Plate Reader"));

    // Filter positions: the reader's six slots, titled by the filter check.
    auto* filters = new QGroupBox(tr("Filters"), this);
    filters->setObjectName(QStringLiteral("filterGroup"));
    auto* filterGrid = new QGridLayout(filters);
    filterGrid->setHorizontalSpacing(8);
    // Column i holds position i + 1. At i = 0 the label reads 1, the button is named WL1button and
    // it is stored in filterButtons[0].
    for (int i = 0; i < 6; ++i) {
        const QString number = QString::number(i + 1);
        auto* position = new QLabel(number, filters);
        position->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        position->setAccessibleName(tr("Position %1").arg(number));
        dim(position);

        auto* button = new QPushButton(QStringLiteral("-"), filters);
        button->setObjectName(QStringLiteral("WL%1button").arg(i + 1));
        button->setAccessibleName(tr("Filter %1").arg(number));
        button->setAccessibleDescription(tr("Exchange and recalibrate the filter at position %1").arg(number));
        button->setToolTip(tr("Exchange the filter at position %1 and recalibrate").arg(number));
        // Measured for a four-digit title rather than for the dash shown now, so that a later
        // title of that length does not widen the column.
        button->setMinimumWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("0000nm")) + 24);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setEnabled(false);   // until the filter check has run
        filterGrid->addWidget(position, 0, i);
        filterGrid->addWidget(button, 1, i);
        filterButtons[static_cast<size_t>(i)] = button;
    }
    auto* hint = new QLabel(tr("Click a filter to exchange it."), filters);
    dim(hint);
    filterGrid->addWidget(hint, 2, 0, 1, 6);

    measureButton = new QPushButton(tr("&Measure"), this);
    measureButton->setObjectName(QStringLiteral("MeasureButton"));
    measureButton->setDefault(true);
    loadButton = new QPushButton(tr("&Load"), this);
    loadButton->setObjectName(QStringLiteral("loadButton"));
    settingsButton = new QPushButton(tr("&Settings"), this);
    settingsButton->setObjectName(QStringLiteral("SettingsButton"));
    for (QPushButton* b : {measureButton, loadButton, settingsButton}) {
        nameAfterLabel(b);
        // The size hint depends on the text, so the label has to be set before this line.
        b->setMinimumWidth(b->sizeHint().width() + 16);
    }

    // The menu bar; its actions carry the keys of the buttons beside it.
    QMenuBar* menuBar = buildMainMenu(this, menu);
    // Takes the keys from the action itself, so the tooltip agrees with the menu; buildMainMenu
    // must therefore have run. A shortcut of Ctrl+M gives " (Ctrl+M)". The text is composed once
    // and does not follow a later change of the shortcut.
    auto keysOf = [](QAction* action) {
        return QStringLiteral(" (") + action->shortcut().toString(QKeySequence::NativeText) + QStringLiteral(")");
    };
    measureButton->setToolTip(tr("Set up and start a measurement") + keysOf(menu.measure));
    loadButton->setToolTip(tr("Load a result file") + keysOf(menu.load));
    settingsButton->setToolTip(tr("Show or hide the settings") + keysOf(menu.settings));
    connect(menu.filters, &QAction::triggered, this, &MainWindow::showFilters);
    connect(menu.manual, &QAction::triggered, this, &MainWindow::showManual);
    connect(menu.about, &QAction::triggered, this, &MainWindow::showAbout);
    // Quit goes through close() and so through closeEvent(), which makes onClose run just as it
    // does for the window's close control.
    connect(menu.quit, &QAction::triggered, this, &QWidget::close);

    // A series of repeated reads: how far it has come, and its end.
    stopButton = new QPushButton(tr("S&top"), this);
    stopButton->setObjectName(QStringLiteral("StopButton"));
    stopButton->setToolTip(tr("End the series after the read under way"));
    stopButton->setEnabled(false);
    nameAfterLabel(stopButton);
    seriesProgress = named(new QProgressBar(this), "seriesProgress", tr("Series progress"));
    seriesProgress->setFormat(tr("%v of %m reads"));
    // The bar has its place in the row of the buttons, kept while it is
    // hidden: when a series starts nothing moves and nothing is squeezed.
    QSizePolicy barPolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    barPolicy.setRetainSizeWhenHidden(true);
    seriesProgress->setSizePolicy(barPolicy);
    // Room for "1000 of 1000 reads" and 24 pixels more. The sample is made from the translated
    // format, so the width suits the operator's language.
    seriesProgress->setMinimumWidth(seriesProgress->fontMetrics().horizontalAdvance(
                                          tr("%v of %m reads").replace(QStringLiteral("%v"), QStringLiteral("1000"))
                                              .replace(QStringLiteral("%m"), QStringLiteral("1000"))) + 24);
    seriesProgress->setVisible(false);

    auto* actions = new QHBoxLayout;
    actions->addWidget(measureButton);
    actions->addWidget(stopButton);
    actions->addWidget(loadButton);
    // The stretch of 1 gives the bar the spare width of the row. Since its place is kept while it
    // is hidden, Settings stays at the far end either way.
    actions->addWidget(seriesProgress, 1);
    actions->addWidget(settingsButton);

    // The status line, at the foot of the window.
    auto* statusFrame = new QFrame(this);
    statusFrame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    auto* statusLayout = new QHBoxLayout(statusFrame);
    statusLayout->setContentsMargins(6, 3, 6, 3);
    auto* statusCaption = new QLabel(tr("Status:"), statusFrame);
    initInfo = named(new QLabel(statusFrame), "InitInfo", tr("Status"));
    // Shows status texts literally; by default a label would render text that looks like markup as
    // rich text.
    initInfo->setTextFormat(Qt::PlainText);
    // The explicit minimum width stands in for the one the label derives from its text, so a
    // longer message does not force the window wider. The minimum height keeps one line of room
    // while the text is empty.
    initInfo->setMinimumWidth(initInfo->fontMetrics().horizontalAdvance(QStringLiteral("...shaking 999 seconds...")));
    initInfo->setMinimumHeight(initInfo->fontMetrics().height());
    statusCaption->setBuddy(initInfo);
    statusLayout->addWidget(statusCaption);
    statusLayout->addWidget(initInfo, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addWidget(filters);
    layout->addLayout(actions);
    // Extra height goes into this gap, which holds the status line at the foot when the window is
    // enlarged.
    layout->addStretch(1);
    layout->addWidget(statusFrame);

    // Each call places its second widget right after its first, so the chain has to be built from
    // front to back: Measure, Stop, Load, Settings, then the filters 1 to 6. Without it, the tab
    // key would follow the order of creation and start at the filters.
    setTabOrder(measureButton, stopButton);
    setTabOrder(stopButton, loadButton);
    setTabOrder(loadButton, settingsButton);
    setTabOrder(settingsButton, filterButtons[0]);
    for (size_t i = 1; i < filterButtons.size(); ++i) setTabOrder(filterButtons[i - 1], filterButtons[i]);
    measureButton->setFocus();

    // Comes last because the hint is complete only when all widgets are in the layout.
    setMinimumSize(sizeHint());
}

// Keeps the port for the next opening of About and also updates the dialog if it already exists.
// When readerPortSource is set, its answer replaces this value at the next opening.
void MainWindow::setReaderPort(const QString& port) {
    readerPort_ = port;
    if (about_) about_->setReaderPort(port);
}

// Asks for the port before showing, so the dialog does not appear with an old one. An empty answer
// also replaces the stored port. raise() and activateWindow() bring forward a dialog that is
// already open behind other windows.
void MainWindow::showAbout() {
    if (!about_) about_ = new AboutDialog(this);
    if (readerPortSource) readerPort_ = readerPortSource();
    about_->setReaderPort(readerPort_);
    about_->show();
    about_->raise();
    about_->activateWindow();
}

void MainWindow::showFilters() {
    if (!filters_) {
        filters_ = new FiltersDialog(
            [this] {
                // Runs anew each time the dialog asks, so it sees the captions as they are then.
                // Entry 0 belongs to position 1.
                QStringList titles;
                for (QPushButton* b : filterButtons) titles << plainLabel(b->text());
                return titles;
            },
            this);
    }
    filters_->show();
    filters_->raise();
    filters_->activateWindow();
}

void MainWindow::showManual() {
    // A window of its own, beside the main window rather than over it.
    if (!manual_) manual_ = new ManualWindow(this);
    manual_->open();
}

// The handler runs first and cannot prevent the closing, because the event is accepted whatever it
// does.
void MainWindow::closeEvent(QCloseEvent* event) {
    if (onClose) onClose();
    event->accept();
}

}  // namespace ui_qt
