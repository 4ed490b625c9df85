/*
 * Picks the first wanted language that has a catalogue, loads it together with Qt's matching
 * texts, and returns an object that keeps them installed. Entries are tried in the caller's order,
 * each through the folders in turn, and an English entry ends the search with nothing installed.
 * The returned object owns the translators and uninstalls them when destroyed; moving it passes
 * that duty on.
 */
#include "qtcore/translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace qtcore {

Translations::Translations() = default;
Translations::~Translations() {
    for (auto& t : translators_) QCoreApplication::removeTranslator(t.get());
}
// Moving empties the source's vector, so the destructor of the old object uninstalls nothing.
Translations::Translations(Translations&&) noexcept = default;
Translations& Translations::operator=(Translations&& other) noexcept {
    for (auto& t : translators_) QCoreApplication::removeTranslator(t.get());
    translators_ = std::move(other.translators_);
    language = std::move(other.language);
    return *this;
}

QStringList translationFolders() {
    const QDir bin(QCoreApplication::applicationDirPath());
    return {bin.filePath(QStringLiteral("translations")),
            QDir::cleanPath(bin.filePath(QStringLiteral("../share/platereader/translations")))};
}

Translations installTranslations(const QStringList& uiLanguages) {
    Translations result;
    for (const QString& entry : uiLanguages) {
        // "de_DE.UTF-8", "de-DE" and "de" all name German.
        QString language = entry.section(u'.', 0, 0);
        language.replace(u'_', u'-');
        const QString base = language.section(u'-', 0, 0).toLower();
        if (base.isEmpty()) continue;
        if (base == QStringLiteral("en") || base == QStringLiteral("c") || base == QStringLiteral("posix")) return result;
        auto own = std::make_unique<QTranslator>();
        bool loaded = false;
        for (const QString& folder : translationFolders()) {
            for (QString name : {language, base}) {
                // "de-DE" tries platereader_de_DE.qm, then platereader_de.qm, before the next
                // folder: a plain German file beside the program wins over a regional one under
                // share.
                const QString file = QDir(folder).filePath(QStringLiteral("platereader_%1.qm").arg(name.replace(u'-', u'_')));
                if (QFileInfo(file).isFile() && own->load(file)) {
                    loaded = true;
                    break;
                }
            }
            if (loaded) break;
        }
        if (!loaded) continue;
        QCoreApplication::installTranslator(own.get());
        // Qt holds the bare pointer; moving the unique_ptr leaves the translator at its address.
        result.translators_.push_back(std::move(own));
        // Qt's own texts: standard buttons, file dialogs, the command line's help.
        auto qt = std::make_unique<QTranslator>();
        // Without Qt's catalogue the program's own still counts as loaded.
        if (qt->load(QStringLiteral("qtbase_") + base, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QCoreApplication::installTranslator(qt.get());
            result.translators_.push_back(std::move(qt));
        }
        result.language = base;
        return result;
    }
    return result;
}

Translations installTranslations() { return installTranslations(QLocale::system().uiLanguages()); }

}  // namespace qtcore
