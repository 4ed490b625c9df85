/*
 * Builds the dialog that shows the program's name, version, licence and reader port, and supplies
 * the version string and icon it displays. The constructor creates the labels and then calls
 * setReaderPort with an empty string, so the port line has text before a reader is known. Closing
 * hides the dialog without destroying it: the same object can be shown again, and setReaderPort
 * may be called while it is hidden.
 */
#include "ui_qt/windows/about_dialog.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui_qt/windows/widget_helpers.h"

#ifndef PLATEREADER_VERSION
// A build that defines no version still compiles and reports "unknown". A definition passed in
// must be a quoted string, because QStringLiteral accepts nothing but a literal.
#define PLATEREADER_VERSION "unknown"
#endif

namespace ui_qt {

QString programVersion() { return QStringLiteral(PLATEREADER_VERSION); }

QIcon programIcon() {
    const QString id = QStringLiteral("org.platereader.PlateReader");
    QIcon icon = QIcon::fromTheme(id);
    if (!icon.isNull()) return icon;
    // The path is relative to the executable's directory, so an installed tree can be moved as a
    // whole. The application object must exist by now, as applicationDirPath depends on it.
    const QDir share(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/icons/hicolor"));
    for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        // Both %1 take the size, so 48 gives 48x48/apps/org.platereader.PlateReader.png. Sizes
        // without a file are skipped; if none exists the icon stays null.
        const QString png = share.filePath(QStringLiteral("%1x%1/apps/%2.png").arg(size).arg(id));
        if (QFileInfo(png).isFile()) icon.addFile(png, QSize(size, size));
    }
    return icon;
}

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("aboutDialog"));
    setWindowTitle(tr("About Plate Reader"));

    auto* icon = new QLabel(this);
    icon->setPixmap(programIcon().pixmap(64, 64));
    icon->setAccessibleName(tr("Program icon"));

    auto* name = new QLabel(tr("Plate Reader"), this);
    QFont big = name->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    name->setFont(big);

    auto* summary = new QLabel(tr("Measures 96-well microplates with a six-filter plate reader on a serial line."), this);
    summary->setWordWrap(true);
    version = named(new QLabel(tr("Version %1").arg(programVersion()), this), "aboutVersion", tr("Version"));
    licence = named(new QLabel(tr("Licence: GNU General Public License, version 3 or later (GPL-3.0-or-later). "
                                  "This program comes with absolutely no warranty."),
                               this),
                    "aboutLicence", tr("Licence"));
    licence->setWordWrap(true);
    port = named(new QLabel(this), "aboutPort", tr("Reader port"));
    // Plain text keeps a port name from being interpreted as markup.
    port->setTextFormat(Qt::PlainText);
    for (QLabel* l : {version, licence, port}) l->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setReaderPort(QString());

    auto* text = new QVBoxLayout;
    text->addWidget(name);
    text->addWidget(summary);
    text->addSpacing(6);
    text->addWidget(version);
    text->addWidget(port);
    text->addWidget(licence);
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(text, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* close = buttons->button(QDialogButtonBox::Close);
    close->setObjectName(QStringLiteral("closeButton"));
    nameAfterLabel(close);
    // Qt gives the Close button the reject role, so its click arrives as rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::hide);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('x')) * 60);
}

void AboutDialog::setReaderPort(const QString& readerPort) {
    port_ = readerPort;
    port->setText(port_.isEmpty() ? tr("Reader: not connected") : tr("Reader: %1").arg(port_));
}

}  // namespace ui_qt
