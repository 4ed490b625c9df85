/*
 * Turns JSON text into read-out records, all or none: the first bad read discards those before it
 * and leaves only an error. A single object is wrapped in a list, so one loop serves both one read
 * and a series. Each read is checked well by well while it is filled in, and its display labels
 * are rebuilt from the filter names.
 */
#include "cli/read_json.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <cmath>

namespace cli {

namespace {

// The moment, and the offset from UTC it was written with.
std::chrono::system_clock::time_point timeOf(const QJsonValue& value, int* utcOffsetSeconds = nullptr) {
    const QDateTime when = QDateTime::fromString(value.toString(), Qt::ISODate);
    // A missing, non-text or malformed time is no error: it becomes the clock's epoch, and the
    // caller's offset keeps the value it had.
    if (!when.isValid()) return {};
    if (utcOffsetSeconds) *utcOffsetSeconds = when.offsetFromUtc();
    return std::chrono::system_clock::time_point(std::chrono::milliseconds(when.toMSecsSinceEpoch()));
}

std::string text(const QJsonObject& o, const char* key) { return o.value(key).toString().toStdString(); }

bool readOne(const QJsonObject& o, core::ReadOut& read, std::string& error) {
    const QJsonValue wells = o.value("wells");
    // The exact count works together with the duplicate check below: when 96 entries pass and none
    // repeats, no well of the plate has been left out.
    if (!wells.isArray() || wells.toArray().size() != core::kWells) {
        error = "\"wells\" must be an array of 96 wells";
        return false;
    }
    read.measurementFilter = text(o, "measurementFilter");
    read.referenceFilter = o.value("referenceFilter").isString() ? text(o, "referenceFilter") : "";
    if (o.value("shaking").isObject()) {
        const QJsonObject shaking = o.value("shaking").toObject();
        read.shaking = {text(shaking, "mode"), shaking.value("seconds").toInt()};
    }
    read.started = timeOf(o.value("started"));
    read.arrived = timeOf(o.value("arrived"), &read.utcOffsetSeconds);
    read.dateLabel = text(o, "date");
    read.port = text(o, "port");
    read.stableName = text(o, "stableName");
    read.cycle = o.value("cycle").toInt();
    read.elapsedSeconds = o.value("elapsedSeconds").toDouble();
    // The labels are not taken from the JSON. The result text prints them, so they have to be set
    // here for a saved read to render in that format.
    read.filterLabel = "Filter: " + read.measurementFilter;
    if (read.isDual()) read.referenceLabel = "Reference: " + read.referenceFilter;
    std::array<bool, core::kWells> seen{};
    for (const QJsonValue& item : wells.toArray()) {
        const QJsonObject w = item.toObject();
        const std::string name = text(w, "well");
        const int column = w.value("column").toInt();
        const std::string row = text(w, "row");
        // The name must agree with row and column: row "B" with column 7 is compared with
        // wellName(1, 6). An item that is no object, or a column that is no whole number, ends
        // here too, because Qt then yields an empty row or column 0. The range checks come first,
        // so that wellName() and wellIndex() get only indexes on the plate.
        if (row.size() != 1 || row[0] < 'A' || row[0] >= 'A' + core::kRows || column < 1 || column > core::kColumns ||
            name != core::wellName(row[0] - 'A', column - 1)) {
            error = "well '" + name + "' is not a well of the plate";
            return false;
        }
        const int index = core::wellIndex(row[0] - 'A', column - 1);
        if (seen[static_cast<size_t>(index)]) {
            error = "well " + name + " is given twice";
            return false;
        }
        seen[static_cast<size_t>(index)] = true;
        core::WellReading& well = read.wells[static_cast<size_t>(index)];
        well.text = text(w, "text");
        const QJsonValue value = w.value("value");
        // A null or missing value is accepted and leaves the well without a number set here. A
        // number in quotes, such as "0.5", is an error and is not converted.
        if (value.isDouble() && std::isfinite(value.toDouble())) well.value = value.toDouble();
        else if (!value.isNull() && !value.isUndefined()) {
            error = "well " + name + ": \"value\" must be a number or null";
            return false;
        }
        if (w.value("measurement").isDouble()) well.measurement = w.value("measurement").toInt();
        if (w.value("reference").isDouble()) well.reference = w.value("reference").toInt();
    }
    return true;
}

}  // namespace

JsonReads readOutsFromJson(const std::string& bytes) {
    JsonReads out;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(bytes), &parseError);
    if (document.isNull()) {
        out.error = "not JSON: " + parseError.errorString().toStdString() + " at byte " +
                    std::to_string(parseError.offset);
        return out;
    }
    QJsonArray items;
    if (document.isArray()) {
        out.series = true;
        items = document.array();
    } else {
        items.append(document.object());
    }
    // An empty array is valid JSON but has to set an error, since callers take an empty `reads` as
    // failure.
    if (items.isEmpty()) {
        out.error = "the file holds no read";
        return out;
    }
    for (qsizetype i = 0; i < items.size(); ++i) {
        core::ReadOut read;
        read.source = core::ReadOut::Source::File;
        std::string error;
        if (!items[i].isObject() || !readOne(items[i].toObject(), read, error)) {
            // Reads already accepted are dropped, so `reads` is empty whenever `error` is set. In
            // a series the message counts from 1: a fault in items[1] starts with "read 2: ".
            // `error` is still empty when the item was no object, because readOne() was then not
            // called.
            out.reads.clear();
            out.error = (out.series ? "read " + std::to_string(i + 1) + ": " : std::string()) +
                        (error.empty() ? "not a read (an object)" : error);
            return out;
        }
        out.reads.push_back(std::move(read));
    }
    return out;
}

}  // namespace cli
