/*
 * Translates the core's finished English texts just before they are shown. coreText() splits a
 * text into lines, and translateLine() looks each one up as a whole; failing that, it matches the
 * line against patterns() to recover the inserted data and sets that data into the translated
 * pattern. kCatalogue feeds both the translation tools and the pattern list, so a new core text
 * with inserted data needs an entry there, worded exactly as the core writes it.
 */
#include "qt/core_texts.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>
#include <vector>

namespace ui_qt {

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
    // Operator alerts
    QT_TRANSLATE_NOOP("PlateReader", "No filter"),
    QT_TRANSLATE_NOOP("PlateReader", "The reader reported no usable filter. Check the filters in the settings window."),
    QT_TRANSLATE_NOOP("PlateReader", "Incomplete read-out"),
    QT_TRANSLATE_NOOP("PlateReader", "The reader's data could not be read. Please measure again."),
    QT_TRANSLATE_NOOP("PlateReader", "Shaking time error"),
    QT_TRANSLATE_NOOP("PlateReader", "Please please enter a number between 1 and 999"),
    QT_TRANSLATE_NOOP("PlateReader", "Remove and insert Filter now"),
    QT_TRANSLATE_NOOP("PlateReader", "done"),
    // Losing the reader
    QT_TRANSLATE_NOOP("PlateReader", "No Reader found"),
    QT_TRANSLATE_NOOP("PlateReader", "Please (re-)connect Reader to USB and power and restart"),
    QT_TRANSLATE_NOOP("PlateReader", "%1: could not be opened"),
    QT_TRANSLATE_NOOP("PlateReader", "%1 (add your user to the group \"%2\" that owns the device, then log in again)"),
    QT_TRANSLATE_NOOP("PlateReader", "%1 (another program is using it)"),
    // Files
    QT_TRANSLATE_NOOP("PlateReader", "Could not save"),
    QT_TRANSLATE_NOOP("PlateReader", "Could not load"),
    QT_TRANSLATE_NOOP("PlateReader", "The file is larger than 64 KiB; a result file is 729 bytes."),
    QT_TRANSLATE_NOOP("PlateReader", "The file is not UTF-8 text."),
    QT_TRANSLATE_NOOP("PlateReader", "The file holds %1 characters; a result file needs at least 728."),
    // Port notifications
    QT_TRANSLATE_NOOP("PlateReader", "Serial Port %1 was connected to your computer."),
    QT_TRANSLATE_NOOP("PlateReader", "Serial Port %1 was disconnected from your computer."),
};

// source is the key for the translation lookup; match is the same text as an expression whose
// groups yield the inserted data.
struct Pattern {
    QString source;
    QRegularExpression match;
};

// The catalogue's patterns as expressions: the text escaped, each %n a group.
const std::vector<Pattern>& patterns() {
    // Built on the first call and then kept. The catalogue's order is preserved, which matters
    // because translateLine() uses the first pattern that matches.
    static const std::vector<Pattern> all = [] {
        std::vector<Pattern> out;
        static const QRegularExpression marker(QStringLiteral("%[1-9]"));
        for (const char* entry : kCatalogue) {
            const QString source = QString::fromUtf8(entry);
            // Entries without a marker are found by the whole-line lookup and need no expression.
            if (!source.contains(marker)) continue;
            QString expression;
            qsizetype from = 0;
            // Turns "Filter: %1" into the escaped "Filter: " followed by one group. Groups count
            // by position and not by the digit in the marker, so an entry must name its markers in
            // the order %1, %2 for the digits to fit the groups.
            for (auto it = marker.globalMatch(source); it.hasNext();) {
                const auto m = it.next();
                expression += QRegularExpression::escape(source.mid(from, m.capturedStart() - from));
                expression += QStringLiteral("(.*)");
                from = m.capturedEnd();
            }
            expression += QRegularExpression::escape(source.mid(from));
            // Anchored at both ends, so a pattern has to account for the entire line and cannot
            // match a fragment of a longer one.
            out.push_back({source, QRegularExpression(QRegularExpression::anchoredPattern(expression),
                                                      QRegularExpression::DotMatchesEverythingOption)});
        }
        return out;
    }();
    return all;
}

QString translateLine(const QString& line) {
    if (line.isEmpty()) return line;
    const QByteArray key = line.toUtf8();
    const QString whole = QCoreApplication::translate(kCoreTextContext, key.constData());
    // translate() hands back its key when it finds no translation, so an unchanged text means that
    // the line is untranslated or holds inserted data. Either way the patterns are tried next.
    if (whole != line) return whole;
    for (const Pattern& p : patterns()) {
        const auto m = p.match.match(line);
        if (!m.hasMatch()) continue;
        const QString translated = QCoreApplication::translate(kCoreTextContext, p.source.toUtf8().constData());
        // One pass, so data holding "%1" is never expanded again. A part may
        // itself be a known line (a port's reason inside the advice).
        QString out;
        // For "Filter: 450nm" group 1 is "450nm", which replaces %1 in the translated pattern. The
        // digit picks the group, so a translation may use %2 before %1. A digit without a group,
        // such as %3 where the pattern has two, is copied as ordinary text.
        for (qsizetype i = 0; i < translated.size(); ++i) {
            const QChar c = translated[i];
            if (c == u'%' && i + 1 < translated.size() && translated[i + 1].isDigit()) {
                const int group = translated[i + 1].digitValue();
                if (group >= 1 && group <= m.lastCapturedIndex()) {
                    // In "ttyUSB0: could not be opened (another program is using it)" the outer
                    // pattern captures "ttyUSB0: could not be opened", which is then translated by
                    // its own pattern. The recursion ends because each pattern has fixed text
                    // besides its markers, making the captured part shorter than the line; an
                    // entry consisting of "%1" alone would capture the same line again and again.
                    out += translateLine(m.captured(group));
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

QString coreText(const QString& text) {
    QString normalised = text;
    // The pair goes first: replacing the lone "\r" before it would turn each "\r\n" into two line
    // breaks.
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalised.replace(u'\r', u'\n');
    QStringList lines = normalised.split(u'\n');
    // Catalogue entries are single lines, so a text of several lines is matched one line at a
    // time. Empty lines stay in place, and the result is joined with "\n" whatever line ends came
    // in.
    for (QString& line : lines) line = translateLine(line);
    return lines.join(u'\n');
}

QString coreText(const std::string& text) { return coreText(QString::fromStdString(text)); }

}  // namespace ui_qt
