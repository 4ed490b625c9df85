#pragma once
// Allotrope Simple Model documents checked by Debian's python3-jsonschema
// against the schemas kept in tests/data/asm: the whole document, and every
// measurement document against the absorbance point-detector definition.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace asm_check {

struct Verdict {
    QStringList errors;              // against the plate-reader schema
    QStringList measurementErrors;   // against the absorbance point detector
    int measurements = 0;
};

inline QStringList texts(const QJsonArray& array) {
    QStringList out;
    for (const auto& v : array) out << v.toString();
    return out;
}

// One verdict per file, in order.
inline std::vector<Verdict> validate(const QStringList& paths) {
    QProcess process;
    process.start(QStringLiteral("/usr/bin/python3"),
                  QStringList{QStringLiteral(PLATEREADER_SOURCE_DIR "/tests/data/asm/validate.py")} + paths);
    EXPECT_TRUE(process.waitForFinished(300000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    std::vector<Verdict> verdicts;
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
        if (line.trimmed().isEmpty()) continue;
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        verdicts.push_back({texts(o["errors"].toArray()), texts(o["measurementErrors"].toArray()),
                            o["measurements"].toInt()});
    }
    EXPECT_EQ(verdicts.size(), static_cast<size_t>(paths.size()));
    return verdicts;
}

// The plate reader documents of a document, in order.
inline QJsonArray plateReaderDocuments(const QJsonDocument& doc) {
    return doc.object()["plate reader aggregate document"].toObject()["plate reader document"].toArray();
}

inline QJsonArray measurementDocuments(const QJsonValue& plateReaderDocument) {
    return plateReaderDocument.toObject()["measurement aggregate document"]
        .toObject()["measurement document"]
        .toArray();
}

}  // namespace asm_check
