// The report of 1 000 000 samples x 4 channels (alarms enabled on two channels, readings
// beyond the limits and out of the sensor's range): datalogger-cli report against
// datalogger-cli plot plus print --tab summary of the same file, as a ratio of wall times
// (goal: at most 2), and the memory the report takes beyond the loaded dataset, against the
// samples' bytes (goal: at most 0.25). Each measurement runs in a fresh process.
#include "benchdata.h"
#include "datafile.h"
#include "processmemory.h"
#include "reportpage.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

using namespace qdl;

namespace {

constexpr std::uint32_t kSamples = 1000000;
constexpr int kChannels = 4;
constexpr int kRepeats = 3;

// The peak resident size starts again from the present one.
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

int Write(const QString& path) {
    CDataloggerDoc doc = bench::BenchDoc(kSamples, kChannels);
    // Every 5000th reading of channel 1 out of the sensor's range ("----").
    for (std::uint32_t i = 0; i < kSamples; i += 5000)
        doc.Value(i, 1) = -3276.8f;
    // Alarms around the slow waves: the readings cross them in many runs.
    doc.m_header.setAlarmHigh(0, 24);
    doc.m_header.setAlarmLow(0, 16);
    doc.m_header.setAlarmHigh(1, 33);
    doc.m_alarmEnabled[0] = {1, 1};
    doc.m_alarmEnabled[1] = {0, 1};
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !WriteDataFile(doc, file).ok || !file.commit())
        return 1;
    return 0;
}

int Measure(const QString& path, const QString& out) {
    CDataloggerDoc doc;
    if (!LoadDataFile(path, doc).ok)
        return 1;
    // Fonts, the PDF engine and the painter's first use cost the same for any recording;
    // a report of a small dataset pays them before the measurement.
    {
        CDataloggerDoc small = bench::BenchDoc(100, kChannels);
        QFile sink(out);
        if (!sink.open(QIODevice::WriteOnly) || !WriteReportPdf(sink, small, {}))
            return 1;
    }
    const long long loaded = ProcessMemory("VmRSS");
    ResetPeak();
    QFile file(out);
    ReportOptions options;
    options.madeAt = CurrentLocalTime();
    if (!file.open(QIODevice::WriteOnly) || !WriteReportPdf(file, doc, options))
        return 1;
    file.close();
    std::printf("%lld %lld\n", loaded, ProcessMemory("VmHWM"));
    return 0;
}

double Seconds(const QStringList& args) {
    QElapsedTimer timer;
    timer.start();
    QProcess p;
    p.start(QStringLiteral(QDL_CLI_PATH), args);
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "datalogger-cli %s failed: %s\n", qPrintable(args.join(u' ')),
                     p.readAllStandardError().constData());
        return -1;
    }
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == u"write")
        return Write(args[2]);
    if (args.size() == 4 && args[1] == u"measure")
        return Measure(args[2], args[3]);

    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("big.AsmData"));
    if (QProcess::execute(app.applicationFilePath(), {QStringLiteral("write"), data}) != 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(data));
        return 1;
    }
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    std::vector<double> report, plot, print;
    for (int i = 0; i < kRepeats; ++i) {
        report.push_back(Seconds({QStringLiteral("report"), data, QStringLiteral("-o"), pdf}));
        plot.push_back(Seconds({QStringLiteral("plot"), data, QStringLiteral("-o"), pdf}));
        print.push_back(Seconds({QStringLiteral("print"), data, QStringLiteral("--tab"),
                                 QStringLiteral("summary"), QStringLiteral("-o"), pdf}));
    }
    for (const auto* v : {&report, &plot, &print})
        if (std::any_of(v->begin(), v->end(), [](double s) { return s < 0; }))
            return 1;
    const double r = Median(report), p = Median(plot), s = Median(print);
    std::printf("%u samples x %d channels, medians of %d runs\n", kSamples, kChannels, kRepeats);
    std::printf("  report:                 %7.3f s\n", r);
    std::printf("  plot + print summary:   %7.3f s (%.3f + %.3f)\n", p + s, p, s);
    std::printf("  report / (plot + print): %6.3f (goal: at most 2)\n", r / (p + s));

    QProcess child;
    child.start(app.applicationFilePath(), {QStringLiteral("measure"), data, pdf});
    if (!child.waitForFinished(600000) || child.exitCode() != 0) {
        std::fprintf(stderr, "the measuring run failed\n");
        return 1;
    }
    long long loaded = 0, peak = 0;
    std::sscanf(child.readAllStandardOutput().constData(), "%lld %lld", &loaded, &peak);
    const double samples = double(kSamples) * kChannels * sizeof(float);
    const double mb = 1024.0 * 1024.0;
    std::printf("  samples:                %7.1f MiB; loaded process %.1f MiB\n", samples / mb,
                double(loaded) / mb);
    std::printf("  report's peak growth:   %7.2f MiB = %.3f x the samples (goal: at most 0.25)\n",
                double(peak - loaded) / mb, double(peak - loaded) / samples);
    return 0;
}
