#include "numbertext.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace qdl {

char* FormatFixed(double v, int decimals, char* out, char* last) {
    // to_chars rounds the exact binary value to nearest, ties to even, as printf does.
    const auto [end, ec] = std::to_chars(out, last, v, std::chars_format::fixed, decimals);
    return ec == std::errc() ? end : nullptr;
}

char* FormatShortestFixed(double v, char* out, char* last) {
    const auto [end, ec] =
        std::fabs(v) <= std::numeric_limits<float>::max()
            ? std::to_chars(out, last, static_cast<float>(v), std::chars_format::fixed)
            : std::to_chars(out, last, v, std::chars_format::fixed);
    return ec == std::errc() ? end : nullptr;
}

QString FixedText(double v, int decimals) {
    char buffer[400]; // room for any double in fixed notation
    char* end = FormatFixed(v, decimals, buffer, buffer + sizeof buffer);
    return end ? QString::fromLatin1(buffer, end - buffer) : QString();
}

} // namespace qdl
