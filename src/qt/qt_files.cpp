/*
 * Reads a file up to a limit and replaces a file as a whole or not at all. Failures come back as
 * text in the result, with ok set only at the very end of the successful path.
 */
#include "qt/qt_files.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace ui_qt {

ui::FileRead QtFiles::read(const std::string& path, std::size_t limit) {
    ui::FileRead result;
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = file.errorString().toStdString();
        return result;
    }
    // One byte more than the limit, so that the caller can tell a file that is too long from one
    // that just fits: with a limit of 100, a file of 500 bytes gives 101.
    const QByteArray bytes = file.read(static_cast<qint64>(limit) + 1);
    // A read error can leave a partial result, so the bytes are dropped and only the error is
    // returned.
    if (file.error() != QFileDevice::NoError) {
        result.error = file.errorString().toStdString();
        return result;
    }
    result.ok = true;
    result.bytes.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
    return result;
}

ui::FileWrite QtFiles::writeAtomically(const std::string& path, std::string_view bytes) {
    ui::FileWrite result;
    const QString name = QString::fromStdString(path);
    const QFileInfo target(name);
    // QSaveFile puts a new regular file in the target's place, which would destroy a device node
    // or a pipe. Links are resolved first, so a link to a regular file passes and a link to a
    // device does not.
    if (target.exists() && !target.isDir() && !QFileInfo(target.canonicalFilePath()).isFile()) {
        result.error = "Not a regular file";
        return result;
    }

    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly)) {
        result.error = file.errorString().toStdString();
        return result;
    }
    const auto size = static_cast<qint64>(bytes.size());
    // The buffer is flushed here and checked: commit() does not notice a
    // flush that fails (a full volume) and would replace the target with a
    // short file.
    if (file.write(bytes.data(), size) != size || !file.flush()) {
        result.error = file.errorString().toStdString();
        // After this, commit() discards the temporary file instead of renaming it, and the old
        // target stays as it was. The error text is taken before, while it still tells of the
        // write.
        file.cancelWriting();
        file.commit();   // removes the temporary file
        return result;
    }
    if (!file.commit()) {
        result.error = file.errorString().toStdString();
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace ui_qt
