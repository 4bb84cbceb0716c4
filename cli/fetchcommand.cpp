// 'fetch': the raw fetch tool's exchange without its window. Fetches a 590QX's header and
// its whole memory block by block and writes the same export the tool's "Export Data"
// writes.
#include "clicommon.h"
#include "commands.h"
#include "demologgers.h"
#include "exitcodes.h"
#include "fetchexport.h"
#include "fetchlink.h"
#include "fetchsession.h"
#include "interrupt.h"
#include "progressprinter.h"
#include "qttimerhost.h"

#include <QDir>
#include <QEventLoop>

namespace qdl::cli {

namespace {

using namespace qdl::fetch;

// Adapts the fetch session's callbacks to the command line: frames go out through the FetchLink,
// messages and header text go to stderr, progress goes to a ProgressPrinter, and ListBuilt keeps
// the finished batch and quits the event loop RunFetch waits in.
class FetchHost : public IFetchHost {
public:
    FetchHost(FetchLink& link, QEventLoop& loop) : m_link(link), m_loop(loop) {}

    std::size_t Write(std::span<const std::uint8_t> frame) override { return m_link.Write(frame); }
    void ShowMessage(const QString& text) override { PrintError(text); }
    // Carriage returns are removed from the header text before it is printed to stderr.
    void ShowHeaderText(const QString& text) override { PrintErr(QString(text).remove(u'\r')); }
    // The printer counts bytes; a block is kBlockBytes of them.
    void SetProgressRange(int low, int high) override {
        // The printer is created on the first range, so a fetch that never reports a range shows
        // no progress.
        if (!m_progress.Exists())
            m_progress.Create();
        m_progress.SetRange(Bytes(low), Bytes(high));
    }
    void SetProgress(int position) override { m_progress.SetPosition(Bytes(position)); }
    // The progress is cleared first, so the messages printed after the fetch are not drawn over
    // it; m_ended lets RunFetch skip exec() when this end came before the loop ran.
    void ListBuilt(FetchBatch batch, FetchEnd end) override {
        m_progress.Destroy();
        m_batch = std::move(batch);
        m_end = end;
        m_ended = true;
        m_loop.quit();
    }

    bool Ended() const { return m_ended; }
    FetchEnd End() const { return m_end; }
    FetchBatch& Batch() { return m_batch; }
    void EndProgress() { m_progress.Destroy(); }
    void SetProgressLines(bool lines) { m_progress.SetLinesWithoutTerminal(lines); }

private:
    // Negative block counts clamp to 0; e.g. 3 blocks become 3 * kBlockBytes bytes.
    static std::uint32_t Bytes(int blocks) {
        return static_cast<std::uint32_t>(std::max(blocks, 0)) *
               static_cast<std::uint32_t>(kBlockBytes);
    }

