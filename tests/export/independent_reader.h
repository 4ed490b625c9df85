#pragma once
// Reads exported files back with tools that share no code with the writers:
// Python's csv module and openpyxl (Debian's python3), their findings as JSON.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <gtest/gtest.h>

namespace export_test {

// Debian's interpreter: the one with python3-openpyxl, whatever else is on PATH.
inline const QString kPython = QStringLiteral("/usr/bin/python3");

inline QJsonDocument runPython(const QString& script, const QStringList& arguments) {
    QProcess process;
    process.start(kPython, QStringList{"-c", script} + arguments);
    EXPECT_TRUE(process.waitForFinished(120000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(process.readAllStandardOutput());
}

// The rows of a CSV file as lists of strings, read in UTF-8 by the csv module.
inline QJsonDocument csvRows(const std::string& path) {
    return runPython(QStringLiteral("import csv, json, sys\n"
                                    "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                                    "    print(json.dumps(list(csv.reader(f, strict=True))))\n"),
                     {QString::fromStdString(path)});
}

// Every sheet of a workbook: {"names": [...], "sheets": {name: {"A1": [type, value], ...}}}
// with type "n" for a number, "s" for a text.
inline QJsonDocument workbookCells(const std::string& path) {
    return runPython(QStringLiteral("import json, sys, openpyxl\n"
                                    "book = openpyxl.load_workbook(sys.argv[1], read_only=True)\n"
                                    "out = {'names': book.sheetnames, 'sheets': {}}\n"
                                    "for sheet in book.worksheets:\n"
                                    "    cells = {}\n"
                                    "    for row in sheet.iter_rows():\n"
                                    "        for c in row:\n"
                                    "            if c.value is None: continue\n"
                                    "            kind = 'n' if isinstance(c.value, (int, float)) and not isinstance(c.value, bool) else 's'\n"
                                    "            cells[c.coordinate] = [kind, c.value]\n"
                                    "    out['sheets'][sheet.title] = cells\n"
                                    "print(json.dumps(out))\n"),
                     {QString::fromStdString(path)});
}

}  // namespace export_test
