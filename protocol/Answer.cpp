/*
 * Takes an answer line apart and puts one together. Reading goes from the outside in:
 * SplitAnswerLine copies out the three parts, SplitRecords cuts the payload, and SplitFields cuts
 * one record. The last two return views into the caller's text, which must outlive them.
 * PayloadBuilder writes the same format and blanks separators inside fields, so a reader finds as
 * many fields as were given.
 */
#include "protocol/Answer.h"

#include "base/Log.h"

namespace protocol {
namespace {

// One more piece than there are separators: "a&&b" gives "a", "" and "b", and an empty text gives
// one empty piece. The result is therefore never empty, which the pop_back in SplitRecords needs.
std::vector<std::string_view> SplitAll(std::string_view text, char sep) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(sep, start);
        if (at == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

}  // namespace

std::optional<AnswerLine> SplitAnswerLine(std::string_view line) {
    const std::size_t amp = line.find('&');
    if (amp == std::string_view::npos) return std::nullopt;
    const std::string_view head = line.substr(0, amp);
    const std::size_t q = head.find('?');
    if (q == std::string_view::npos || head.find('?', q + 1) != std::string_view::npos) return std::nullopt;
    return AnswerLine{std::string(head.substr(0, q)), std::string(head.substr(q + 1)),
                      std::string(line.substr(amp + 1))};
}

std::string BuildAnswerLine(std::string_view command, std::string_view result, std::string_view payload) {
    std::string line;
    line.reserve(command.size() + result.size() + payload.size() + 2);
    line.append(command).append("?").append(result).append("&").append(payload);
    return line;
}

std::vector<std::string_view> SplitRecords(std::string_view payload) {
    std::vector<std::string_view> pieces = SplitAll(payload, '&');
    // "x&y&" splits into "x", "y" and "", and loses the "". "x&y" loses "y", since no '&' closes
    // it.
    pieces.pop_back();  // the piece after the final '&' is never a record
    std::erase_if(pieces, [](std::string_view p) { return p.empty(); });
    return pieces;
}

std::vector<std::string_view> SplitFields(std::string_view record) {
    return SplitAll(record, '`');
}

bool IsSafePayloadField(std::string_view field) {
    return field.find_first_of("&`\r\n") == std::string_view::npos;
}

void PayloadBuilder::AppendField(std::string_view field) {
    if (IsSafePayloadField(field)) {
        m_Text.append(field);
        return;
    }
    // A separator inside a field would split the record for the reader; stored
    // text is checked on input, so this is a last line of defence.
    base::LogWarning("PayloadBuilder: separator replaced in an answer field");
    // One space for each separator, so the length stays: "a&b" becomes "a b".
    for (char c : field) m_Text += IsSafePayloadField(std::string_view(&c, 1)) ? c : ' ';
}

// {"a", "b"} appends "a`b&". An empty list appends a lone "&", which SplitRecords skips.
PayloadBuilder& PayloadBuilder::Record(std::initializer_list<std::string_view> fields) {
    bool first = true;
    for (std::string_view f : fields) {
        if (!first) m_Text += '`';
        first = false;
        AppendField(f);
    }
    m_Text += '&';
    return *this;
}

PayloadBuilder& PayloadBuilder::Record(std::span<const std::string> fields) {
    bool first = true;
    for (const std::string& f : fields) {
        if (!first) m_Text += '`';
        first = false;
        AppendField(f);
    }
    m_Text += '&';
    return *this;
}

}  // namespace protocol