    FetchLink& m_link;
    QEventLoop& m_loop;
    ProgressPrinter m_progress;
    FetchBatch m_batch;
    // Silent is the end assumed until ListBuilt reports one.
    FetchEnd m_end = FetchEnd::Silent;
    bool m_ended = false;
};

} // namespace

// Returns an ExitCode: usage errors before any port is opened, kExitPort when the port cannot be
// opened, kExitDownload when nothing or only part of the memory arrived, kExitFile when the export
// cannot be written.
int RunFetch(const QStringList& args) {
    QCommandLineParser parser;
    AddDemoOption(parser);
    parser.addOption({QStringLiteral("port"),
                      QStringLiteral("The logger's port: its number n (ttyUSBn) or device path. "
                                     "With --demo it defaults to the demo 590QX."),
                      QStringLiteral("N|PATH")});
    parser.addOption({{"o", "output"},
                      QStringLiteral("The export written; default: the local time as "
                                     "\"year-month-day hour-minute.xls\" in the current folder."),
                      QStringLiteral("FILE")});
    AddProgressOption(parser);
    if (auto code = ParseCommand(
            parser, args,
            QStringLiteral("Fetches a 590QX's header and whole memory with the raw fetch "
                           "exchange and exports every record as tab-separated text.")))
        return *code;
    if (!parser.positionalArguments().isEmpty()) {
        PrintError(
            QStringLiteral("unexpected argument: %1").arg(parser.positionalArguments().first()));
        return kExitUsage;
    }
    bool failed = false;
    const auto demo = StartDemoIfAsked(parser, failed);
    if (failed)
        return kExitNoInstrument;
    QString port = parser.value(QStringLiteral("port"));
    // With --demo and no --port, the port of the demo's 590QX is used.
    if (port.isEmpty() && demo)
        port = demo->PortPath(demo->IndexOf(QStringLiteral("590QX")));
    if (port.isEmpty()) {
        PrintError(QStringLiteral("give the logger's port with --port N|PATH"));
        return kExitUsage;
    }
    // The default name comes from the clock when the options are read, not when the fetch ends.
    const QString output = parser.isSet(QStringLiteral("output"))
                               ? parser.value(QStringLiteral("output"))
                               : QDir::current().filePath(DefaultExportName(std::time(nullptr)));
    if (output.isEmpty()) {
        PrintError(QStringLiteral("empty output name"));
        return kExitUsage;
    }

    QEventLoop loop;
    QtTimerHost timers;
    // The link is built before the session, so its receive callback reaches the session through a
    // pointer that stays null until fetch exists; bytes arriving before then are dropped.
    FetchSession* session = nullptr;
    FetchLink link([&session](std::span<const std::uint8_t> bytes) {
        if (session)
            session->OnReceive(bytes);
    });
    FetchHost host(link, loop);
    host.SetProgressLines(WantsProgressLines(parser));
    FetchSession fetch(host, timers);
    session = &fetch;
    // The port-end and timer handlers are wired only after fetch exists, because they call it
    // directly.
    link.SetEndedHandler([&fetch] { fetch.OnPortEnded(); });
    timers.SetHandler([&fetch](int id) { fetch.OnTimer(id); });

    bool isNumber = false;
    // A port that parses wholly as an integer, e.g. 0, is a port number; anything else, e.g. a
    // device path, is used as given.
    const int n = port.toInt(&isNumber);
    // A number names a port among the demo's links with --demo, else among the machine's.
    const QString path = isNumber ? DevicesOf(demo.get()).DevicePath(n) : port;
    if (!link.Open(path)) {
        PrintError(QStringLiteral("%1 (%2: %3)")
                       .arg(QString::fromLatin1(kOpenFailed), path, link.ErrorText()));
        return kExitPort;
    }
    fetch.SetConnected(true);
    PrintErr(QStringLiteral("Fetching from %1").arg(link.DevicePath()));
    bool interrupted = false;
    // A signal sets interrupted and quits the loop; the guard lives until RunFetch returns, so it
    // covers the whole wait.
    InterruptGuard interrupt([&] {
        interrupted = true;
        loop.quit();
    });
    fetch.GetData();
    // GetData may end the fetch before exec(); a quit sent to a loop that is not running has no
    // effect, so exec() would then wait forever.
    if (!host.Ended())
        loop.exec();
    // The port is closed before the result is judged, on every path after the wait.
    link.Close();
    if (interrupted) {
        host.EndProgress();
        PrintError(QStringLiteral("interrupted; nothing written"));
        return interrupt.ExitCode();
    }
    // With no record nothing is written, and the end reason picks the message.
    const int records = host.Batch().RecordCount();
    if (records == 0) {
        switch (host.End()) {
        case FetchEnd::Unplugged:
            PrintError(QStringLiteral("the logger was unplugged (%1); nothing written")
                           .arg(link.DevicePath()));
            break;
        case FetchEnd::BadHeader:
            PrintError(QStringLiteral("the logger did not answer with a usable header; the "
                                      "answer to the header request was repeated and was "
                                      "wrong or incomplete each time; nothing written"));
            break;
        default:
            PrintError(QStringLiteral("the logger did not answer; nothing written"));
            break;
        }
        return kExitDownload;
    }
    FetchList list;
    // The single batch becomes the whole list handed to WriteExport.
    list.Prepend(std::move(host.Batch()));
    const ExportResult written = WriteExport(list, records, output);
    if (!written.ok) {
        PrintError(written.message);
        return kExitFile;
    }
    PrintOut(output);
    // A partial fetch still writes and prints its export, but ends with kExitDownload, naming the
    // blocks reached out of kBlockCount and the records received.
    if (host.End() != FetchEnd::Complete) {
        PrintError(QStringLiteral("the logger %1 after %2 of %3 blocks; the %4 records that "
                                  "arrived are exported")
                       .arg(host.End() == FetchEnd::Unplugged ? QStringLiteral("was unplugged")
                                                              : QStringLiteral("stopped answering"))
                       .arg(fetch.BlockCount())
                       .arg(kBlockCount)
                       .arg(records));
        return kExitDownload;
    }
    return kExitOk;
}

} // namespace qdl::cli
