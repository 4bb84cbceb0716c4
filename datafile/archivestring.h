// The archive string form of the data file: a length (BYTE, or 0xFF + WORD, or 0xFF +
// 0xFFFF + DWORD) and the text. Written as UTF-16LE behind the marker FF FE FF; read in
// that form and in the older single-byte form.
#pragma once

#include "bytestream.h"

#include <QString>
#include <QStringView>

namespace qdl {

enum class StringReadStatus { Ok, Truncated };

// Reads one string. On Truncated the cursor position is unspecified and text is unchanged;
// nothing is allocated before the bytes of the text are known to be present.
StringReadStatus ReadArchiveString(ByteReader& in, QString& text);

void WriteArchiveString(ByteWriter& out, QStringView text);

// Windows-1252, the usual ANSI code page of the single-byte form, to UTF-16.
QString DecodeWindows1252(std::span<const std::uint8_t> bytes);

} // namespace qdl
