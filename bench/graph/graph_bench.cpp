// The graph's paint against QCustomPlot drawing the same four lines, and a zoomed paint
// against the full-range one, as ratios measured in one run.
#include "benchdata.h"
#include "graphgeometry.h"
#include "graphpainter.h"
#include "graphstate.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

#ifdef QDL_HAVE_QCUSTOMPLOT
#include <qcustomplot.h>
#endif

namespace qdl::bench {
namespace {

constexpr std::uint32_t kSamples = 1000000;
constexpr int kChannels = 4;
const QSize kImage(1280, 800);

CDataloggerDoc& Doc() {
    static CDataloggerDoc doc = BenchDoc(kSamples, kChannels);
    return doc;
}

void Paint(GraphState& state, QImage& image) {
    QPainter p(&image);
    graph::PaintGraph(p, kImage, Doc(), state, QColor(240, 240, 240));
}

void BM_GraphFullRange(benchmark::State& st) {
    GraphState state;
    state.ResetForSegment(Doc());
    QImage image(kImage, QImage::Format_RGB32);
    for (auto _ : st) {
        Paint(state, image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

// 2000 samples of the same recording across the plot, half way through it.
void BM_GraphZoomed2000(benchmark::State& st) {
    GraphState state;
    state.ResetForSegment(Doc());
    QImage image(kImage, QImage::Format_RGB32);
    Paint(state, image); // full range first: rows and layout, as before a real zoom
    const Rect area = state.m_plotRect;
    const double dx = static_cast<double>(area.Width()) / 1999;
    const int before = static_cast<int>(kSamples / 2);
    state.m_fullRange = 0;
    state.m_plotX0 = area.left - before * dx;
    state.m_plotX1 = state.m_plotX0 + dx;
    state.m_scrollRef = before;
    for (int a = 0; a < 2; ++a) {
        state.m_zoomTick0[a] = state.m_tickValue[a][0];
        state.m_zoomTick1[a] = state.m_tickValue[a][1];
    }
    for (auto _ : st) {
        Paint(state, image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

#ifdef QDL_HAVE_QCUSTOMPLOT
void BM_QCustomPlotFullRange(benchmark::State& st) {
    QCustomPlot plot;
    plot.resize(kImage);
    const CDataloggerDoc& doc = Doc();
    const QColor colours[] = {Qt::red, QColor(0, 85, 0), Qt::blue, Qt::black};
    QVector<double> keys(kSamples);
    for (std::uint32_t i = 0; i < kSamples; ++i)
        keys[i] = i;
    for (int c = 0; c < kChannels; ++c) {
        QVector<double> values(kSamples);
        for (std::uint32_t i = 0; i < kSamples; ++i)
            values[i] = doc.Value(i, c);
        QCPGraph* g = plot.addGraph();
        g->setData(keys, values, true);
        g->setPen(QPen(colours[c]));
        g->setAdaptiveSampling(true);
    }
    plot.rescaleAxes();
    // The graph tab draws without antialiasing; the same here, so both draw alike.
    plot.setNotAntialiasedElements(QCP::aeAll);
    QImage image(kImage, QImage::Format_RGB32);
    for (auto _ : st) {
        image.fill(Qt::white);
        QCPPainter painter(&image);
        plot.toPainter(&painter, kImage.width(), kImage.height());
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_QCustomPlotFullRange)->Unit(benchmark::kMillisecond);
#endif

BENCHMARK(BM_GraphFullRange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GraphZoomed2000)->Unit(benchmark::kMillisecond);

// Collects each benchmark's time per iteration for the ratios printed at the end. The
// paints are single-threaded, so their CPU time is the figure least disturbed by other
// work on a shared machine.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // One run per benchmark, or with repetitions their median.
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration ||
                (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median"))
                times[r.run_name.function_name] = r.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace
} // namespace qdl::bench

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    qdl::bench::Doc(); // built once, outside every measurement
    qdl::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& t = reporter.times;
    auto time = [&](const char* name) {
        const auto it = t.find(name);
        return it == t.end() ? 0.0 : it->second;
    };
    const double full = time("BM_GraphFullRange"), zoomed = time("BM_GraphZoomed2000");
    const double qcp = time("BM_QCustomPlotFullRange");
    std::printf("\n1 000 000 samples x 4 channels on 1280 x 800 (CPU time ratios):\n");
#ifdef QDL_HAVE_QCUSTOMPLOT
    if (qcp > 0 && full > 0)
        std::printf("  full-range paint / QCustomPlot 2.1 adaptive sampling: %.2f (goal <= 1.0)\n",
                    full / qcp);
#else
    (void)qcp;
    std::printf("  QCustomPlot comparison skipped: QCustomPlotQt6 was not found at build "
                "time (packages libqcustomplot-dev, libqcustomplot2.1-qt6)\n");
#endif
    if (full > 0 && zoomed > 0)
        std::printf("  zoomed paint of 2000 samples / full-range paint: %.2f (goal <= 0.3)\n",
                    zoomed / full);
    benchmark::Shutdown();
    return 0;
}
