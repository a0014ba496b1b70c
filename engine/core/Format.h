#pragma once
// The one formatter for the placeholders player-facing texts carry:
//   "{0}", "{1}"      the argument as text
//   "{0:N0}"          number with ',' thousands separators, rounded to whole
//                     ("N1", "N2": that many decimals after '.')
//   "{0:00}"          integer zero-padded to the number of zeros given
//   "{{", "}}"        literal braces
// Arguments are integers, floating point numbers or text. A broken pattern (a
// lone brace, an index with no argument, a format this helper does not know)
// comes back whole, unchanged; it never throws.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace engine {

class FormatArg {
  public:
    template <class T>
    requires std::is_integral_v<T> &&(!std::is_same_v<T, bool>)&&(!std::is_same_v<T, char>)FormatArg(T value)
        : m_Value(static_cast<std::int64_t>(value)) {}
    FormatArg(double value) : m_Value(value) {}
    FormatArg(float value) : m_Value(static_cast<double>(value)) {}
    FormatArg(std::string value) : m_Value(std::move(value)) {}
    FormatArg(std::string_view value) : m_Value(std::string(value)) {}
    FormatArg(const char* value) : m_Value(std::string(value != nullptr ? value : "")) {}

    const std::variant<std::int64_t, double, std::string>& Value() const { return m_Value; }

  private:
    std::variant<std::int64_t, double, std::string> m_Value;
};

std::string Format(std::string_view pattern, const std::vector<FormatArg>& args);

template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    return Format(pattern, std::vector<FormatArg>{FormatArg(args)...});
}

// "1,234,567" style grouping of a number with `decimals` digits after the point.
std::string FormatNumber(double value, int decimals);

}  // namespace engine
