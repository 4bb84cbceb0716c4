/*
 * Implements the archive command of the command-line tool: RunArchive picks list, history or
 * import from the second argument, and each of these builds its own parser with the shared archive
 * options and returns an exit code. List and history only read an index that must already exist,
 * opened through OpenForReading. History streams rows from the index straight into a HistoryWriter
 * on standard output. Import needs a writable store and archives each named data file in turn,
 * carrying on past a failing file and exiting with kExitFile if any failed.
 */
#include "archiveindex.h"
#include "archiveoptions.h"
#include "archivestore.h"
#include "clicommon.h"
#include "commands.h"
#include "datafile.h"
#include "exitcodes.h"
#include "historywriter.h"
#include "savecommand.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace qdl::cli {

namespace {

using archive::HistoryWriter;

// RunArchive prints this to standard error with a usage exit when no subcommand is given, and to
// standard output with success for --help or -h.
const char kArchiveUsage[] = R"(Usage: datalogger-cli archive list|history|import [options]

  list                      the archived downloads
  history INSTRUMENT        one logger's samples across all its downloads
  import FILE.AsmData...    adds data files made earlier to the archive

'datalogger-cli archive SUBCOMMAND --help' describes its options.
)";

// Turns an optional time in seconds since the epoch into a local ISO string, or into JSON null
// when absent, so the "first" and "last" keys are present in every row.
QJsonValue IsoOrNull(const std::optional<std::int64_t>& t) {
    return t ? QJsonValue(HistoryWriter::LocalIsoTime(*t)) : QJsonValue();
}

// The index of an existing archive for reading; nullptr after printing why.
std::unique_ptr<archive::ArchiveIndex> OpenForReading(const ArchiveTarget& target) {
    // Only a SQLite index can be checked for as a file beforehand; a PostgreSQL target is left for
    // Open to refuse.
    if (target.database.kind == archive::DatabaseTarget::Kind::Sqlite &&
        !QFileInfo::exists(target.database.sqlitePath)) {
        PrintError(QStringLiteral("no archive index at %1").arg(target.database.sqlitePath));
        return nullptr;
    }
    auto index = std::make_unique<archive::ArchiveIndex>(target.database);
    if (!index->Open()) {
        PrintError(index->Error());
        return nullptr;
    }
    return index;
}

// The file of a download as this PC reaches it: inside the archive folder when this PC
// archived it, else as the index names it (relative to the other station's folder).
QString FileOf(const ArchiveTarget& target, const archive::DownloadEntry& e) {
    if (e.station == archive::ArchiveStore::Station())
        return QDir(target.folder).filePath(e.file);
    return e.file;
}

// Reads --from or --to as an ISO date-time, or else as a bare date that --to widens to the end of
// that day and --from narrows to its start; "--from 2026-03-01 --to 2026-03-01" covers that whole
// day. It clears ok only on a bad value and never sets it, so both options can be read and both
// errors printed before the caller tests ok once. Returns nullopt when the option is absent.
std::optional<std::int64_t> TimeOption(const QCommandLineParser& parser, const QString& name,
                                       bool& ok) {
    if (!parser.isSet(name))
        return std::nullopt;
    const QString text = parser.value(name);
    QDateTime t = QDateTime::fromString(text, Qt::ISODate);
    if (!t.isValid()) {
        const QDate day = QDate::fromString(text, Qt::ISODate);
        if (day.isValid())
            t = name == u"to" ? day.endOfDay() : day.startOfDay();
    }
    if (!t.isValid()) {
        PrintError(QStringLiteral("--%1 takes an ISO 8601 time such as 2026-03-01T12:00:00+01:00 "
                                  "or a date, not '%2'")
                       .arg(name, text));
        ok = false;
        return std::nullopt;
    }
    return t.toSecsSinceEpoch();
}

