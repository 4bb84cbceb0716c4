// Resident memory of opening a data file of 5 000 000 samples x 4 channels and painting
// its graph, against the samples' own bytes and the empty program. The file is written by
// one child process and measured in another, so each starts fresh.
#include "benchdata.h"
#include "datafile.h"
#include "graphpainter.h"
#include "graphstate.h"
#include "processmemory.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <string>

using namespace qdl;

namespace {

// The samples take 5000000 × 4 × 4 = 80000000 bytes, about 76.3 MiB, which is the denominator of
// the final ratio.
constexpr std::uint32_t kSamples = 5000000;
constexpr int kChannels = 4;

int Write(const QString& path) {
    const CDataloggerDoc doc = bench::BenchDoc(kSamples, kChannels);
    QSaveFile file(path);
    // QSaveFile replaces the target only on commit, so a failed open, write or commit returns 1
    // without leaving a partial file.
    if (!file.open(QIODevice::WriteOnly) || !WriteDataFile(doc, file).ok || !file.commit())
        return 1;
    return 0;
}

int Measure(const QString& path) {
    // Read before loading, so it stands for the program with nothing opened.
    const long long empty = ProcessMemory("VmRSS");
    CDataloggerDoc doc;
    if (!LoadDataFile(path, doc).ok)
        return 1;
    GraphState state;
    state.ResetForSegment(doc);
    QImage image(1280, 800, QImage::Format_RGB32);
    {
        QPainter p(&image);
        graph::PaintGraph(p, image.size(), doc, state, QColor(240, 240, 240));
    }
    std::printf("%lld %lld %lld\n", empty, ProcessMemory("VmRSS"), ProcessMemory("VmHWM"));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // The offscreen platform lets the child processes paint without a display, unless the caller
    // chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == u"write")
        return Write(args[2]);
    if (args.size() == 3 && args[1] == u"measure")
        return Measure(args[2]);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("big.AsmData"));
    // The writer runs in its own process, so the memory of building the document never counts in
    // the measuring process.
    if (QProcess::execute(app.applicationFilePath(), {QStringLiteral("write"), file}) != 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return 1;
    }
    QProcess child;
    child.start(app.applicationFilePath(), {QStringLiteral("measure"), file});
    // Waits at most 600000 ms (ten minutes) and fails on a timeout or a non-zero exit.
    if (!child.waitForFinished(600000) || child.exitCode() != 0) {
        std::fprintf(stderr, "the measuring run failed\n");
        return 1;
    }
    long long empty = 0, rss = 0, peak = 0;
    // If the child's output does not parse, the values stay 0.
    std::sscanf(child.readAllStandardOutput().constData(), "%lld %lld %lld", &empty, &rss, &peak);
    const double samples = double(kSamples) * kChannels * sizeof(float);
    const double mb = 1024.0 * 1024.0;
    std::printf("5 000 000 samples x 4 channels (%.1f MiB of samples), file %.1f MiB\n",
                samples / mb, double(QFile(file).size()) / mb);
    std::printf("  empty program:            %8.1f MiB\n", double(empty) / mb);
    std::printf("  opened and painted (RSS): %8.1f MiB, peak %.1f MiB\n", double(rss) / mb,
                double(peak) / mb);
    // Growth over the empty program per sample byte: 90 MiB of growth over 76.3 MiB of samples
    // prints 1.180.
    std::printf("  (RSS - empty) / samples:  %8.3f (goal < 1.25)\n",
                (double(rss - empty)) / samples);
    return 0;
}
