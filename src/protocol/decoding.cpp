/*
 * Reads replies as tables of fixed-width fields and shows filter wavelengths in the controls. A
 * parser finds its marker, computes offsets from there and gives up at the first field that fails,
 * so a caller gets a whole read-out or none. Filter replies arrive one position at a time, and the
 * caller's wavelength list carries the earlier ones from call to call.
 */
#include "protocol/decoding.h"

#include <charconv>
#include <ctime>

#include "protocol/commands.h"
#include "protocol/number_text.h"

namespace protocol {

bool isUsableWavelength(std::string_view text) {
    // std::from_chars accepts a minus sign but no plus, so a leading plus is removed first.
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Rejects overflow and trailing characters: "405" passes, "40a" does not.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    return value >= 8;
}

namespace {
std::optional<std::string_view> fromMarker(std::string_view buffer, std::string_view marker) {
    const size_t at = buffer.find(marker);
    if (at == std::string_view::npos) return std::nullopt;
    return buffer.substr(at);
}

// The last reference field starts at 76 + 104 * 11 + 6 * 7 = 1262, and a minus sign with four
// digits ends at 1266. Checking this length once lets readSignedField index without checks of its
// own.
constexpr size_t kDualLength = 1267;    // last offset read is 1266

// A minus sign takes a place of its own before the four digits, so "-0123" gives -123 and "0123"
// gives 123.
bool readSignedField(std::string_view reply, size_t p, int& value) {
    if (reply[p] == '-') {
        if (!readDigits(reply.substr(p + 1, 4), value)) return false;
        value = -value;
        return true;
    }
    return readDigits(reply.substr(p, 4), value);
}
}  // namespace

std::optional<FilterReply> parseFilterReply(std::string_view buffer) {
    auto reply = fromMarker(buffer, reply::kFilter);
    // The wavelength occupies offsets 11 to 13, hence at least 14 characters. Its text is not
    // checked here; applyFilterReply decides whether it is usable.
    if (!reply || reply->size() < 14) return std::nullopt;
    const char digit = (*reply)[8];
    if (digit < '1' || digit > '6') return std::nullopt;
    return FilterReply{digit - '0', std::string(reply->substr(11, 3))};
}

std::optional<core::ReadOut> decodeSingleReadout(std::string_view buffer) {
    auto reply = fromMarker(buffer, reply::kReadoutSingle);
    if (!reply) return std::nullopt;
    // Filled where it is returned: moving 96 texts costs as much as decoding them.
    std::optional<core::ReadOut> read(std::in_place);
    for (int c = 0; c < core::kColumns; ++c) {
        for (int r = 0; r < core::kRows; ++r) {
            // Wells come column by column, 6 characters per row and 54 per column. Row 2 of column
            // 1, both counted from 0, starts at 21 + 54 + 12 = 87.
            const size_t p = 21 + 54 * static_cast<size_t>(c) + 6 * static_cast<size_t>(r);
            // A non-negative field is four characters, a negative one five.
            if (p + 4 > reply->size()) return std::nullopt;
            core::WellReading& well = read->well(r, c);
            int count = 0;
            // substr stops at the end of the reply, so a last field of four characters still
            // works.
            if (!singleCellText(reply->substr(p, 5), well.text, count)) return std::nullopt;
            well.measurement = count;
            well.value = count / 1000.0;
        }
    }
    read->raw = std::string(*reply);
    return read;
}

std::optional<core::ReadOut> decodeDualReadout(std::string_view buffer) {
    auto reply = fromMarker(buffer, reply::kReadoutDual);
    if (!reply || reply->size() < kDualLength) return std::nullopt;
    std::optional<core::ReadOut> read(std::in_place);
    for (int c = 0; c < core::kColumns; ++c) {
        for (int r = 0; r < core::kRows; ++r) {
            // A column's block is 104 characters long, with its reference fields 50 after its
            // measurements: column 1 starts at 130 and 180.
            const size_t p = 26 + 104 * static_cast<size_t>(c) + 6 * static_cast<size_t>(r);
            const size_t q = 76 + 104 * static_cast<size_t>(c) + 6 * static_cast<size_t>(r);
            int m = 0, f = 0;
            if (!readSignedField(*reply, p, m) || !readSignedField(*reply, q, f)) return std::nullopt;
            core::WellReading& well = read->well(r, c);
            well.text = dualCellText(m, f);
            well.measurement = m;
            well.reference = f;
            // Counts are thousandths: 1234 measured against 34 gives 1.2.
            well.value = (m - f) / 1000.0;
        }
    }
    read->raw = std::string(*reply);
    return read;
}

std::string dateStamp(std::chrono::system_clock::time_point when) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&t, &local);
    char buf[32];
    // The 20 characters include the trailing space and fit the buffer; strftime would return 0 if
    // they did not.
    const size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S ", &local);
    return std::string(buf, n);
}

void applyFilterReply(const FilterReply& reply, const core::Outlets& outlets,
                      std::array<std::string, 6>& wavelengths, std::vector<ui::Button*>& WLbuttons) {
    const auto buttons = outlets.filterButtons();
    WLbuttons.assign(buttons.begin(), buttons.end());
    // Needs a position from 1 to 6, which parseFilterReply ensures, since it indexes both lists
    // unchecked.
    const size_t k = static_cast<size_t>(reply.position - 1);
    wavelengths[k] = reply.wavelength;
    if (WLbuttons[k])
        WLbuttons[k]->setTitle(isUsableWavelength(reply.wavelength) ? reply.wavelength + "nm" : "-");

    outlets.WaveLengthDropButton->removeAllItems();
    outlets.ReferenceWLbutton->removeAllItems();
    // This entry means no reference: the dispatcher then sends a single measurement.
    outlets.ReferenceWLbutton->addItem("---");
    for (const std::string& entry : wavelengths) {
        // Unusable entries are only left out of the pop-ups; they keep their slot in the list, so
        // the other positions do not shift.
        if (!isUsableWavelength(entry)) continue;
        outlets.WaveLengthDropButton->addItem(entry);
        outlets.ReferenceWLbutton->addItem(entry);
    }
}

}  // namespace protocol
