/*
 * Turns a datalogger document into an .xlsx workbook through libxlsxwriter, which writes only to a
 * file path it opens itself. SaveWorkbook checks the record, opens an AtomicFile and hands its
 * temporary path to the inner WriteWorkbook. That function builds the shared formats once and sets
 * the document properties. It then writes the Summary sheet and, per segment, its data sheets and
 * chart sheet, all recording into one Errors and stopping once it holds a failure. The device
 * overload saves into a private temporary directory and copies the finished bytes to the device in
 * 1 MiB chunks.
 */
#include "workbookexport.h"

#include "atomicfile.h"
#include "csvexport.h"
#include "numbertext.h"
#include "sampleclock.h"
#include "sheetcells.h"
#include "valuetext.h"
#include "workbookparts.h"
#include "writefailure.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace qdl {

namespace xlsx {

QString Errors::Text() const {
    // A failure recorded by Fail carries its whole message; one from Check is its label followed
    // by ": " and the library's text for the first error code.
    if (m_whatOnly)
        return m_what;
    return m_what + QStringLiteral(": ") + QString::fromUtf8(lxw_strerror(m_first));
}

const char* StateText(ReadingState state) {
    return WordsOf(state).name;
}

void WriteTime(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, const DateTime& t,
               const Formats& f, Errors& errors) {
    // A time with a spreadsheet date number becomes a formatted number cell; any other time falls
    // back to ISO text, so it still shows but does not sort as a date.
    if (const auto number = SheetDateNumber(t)) {
        errors.Check(worksheet_write_number(sheet, row, col, *number, f.time), "time");
        return;
    }
    char text[48];
    // The length WriteIsoTime returns marks where the terminating NUL goes, since the library
    // takes a C string.
    const std::size_t n = WriteIsoTime(t, text);
    text[n] = '\0';
    errors.Check(worksheet_write_string(sheet, row, col, text, nullptr), "time");
}

} // namespace xlsx

