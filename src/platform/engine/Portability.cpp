#include "platform/engine/Portability.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace ringside {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// True when the whole text is from_chars' general decimal form; strtod alone would also take spaces,
// a plus sign, hex, inf and nan.
bool IsDecimal(std::string_view text) {
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t start = i;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
        }
        return i - start;
    };
    if (i < text.size() && text[i] == '-') {
        ++i;
    }
    std::size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) {
        return false;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        if (digits() == 0) {
            return false;
        }
    }
    return i == text.size();
}

} // namespace

std::optional<double> ParseDoubleWithStrtod(std::string_view text) {
    // glibc's and musl's strtod round correctly, as from_chars does; the game never changes the C
    // locale, so the decimal point is '.'. Out of range as from_chars: overflow and underflow to zero
    // fail, subnormal results are kept.
    if (!IsDecimal(text)) {
        return std::nullopt;
    }
    const std::string copy(text);
    errno = 0;
    const double value = std::strtod(copy.c_str(), nullptr);
    if (errno == ERANGE && (std::isinf(value) || value == 0.0)) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> ParseDouble(std::string_view text) {
#if defined(__cpp_lib_to_chars)
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
#else
    return ParseDoubleWithStrtod(text); // libc++ 13 has no floating-point from_chars
#endif
}

} // namespace ringside
