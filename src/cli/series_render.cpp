/*
 * Joins the renderings of successive reads into one output. The first read brings the header,
 * later ones only their own piece, and the footer closes what was opened. A single read bypasses
 * all this and goes straight to render().
 */
#include "cli/series_render.h"

#include "exports/csv_writer.h"

namespace cli {

std::string SeriesRender::header() const {
    if (!series_) return {};
    switch (format_) {
    case Format::Csv: return exports::plateCsvHeader(exports::measurementPlateForm(true));
    case Format::CsvLong: return exports::longCsvHeader(exports::measurementLongColumns(true), csvLongColumns_);
    case Format::Json: return "[\n";
    case Format::Result:
    case Format::Asm: return {};
    }
    return {};
}

std::string SeriesRender::next(const core::ReadOut& readOut) {
    std::string out = started_ ? std::string() : header();
    // Both this and the header depend on started_, so they are taken before it is set.
    const bool first = !started_;
    started_ = true;
    const std::optional<Additions> additions = additions_ ? std::optional(additions_(readOut)) : std::nullopt;
    const Additions* added = additions ? &*additions : nullptr;
    if (!series_) return out + render(readOut, format_, added);
    exports::StringSink lines;
    switch (format_) {
    case Format::Csv:
        exports::writePlateCsvLines(readOut, lines, exports::measurementPlateForm(true));
        return out + lines.text();
    case Format::CsvLong:
        // The column count is passed even without additions, so that the line writer knows the
        // header's width.
        exports::writeLongCsvLines(readOut, exports::measurementLongColumns(true), lines,
                                   added ? &added->extras : nullptr, csvLongColumns_.size());
        return out + lines.text();
    case Format::Json: {
        std::string object = renderJson(readOut, added);
        // The newline goes so that the comma before the next read directly follows the closing
        // brace.
        if (!object.empty() && object.back() == '\n') object.pop_back();
        return out + (first ? "" : ",\n") + object;
    }
    case Format::Result: return out + render(readOut, format_);
    case Format::Asm: return out + asm_.next(readOut);
    }
    return out;
}

std::string SeriesRender::footer() const {
    // Without a read no "[" was written, so there is nothing to close.
    if (!series_ || !started_) return {};
    if (format_ == Format::Asm) return asm_.end();
    return format_ == Format::Json ? "\n]\n" : "";
}

}  // namespace cli
