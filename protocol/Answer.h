#pragma once
// The answer line "command?result&payload" and its payload of records:
// records end with '&', fields within a record are joined by '`'.

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace protocol {

struct AnswerLine {
    std::string command;
    std::string result;
    std::string payload;
};

// The head is the text before the first '&' and must hold exactly one '?'.
// No '&', or a head with no '?' or more than one: nullopt. The payload is
// everything after the first '&' and may itself hold '&' and '?'.
std::optional<AnswerLine> SplitAnswerLine(std::string_view line);

std::string BuildAnswerLine(std::string_view command, std::string_view result, std::string_view payload);

// Splits at '&' and drops the last piece (the payload ends with '&'). Empty
// pieces hold no fields and are skipped too, so "" and "&" give no record.
std::vector<std::string_view> SplitRecords(std::string_view payload);

// Splits at '`'. Every piece is kept, numbered from 0: a record has no
// terminator, so "a`" is two fields, the second empty.
std::vector<std::string_view> SplitFields(std::string_view record);

// True when the text can travel as one field: no '&', '`', CR or LF.
bool IsSafePayloadField(std::string_view field);

// Builds a payload on the server side.
class PayloadBuilder {
  public:
    PayloadBuilder& Record(std::initializer_list<std::string_view> fields);
    PayloadBuilder& Record(std::span<const std::string> fields);
    const std::string& Text() const { return m_Text; }

  private:
    void AppendField(std::string_view field);

    std::string m_Text;
};

}  // namespace protocol
