/*
 * Splits one answer record into fields and reads them as typed values without throwing. The first
 * failed read is remembered while later reads go on returning values, so a handler can read
 * everything and ask Ok once at the end. ForEach drives this, giving each record of a payload its
 * own reader.
 */
#include "client/net/AnswerRecord.h"

#include <charconv>
#include <cmath>

#include "base/Log.h"
#include "protocol/Answer.h"

namespace stylist {
namespace {

// The whole text must be one number in range: "12a", " 12" and "+5" fail, and so does "2147483648"
// for a 32-bit int. On failure `out` keeps its value.
template <class T>
bool ParseWhole(std::string_view text, T& out) {
    if (text.empty()) return false;
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return false;
    out = value;
    return true;
}

template <class T>
bool ParseReal(std::string_view text, T& out) {
    // Only plain decimal forms: no "inf"/"nan" or hex from the server.
    if (text.empty()) return false;
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
    // from_chars accepts "inf" and "nan", so the finite test is what rejects them. An exponent
    // passes: "1e3" reads as 1000.
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return false;
    out = value;
    return true;
}

}  // namespace

AnswerRecord::AnswerRecord(std::string_view command, std::string_view record)
    : m_Command(command), m_Record(record) {
    // The fields are views, so they are cut from the member copy, which lives as long as they do,
    // and not from the parameter. A copied reader's views would still point into the first one's
    // text.
    m_Fields = protocol::SplitFields(m_Record);
}

bool AnswerRecord::ParseInt(std::string_view text, int& out) {
    return ParseWhole(text, out);
}
bool AnswerRecord::ParseInt64(std::string_view text, std::int64_t& out) {
    return ParseWhole(text, out);
}
bool AnswerRecord::ParseDouble(std::string_view text, double& out) {
    return ParseReal(text, out);
}
bool AnswerRecord::ParseFloat(std::string_view text, float& out) {
    return ParseReal(text, out);
}

bool AnswerRecord::Has(std::size_t index) {
    if (index < m_Fields.size()) return true;
    Fail(index, "missing");
    return false;
}

void AnswerRecord::Fail(std::size_t index, std::string_view why) {
    // Keeps the first reason: if field 2 is missing and field 5 is no number, the log names field
    // 2.
    if (!m_Problem.empty()) return;
    m_Problem = "field " + std::to_string(index) + " " + std::string(why);
}

std::string AnswerRecord::Text(std::size_t index) {
    if (!Has(index)) return {};
    return std::string(m_Fields[index]);
}

int AnswerRecord::Int(std::size_t index) {
    int value = 0;
    // A missing field stops at Has, which records "missing", so the parser never sees an index
    // past the end.
    if (Has(index) && !ParseInt(m_Fields[index], value)) Fail(index, "is not a 32-bit integer");
    return value;
}

std::int64_t AnswerRecord::Int64(std::size_t index) {
    std::int64_t value = 0;
    if (Has(index) && !ParseInt64(m_Fields[index], value)) Fail(index, "is not a 64-bit integer");
    return value;
}

double AnswerRecord::Double(std::size_t index) {
    double value = 0.0;
    if (Has(index) && !ParseDouble(m_Fields[index], value)) Fail(index, "is not a number");
    return value;
}

float AnswerRecord::Float(std::size_t index) {
    float value = 0.0f;
    if (Has(index) && !ParseFloat(m_Fields[index], value)) Fail(index, "is not a number");
    return value;
}

bool AnswerRecord::Ok() {
    if (m_Problem.empty()) return true;
    // Handlers may call Ok several times for one record; the flag keeps that to one log line.
    if (!m_Logged) {
        m_Logged = true;
        base::LogDebug("answer \"", m_Command, "\": record skipped, ", m_Problem, " (", m_Fields.size(),
                         " fields)");
    }
    return false;
}

void AnswerRecord::ForEach(std::string_view command, std::string_view payload,
                           const std::function<void(AnswerRecord&)>& handle) {
    for (std::string_view record : protocol::SplitRecords(payload)) {
        // The reader lives for one turn of the loop, so a handler must not keep a reference to it.
        // A bad record does not stop the ones after it.
        AnswerRecord reader(command, record);
        handle(reader);
    }
}

}  // namespace stylist
