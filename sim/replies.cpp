/*
 * Builds the byte strings that go over the wire and the damaged variants of them. Status replies
 * join the command's first two letters, a status and a CR. Read-outs start as a blank string of
 * fixed length, into which header, values and separators are written at computed offsets. The
 * damaging functions take off the CR, alter the rest and put the CR back, so even a spoiled reply
 * still ends its line.
 */
#include "replies.h"

#include "rng.h"

#include <algorithm>
#include <cstdio>

namespace readersim {
namespace {

constexpr char kCr = '\r';
constexpr std::size_t kStatusLength = 6; // "XXer00"

std::string digits(int value, int width)
{
    // The width is only a minimum: 7 at width 3 gives "007", but 12345 at width 4 keeps all five
    // digits. The field functions therefore clamp before calling.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", width, value);
    return buf;
}

void put(std::string& reply, std::size_t offset, std::string_view text)
{
    // Overwrites as many characters as it inserts, so later offsets stay valid as long as the text
    // fits inside the reply.
    reply.replace(offset, text.size(), text);
}

std::string body(std::string_view reply)
{
    std::string b(reply);
    if (!b.empty() && b.back() == kCr)
        b.pop_back();
    return b;
}

} // namespace

std::string columnSeparator(int column)
{
    return " |c" + digits(column + 1, 2) + " ";
}

std::string_view commandHead(std::string_view command)
{
    // A one-letter command yields just that letter, so "X" is answered with "Xer01" and a CR.
    return command.substr(0, std::min<std::size_t>(2, command.size()));
}

std::string successReply(std::string_view command)
{
    return statusReply(command, "er00");
}

std::string statusReply(std::string_view command, std::string_view status)
{
    std::string reply(commandHead(command));
    reply += status;
    reply += kCr;
    return reply;
}

std::string filterReply(int position, std::string_view wavelength)
{
    std::string wl(wavelength.substr(0, 3));
    // Short names are padded, so the reply length does not depend on the filter.
    wl.resize(3, ' ');
    return "RLer00sf" + std::to_string(position) + "wl" + wl + kCr;
}

std::string singleField(Value v)
{
    // A negative value has room for three digits after "-0": -45 becomes "-0045", and anything
    // below -999 is sent as "-0999". The same size without the sign is "0045", one character
    // shorter.
    if (v.minus)
        return "-0" + digits(std::min(v.magnitude, -kMinMeasured), 3);
    return digits(std::min(v.magnitude, kMaxValue), 4);
}

std::string dualField(Value v)
{
    const std::string four = digits(std::min(v.magnitude, kMaxValue), 4);
    return v.minus ? "-" + four : four;
}

std::string singleReadout(const Plate& plate)
{
    using namespace single_layout;
    // Positions that nothing overwrites stay blank, including the one a positive value leaves free
    // by being shorter than a negative one.
    std::string reply(kLength, ' ');
    put(reply, 0, "RNer00");
    put(reply, kStatusLength, kHeader);
    for (int c = 0; c < kColumns; ++c) {
        const std::size_t column = kFirst + kColumnStep * c;
        for (int r = 0; r < kRows; ++r)
            put(reply, column + kRowStep * r, singleField(plate.at(c, r).measured));
        // The separator takes the slot after the eighth row, so " |c01 " closes the first column
        // rather than opening it.
        put(reply, column + kRowStep * kRows, columnSeparator(c));
    }
    return reply + kCr;
}

std::string dualReadout(const Plate& plate)
{
    using namespace dual_layout;
    std::string reply(kLength, ' ');
    put(reply, 0, "RDer00");
    put(reply, kStatusLength, kHeader);
    for (int c = 0; c < kColumns; ++c) {
        const std::size_t measured = kFirstMeasured + kColumnStep * c;
        const std::size_t reference = kFirstReference + kColumnStep * c;
        for (int r = 0; r < kRows; ++r) {
            put(reply, measured + kRowStep * r, dualField(plate.at(c, r).measured));
            put(reply, reference + kRowStep * r, dualField(plate.at(c, r).reference));
        }
        // Each plate column is sent as eight measured values and eight reference values; kBetween
        // follows the first group and the numbered separator the second.
        put(reply, measured + kRowStep * kRows, kBetween);
        put(reply, reference + kRowStep * kRows, columnSeparator(c));
    }
    return reply + kCr;
}

std::vector<std::string> chunk(std::string_view bytes, std::size_t size)
{
    std::vector<std::string> pieces;
    // Size 0 means one single piece; left at 0, the loop below would never advance. With size 62,
    // 130 bytes become pieces of 62, 62 and 6.
    if (size == 0)
        size = std::max<std::size_t>(bytes.size(), 1);
    for (std::size_t at = 0; at < bytes.size(); at += size)
        pieces.emplace_back(bytes.substr(at, size));
    return pieces;
}

std::string truncated(std::string_view reply)
{
    const std::string b = body(reply);
    // Half of the body remains: "PIer00" becomes "PIe" plus CR.
    return b.substr(0, b.size() / 2) + kCr;
}

std::string garbled(std::string_view reply)
{
    std::string b = body(reply);
    // Replies without data lose their status digits instead.
    const std::size_t from = b.size() > kStatusLength ? kStatusLength : std::min<std::size_t>(2, b.size());
    // Digits 0 to 9 become A to J, so the length stays the same: "RIer00da8" turns into
    // "RIer00daI", and "PIer00", which has no data, into "PIerAA".
    for (std::size_t i = from; i < b.size(); ++i)
        if (b[i] >= '0' && b[i] <= '9')
            b[i] = static_cast<char>('A' + (b[i] - '0'));
    return b + kCr;
}

std::string withBadUtf8(std::string_view reply)
{
    std::string b = body(reply);
    // 0xC3 opens a two-byte UTF-8 sequence, but 0x28 is no continuation byte, so decoding fails in
    // the middle of the reply.
    b.insert(b.size() / 2, "\xC3\x28");
    return b + kCr;
}

std::string garbageLine(Rng& rng)
{
    // Printable ASCII without 'e', so no "er" status text can appear.
    std::string line;
    const int length = rng.between(4, 24);
    while (static_cast<int>(line.size()) < length) {
        const char ch = static_cast<char>(rng.between(0x20, 0x7E));
        // A rejected 'e' is drawn again, so the line still reaches the chosen length.
        if (ch != 'e')
            line += ch;
    }
    return line + kCr;
}

std::string floodText(std::size_t size)
{
    static constexpr std::string_view pattern = "NOISE 0123456789 ABCDFGHIJ ~#@!";
    std::string text;
    text.reserve(size);
    // The last repetition is cut to give exactly `size` bytes. The pattern holds no CR, so the
    // flood never completes a line.
    while (text.size() < size)
        text += pattern.substr(0, std::min(pattern.size(), size - text.size()));
    return text;
}

} // namespace readersim
