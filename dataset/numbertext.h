// Fixed-point number texts as printf's "%.Nf" writes them in the C locale, whatever the
// process locale is (Qt sets the user's locale at start-up).
#pragma once

#include <QString>

namespace qdl {

// Writes v with the given decimals into [out, last); returns one past the last char, or
// nullptr when the room is too small.
char* FormatFixed(double v, int decimals, char* out, char* last);
QString FixedText(double v, int decimals);
// Writes the shortest fixed-point text that reads back as v stored in single precision (v
// itself where a float cannot hold it) into [out, last): the samples' form in CSV and in
// the archive's history. Returns one past the last char, or nullptr when there is no room.
char* FormatShortestFixed(double v, char* out, char* last);

} // namespace qdl
