#include "savecommand.h"

#include "atomicfile.h"
#include "csvexport.h"
#include "instrumentid.h"
#include "textexport.h"
#include "writefailure.h"

#include <ctime>

namespace qdl {

QString SafeFileNamePart(QStringView text) {
    QString out = text.toString();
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
    return SafeFileNamePart(model) + QString::asprintf(" %02d-%02d-%02d %02d.%02d.%02d", yy,
                                                       t.month, t.day, t.hour, t.minute, t.second);
}

namespace {

// Both files written, then both renamed.
FileResult SaveBoth(CDataloggerDoc& doc, AtomicFile& data, AtomicFile& text) {
    if (FileResult check = CheckRecord(doc); !check.ok)
        return check;
    for (AtomicFile* file : {&data, &text})
        if (FileResult r = file->Open(); !r.ok)
            return r; // the destructors remove whatever temporary files exist
    auto writeFailed = [](const AtomicFile& file, FileResult r) {
        r.message = CannotWriteText(file.Path(), r.message);
        return r;
    };
    if (FileResult r = WriteTextExport(doc, text.Device()); !r.ok)
        return writeFailed(text, r);
    if (FileResult r = WriteDataFile(doc, data.Device()); !r.ok)
        return writeFailed(data, r);
    // Both on disk before either replaces its target, so a disk that fills late keeps
    // both older files. The data file is renamed first: the dataset itself is then safe.
    for (AtomicFile* file : {&data, &text})
        if (FileResult r = file->Finish(); !r.ok)
            return r;
    if (FileResult r = data.Commit(); !r.ok)
        return r;
    doc.m_saved = true;
    return text.Commit();
}

} // namespace

FileResult SaveDataset(CDataloggerDoc& doc, const FilePath& base) {
    AtomicFile data(base + QString::fromUtf16(kDataFileSuffix));
    AtomicFile text(base + QString::fromUtf16(kTextExportSuffix));
    return SaveBoth(doc, data, text);
}

FileResult SaveDataFile(CDataloggerDoc& doc, const FilePath& path) {
    FileResult r =
        WriteFileAtomically(path, [&](QIODevice& out) { return WriteDataFile(doc, out); });
    if (r.ok)
        doc.m_saved = true;
    return r;
}

FileResult SaveTextExport(const CDataloggerDoc& doc, const FilePath& path) {
    return WriteFileAtomically(path, [&](QIODevice& out) { return WriteTextExport(doc, out); });
}

FileResult SaveCsvExport(const CDataloggerDoc& doc, const FilePath& path) {
    return SaveCsvExport(doc, path, false);
}

FileResult SaveCsvExport(const CDataloggerDoc& doc, const FilePath& path, bool byteOrderMark) {
    return WriteFileAtomically(path, [&](QIODevice& out) {
        return WriteCsvExport(doc, out, std::nullopt, byteOrderMark);
    });
}

} // namespace qdl