// Prints one tab-separated line per download (instrument, local download time, samples, file), or
// with --json one indented array of objects.
int RunArchiveList(const QStringList& args) {
    QCommandLineParser parser;
    AddArchiveOptions(parser);
    parser.addOption({QStringLiteral("json"), QStringLiteral("Print the list as JSON.")});
    if (auto code = ParseCommand(parser, args, QStringLiteral("Lists the archived downloads.")))
        return *code;
    const auto target = ArchiveTargetOf(parser);
    if (!target)
        return kExitUsage;
    const auto index = OpenForReading(*target);
    if (!index)
        return kExitFile;
    const auto downloads = index->Downloads();
    if (!downloads) {
        PrintError(index->Error());
        return kExitFile;
    }
    if (parser.isSet(QStringLiteral("json"))) {
        QJsonArray rows;
        // The sample count goes through double because JSON numbers are held as doubles.
        for (const archive::DownloadEntry& e : *downloads)
            rows.append(QJsonObject{{"instrument", e.instrument},
                                    {"file", FileOf(*target, e)},
                                    {"station", e.station},
                                    {"samples", static_cast<double>(e.samples)},
                                    {"downloaded", HistoryWriter::LocalIsoTime(e.downloaded)},
                                    {"first", IsoOrNull(e.first)},
                                    {"last", IsoOrNull(e.last)},
                                    {"sha256", e.sha256}});
        // toJson ends with a newline and PrintOut adds its own, so trimming avoids a blank last
        // line.
        PrintOut(QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Indented)).trimmed());
        return kExitOk;
    }
    for (const archive::DownloadEntry& e : *downloads)
        PrintOut(QStringLiteral("%1\t%2\t%3\t%4")
                     .arg(e.instrument, HistoryWriter::LocalIsoTime(e.downloaded))
                     .arg(e.samples)
                     .arg(FileOf(*target, e)));
    // The note goes to standard error, so standard output stays empty for a script and the exit is
    // still a success.
    if (downloads->empty())
        PrintErr(QStringLiteral("the archive holds no downloads"));
    return kExitOk;
}

// Prints one instrument's samples from every archived download it has, as CSV (the default) or
// JSON lines, limited by --from and --to.
int RunArchiveHistory(const QStringList& args) {
    QCommandLineParser parser;
    AddArchiveOptions(parser);
    parser.addPositionalArgument(QStringLiteral("instrument"),
                                 QStringLiteral("The logger MODEL_SERIAL."));
    parser.addOption({QStringLiteral("from"),
                      QStringLiteral("Only samples at or after this time (ISO 8601)."),
                      QStringLiteral("TIME")});
    parser.addOption({QStringLiteral("to"),
                      QStringLiteral("Only samples at or before this time (ISO 8601)."),
                      QStringLiteral("TIME")});
    parser.addOption({QStringLiteral("csv"),
                      QStringLiteral("CSV with the columns of 'show --samples' (the default).")});
    parser.addOption(
        {QStringLiteral("json"), QStringLiteral("One JSON object per sample and line.")});
    if (auto code = ParseCommand(
            parser, args,
            QStringLiteral("Prints one logger's samples across all its archived downloads, one "
                           "per time in time order; where downloads overlap, the later one's "
                           "sample stands.")))
        return *code;
    if (parser.positionalArguments().size() != 1) {
        PrintError(QStringLiteral("history needs exactly one instrument (MODEL_SERIAL)"));
        return kExitUsage;
    }
    if (parser.isSet(QStringLiteral("csv")) && parser.isSet(QStringLiteral("json"))) {
        PrintError(QStringLiteral("give either --csv or --json"));
        return kExitUsage;
    }
    // Shared by both TimeOption calls so a bad --from and a bad --to are both reported before the
    // usage exit.
    bool ok = true;
    const auto from = TimeOption(parser, QStringLiteral("from"), ok);
    const auto to = TimeOption(parser, QStringLiteral("to"), ok);
    if (!ok)
        return kExitUsage;
    const auto target = ArchiveTargetOf(parser);
    if (!target)
        return kExitUsage;
    const auto index = OpenForReading(*target);
    if (!index)
        return kExitFile;
    const QString instrument = parser.positionalArguments().first();
    // nullopt means the index could not be read (a file error); an empty list means it holds
    // nothing of this instrument, which gets its own exit code.
    const auto channels = index->ChannelsOf(instrument);
    if (!channels) {
        PrintError(index->Error());
        return kExitFile;
    }
    if (channels->empty()) {
        PrintError(QStringLiteral("the archive holds no downloads of %1").arg(instrument));
        return kExitNoInstrument;
    }
    // Standard output is opened as a QFile so that a failed write or flush can be detected and
    // turned into an exit code.
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly)) {
        PrintError(QStringLiteral("cannot write to standard output"));
        return kExitFile;
    }
    HistoryWriter writer(out,
                         parser.isSet(QStringLiteral("json")) ? HistoryWriter::Format::JsonLines
                                                              : HistoryWriter::Format::Csv,
                         *channels);
    // History runs only after the header was written; its callback records each row's write result
    // in written and hands it back to History.
    bool written = writer.Header();
    const bool read =
        written && index->History(instrument, from, to, [&](const archive::SampleRow& r) {
            written = writer.Row(r);
            return written;
        });
    // Output failures are tested before read failures, so when both happen the error printed is
    // the one about standard output.
    if (!written || !out.flush()) {
        PrintError(QStringLiteral("cannot write to standard output"));
        return kExitFile;
    }
    if (!read) {
        PrintError(index->Error());
        return kExitFile;
    }
    return kExitOk;
}

