#pragma once
// Reads the typed fields of one answer record ("a`b`c"). A missing field or a
// number that does not parse marks the record bad; the handler checks Ok()
// once after reading and skips the record, and the reason goes to the debug
// log with the command's name. Nothing here throws.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace stylist {

class AnswerRecord {
  public:
    AnswerRecord(std::string_view command, std::string_view record);

    std::size_t FieldCount() const { return m_Fields.size(); }

    // Each returns the field's value, or a neutral value and marks the record bad.
    std::string Text(std::size_t index);
    int Int(std::size_t index);             // decimal 32-bit
    std::int64_t Int64(std::size_t index);  // decimal 64-bit
    double Double(std::size_t index);       // '.' as the decimal point
    float Float(std::size_t index);         // parsed in single precision

    // True when every read so far succeeded; on the first false call the
    // reason is logged (once).
    bool Ok();

    // Parsers shared with the state lists. False when the text is not exactly a number.
    static bool ParseInt(std::string_view text, int& out);
    static bool ParseInt64(std::string_view text, std::int64_t& out);
    static bool ParseDouble(std::string_view text, double& out);
    static bool ParseFloat(std::string_view text, float& out);

    // Calls `handle` once per record of a result-"1" payload, in order.
    static void ForEach(std::string_view command, std::string_view payload,
                        const std::function<void(AnswerRecord&)>& handle);

  private:
    bool Has(std::size_t index);
    void Fail(std::size_t index, std::string_view why);

    std::string m_Command;
    std::string m_Record;
    std::vector<std::string_view> m_Fields;
    std::string m_Problem;
    bool m_Logged = false;
};

}  // namespace stylist