namespace {

// The number format of the values: FormatValue's decimals.
QByteArray ValueFormat() {
    // For example, a kValueDecimals of 3 gives "0.000".
    return "0." + QByteArray(kValueDecimals, '0');
}

xlsx::Formats MakeFormats(lxw_workbook* book) {
    xlsx::Formats f;
    f.title = workbook_add_format(book);
    format_set_bold(f.title);
    format_set_font_size(f.title, 14);
    f.header = workbook_add_format(book);
    format_set_bold(f.header);
    format_set_bottom(f.header, LXW_BORDER_THIN);
    f.time = workbook_add_format(book);
    format_set_num_format(f.time, "yyyy-mm-dd hh:mm:ss");
    f.value = workbook_add_format(book);
    format_set_num_format(f.value, ValueFormat().constData());
    f.duration = workbook_add_format(book);
    format_set_num_format(f.duration, "[h]:mm:ss");
    f.alarm = workbook_add_format(book);
    format_set_num_format(f.alarm, "0.0");
    return f;
}

QString TitleOf(const CDataloggerDoc& doc) {
    const std::uint32_t n = doc.SegmentCount();
    // For example, one segment gives "<name>, 1 segment" and three give "<name>, 3 segments".
    return QStringLiteral("%1, %2 %3")
        .arg(doc.m_instrumentName)
        .arg(n)
        .arg(n == 1 ? QStringLiteral("segment") : QStringLiteral("segments"));
}

// Above about 2 GB of compressed sheets the archive needs its 64-bit extension; smaller
// files keep the plain layout every reader knows.
bool NeedsZip64(const CDataloggerDoc& doc) {
    constexpr double kBytesPerCell = 6.0; // compressed, generously
    // Each row has a number and a time cell plus at most a value and a state cell per channel. For
    // example, 10 million samples of 8 channels make 180 million cells, about 1.08 GB at 6 bytes
    // each, so zip64 stays off.
    const double cells = static_cast<double>(doc.SampleCount()) * (2.0 * doc.ChannelCount() + 2);
    return cells * kBytesPerCell > 2.0e9;
}

FileResult WriteWorkbook(const CDataloggerDoc& doc, const QByteArray& path,
                         const WorkbookOptions& options) {
    QByteArray tmpdir = QFile::encodeName(QDir::tempPath());
    lxw_workbook_options libraryOptions{};
    // Constant-memory mode keeps only the current row and spills earlier rows to tmpdir, which is
    // why every sheet writer goes strictly in row order. tmpdir's bytes must stay alive until
    // workbook_close.
    libraryOptions.constant_memory = LXW_TRUE;
    libraryOptions.tmpdir = tmpdir.data();
    libraryOptions.use_zip64 = NeedsZip64(doc) ? LXW_TRUE : LXW_FALSE;
    lxw_workbook* book = workbook_new_opt(path.constData(), &libraryOptions);
    if (!book)
        return FileResult::Failure(FileStatus::IoError,
                                   QStringLiteral("the workbook could not be started"));
    xlsx::Errors errors;
    const xlsx::Formats formats = MakeFormats(book);

    // Named arrays keep the UTF-8 bytes alive, so the pointers placed in properties stay valid
    // during the call.
    QByteArray title = SheetText(TitleOf(doc));
    QByteArray author = SheetText(options.creator);
    lxw_doc_properties properties{};
    properties.title = title.data();
    properties.author = author.data();
    errors.Check(workbook_set_properties(book, &properties), "document properties");

    xlsx::WriteSummarySheet(book, formats, doc, errors);
    // A segment's chart is written only when its data sheets succeeded, and no later segment
    // starts after a failure.
    for (std::uint32_t s = 0; s < doc.SegmentCount() && errors.Ok(); ++s) {
        xlsx::WriteSegmentSheets(book, formats, doc, s, options, errors);
        if (errors.Ok())
            xlsx::WriteChartSheet(book, formats, doc, s, options, errors);
    }
    // Closing writes the file; it also releases the workbook when writing failed before.
    const lxw_error closed = workbook_close(book);
    // A recorded sheet error takes precedence over close's result, because it names what was being
    // written.
    if (!errors.Ok())
        return FileResult::Failure(FileStatus::IoError, errors.Text());
    if (closed != LXW_NO_ERROR)
        return FileResult::Failure(FileStatus::IoError, QString::fromUtf8(lxw_strerror(closed)));
    return FileResult::Success();
}

} // namespace

FileResult SaveWorkbook(const CDataloggerDoc& doc, const FilePath& path,
                        const WorkbookOptions& options) {
    if (FileResult check = CheckRecord(doc); !check.ok)
        return check;
    // The library writes only to a name it opens itself: the atomic file's temporary one.
    AtomicFile file(path);
    if (FileResult r = file.Open(); !r.ok)
        return r;
    if (FileResult r = WriteWorkbook(doc, file.TemporaryPath(), options); !r.ok) {
        // Discarding the temporary file leaves whatever was at path untouched; the message is
        // wrapped with the path as shown to the user.
        file.Discard();
        r.message = CannotWriteText(path.shown, r.message);
        return r;
    }
    return file.Commit();
}

FileResult WriteWorkbook(const CDataloggerDoc& doc, QIODevice& out,
                         const WorkbookOptions& options) {
    // The library writes only to a path: a private temporary file, then its bytes.
    const QTemporaryDir dir;
    // The QTemporaryDir removes itself and the exported file when dir goes out of scope.
    if (!dir.isValid())
        return FileResult::Failure(FileStatus::IoError, dir.errorString());
    const QString path = dir.filePath(QStringLiteral("export.xlsx"));
    if (FileResult r = SaveWorkbook(doc, path, options); !r.ok)
        return r;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FileResult::Failure(FileStatus::IoError, file.errorString());
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(1 << 20);
        // Either an empty read before the end or a short write to the device ends the copy as an
        // IoError.
        if (chunk.isEmpty() || out.write(chunk) != chunk.size())
            return FileResult::Failure(FileStatus::IoError, out.errorString());
    }
    return FileResult::Success();
}

} // namespace qdl
