/*
 * Runs a Python script in a child process and returns its standard output parsed as JSON; a run
 * that doesn't finish, a bad exit or unparsable output each adds a test failure and gives a null
 * document.
 */
#include "series_fixture.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace series_testing {

QJsonDocument runPython(const QString& script, const QStringList& args) {
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + args);
    // Also false when python3 could not be started, which errorString() then tells.
    if (!python.waitForFinished(60000)) {
        ADD_FAILURE() << "python3 did not finish: " << python.errorString().toStdString();
        return {};
    }
    const QByteArray out = python.readAllStandardOutput();
    if (python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        ADD_FAILURE() << "python3 failed: " << python.readAllStandardError().toStdString();
        return {};
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(out, &error);
    if (document.isNull()) ADD_FAILURE() << "python3 printed no JSON: " << out.toStdString();
    return document;
}

}  // namespace series_testing
