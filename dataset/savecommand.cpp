/*
 * Saves a dataset's data file and its text export, either separately or as a pair, each through a
 * temporary file that replaces its target only after the write succeeded. SaveBoth serves both the
 * Qt-path and the native-byte-path variants, and marks the document saved once the data file is
 * committed. The file also builds default file names from the instrument name and a time.
 */
#include "savecommand.h"

#include "atomicfile.h"
#include "csvexport.h"
#include "instrumentid.h"
#include "nativeatomicfile.h"
#include "textexport.h"

#include <ctime>

namespace qdl {

QString SafeFileNamePart(QStringView text) {
    QString out = text.toString();
    // Path separators and control characters become '_', so the model text can neither add a
    // folder nor put an unprintable char into the name.
    for (QChar& c : out)
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = u'_';
    return out;
}

QString DefaultSaveBaseName(QStringView instrumentName, const DateTime& t) {
    // A name without a model part still names the file: all of it.
    const InstrumentId id = InstrumentId::Parse(instrumentName);
    const QString model = id.model.value_or(id.serial);
    const int yy = ((t.year % 100) + 100) % 100;
    // Dots stand in for the time's colons: model X at 2015-03-01 11:40:00 gives "X 15-03-01
    // 11.40.00".
    return SafeFileNamePart(model) + QString::asprintf(" %02d-%02d-%02d %02d.%02d.%02d", yy,
                                                       t.month, t.day, t.hour, t.minute, t.second);
}

namespace {

template <typename Write> FileResult SaveOne(const QString& path, Write write) {
    AtomicFile file(path);
    if (FileResult r = file.Open(); !r.ok)
        return r;
    if (FileResult r = write(file.Device()); !r.ok) {
        // Discarding on failure leaves the target exactly as it was.
        file.Discard();
        if (r.status == FileStatus::IoError)
            r.message = QStringLiteral("Cannot write \"%1\": %2").arg(path, r.message);
        return r;
    }
    return file.Commit();
}

// Both files written, then both renamed; the same steps whichever kind of name they have.
template <class File> FileResult SaveBoth(CDataloggerDoc& doc, File& data, File& text) {
    // The record is checked before any file is opened, so a failing check creates no temporary
    // files.
    if (FileResult check = CheckRecord(doc); !check.ok)
        return check;
    for (File* file : {&data, &text})
        if (FileResult r = file->Open(); !r.ok)
            return r; // the destructors remove whatever temporary files exist
    auto writeFailed = [](File& file, FileResult r) {
        r.message = QStringLiteral("Cannot write \"%1\": %2").arg(file.Path(), r.message);
        return r;
    };
    // The text export is written first, then the data file. A failure in either returns before any
    // Finish or Commit.
    if (FileResult r = WriteTextExport(doc, text.Device()); !r.ok)
        return writeFailed(text, r);
    if (FileResult r = WriteDataFile(doc, data.Device()); !r.ok)
        return writeFailed(data, r);
    // Both on disk before either replaces its target, so a disk that fills late keeps
    // both older files. The data file is renamed first: the dataset itself is then safe.
    for (File* file : {&data, &text})
        if (FileResult r = file->Finish(); !r.ok)
            return r;
    if (FileResult r = data.Commit(); !r.ok)
        return r;
    // The dataset is marked saved once its data file is in place, even if the text file's commit
    // that follows fails.
    doc.m_saved = true;
    return text.Commit();
}

} // namespace

FileResult SaveDataset(CDataloggerDoc& doc, const QString& basePath) {
    AtomicFile data(basePath + QString::fromUtf16(kDataFileSuffix));
    AtomicFile text(basePath + QString::fromUtf16(kTextExportSuffix));
    return SaveBoth(doc, data, text);
}

FileResult SaveDataset(CDataloggerDoc& doc, const QByteArray& nativeBase,
                       const QString& shownBase) {
    // The suffix is appended to the native base as Latin-1 bytes; the base keeps its bytes as
    // given.
    NativeAtomicFile data(nativeBase + QString::fromUtf16(kDataFileSuffix).toLatin1(),
                          shownBase + QString::fromUtf16(kDataFileSuffix));
    NativeAtomicFile text(nativeBase + QString::fromUtf16(kTextExportSuffix).toLatin1(),
                          shownBase + QString::fromUtf16(kTextExportSuffix));
    return SaveBoth(doc, data, text);
}

FileResult SaveDataFile(CDataloggerDoc& doc, const QString& path) {
    // Only a successful commit marks the document saved.
    FileResult r = SaveOne(path, [&](QIODevice& out) { return WriteDataFile(doc, out); });
    if (r.ok)
        doc.m_saved = true;
    return r;
}

FileResult SaveTextExport(const CDataloggerDoc& doc, const QString& path) {
    return SaveOne(path, [&](QIODevice& out) { return WriteTextExport(doc, out); });
}

FileResult SaveCsvExport(const CDataloggerDoc& doc, const QString& path) {
    // This overload writes no byte order mark.
    return SaveCsvExport(doc, path, false);
}

FileResult SaveCsvExport(const CDataloggerDoc& doc, const QString& path, bool byteOrderMark) {
    return SaveOne(path, [&](QIODevice& out) {
        return WriteCsvExport(doc, out, std::nullopt, byteOrderMark);
    });
}

} // namespace qdl
