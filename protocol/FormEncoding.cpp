/*
 * Converts between raw text and URL-encoded form text, with the whole text in memory. Building
 * runs the field name and the value through the same encoder and joins them with '='. Reading goes
 * the other way: the body is cut at '&' and '=' first and the pieces are decoded afterwards, so an
 * escaped "%26" or "%3D" inside a value stays data and can't split a pair. Decoding takes more
 * than encoding writes: a space goes out as "%20" but is read from "%20" or '+'.
 */
#include "protocol/FormEncoding.h"

namespace protocol {
namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// Both letter cases are accepted, and -1 marks a character that is no hex digit;
// FormDecodeComponent relies on that sign.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string FormEncodeValue(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Each escape adds two bytes, so this guess covers one escaped byte in sixteen; beyond that
    // the string grows by itself.
    out.reserve(value.size() + value.size() / 8);
    for (char ch : value) {
        // Where char is signed, a byte from 0x80 up would be negative and c >> 4 would index
        // before the start of kHex.
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

std::string BuildFormBody(std::string_view field, std::string_view value) {
    return FormEncodeValue(field) + "=" + FormEncodeValue(value);
}

std::optional<std::string> FormDecodeComponent(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // Both digits must lie inside the text: "%4" has size 2, so 0 + 2 >= 2 rejects it,
            // while "%41" with size 3 passes.
            if (i + 2 >= text.size()) return std::nullopt;
            const int hi = HexValue(text[i + 1]);
            const int lo = HexValue(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            // "%2B" gives 2 * 16 + 11 = 43, a literal '+'. It goes straight to the output, so it
            // is not turned into a space.
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<std::string> FormFieldValue(std::string_view body, std::string_view field) {
    std::size_t start = 0;
    // After the last pair, start becomes size + 1 and ends the loop. A trailing '&' leaves start
    // equal to size, where substr is still legal and yields an empty pair that is skipped.
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string_view::npos) end = body.size();
        const std::string_view pair = body.substr(start, end - start);
        if (!pair.empty()) {
            const std::size_t eq = pair.find('=');
            // Without a '=', eq is npos and substr takes the whole pair as the name; its value is
            // then the empty string.
            const std::optional<std::string> name = FormDecodeComponent(pair.substr(0, eq));
            if (!name) return std::nullopt;
            if (*name == field) {
                return FormDecodeComponent(eq == std::string_view::npos ? std::string_view{}
                                                                        : pair.substr(eq + 1));
            }
        }
        start = end + 1;
    }
    return std::nullopt;
}

}  // namespace protocol
