#pragma once
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace eng {

/// `text` read as one number of type T: decimal digits with an optional '-'
/// (and for floating types a fraction and exponent). Empty when anything else
/// is in the text (signs like '+', spaces, trailing letters), when the value
/// does not fit T. Floating types also read "inf" and "nan", which are refused
/// unless `allowNonFinite`.
template <class T> std::optional<T> parseNumber(std::string_view text, bool allowNonFinite = false)
{
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
    T value{};
    const char* end = text.data() + text.size();
    auto [stop, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || stop != end || text.empty()) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>) {
        if (!allowNonFinite && !std::isfinite(value)) return std::nullopt;
    }
    return value;
}

} // namespace eng
