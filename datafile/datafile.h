// The ".AsmData" data file: one dataset, every field at a fixed width and place, so files
// move between implementations byte for byte.
#pragma once

#include "dataloggerdoc.h"

#include <QString>
#include <cstdint>
#include <span>

class QIODevice;

namespace qdl {

inline constexpr char16_t kDataFileHeaderText[] = u"Quorvane Data file";
inline constexpr char16_t kInvalidFormatText[] = u"Invalid Format!";

enum class FileStatus {
    Ok,
    InvalidFormat, // not a data file: the header text differs
    Damaged,       // a data file whose counts or lengths do not fit its bytes
    Inconsistent,  // a record whose arrays do not match its counts (nothing written)
    IoError,       // the file could not be read, created, written or renamed
};

struct FileResult {
    bool ok = false;
    QString message; // empty on success; otherwise ready to show to the user
    FileStatus status = FileStatus::Ok;

    static FileResult Success() { return {true, {}, FileStatus::Ok}; }
    static FileResult Failure(FileStatus s, QString text) { return {false, std::move(text), s}; }
};

// Checks that the arrays of a record match the counts of its header and add up.
FileResult CheckRecord(const CDataloggerDoc& doc);

// Writes the record as a data file. Refuses an inconsistent record before writing a byte.
// Does not set m_saved: the caller does once the file is safely in place.
FileResult WriteDataFile(const CDataloggerDoc& doc, QIODevice& out);

// Reads a data file held in memory into a fresh record and, only when the whole file is
// sound, moves it into doc with the state of a freshly opened file (segment 0, axis
// ranges, m_openedFromFile). On failure doc is untouched.
FileResult ReadDataFile(std::span<const std::uint8_t> bytes, CDataloggerDoc& doc);

// ReadDataFile on the contents of a file or a pipe, reading only what the layout needs:
// bytes after the last item are ignored and not read. Messages name the file. A named
// pipe that no program writes to is reported, never waited for.
// A pipe's size is not known beforehand: a data file read from one may declare at most
// this many bytes of segments and samples, and its closing records at most kMaxTailBytes.
inline constexpr std::uint64_t kMaxPipeDataBytes = 256ull * 1024 * 1024;
inline constexpr std::uint64_t kMaxTailBytes = 16ull * 1024 * 1024;

FileResult LoadDataFile(const QString& path, CDataloggerDoc& doc);
// The same for a path given as the system's bytes (a name that is not valid in the
// locale's encoding), shown in messages as shownPath.
FileResult LoadDataFile(const QByteArray& nativePath, const QString& shownPath,
                        CDataloggerDoc& doc);

} // namespace qdl
