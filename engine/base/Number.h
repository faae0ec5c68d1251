#pragma once
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace eng {

#ifdef __EMSCRIPTEN__
namespace detail {
/// True for from_chars's words for infinity and NaN, in any case: "inf",
/// "infinity", "nan", "nan(chars)".
inline bool isNonFiniteWord(std::string_view w)
{
    std::string low(w);
    for (char& c : low)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (low == "inf" || low == "infinity" || low == "nan") return true;
    if (low.size() < 5 || low.compare(0, 4, "nan(") != 0 || low.back() != ')') return false;
    for (size_t i = 4; i + 1 < low.size(); ++i)
        if (!((low[i] >= 'a' && low[i] <= 'z') || (low[i] >= '0' && low[i] <= '9') || low[i] == '_')) return false;
    return true;
}

/// The web build's C++ library has no floating-point from_chars. Its C
/// library has no locales either, so strtod reads '.' as from_chars does;
/// the text is held to from_chars's grammar first (strtod would also take
/// spaces, '+' and hex).
template <class T> bool floatFromChars(std::string_view text, T& value)
{
    const std::string_view body = text.substr(!text.empty() && text[0] == '-' ? 1 : 0);
    if (!isNonFiniteWord(body)) {
        bool digits = false, dot = false, exp = false;
        for (size_t i = 0; i < body.size(); ++i) {
            const char c = body[i];
            if (c >= '0' && c <= '9') {
                digits = true;
            } else if (c == '.' && !dot && !exp) {
                dot = true;
            } else if ((c == 'e' || c == 'E') && digits && !exp) {
                exp = true;
                digits = false;
                if (i + 1 < body.size() && (body[i + 1] == '+' || body[i + 1] == '-')) ++i;
            } else {
                return false;
            }
        }
        if (!digits) return false;
    }
    const std::string copy(text);
    char* stop = nullptr;
    errno = 0;
    const double v = std::strtod(copy.c_str(), &stop);
    if (stop != copy.c_str() + copy.size() || errno == ERANGE) return false;
    if (std::isfinite(v) && std::fabs(v) > double(std::numeric_limits<T>::max())) return false;
    value = T(v);
    return true;
}
} // namespace detail
#endif

/// `text` read as one number of type T: decimal digits with an optional '-'
/// (and for floating types a fraction and exponent). Empty when anything else
/// is in the text (signs like '+', spaces, trailing letters), when the value
/// does not fit T. Floating types also read "inf" and "nan", which are refused
/// unless `allowNonFinite`.
template <class T> std::optional<T> parseNumber(std::string_view text, bool allowNonFinite = false)
{
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
    T value{};
#ifdef __EMSCRIPTEN__
    if constexpr (std::is_floating_point_v<T>) {
        if (text.empty() || !detail::floatFromChars(text, value)) return std::nullopt;
    } else
#endif
    {
        const char* end = text.data() + text.size();
        auto [stop, ec] = std::from_chars(text.data(), end, value);
        if (ec != std::errc() || stop != end || text.empty()) return std::nullopt;
    }
    if constexpr (std::is_floating_point_v<T>) {
        if (!allowNonFinite && !std::isfinite(value)) return std::nullopt;
    }
    return value;
}

} // namespace eng
