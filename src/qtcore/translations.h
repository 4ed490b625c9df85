#pragma once
// The operator's language: the program's own catalogue and Qt's, picked by
// the desktop's language (QLocale::system(), which follows LANGUAGE,
// LC_ALL, LC_MESSAGES and LANG).
#include <QStringList>
#include <memory>
#include <vector>

class QLocale;
class QTranslator;

namespace qtcore {

// The translators in use; they stay installed while this lives.
class Translations {
public:
    Translations();
    ~Translations();
    Translations(Translations&&) noexcept;
    Translations& operator=(Translations&&) noexcept;

    // The language whose catalogue was loaded, e.g. "de"; empty for English.
    QString language;

private:
    friend Translations installTranslations(const QStringList&);
    std::vector<std::unique_ptr<QTranslator>> translators_;
};

// Installs the catalogues for the first of `uiLanguages` the program has
// one for; English (the texts as written) when an English entry comes first.
// Needs a QCoreApplication.
Translations installTranslations(const QStringList& uiLanguages);
Translations installTranslations();   // the desktop's languages

// Where the program's .qm files are looked for, in order: beside the program
// (the build tree), then <prefix>/share/platereader/translations.
QStringList translationFolders();

}  // namespace qtcore
