/*
 * Builds JSON text by appending to a single string. WriteJsonObject walks the record in its stored
 * order and sends keys and values alike through AppendJsonString, which handles ASCII bytes itself
 * and passes everything else to the UTF-8 decoder. Decoded characters come back as escapes, so the
 * output is pure ASCII whatever the input holds.
 */
#include "protocol/JsonWriter.h"

#include "base/Utf8.h"

namespace protocol {
namespace {

// Writes the low 16 bits and drops anything above them, so a larger code point has to be split
// before it gets here.
void AppendUnitEscape(std::string& out, unsigned unit) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += "\\u";
    out += kHex[(unit >> 12) & 0xF];
    out += kHex[(unit >> 8) & 0xF];
    out += kHex[(unit >> 4) & 0xF];
    out += kHex[unit & 0xF];
}

void AppendCodePointEscape(std::string& out, char32_t cp) {
    if (cp >= 0x10000) {
        const char32_t v = cp - 0x10000;
        AppendUnitEscape(out, 0xD800 + static_cast<unsigned>(v >> 10));
        AppendUnitEscape(out, 0xDC00 + static_cast<unsigned>(v & 0x3FF));
    } else {
        AppendUnitEscape(out, static_cast<unsigned>(cp));
    }
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view utf8) {
    out += '"';
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const auto byte = static_cast<unsigned char>(utf8[pos]);
        if (byte < 0x80) {
            ++pos;
            switch (byte) {
                case '"':
                    out += "\\\"";
                    break;
                case '\\':
                    out += "\\\\";
                    break;
                case '\b':
                    out += "\\b";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                case '\n':
                    out += "\\n";
                    break;
                case '\f':
                    out += "\\f";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                default:
                    if (byte >= 32 && byte <= 126) {
                        out += static_cast<char>(byte);
                    } else {
                        AppendUnitEscape(out, byte);
                    }
            }
            continue;
        }
        const base::Utf8Char c = base::DecodeUtf8At(utf8, pos);
        AppendCodePointEscape(out, c.valid ? c.codePoint : U'\uFFFD');
        // The loop ends because every pass moves pos forward, so the decoder must report a length
        // of at least 1 even for an invalid byte.
        pos += c.length;
    }
    out += '"';
}

std::string WriteJsonObject(const Record& record) {
    std::string out;
    out += '{';
    bool first = true;
    for (const auto& [key, value] : record.Entries()) {
        // The comma goes before each member but the first, so an empty record comes out as "{}".
        if (!first) out += ',';
        first = false;
        AppendJsonString(out, key);
        out += ':';
        AppendJsonString(out, value);
    }
    out += '}';
    return out;
}

}  // namespace protocol
