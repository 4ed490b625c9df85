/*
 * Keeps the adapter, its pin and a name as text in one QSettings file. Each setter syncs at once
 * instead of leaving the write to the event loop, and write errors are not reported.
 */
#include "qtcore/reader_memory_file.h"

namespace qtcore {

namespace {
const QString kAdapter = QStringLiteral("adapter");
const QString kPinned = QStringLiteral("pinned");
const QString kName = QStringLiteral("name");
}  // namespace

ReaderMemoryFile::ReaderMemoryFile() : settings_(QStringLiteral("PlateReader"), QStringLiteral("Reader")) {}

std::string ReaderMemoryFile::adapter() const {
    const QVariant value = settings_.value(kAdapter);
    // QSettings reads an unquoted value with commas as a list; that, like a missing value, gives
    // "".
    return value.typeId() == QMetaType::QString ? value.toString().toStdString() : std::string();
}

bool ReaderMemoryFile::pinned() const {
    const QVariant value = settings_.value(kPinned);
    // A pin counts only with an adapter to hold to: "true" beside an empty adapter gives false.
    return value.toString() == QStringLiteral("true") && !adapter().empty();
}

void ReaderMemoryFile::remember(const std::string& adapter) {
    settings_.setValue(kAdapter, QString::fromStdString(adapter));
    settings_.sync();
}

void ReaderMemoryFile::setPinned(bool pinned) {
    settings_.setValue(kPinned, pinned ? QStringLiteral("true") : QStringLiteral("false"));
    settings_.sync();
}

std::string ReaderMemoryFile::name() const {
    const QVariant value = settings_.value(kName);
    return value.typeId() == QMetaType::QString ? value.toString().toStdString() : std::string();
}

void ReaderMemoryFile::setName(const std::string& name) {
    settings_.setValue(kName, QString::fromStdString(name));
    settings_.sync();
}

}  // namespace qtcore
