#pragma once
#include <cstddef>
#include <string>

namespace eng {

/// A text with at most one "%d" (and any "%%"), for tables of numbered file
/// names such as "CS_Tool_Desk_%d.png". The text is checked where the table is
/// written: anything else after a '%' does not compile. A null text is allowed
/// and means "none".
class IntFormat {
public:
    constexpr IntFormat() = default;
    consteval IntFormat(std::nullptr_t) {}
    consteval IntFormat(const char* text) : m_text(text)
    {
        int conversions = 0;
        for (const char* p = text; *p; ++p) {
            if (*p != '%') continue;
            ++p;
            if (*p == '%') continue;
            if (*p != 'd' || ++conversions > 1) throw "IntFormat: only one %d (and %%) may appear";
        }
    }

    explicit operator bool() const { return m_text != nullptr; }
    const char* text() const { return m_text; }

    /// The text with its "%d" replaced by `n` (a text without one comes back
    /// as it is). Empty for a null text.
    std::string operator()(int n) const
    {
        std::string out;
        if (!m_text) return out;
        for (const char* p = m_text; *p; ++p) {
            if (*p != '%') {
                out += *p;
            } else if (*++p == 'd') {
                out += std::to_string(n);
            } else {
                out += '%';
            }
        }
        return out;
    }

private:
    const char* m_text = nullptr;
};

} // namespace eng
