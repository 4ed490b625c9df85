/*
 * Finds the manual's start page on disk and shows it in a text browser. The folders from
 * manualFolders are combined with file names made from the operator's languages, and the first
 * file that exists is taken. ManualWindow::open starts this search and then brings the window
 * forward.
 */
#include "ui_qt/windows/manual_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QLocale>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace ui_qt {

// Starts from the program's own folder, not the working directory: a program in /opt/reader/bin
// gives /opt/reader/share/doc/platereader/manual. Whether a folder exists is not checked here.
QStringList manualFolders() {
    QStringList folders;
    const QDir bin(QCoreApplication::applicationDirPath());
    // Installed: <prefix>/bin/platereader and <prefix>/share/doc/platereader/manual.
    folders << QDir::cleanPath(bin.filePath(QStringLiteral("../share/doc/platereader/manual")));
#ifdef PLATEREADER_MANUAL_SOURCE_DIR
    folders << QStringLiteral(PLATEREADER_MANUAL_SOURCE_DIR);
#endif
    return folders;
}

QString manualIndexPath(const QStringList& uiLanguages) {
    QStringList names;
    for (const QString& language : uiLanguages) {
        // "de-DE" → index.de-DE.html, index.de.html; English is index.html.
        const QString base = language.section(u'-', 0, 0).toLower();
        // Languages after English rank below it, so they are not tried. The list de-DE, en-US, fr
        // gives index.de-DE.html, index.de.html and index.html, but no French name.
        if (base == QStringLiteral("en")) break;
        names << QStringLiteral("index.%1.html").arg(language);
        if (base != language) names << QStringLiteral("index.%1.html").arg(base);
    }
    names << QStringLiteral("index.html");
    // The folder counts before the language: an English page in the first folder wins over a
    // translated one in the second.
    for (const QString& folder : manualFolders())
        for (const QString& name : names) {
            const QFileInfo page(QDir(folder).filePath(name));
            if (page.isFile()) return page.absoluteFilePath();
        }
    return {};
}

ManualWindow::ManualWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("manualWindow"));
    setWindowTitle(tr("Plate Reader Manual"));
    browser = new QTextBrowser(this);
    browser->setObjectName(QStringLiteral("manualBrowser"));
    browser->setAccessibleName(tr("Manual"));
    // The manual is read offline: links out of it are not followed.
    browser->setOpenExternalLinks(false);
    browser->setOpenLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser);
    auto* closeKeys = new QShortcut(QKeySequence::Close, this);
    connect(closeKeys, &QShortcut::activated, this, &QWidget::close);
    resize(720, 640);
}

void ManualWindow::open() {
    // A failed search leaves the source empty, so the next opening searches again; a loaded manual
    // keeps the page the operator was on.
    if (browser->source().isEmpty()) {
        const QString index = manualIndexPath(QLocale::system().uiLanguages());
        if (index.isEmpty()) {
            browser->setPlainText(tr("The manual is not installed. It was looked for in:\n%1")
                                      .arg(manualFolders().join(u'\n')));
        } else {
            // Set before the source, because loading the page may already look up images and style
            // sheets here.
            browser->setSearchPaths({QFileInfo(index).absolutePath()});
            browser->setSource(QUrl::fromLocalFile(index));
        }
    }
    show();
    raise();
    activateWindow();
}

}  // namespace ui_qt
