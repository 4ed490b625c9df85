/*
 * Builds the JSON text by joining strings, in pieces that a sink can take one read at a time. The
 * first piece opens the root object, the aggregate document and the array of plate reader
 * documents; later pieces add an array element, and the closing piece ends all three. AsmWriter
 * remembers only whether it has started, which decides between head and comma. The export
 * functions pull reads from a source through one writer, and commit the file only after the whole
 * run has succeeded.
 */
#include "exports/asm_json.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "core/atomic_file.h"
#include "core/plate.h"
#include "exports/json_text.h"
#include "exports/read_fields.h"

namespace exports {

namespace {

std::string quantity(double value, const char* unit) {
    return "{\"value\": " + jsonNumber(value) + ", \"unit\": " + jsonString(unit) + "}";
}

// A filter's wavelength in nm, when its text is a number.
std::optional<double> wavelength(const std::string& filter) {
    // The whole text must be the number: "450" gives 450, while "450 nm" stops early and gives
    // nothing. from_chars ignores the locale but accepts "inf" and "nan", hence the check for a
    // finite value.
    if (filter.empty()) return std::nullopt;
    double nm = 0;
    const auto [end, ec] = std::from_chars(filter.data(), filter.data() + filter.size(), nm);
    if (ec != std::errc() || end != filter.data() + filter.size() || !std::isfinite(nm)) return std::nullopt;
    return nm;
}

std::string count(const char* label, int value) {
    return "{\"datum label\": " + jsonString(label) + ", \"scalar double datum\": " + numberText(value) +
           ", \"unit\": \"#\"}";
}

std::string deviceControl(const core::ReadOut& read) {
    std::string out = "{\"device type\": \"absorbance detector\", \"detection type\": \"absorbance\"";
    out += ", \"device identifier\": " + jsonString(deviceIdentifier(read));
    if (const auto nm = wavelength(read.measurementFilter))
        out += ", \"detector wavelength setting\": " + quantity(*nm, "nm");
    if (const auto nm = wavelength(read.referenceFilter))
        out += ", \"electronic absorbance reference wavelength setting\": " + quantity(*nm, "nm");
    out += ", \"shaking configuration description\": " + jsonString(shakingText(read.shaking));
    return out + "}";
}

// The read's id with the well: unique within a lab's reads.
std::string measurementId(const core::ReadOut& read, const std::string& well) {
    // Read "r1" and well "A1" give "r1_A1". Without a read id the well name stands alone and is
    // distinct only within that read.
    return read.id.empty() ? well : read.id + "_" + well;
}

// The caller must have checked that the well has a value, since it is dereferenced here. control
// and time are passed in because they are the same for all wells of the read.
std::string measurement(const core::ReadOut& read, int index, const std::string& control, const std::string& time) {
    const core::WellReading& well = read.wells[static_cast<size_t>(index)];
    const std::string name = core::wellName(core::wellRow(index), core::wellColumn(index));
    std::string out = "{\"measurement identifier\": " + jsonString(measurementId(read, name));
    if (!read.id.empty()) out += ", \"experimental data identifier\": " + jsonString(read.id);
    if (!time.empty()) out += ", \"measurement time\": " + jsonString(time);
    out += ", \"sample document\": {\"sample identifier\": " + jsonString(name) +
           ", \"location identifier\": " + jsonString(name) + ", \"well location identifier\": " + jsonString(name) +
           "}";
    out += ", \"device control aggregate document\": {\"device control document\": [" + control + "]}";
    out += ", \"absorbance\": " + quantity(milliAbsorbance(*well.value), "mAU");
    std::string counts;
    if (well.measurement) counts += count("measurement count", *well.measurement);
    // The comma depends on whether a measurement count came before, so a reference count on its
    // own still gives a valid array.
    if (well.reference) counts += (counts.empty() ? "" : ", ") + count("reference count", *well.reference);
    if (!counts.empty())
        out += ", \"custom information aggregate document\": {\"custom information document\": [" + counts + "]}";
    return out + "}";
}

std::string plateReaderDocument(const core::ReadOut& read) {
    const std::string time = isoTime(read);
    const std::string control = deviceControl(read);
    std::string out = "    {\"measurement aggregate document\": {\n";
    out += "      \"measurement time\": " + jsonString(time) + ",\n";
    out += "      \"plate well count\": " + quantity(core::kWells, "#") + ",\n";
    out += "      \"container type\": \"well plate\",\n";
    out += "      \"measurement document\": [";
    bool first = true;
    for (int i = 0; i < core::kWells; ++i) {
        const core::WellReading& well = read.wells[static_cast<size_t>(i)];
        // A missing or non-finite value has no number to write, so the well is left out; a plate
        // with none gives an empty array.
        if (!well.value || !std::isfinite(*well.value)) continue;
        // The first well written need not be well 0, so the comma follows a flag and not the
        // index.
        out += first ? "\n        " : ",\n        ";
        out += measurement(read, i, control, time);
        first = false;
    }
    out += "\n      ]\n    }}";
    return out;
}

// Leaves two objects and one array open for AsmWriter::end() to close; a change of nesting here
// must be matched there. The device comes from the first read, and later reads do not alter it.
std::string head(const core::ReadOut& read) {
    std::string out = "{\n  \"$asm.manifest\": " + jsonString(kAsmManifest) + ",\n";
    out += "  \"plate reader aggregate document\": {\n";
    out += "   \"device system document\": {\"device identifier\": " + jsonString(deviceIdentifier(read)) +
           ", \"model number\": " + jsonString(kReaderModel) +
           (read.readerName.empty() ? std::string() : ", \"asset management identifier\": " + jsonString(read.readerName)) +
           "},\n";
    out += "   \"plate reader document\": [\n";
    return out;
}

}  // namespace

std::string deviceIdentifier(const core::ReadOut& read) {
    if (!read.stableName.empty()) return read.stableName;
    if (!read.port.empty()) return read.port;
    return "unknown";
}

// Rounds at a thousandth of a mAU, then divides by a power of ten: 1.234 becomes 1234000 and then
// 1234; 0.0456789 becomes 45679 and then 45.679.
double milliAbsorbance(double value) { return std::round(value * 1e6) / 1e3; }

std::string AsmWriter::next(const core::ReadOut& read) {
    // The separator goes before each later read because the writer cannot know whether another
    // will follow.
    std::string out = started_ ? ",\n" : head(read);
    started_ = true;
    return out + plateReaderDocument(read);
}

std::string AsmWriter::end() const { return started_ ? "\n   ]\n  }\n}\n" : std::string(); }

std::string asmDocument(const core::ReadOut& read) {
    AsmWriter writer;
    std::string out = writer.next(read);
    return out + writer.end();
}

ExportResult writeAsm(const ReadOutSource& reads, TextSink& sink) {
    AsmWriter writer;
    int written = 0;
    while (const core::ReadOut* read = reads()) {
        // Earlier reads may already be in the sink, so a caller with a file must not commit after
        // a refusal; exportAsm() returns before its commit.
        if (const auto why = refusal(*read)) return ExportResult::refused(*why);
        sink.write(writer.next(*read));
        // Counted before the sink is tested, so a write failure on the first read is not taken for
        // an empty selection below.
        ++written;
        if (sink.failed()) break;   // the reason comes with the commit
    }
    if (written == 0) return ExportResult::refused("No read is chosen.");
    sink.write(writer.end());
    return {ExportResult::Status::Written, {}, written};
}

ExportResult exportAsm(const ReadOutSource& reads, const std::string& path) {
    core::AtomicFile file(path);
    if (!file.open()) return ExportResult::failed(file.error());
    FileSink sink(file);
    ExportResult result = writeAsm(reads, sink);
    if (!result.ok()) return result;
    // Written from writeAsm() does not yet mean success: a sink failure ends its loop early and
    // shows up here.
    if (!file.commit().ok) return ExportResult::failed(file.error());
    return result;
}

}  // namespace exports