// Archives each data file under the name in the file and its base name, with the file's
// last-modified time as the download time.
int RunArchiveImport(const QStringList& args) {
    QCommandLineParser parser;
    AddArchiveOptions(parser);
    parser.addPositionalArgument(QStringLiteral("files"),
                                 QStringLiteral("The .AsmData data files."),
                                 QStringLiteral("FILE.AsmData..."));
    if (auto code = ParseCommand(
            parser, args,
            QStringLiteral("Adds data files made earlier to the archive; a file equal to its "
                           "logger's last archived download adds nothing.")))
        return *code;
    if (parser.positionalArguments().isEmpty()) {
        PrintError(QStringLiteral("import needs at least one data file"));
        return kExitUsage;
    }
    int code = kExitOk;
    // WritableStoreOf sets code itself on failure: usage for a bad option, file for a folder that
    // cannot be written.
    const auto store = WritableStoreOf(parser, code);
    if (!store)
        return code;
    // The index is tested once before any file, so an unreachable index ends the import before
    // anything is archived.
    if (!store->Index()) {
        PrintError(store->IndexError());
        return kExitFile;
    }
    // Each file stands alone: a failure sets the exit code to kExitFile and the loop goes on with
    // the next file.
    for (const QString& path : parser.positionalArguments()) {
        CDataloggerDoc doc;
        if (!LoadDataFileArgument(path, doc)) {
            code = kExitFile;
            continue;
        }
        if (doc.m_instrumentName.isEmpty()) {
            PrintError(QStringLiteral("%1: names no logger").arg(path));
            code = kExitFile;
            continue;
        }
        const QFileInfo info(path);
        QString base = info.fileName();
        // The data-file suffix is dropped in any letter case; a name without it is used whole as
        // the base name. The chop length is counted in UTF-16 units, the units QString uses.
        if (base.endsWith(QString::fromUtf16(kDataFileSuffix), Qt::CaseInsensitive))
            base.chop(static_cast<qsizetype>(std::char_traits<char16_t>::length(kDataFileSuffix)));
        const archive::ArchiveResult result =
            store->Archive(doc, doc.m_instrumentName, base, info.lastModified());
        switch (result.kind) {
        case archive::ArchiveResult::Kind::Archived:
            PrintOut(QStringLiteral("imported %1 %2 (%3 samples)")
                         .arg(doc.m_instrumentName, result.path)
                         .arg(result.samples));
            break;
        case archive::ArchiveResult::Kind::Unchanged:
            PrintOut(QStringLiteral("unchanged %1 %2").arg(doc.m_instrumentName, path));
            break;
        case archive::ArchiveResult::Kind::Failed:
            PrintError(QStringLiteral("%1: %2").arg(path, result.message));
            code = kExitFile;
            // continue skips the index check below, as a failed archive has no index result to
            // report.
            continue;
        }
        // The file can be archived while its index entry failed; that still counts as a failure in
        // the exit code.
        if (!result.indexError.isEmpty()) {
            PrintError(result.indexError);
            code = kExitFile;
        }
    }
    return code;
}

} // namespace

// args[0] is "archive" and args[1] the subcommand; the rest starts at the subcommand, whose slot
// becomes "archive SUB" so that ParseCommand's help names the command, as in "datalogger-cli
// archive list".
int RunArchive(const QStringList& args) {
    const QString sub = args.value(1);
    if (sub.isEmpty() || sub == u"--help" || sub == u"-h") {
        QTextStream(sub.isEmpty() ? stderr : stdout) << kArchiveUsage;
        return sub.isEmpty() ? kExitUsage : kExitOk;
    }
    QStringList rest = args.mid(1);
    rest[0] = QStringLiteral("archive ") + sub;
    if (sub == u"list")
        return RunArchiveList(rest);
    if (sub == u"history")
        return RunArchiveHistory(rest);
    if (sub == u"import")
        return RunArchiveImport(rest);
    PrintError(QStringLiteral("unknown archive command '%1' (list, history or import)").arg(sub));
    return kExitUsage;
}

} // namespace qdl::cli
