#include "cli/series_render.h"

namespace cli {

namespace {
// Every line but the first (the header), each with `prefix` in front.
std::string bodyWithPrefix(const std::string& text, const std::string& prefix) {
    std::string out;
    size_t at = text.find('\n');
    while (at != std::string::npos && at + 1 < text.size()) {
        const size_t end = text.find('\n', at + 1);
        out += prefix + text.substr(at + 1, end - at);
        at = end;
    }
    return out;
}
}  // namespace

std::string SeriesRender::header() const {
    if (!series_) return {};
    switch (format_) {
    case Format::Csv: return "cycle,row,1,2,3,4,5,6,7,8,9,10,11,12\n";
    case Format::CsvLong: return "cycle,elapsed_s,well,row,column,value,filter,reference" + csvLongHeader_ + "\n";
    case Format::Json: return "[\n";
    case Format::Result: return {};
    }
    return {};
}

std::string SeriesRender::next(const core::ReadOut& readOut) {
    std::string out = started_ ? std::string() : header();
    const bool first = !started_;
    started_ = true;
    const std::optional<Additions> additions = additions_ ? std::optional(additions_(readOut)) : std::nullopt;
    const Additions* added = additions ? &*additions : nullptr;
    if (!series_) return out + render(readOut, format_, added);
    const std::string cycle = std::to_string(readOut.cycle);
    switch (format_) {
    case Format::Csv: return out + bodyWithPrefix(renderCsv(readOut), cycle + ",");
    case Format::CsvLong:
        return out + bodyWithPrefix(renderCsvLong(readOut, added), cycle + "," + secondsText(readOut.elapsedSeconds) + ",");
    case Format::Json: {
        std::string object = renderJson(readOut, added);
        if (!object.empty() && object.back() == '\n') object.pop_back();
        return out + (first ? "" : ",\n") + object;
    }
    case Format::Result: return out + render(readOut, format_);
    }
    return out;
}

std::string SeriesRender::footer() const {
    if (!series_ || !started_) return {};
    return format_ == Format::Json ? "\n]\n" : "";
}

}  // namespace cli
