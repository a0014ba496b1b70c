/*
 * Builds a text from a pattern and its arguments in one pass from left to right. Format splits
 * each placeholder into an index and a spec, and Apply renders the argument as plain, grouped or
 * zero-padded text. A spec that Apply rejects comes back as nullopt, and Format then drops what it
 * has built and returns the pattern. FormatNumber serves both Apply and outside callers.
 */
#include "engine/core/Format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

namespace engine {
namespace {

// Expects bare digits, since a sign would be counted as one. With "1234567", commas go in where 6
// and 3 digits remain, giving "1,234,567".
std::string GroupThousands(std::string digits) {
    std::string out;
    const std::size_t count = digits.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0 && (count - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

// Rounds half away from zero, as the texts' number formats expect (2.5 -> 3).
double RoundAway(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

std::string Plain(const FormatArg& arg) {
    const auto& value = arg.Value();
    if (const auto* i = std::get_if<std::int64_t>(&value)) return std::to_string(*i);
    if (const auto* d = std::get_if<double>(&value)) {
        if (std::isnan(*d)) return "NaN";
        if (std::isinf(*d)) return *d > 0 ? "Infinity" : "-Infinity";
        char buffer[64];
        // Without a precision, to_chars writes the shortest text that reads back as the same
        // double. It adds no terminator, so the string ends at result.ptr.
        auto result = std::to_chars(buffer, buffer + sizeof buffer, *d);
        return std::string(buffer, result.ptr);
    }
    return std::get<std::string>(value);
}

std::optional<double> Numeric(const FormatArg& arg) {
    const auto& value = arg.Value();
    if (const auto* i = std::get_if<std::int64_t>(&value)) return static_cast<double>(*i);
    if (const auto* d = std::get_if<double>(&value)) return *d;
    return std::nullopt;
}

// Applies a format spec; nothing when the spec is not one this helper knows.
std::optional<std::string> Apply(const FormatArg& arg, std::string_view spec) {
    if (spec.empty()) return Plain(arg);
    // Text ignores number formats.
    if (std::holds_alternative<std::string>(arg.Value())) return Plain(arg);
    const auto* integer = std::get_if<std::int64_t>(&arg.Value());
    // Numeric is empty only for text, which has already returned above, so the dereference always
    // finds a value.
    const double number = *Numeric(arg);
    if (!std::isfinite(number)) return Plain(arg);

    if (spec[0] == 'N' || spec[0] == 'n') {
        int decimals = 2;  // "N" alone
        if (spec.size() > 1) {
            // The digits must fill the rest of the spec: "N2" passes, while "N2x" and "N16" are
            // refused.
            auto [ptr, error] = std::from_chars(spec.data() + 1, spec.data() + spec.size(), decimals);
            if (error != std::errc() || ptr != spec.data() + spec.size() || decimals < 0 || decimals > 15) {
                return std::nullopt;
            }
        }
        // Whole integers skip the double, which cannot hold every value above 2^53 exactly.
        if (integer != nullptr && decimals == 0) {
            // Negating as unsigned also works for the smallest int64, whose magnitude does not fit
            // in an int64.
            const std::uint64_t magnitude = *integer < 0 ? 0 - static_cast<std::uint64_t>(*integer)
                                                         : static_cast<std::uint64_t>(*integer);
            return (*integer < 0 ? "-" : "") + GroupThousands(std::to_string(magnitude));
        }
        return FormatNumber(number, decimals);
    }
    // The width counts digits without the sign: "00" turns 7 into "07" and -7 into "-07". Longer
    // numbers are never cut, so 123 stays "123".
    if (spec.find_first_not_of('0') == std::string_view::npos) {
        const std::size_t width = spec.size();
        if (width > 64) return std::nullopt;
        const double rounded = RoundAway(number, 0);
        std::string digits = integer != nullptr
                                 ? std::to_string(*integer < 0 ? 0 - static_cast<std::uint64_t>(*integer)
                                                               : static_cast<std::uint64_t>(*integer))
                                 : std::to_string(static_cast<std::uint64_t>(std::fabs(rounded)));
        // The sign comes from the rounded value, so -0.4 with "00" gives "00" without a minus.
        const bool negative = integer != nullptr ? *integer < 0 : rounded < 0;
        if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
        return (negative ? "-" : "") + digits;
    }
    return std::nullopt;
}

}  // namespace

std::string FormatNumber(double value, int decimals) {
    if (!std::isfinite(value)) return Plain(FormatArg(value));
    // Rounding comes before printing so that printf's own rule for ties does not decide: 2.5 with
    // no decimals must give 3, where printf may give 2.
    const double rounded = RoundAway(value, decimals);
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, std::fabs(rounded));
    std::string text(buffer);
    std::string whole = text.substr(0, text.find('.'));
    std::string fraction = decimals > 0 ? text.substr(text.find('.')) : std::string();
    // "-0" is shown as "0".
    const bool negative = rounded < 0 && text.find_first_not_of("0.") != std::string::npos;
    // The sign was left off through fabs, so grouping sees digits only. For -1234.5 with one
    // decimal, whole is "1234" and fraction is ".5", which gives "-1,234.5".
    return (negative ? "-" : "") + GroupThousands(whole) + fraction;
}

std::string Format(std::string_view pattern, const std::vector<FormatArg>& args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c == '}') {
            // A doubled brace is tested before a lone one, so "}}" yields one '}' and a single '}'
            // makes the pattern broken.
            if (i + 1 < pattern.size() && pattern[i + 1] == '}') {
                out.push_back('}');
                i += 2;
                continue;
            }
            return std::string(pattern);
        }
        if (c != '{') {
            out.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out.push_back('{');
            i += 2;
            continue;
        }
        const std::size_t close = pattern.find('}', i + 1);
        if (close == std::string_view::npos) return std::string(pattern);
        // For "{0:N0}", inside is "0:N0", indexText is "0" and spec is "N0". Without a colon,
        // indexText is all of inside and spec stays empty.
        std::string_view inside = pattern.substr(i + 1, close - i - 1);
        const std::size_t colon = inside.find(':');
        std::string_view indexText = inside.substr(0, colon);
        std::string_view spec =
            colon == std::string_view::npos ? std::string_view{} : inside.substr(colon + 1);
        std::size_t index = 0;
        // The index is unsigned and must fill its text, so "{}", "{-1}" and "{0 }" all count as
        // broken.
        auto [ptr, error] = std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
        if (indexText.empty() || error != std::errc() || ptr != indexText.data() + indexText.size() ||
            index >= args.size() || spec.find('{') != std::string_view::npos) {
            return std::string(pattern);
        }
        std::optional<std::string> piece = Apply(args[index], spec);
        if (!piece) return std::string(pattern);
        out += *piece;
        i = close + 1;
    }
    return out;
}

}  // namespace engine
