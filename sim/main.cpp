// loggersim: one emulated logger on a pseudo-terminal, served until SIGINT or SIGTERM.
#include "loggeremulator.h"
#include "ptyrunner.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

#include <csignal>
#include <cstdio>
#include <sys/signalfd.h>
#include <unistd.h>

using namespace qdl;
using namespace qdl::sim;

namespace {

// Prints one logged frame as a single line: its kind, for block frames the block number and the
// last/repeat flags, the count of bytes answered, whether the frame was dropped, and the received
// bytes in hex.
void PrintFrame(const FrameRecord& f) {
    std::string hex;
    for (std::uint8_t b : f.bytes) {
        // "%02x" writes two digits and a terminator, so the buffer always has room.
        char two[4];
        std::snprintf(two, sizeof two, "%02x", b);
        hex += two;
    }
    if (f.kind == FrameKind::Block)
        std::printf("%s %d%s%s: %zu bytes answered%s [%s]\n", ToString(f.kind), f.block,
                    f.lastBlockFlag ? " (last)" : "", f.repeat ? " (repeat)" : "", f.answerBytes,
                    f.dropped ? " (dropped)" : "", hex.c_str());
    else
        std::printf("%s%s: %zu bytes answered%s [%s]\n", ToString(f.kind),
                    f.repeat ? " (repeat)" : "", f.answerBytes, f.dropped ? " (dropped)" : "",
                    hex.c_str());
    // Flushes each line, because stdout is fully buffered when it is not a terminal and frames
    // would otherwise arrive late in a pipe or file.
    std::fflush(stdout);
}

// Every usage or setup error exits with status 2, so main can return Fail(...) directly.
int Fail(const QString& text) {
    std::fprintf(stderr, "loggersim: %s\n", qPrintable(text));
    return 2;
}

// An absent option leaves out unchanged, keeping the config default, and counts as success. Only a
// non-number or a value above max fails; --block-size 70000 against 0xFFFF fails.
bool ParseNumber(const QCommandLineParser& p, const QString& name, std::uint32_t max,
                 std::uint32_t& out) {
    if (!p.isSet(name))
        return true;
    bool ok = false;
    const qulonglong v = p.value(name).toULongLong(&ok);
    if (!ok || v > max)
        return false;
    out = static_cast<std::uint32_t>(v);
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("loggersim"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QDL_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Emulates a data logger on a pseudo-terminal until interrupted, printing "
                       "every frame it serves."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOptions({
        {QStringLiteral("model"),
         QStringLiteral("Model code: K63, W2, W4, PHOTOPROBE, 590QX, V7260 or 590B."),
         QStringLiteral("code")},
        {QStringLiteral("serial"), QStringLiteral("Serial number (default 00001)."),
         QStringLiteral("number"), QStringLiteral("00001")},
        {QStringLiteral("link"),
         QStringLiteral("Path of the link to the pseudo-terminal, e.g. DIR/ttyUSB3."),
         QStringLiteral("path")},
        {QStringLiteral("sysfs"),
         QStringLiteral(
             "Root of a fake sysfs tree to list the logger in (port from the link's name)."),
         QStringLiteral("dir")},
        {QStringLiteral("samples"), QStringLiteral("Samples in memory (cut to the capacity)."),
         QStringLiteral("n")},
        {QStringLiteral("pacing"), QStringLiteral("Answer at the model's line speed.")},
        {QStringLiteral("recording"),
         QStringLiteral("The logger is recording (downloads are refused).")},
        {QStringLiteral("empty"), QStringLiteral("The memory is empty.")},
        {QStringLiteral("block-size"),
         QStringLiteral("Block size to announce (default per model)."), QStringLiteral("n")},
        {QStringLiteral("seed"), QStringLiteral("Seed of the generated memory (default 1)."),
         QStringLiteral("n")},
        {QStringLiteral("unplugged"),
         QStringLiteral("590QX, V7260: thermocouple CH (0 or 1) reads open (-300) for COUNT "
                        "samples from sample FIRST (0-based)."),
         QStringLiteral("CH,FIRST,COUNT")},
    });
    // QCommandLineParser::process handles --help and --version and exits on unknown options before
    // any of the checks below run.
    parser.process(app);

    LoggerConfig config;
    config.modelCode = parser.value(QStringLiteral("model"));
    // Checked here so the emulator constructor, which throws for an unknown code, is never reached
    // with one.
    const ModelInfo* model = FindModel(config.modelCode);
    if (!model)
        return Fail(
            QStringLiteral("--model must be one of K63, W2, W4, PHOTOPROBE, 590QX, V7260, 590B"));
    config.serialNumber = parser.value(QStringLiteral("serial"));
    // The serial appears in the banner as MODEL_SERIAL, and only letters and digits are accepted.
    if (config.serialNumber.isEmpty() ||
        config.serialNumber.contains(QRegularExpression(QStringLiteral("[^A-Za-z0-9]"))))
        return Fail(QStringLiteral("--serial takes letters and digits only"));
    std::uint32_t blockSize = 0;
    if (!ParseNumber(parser, QStringLiteral("samples"), 0xFFFFFF, config.sampleCount) ||
        !ParseNumber(parser, QStringLiteral("seed"), 0xFFFFFFFF, config.seed) ||
        !ParseNumber(parser, QStringLiteral("block-size"), 0xFFFF, blockSize))
        return Fail(QStringLiteral(
            "--samples, --seed and --block-size take non-negative numbers in range"));
    // The cast cannot truncate, since ParseNumber capped the value at 0xFFFF.
    config.blockSize = static_cast<std::uint16_t>(blockSize);
    if (parser.isSet(QStringLiteral("unplugged"))) {
        const QStringList parts = parser.value(QStringLiteral("unplugged")).split(u',');
        // Only models with the QX encoding take the option; for any other model ok starts false
        // and the loop is skipped.
        bool ok = parts.size() == 3 && model->encoding == SampleEncoding::QX;
        std::uint32_t values[3] = {};
        // The loop stops at the first part that is not a number. "1,100,5" marks channel 1 open
        // for samples 100 to 104; FIRST and COUNT are not checked against the sample count.
        for (int i = 0; ok && i < 3; ++i)
            values[i] = parts[i].toUInt(&ok);
        if (!ok || values[0] > 1)
            return Fail(QStringLiteral(
                "--unplugged takes CH,FIRST,COUNT with CH 0 or 1, for the 590QX and V7260"));
        config.unplugged = {static_cast<int>(values[0]), values[1], values[2]};
    }
    config.recording = parser.isSet(QStringLiteral("recording"));
    config.empty = parser.isSet(QStringLiteral("empty"));

    PtyRunnerOptions options;
    options.linkPath = parser.value(QStringLiteral("link"));
    if (options.linkPath.isEmpty())
        return Fail(QStringLiteral("--link is required"));
    options.sysfsRoot = parser.value(QStringLiteral("sysfs"));
    if (!options.sysfsRoot.isEmpty()) {
        // The trailing digits of the link's file name give the port, so DIR/ttyUSB3 gives port 3.
        const auto m = QRegularExpression(QStringLiteral("(\\d+)$"))
                           .match(QFileInfo(options.linkPath).fileName());
        if (!m.hasMatch())
            return Fail(QStringLiteral("with --sysfs the link's name must end in the port number"));
        options.portNumber = m.captured(1).toInt();
    }
    options.onFrame = PrintFrame;

    // The serving thread inherits the blocked stopSignals; they arrive only at the signalfd.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Blocking happens before the signalfd is created and before runner.Start creates the serving
    // thread, so no thread can take the default action that would end the process without an
    // Unplug.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    const int sfd = signalfd(-1, &stopSignals, SFD_CLOEXEC);
    if (sfd < 0)
        return Fail(QStringLiteral("cannot create a signalfd"));

    // The model was validated above, so the constructor's invalid_argument is not expected here.
    auto emulator = std::make_unique<LoggerEmulator>(config);
    emulator->Faults().SetPacing(parser.isSet(QStringLiteral("pacing")));
    // The counts are read now because the emulator is moved into the runner on the next line and
    // the pointer is empty afterwards.
    const std::uint32_t samples = emulator->Truth().sampleCount;
    const std::size_t segments = emulator->Truth().segments.size();
    PtyRunner runner(std::move(emulator), options);
    QString error;
    if (!runner.Start(&error))
        return Fail(error);
    std::printf("serving %s_%s on %s (link %s): %u samples, %zu segment(s)\n", model->code,
                qPrintable(config.serialNumber), qPrintable(runner.SlavePath()),
                qPrintable(options.linkPath), samples, segments);
    std::fflush(stdout);

    signalfd_siginfo info{};
    // Retries only a read interrupted by EINTR. A delivered SIGINT or SIGTERM, or any other read
    // error, ends the wait.
    while (read(sfd, &info, sizeof info) < 0 && errno == EINTR) {
    }
    // The logger is unplugged before exit, and the process then ends with status 0.
    runner.Unplug();
    close(sfd);
    std::printf("unplugged\n");
    return 0;
}
