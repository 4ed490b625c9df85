/*
 * Keeps each layout as one CSV file in a single folder, and lists, reads and replaces those files
 * by name. Listing, reading and saving all apply the same name check, so a name that is refused
 * never becomes a path and a stray file with such a name is not listed. The folder is made by a
 * save, not before.
 */
#include "qtcore/qt_layout_store.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <algorithm>

#include "core/atomic_file.h"

namespace qtcore {

namespace {
const QString kSuffix = QStringLiteral(".csv");
}

QtLayoutStore::QtLayoutStore()
    : QtLayoutStore(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                    QStringLiteral("/PlateReader/layouts")) {}

QtLayoutStore::QtLayoutStore(QString folder) : folder_(std::move(folder)) {}

QString QtLayoutStore::pathFor(const std::string& name) const {
    if (!core::layoutNameUsable(name)) return {};
    return folder_ + u'/' + QString::fromStdString(name) + kSuffix;
}

std::vector<std::string> QtLayoutStore::names() const {
    std::vector<std::string> names;
    const QDir dir(folder_);
    for (const QString& file : dir.entryList({QStringLiteral("*.csv")}, QDir::Files | QDir::Readable, QDir::Name)) {
        const std::string name = file.chopped(kSuffix.size()).toStdString();
        if (core::layoutNameUsable(name)) names.push_back(name);
    }
    // Orders the names as std::string does, byte by byte: "Plate10" comes before "Plate2".
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::string> QtLayoutStore::text(const std::string& name) const {
    const QString path = pathFor(name);
    if (path.isEmpty()) return std::nullopt;
    QFile file(path);
    // A missing and an unreadable file both give nullopt; an empty file gives an empty text.
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll().toStdString();
}

std::string QtLayoutStore::save(const std::string& name, const std::string& text) {
    const QString path = pathFor(name);
    if (path.isEmpty()) return "'" + name + "' cannot be used as a layout name";
    if (!QDir().mkpath(folder_)) return "The folder " + folder_.toStdString() + " could not be made";
    core::AtomicFile file(path.toStdString());
    if (!file.open()) return file.error();
    file.write(text);
    if (!file.commit().ok) return file.error();
    // Reached only after a successful commit.
    emit changed();
    return "";
}

}  // namespace qtcore
