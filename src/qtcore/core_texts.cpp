/*
 * Turns English lines into the operator's language through Qt's translator. coreText splits a text
 * into lines and gives each to translateLine, which looks up the whole line first and then tries
 * patterns(), the expressions built from the catalogue entries that hold a marker such as %1. What
 * a pattern captures goes through translateLine again before it is set into the translated
 * pattern. The first matching pattern wins, so the order of the catalogue is part of the logic.
 * shakingInWords shares the translation context but asks the translator directly.
 */
#include "qtcore/core_texts.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>
#include <vector>

namespace qtcore {

namespace {

// Every text of the core that reaches the screen. Patterns hold %1 … %2
// where the core inserts data.
const char* const kCatalogue[] = {
    // The program's name, in window titles and alerts
    QT_TRANSLATE_NOOP("PlateReader", "Plate Reader"),
    // Status line
    QT_TRANSLATE_NOOP("PlateReader", "...init Plate..."),
    QT_TRANSLATE_NOOP("PlateReader", "...measuring..."),
    QT_TRANSLATE_NOOP("PlateReader", "..checking filters.."),
    QT_TRANSLATE_NOOP("PlateReader", "...Calibrating..."),
    QT_TRANSLATE_NOOP("PlateReader", "...shaking %1 seconds..."),
    // A series' status: the cycle, then what the reader does. The longer
    // forms come first, as "cycle %1 of %2" alone would take them whole.
    QT_TRANSLATE_NOOP("PlateReader", "cycle %1 of %2 done, next read in %3 s"),
    QT_TRANSLATE_NOOP("PlateReader", "cycle %1 of %2, stopping after this read: %3"),
    QT_TRANSLATE_NOOP("PlateReader", "cycle %1 of %2, stopping after this read"),
    QT_TRANSLATE_NOOP("PlateReader", "cycle %1 of %2: %3"),
    QT_TRANSLATE_NOOP("PlateReader", "cycle %1 of %2"),
    QT_TRANSLATE_NOOP("PlateReader", "No reader connected"),
    // Result labels
    QT_TRANSLATE_NOOP("PlateReader", "Filter: %1"),
    QT_TRANSLATE_NOOP("PlateReader", "Reference: %1"),
    // Reader faults
    QT_TRANSLATE_NOOP("PlateReader", "Error 42"),
    QT_TRANSLATE_NOOP("PlateReader", "Motor position lost."),
    QT_TRANSLATE_NOOP("PlateReader", "Recalibrating..."),
    QT_TRANSLATE_NOOP("PlateReader", "Error 75"),
    QT_TRANSLATE_NOOP("PlateReader", "Shaking aborted"),
    QT_TRANSLATE_NOOP("PlateReader", "Error 94"),
    QT_TRANSLATE_NOOP("PlateReader", "Init failed."),
    QT_TRANSLATE_NOOP("PlateReader", "Transport blocked?"),
    QT_TRANSLATE_NOOP("PlateReader", "Reader is recalibrating.."),
    // The reader falling silent
    QT_TRANSLATE_NOOP("PlateReader", "Reader not answering"),
    QT_TRANSLATE_NOOP("PlateReader", "The reader stopped answering while shaking the plate. Check that it is switched on and connected, then measure again."),
    QT_TRANSLATE_NOOP("PlateReader", "The reader stopped answering while moving the plate into position. Check that it is switched on and connected, then measure again."),
    QT_TRANSLATE_NOOP("PlateReader", "The reader stopped answering while measuring. Check that it is switched on and connected, then measure again."),
    QT_TRANSLATE_NOOP("PlateReader", "The reader stopped answering while sending the values. Check that it is switched on and connected, then measure again."),
    // Operator alerts
    QT_TRANSLATE_NOOP("PlateReader", "No filter"),
    QT_TRANSLATE_NOOP("PlateReader", "The reader reported no usable filter. Check the filters in the settings window."),
    QT_TRANSLATE_NOOP("PlateReader", "The reader reported no usable filter. Check the filters with the filter buttons in the main window."),
    QT_TRANSLATE_NOOP("PlateReader", "Incomplete read-out"),
    QT_TRANSLATE_NOOP("PlateReader", "The reader's data could not be read. Please measure again."),
    QT_TRANSLATE_NOOP("PlateReader", "Shaking time error"),
    QT_TRANSLATE_NOOP("PlateReader", "Please please enter a number between 1 and 999"),
    QT_TRANSLATE_NOOP("PlateReader", "Remove and insert Filter now"),
    QT_TRANSLATE_NOOP("PlateReader", "done"),
    QT_TRANSLATE_NOOP("PlateReader", "Repeat error"),
    QT_TRANSLATE_NOOP("PlateReader", "Please enter a number of reads from 1 to 1000 and an interval from 0 to 86400 seconds"),
    // Losing the reader
    QT_TRANSLATE_NOOP("PlateReader", "No Reader found"),
    QT_TRANSLATE_NOOP("PlateReader", "Please (re-)connect Reader to USB and power and restart"),
    QT_TRANSLATE_NOOP("PlateReader", "Continue Without Reader"),
    QT_TRANSLATE_NOOP("PlateReader", "Reader found on %1"),
    QT_TRANSLATE_NOOP("PlateReader", "Use it now? Its filters are checked first, as at the start."),
    QT_TRANSLATE_NOOP("PlateReader", "Use Reader"),
    QT_TRANSLATE_NOOP("PlateReader", "Not Now"),
    QT_TRANSLATE_NOOP("PlateReader", "%1: could not be opened"),
    QT_TRANSLATE_NOOP("PlateReader", "%1 (add your user to the group \"%2\" that owns the device, then log in again)"),
    QT_TRANSLATE_NOOP("PlateReader", "%1 (another program is using it)"),
    // Files
    QT_TRANSLATE_NOOP("PlateReader", "Could not save"),
    QT_TRANSLATE_NOOP("PlateReader", "Could not load"),
    QT_TRANSLATE_NOOP("PlateReader", "The file is larger than 64 KiB; a result file is 729 bytes."),
    QT_TRANSLATE_NOOP("PlateReader", "The file is not UTF-8 text."),
    QT_TRANSLATE_NOOP("PlateReader", "The file holds %1 characters; a result file needs at least 728."),
    QT_TRANSLATE_NOOP("PlateReader", "Could not print"),
    QT_TRANSLATE_NOOP("PlateReader", "The printer %1 did not take the page"),
    QT_TRANSLATE_NOOP("PlateReader", "Is a directory"),
    QT_TRANSLATE_NOOP("PlateReader", "Not a regular file"),
    QT_TRANSLATE_NOOP("PlateReader", "The page could not be drawn"),
    // Exports
    QT_TRANSLATE_NOOP("PlateReader", "Could not export"),
    QT_TRANSLATE_NOOP("PlateReader", "No read is chosen."),
    QT_TRANSLATE_NOOP("PlateReader", "A plate-shaped CSV file holds one read; choose one row per well or the spreadsheet."),
    QT_TRANSLATE_NOOP("PlateReader", "The read-out of %1 could not be decoded: it holds no values to export."),
    QT_TRANSLATE_NOOP("PlateReader", "this read"),
    QT_TRANSLATE_NOOP("PlateReader", "none"),
    // The archive
    QT_TRANSLATE_NOOP("PlateReader", "The archive file cannot be written."),
    QT_TRANSLATE_NOOP("PlateReader", "The disk holding the archive is full."),
    QT_TRANSLATE_NOOP("PlateReader", "The archive server's disk is full."),
    QT_TRANSLATE_NOOP("PlateReader", "The archive is in use by another copy of the program."),
    QT_TRANSLATE_NOOP("PlateReader", "The archive was made by a newer version of the program."),
    QT_TRANSLATE_NOOP("PlateReader", "The archive server was set up by a newer version of the program."),
    QT_TRANSLATE_NOOP("PlateReader", "The archive file is damaged or is not an archive."),
    QT_TRANSLATE_NOOP("PlateReader", "The archive server refused the login."),
    QT_TRANSLATE_NOOP("PlateReader", "The archive server cannot be reached."),
    QT_TRANSLATE_NOOP("PlateReader", "That read is not in the archive."),
    QT_TRANSLATE_NOOP("PlateReader", "The read could not be archived."),
    QT_TRANSLATE_NOOP("PlateReader", "The archive server did not take the reads."),
    QT_TRANSLATE_NOOP("PlateReader", "The archive server refused a read."),
    QT_TRANSLATE_NOOP("PlateReader",
                      "It stays in this computer's archive and is not sent again; the other reads are sent."),
    QT_TRANSLATE_NOOP("PlateReader", "The read is shown but not archived. Reads already in the archive are unchanged."),
    QT_TRANSLATE_NOOP("PlateReader", "Reads are kept in this computer's archive and sent when the server is back."),
    QT_TRANSLATE_NOOP("PlateReader", "Reads are shown but not archived until this is mended."),
    QT_TRANSLATE_NOOP("PlateReader", "Reads are not being archived."),
    QT_TRANSLATE_NOOP("PlateReader", "The last read is not archived."),
    QT_TRANSLATE_NOOP("PlateReader", "%1 reads are not archived."),
    QT_TRANSLATE_NOOP("PlateReader", "1 read waits to be sent to the archive server."),
    QT_TRANSLATE_NOOP("PlateReader", "%1 reads wait to be sent to the archive server."),
    // The archive
    QT_TRANSLATE_NOOP("PlateReader", "The archive file holds tables that are not this program's archive."),
    QT_TRANSLATE_NOOP("PlateReader", "The archive server's tables are not this program's archive."),
    QT_TRANSLATE_NOOP("PlateReader", "Nothing was changed there. Move the file away or choose another folder."),
    QT_TRANSLATE_NOOP("PlateReader",
                      "Nothing was changed there. Reads are kept in this computer's archive; choose another database."),
    QT_TRANSLATE_NOOP("PlateReader", "Archive server not used"),
    // Settings
    QT_TRANSLATE_NOOP("PlateReader", "Could not store the setting"),
    QT_TRANSLATE_NOOP("PlateReader",
                      "Your choices hold until the program ends; they will not be there at the next start."),
    // Save panels' file types
    QT_TRANSLATE_NOOP("PlateReader", "CSV, plate shape (*.csv)"),
    QT_TRANSLATE_NOOP("PlateReader", "CSV, one row per well (*.csv)"),
    QT_TRANSLATE_NOOP("PlateReader", "Excel workbook (*.xlsx)"),
    QT_TRANSLATE_NOOP("PlateReader", "Allotrope Simple Model JSON (*.json)"),
    QT_TRANSLATE_NOOP("PlateReader", "CSV (*.csv)"),
    QT_TRANSLATE_NOOP("PlateReader", "PDF (*.pdf)"),
    // Port notifications
    QT_TRANSLATE_NOOP("PlateReader", "Serial Port %1 was connected to your computer."),
    QT_TRANSLATE_NOOP("PlateReader", "Serial Port %1 was disconnected from your computer."),
};

// A catalogue text with markers, kept as the key for its translation, and the expression that
// recognises a finished line made from it. Groups count by position while markers carry numbers,
// so the two agree only if a source text names its markers in rising order from %1. A translation
// may put them in another order.
struct Pattern {
    QString source;
    QRegularExpression match;
};

// The catalogue's patterns as expressions: the text escaped, each %n a group.
const std::vector<Pattern>& patterns() {
    // Built on the first call and kept until the process ends. The expressions come from the
    // English source alone, so they stay valid when another translator is installed.
    static const std::vector<Pattern> all = [] {
        std::vector<Pattern> out;
        static const QRegularExpression marker(QStringLiteral("%[1-9]"));
        for (const char* entry : kCatalogue) {
            const QString source = QString::fromUtf8(entry);
            // An entry without a marker, such as "Error 42", needs no expression: the whole-line
            // lookup in translateLine finds it.
            if (!source.contains(marker)) continue;
            QString expression;
            // End of the last marker handled, and so the start of the next piece of fixed text. In
            // "Filter: %1" the marker spans 8 to 10: the first piece is "Filter: ", and the piece
            // after the loop is empty.
            qsizetype from = 0;
            for (auto it = marker.globalMatch(source); it.hasNext();) {
                const auto m = it.next();
                // Without escaping, the brackets, dots and question marks in the texts would act
                // as operators of the expression.
                expression += QRegularExpression::escape(source.mid(from, m.capturedStart() - from));
                // The group is greedy and may be empty. Where the text between two markers occurs
                // twice, the earlier group takes as much as it can: "cycle 2 of 5: a: b" against
                // "cycle %1 of %2: %3" gives "2", "5: a" and "b".
                expression += QStringLiteral("(.*)");
                from = m.capturedEnd();
            }
            expression += QRegularExpression::escape(source.mid(from));
            // Anchored at both ends, so a pattern has to account for the entire line; one that
            // merely contains "Reader found on" somewhere inside does not match.
            out.push_back({source, QRegularExpression(QRegularExpression::anchoredPattern(expression),
                                                      QRegularExpression::DotMatchesEverythingOption)});
        }
        return out;
    }();
    return all;
}

// Translates one line, without line breaks, in three tries: as a whole, by the first pattern that
// matches, and otherwise it returns the line as it came. It calls itself for the captured parts,
// so a known text inside a longer status line is translated too.
QString translateLine(const QString& line) {
    // Besides blank lines, this ends the lookup for an empty capture, as from "Filter: " with
    // nothing after it.
    if (line.isEmpty()) return line;
    const QByteArray key = line.toUtf8();
    const QString whole = QCoreApplication::translate(kCoreTextContext, key.constData());
    // translate hands back its source text when it finds nothing, so an equal result means no
    // translation, or one that reads the same. Both go on to the patterns. With no translator
    // installed, "Filter: 450" matches there and is put together again as "Filter: 450".
    if (whole != line) return whole;
    for (const Pattern& p : patterns()) {
        const auto m = p.match.match(line);
        if (!m.hasMatch()) continue;
        // The key is the catalogue text with its markers still in it, since the translations are
        // stored under that and not under the finished line.
        const QString translated = QCoreApplication::translate(kCoreTextContext, p.source.toUtf8().constData());
        // One pass, so data holding "%1" is never expanded again. A part may
        // itself be a known line (a port's reason inside the advice).
        QString out;
        for (qsizetype i = 0; i < translated.size(); ++i) {
            const QChar c = translated[i];
            // A marker is a percent sign and exactly one digit, so "%10" reads as %1 followed by
            // "0". The length test comes first, so a percent sign at the very end is copied as
            // plain text.
            if (c == u'%' && i + 1 < translated.size() && translated[i + 1].isDigit()) {
                const int group = translated[i + 1].digitValue();
                // Group 0 is the entire line, and translating that again from here would never
                // end, so "%0" stays as text. A number above the pattern's last group has no data
                // and stays as well.
                if (group >= 1 && group <= m.lastCapturedIndex()) {
                    // A captured part is shorter than the line by the pattern's fixed text, so the
                    // recursion ends. In "cycle 2 of 5: ...measuring..." the third part is itself
                    // a catalogue entry and gets translated, while "2" and "5" match nothing and
                    // come back as they are.
                    out += translateLine(m.captured(group));
                    // Moves onto the digit; the loop's own step then passes it.
                    ++i;
                    continue;
                }
            }
            out += c;
        }
        return out;
    }
    return line;
}

}  // namespace

// Empty lines survive the split and the join, so the spacing of an alert's paragraphs is kept, but
// every line break comes out as a plain newline: "a\r\n\r\nb" returns as "a\n\nb".
QString coreText(const QString& text) {
    QString normalised = text;
    // The pair has to go before the single carriage return. The other way round, "a\r\nb" would
    // become "a\n\nb" and gain an empty line.
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalised.replace(u'\r', u'\n');
    QStringList lines = normalised.split(u'\n');
    for (QString& line : lines) line = translateLine(line);
    return lines.join(u'\n');
}

// The bytes are read as UTF-8.
QString coreText(const std::string& text) { return coreText(QString::fromStdString(text)); }

// The mode is looked up by its run-time value, and one without a translation appears as it is. The
// table below is not read: QT_TRANSLATE_NOOP marks its strings for Qt's lupdate tool, which finds
// no literal in the lookup by mode. The text in none is returned untouched, so the caller passes
// it already translated.
QString shakingInWords(const std::string& mode, int seconds, const QString& none) {
    // The modes as the reader's settings name them.
    static const char* const kModes[] = {
        QT_TRANSLATE_NOOP("PlateReader", "low"),
        QT_TRANSLATE_NOOP("PlateReader", "medium"),
        QT_TRANSLATE_NOOP("PlateReader", "high"),
        QT_TRANSLATE_NOOP("PlateReader", "wide"),
        QT_TRANSLATE_NOOP("PlateReader", "%1, %2 s"),
    };
    (void)kModes;
    // Either sign is enough for no shaking: a missing mode, or a time of zero or below even when a
    // mode is named.
    if (mode.empty() || seconds <= 0) return none;
    // arg fills the lowest-numbered marker still left, so the mode has to be given before the
    // seconds. "low" and 10 give "low, 10 s" when nothing is translated, and a translation may
    // still place %2 ahead of %1.
    return QCoreApplication::translate(kCoreTextContext, "%1, %2 s")
        .arg(QCoreApplication::translate(kCoreTextContext, mode.c_str()))
        .arg(seconds);
}

}  // namespace qtcore
