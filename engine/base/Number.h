#pragma once
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace eng {

namespace number_detail {

/// A decimal number as its significant digits: value = 0.d[0]d[1]... x 10^point.
/// Digits past the buffer are dropped, `truncated` noting that one of them was
/// not zero (enough to round right: 800 digits hold every halfway case).
struct Decimal {
    static constexpr int kMaxDigits = 800;
    uint8_t d[kMaxDigits]; // 0..9
    int count = 0;
    int point = 0;
    bool truncated = false;

    void trimZeros()
    {
        while (count > 0 && d[count - 1] == 0)
            --count;
        if (count == 0) point = 0;
    }

    /// Times 2^k, 0 < k <= 60.
    void shiftLeft(int k)
    {
        // Digits from the right, the carry running left; at most 19 new digits.
        uint8_t out[kMaxDigits + 20];
        int w = kMaxDigits + 20;
        uint64_t n = 0;
        for (int r = count - 1; r >= 0; --r) {
            n += uint64_t(d[r]) << k;
            const uint64_t q = n / 10;
            out[--w] = uint8_t(n - 10 * q);
            n = q;
        }
        while (n > 0) {
            const uint64_t q = n / 10;
            out[--w] = uint8_t(n - 10 * q);
            n = q;
        }
        const int made = kMaxDigits + 20 - w;
        point += made - count;
        count = 0;
        for (int i = 0; i < made; ++i) {
            if (count < kMaxDigits) {
                d[count++] = out[w + i];
            } else if (out[w + i] != 0) {
                truncated = true;
            }
        }
        trimZeros();
    }

    /// Divided by 2^k, 0 < k <= 60.
    void shiftRight(int k)
    {
        int r = 0, w = 0;
        uint64_t n = 0;
        // Enough leading digits to divide at all.
        for (; (n >> k) == 0; ++r) {
            if (r >= count) {
                if (n == 0) {
                    count = 0;
                    point = 0;
                    return;
                }
                while ((n >> k) == 0) {
                    n *= 10;
                    ++r;
                }
                break;
            }
            n = n * 10 + d[r];
        }
        point -= r - 1;
        const uint64_t mask = (uint64_t(1) << k) - 1;
        for (; r < count; ++r) {
            const auto digit = uint8_t(n >> k);
            n &= mask;
            d[w++] = digit;
            n = n * 10 + d[r];
        }
        while (n > 0) {
            const auto digit = uint8_t(n >> k);
            n &= mask;
            if (w < kMaxDigits) {
                d[w++] = digit;
            } else if (digit > 0) {
                truncated = true;
            }
            n *= 10;
        }
        count = w;
        trimZeros();
    }

    /// Times 2^k for any k.
    void shift(int k)
    {
        constexpr int kStep = 60;
        for (; k > kStep; k -= kStep)
            shiftLeft(kStep);
        for (; k < -kStep; k += kStep)
            shiftRight(kStep);
        if (k > 0) shiftLeft(k);
        if (k < 0) shiftRight(-k);
    }

    /// The whole part, rounded half to even (a dropped non-zero digit past a
    /// 5 rounds up). Only called with point <= 20.
    uint64_t roundedInteger() const
    {
        uint64_t n = 0;
        int i = 0;
        for (; i < point && i < count; ++i)
            n = n * 10 + d[i];
        for (; i < point; ++i)
            n *= 10;
        bool up = false;
        if (point >= 0 && point < count) {
            if (d[point] == 5 && point + 1 == count) {
                up = truncated || (point > 0 && d[point - 1] % 2 == 1);
            } else {
                up = d[point] >= 5;
            }
        }
        return n + (up ? 1 : 0);
    }
};

/// What a binary floating type is made of.
template <class T> struct Format;
template <> struct Format<double> {
    using Bits = uint64_t;
    static constexpr int kMantissaBits = 52, kExponentBits = 11, kBias = -1023;
};
template <> struct Format<float> {
    using Bits = uint32_t;
    static constexpr int kMantissaBits = 23, kExponentBits = 8, kBias = -127;
};

enum class Outcome { Value, TooBig, TooSmall };

/// The nearest T to `dec` (ties to even): shifted by powers of two into
/// [1/2, 1), then the mantissa's bits taken off the top.
template <class T> Outcome toBinary(Decimal& dec, bool negative, T& out)
{
    using F = Format<T>;
    using Bits = typename F::Bits;
    int exp = 0;
    uint64_t mant = 0;
    if (dec.count == 0) {
        exp = F::kBias;
    } else if (dec.point > 310) {
        return Outcome::TooBig;
    } else if (dec.point < -330) {
        return Outcome::TooSmall;
    } else {
        // Big steps first: 2^n just under 10^point.
        constexpr int kSteps[] = {1, 3, 6, 9, 13, 16, 19, 23, 26};
        constexpr int kStepCount = int(sizeof kSteps / sizeof kSteps[0]);
        while (dec.point > 0) {
            const int n = dec.point >= kStepCount ? 27 : kSteps[dec.point];
            dec.shift(-n);
            exp += n;
        }
        while (dec.point < 0 || (dec.point == 0 && dec.d[0] < 5)) {
            const int n = -dec.point >= kStepCount ? 27 : kSteps[-dec.point];
            dec.shift(n);
            exp -= n;
        }
        --exp; // [1/2, 1) to [1, 2)
        if (exp < F::kBias + 1) {
            // Below the normal range: fewer bits, a subnormal (or nothing).
            const int n = F::kBias + 1 - exp;
            dec.shift(-n);
            exp += n;
        }
        if (exp - F::kBias >= (1 << F::kExponentBits) - 1) return Outcome::TooBig;
        dec.shift(1 + F::kMantissaBits);
        mant = dec.roundedInteger();
        if (mant == (uint64_t(2) << F::kMantissaBits)) {
            // Rounding carried into a new top bit.
            mant >>= 1;
            ++exp;
            if (exp - F::kBias >= (1 << F::kExponentBits) - 1) return Outcome::TooBig;
        }
        if ((mant & (uint64_t(1) << F::kMantissaBits)) == 0) exp = F::kBias;
        if (mant == 0) return Outcome::TooSmall;
    }
    Bits bits = Bits(mant & ((uint64_t(1) << F::kMantissaBits) - 1));
    bits |= Bits(Bits(exp - F::kBias) & ((Bits(1) << F::kExponentBits) - 1)) << F::kMantissaBits;
    if (negative) bits |= Bits(1) << (F::kMantissaBits + F::kExponentBits);
    // memcpy, not std::bit_cast: the web build's C++ library has no bit_cast.
    static_assert(sizeof(Bits) == sizeof(T));
    std::memcpy(&out, &bits, sizeof out);
    return Outcome::Value;
}

inline bool equalsNoCase(std::string_view text, std::string_view lower)
{
    if (text.size() != lower.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? char(text[i] - 'A' + 'a') : text[i];
        if (c != lower[i]) return false;
    }
    return true;
}

/// "inf", "infinity", "nan" and "nan(letters, digits, _)", in any case.
template <class T> std::optional<T> parseNonFinite(std::string_view text, bool negative)
{
    if (equalsNoCase(text, "inf") || equalsNoCase(text, "infinity"))
        return negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
    std::string_view rest = text.substr(std::min<size_t>(3, text.size()));
    if (!equalsNoCase(text.substr(0, 3), "nan")) return std::nullopt;
    if (!rest.empty()) {
        if (rest.front() != '(' || rest.back() != ')' || rest.size() < 2) return std::nullopt;
        for (char c : rest.substr(1, rest.size() - 2)) {
            const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
            if (!ok) return std::nullopt;
        }
    }
    return negative ? -std::numeric_limits<T>::quiet_NaN() : std::numeric_limits<T>::quiet_NaN();
}

/// Decimal text to the nearest T without the C library's locale-dependent
/// readers: [-]digits[.digits][(e|E)[+|-]digits] (either side of the point
/// may be empty, not both), or a non-finite word.
template <class T> std::optional<T> parseReal(std::string_view text, bool allowNonFinite)
{
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) ++i;
    if (i < text.size() && !(text[i] >= '0' && text[i] <= '9') && text[i] != '.') {
        if (!allowNonFinite) return std::nullopt;
        return parseNonFinite<T>(text.substr(i), negative);
    }

    Decimal dec;
    bool digits = false, dot = false;
    uint64_t small = 0; // the digits as an integer while they fit in 15
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.') {
            if (dot) return std::nullopt;
            dot = true;
            continue;
        }
        if (c < '0' || c > '9') break;
        digits = true;
        if (c == '0' && dec.count == 0) {
            if (dot) --dec.point; // 0.00x: the point moves, no digit yet
            continue;
        }
        if (!dot) ++dec.point;
        if (dec.count < Decimal::kMaxDigits) {
            dec.d[dec.count++] = uint8_t(c - '0');
            if (dec.count <= 15) small = small * 10 + uint64_t(c - '0');
        } else if (c != '0') {
            dec.truncated = true;
        }
    }
    if (!digits) return std::nullopt;
    if (i < text.size()) {
        if (text[i] != 'e' && text[i] != 'E') return std::nullopt;
        ++i;
        bool expNegative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) expNegative = text[i++] == '-';
        if (i == text.size()) return std::nullopt;
        int e = 0;
        for (; i < text.size(); ++i) {
            if (text[i] < '0' || text[i] > '9') return std::nullopt;
            if (e < 100000) e = e * 10 + (text[i] - '0'); // far past any range: stays too big or too small
        }
        if (dec.count > 0) dec.point += expNegative ? -e : e;
    }
    const int significant = dec.count;
    dec.trimZeros();

    // Few digits and a small power of ten: one exact operation rounds right.
    if constexpr (std::is_same_v<T, double> && FLT_EVAL_METHOD == 0) {
        constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        const int e10 = dec.point - significant;
        if (!dec.truncated && significant <= 15 && e10 >= -22 && e10 <= 22) {
            double v = double(small);
            v = e10 >= 0 ? v * kPowers[e10] : v / kPowers[-e10];
            return negative ? -v : v;
        }
    }
    T value{};
    if (toBinary<T>(dec, negative, value) != Outcome::Value) return std::nullopt;
    return value;
}

} // namespace number_detail

/// `text` read as one number of type T: decimal digits with an optional '-'
/// (and for floating types a fraction and exponent). Empty when anything else
/// is in the text (signs like '+', spaces, trailing letters), when the value
/// does not fit T. Floating types also read "inf" and "nan", which are refused
/// unless `allowNonFinite`. Reals are read the same in every locale and
/// rounded to the nearest value; one that rounds to infinity or to zero (from
/// digits that are not all zero) does not fit.
template <class T> std::optional<T> parseNumber(std::string_view text, bool allowNonFinite = false)
{
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
    if constexpr (std::is_floating_point_v<T>) {
        static_assert(std::is_same_v<T, float> || std::is_same_v<T, double>);
        return number_detail::parseReal<T>(text, allowNonFinite);
    } else {
        T value{};
        const char* end = text.data() + text.size();
        auto [stop, ec] = std::from_chars(text.data(), end, value);
        if (ec != std::errc() || stop != end || text.empty()) return std::nullopt;
        return value;
    }
}

} // namespace eng
