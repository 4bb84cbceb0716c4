#include "numbertext.h"

#include <charconv>

namespace qdl {

char* FormatFixed(double v, int decimals, char* out, char* last) {
    // to_chars rounds the exact binary value to nearest, ties to even, as printf does.
    const auto [end, ec] = std::to_chars(out, last, v, std::chars_format::fixed, decimals);
    return ec == std::errc() ? end : nullptr;
}

QString FixedText(double v, int decimals) {
    char buffer[400]; // room for any double in fixed notation
    char* end = FormatFixed(v, decimals, buffer, buffer + sizeof buffer);
    return end ? QString::fromLatin1(buffer, end - buffer) : QString();
}

} // namespace qdl
