// The graph's paint against its floor (one min/max pass over the samples and one stroke
// per pixel column and channel), against QCustomPlot drawing the same four lines where it
// is installed, a zoomed paint and the repaint of an unchanged graph window against the
// full-range paint, as ratios measured in one run.
#include "benchdata.h"
#include "dataloggerview.h"
#include "graphgeometry.h"
#include "graphpainter.h"
#include "graphstate.h"

#include <QApplication>
#include <QFocusEvent>
#include <QImage>
#include <QPainter>
#include <algorithm>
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

// The least any full-range paint must do: find each pixel column's lowest and highest
// value of every channel in one pass over the samples, and draw one stroke per column
// and channel.
void BM_GraphFloor(benchmark::State& st) {
    const CDataloggerDoc& doc = Doc();
    const Rect area = graph::PlotArea(kImage.width(), kImage.height());
    const int columns = area.Width();
    QImage image(kImage, QImage::Format_RGB32);
    std::vector<float> lo(static_cast<std::size_t>(columns * kChannels));
    std::vector<float> hi(lo.size());
    std::vector<QLine> lines(static_cast<std::size_t>(columns));
    const float* rows = doc.m_values.data();
    const QColor colours[] = {Qt::red, QColor(0, 85, 0), Qt::blue, Qt::black};
    for (auto _ : st) {
        std::size_t row = 0;
        for (int x = 0; x < columns; ++x) {
            const std::size_t end = static_cast<std::size_t>(x + 1) * kSamples / columns;
            float mn[kChannels], mx[kChannels];
            for (int c = 0; c < kChannels; ++c)
                mn[c] = mx[c] = rows[row * kChannels + c];
            for (; row < end; ++row)
                for (int c = 0; c < kChannels; ++c) {
                    const float v = rows[row * kChannels + c];
                    mn[c] = std::min(mn[c], v);
                    mx[c] = std::max(mx[c], v);
                }
            for (int c = 0; c < kChannels; ++c) {
                lo[static_cast<std::size_t>(c * columns + x)] = mn[c];
                hi[static_cast<std::size_t>(c * columns + x)] = mx[c];
            }
        }
        QPainter p(&image);
        for (int c = 0; c < kChannels; ++c) {
            const double bottom = 10.0, top = 60.0; // the document's rows, near enough
            auto y = [&](float v) { return graph::Pixel(graph::ValueToY(v, bottom, top, area)); };
            for (int x = 0; x < columns; ++x) {
                const auto i = static_cast<std::size_t>(c * columns + x);
                lines[static_cast<std::size_t>(x)] =
                    QLine(area.left + x, y(lo[i]), area.left + x + 1, y(hi[i]));
            }
            p.setPen(QPen(colours[c], 1));
            p.drawLines(lines.data(), columns);
        }
        benchmark::DoNotOptimize(image.constBits());
    }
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

// The graph window painted again with nothing changed, as after a focus change.
void BM_GraphUnchangedRepaint(benchmark::State& st) {
    GraphState state;
    state.ResetForSegment(Doc());
    CDataloggerView view(ViewDocument{&Doc(), &state}, nullptr);
    view.resize(kImage);
    QImage image(kImage, QImage::Format_RGB32);
    const auto flags = QWidget::RenderFlags(QWidget::DrawWindowBackground);
    view.render(&image, QPoint(), QRegion(), flags); // the first paint draws the picture
    for (auto _ : st) {
        QFocusEvent focus(QEvent::FocusIn);
        QApplication::sendEvent(&view, &focus);
        view.render(&image, QPoint(), QRegion(), flags);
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

BENCHMARK(BM_GraphFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GraphFullRange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GraphZoomed2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GraphUnchangedRepaint)->Unit(benchmark::kMillisecond);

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
    const double floor = time("BM_GraphFloor"), unchanged = time("BM_GraphUnchangedRepaint");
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
    if (full > 0 && floor > 0)
        std::printf("  full-range paint with point marks / floor (min/max pass + one stroke "
                    "per column): %.2f (goal <= 1.5)\n",
                    full / floor);
    if (full > 0 && zoomed > 0)
        std::printf("  zoomed paint of 2000 samples / full-range paint: %.2f (goal <= 0.15)\n",
                    zoomed / full);
    if (full > 0 && unchanged > 0)
        std::printf("  repaint of an unchanged graph window / full-range paint: %.3f "
                    "(goal <= 0.1)\n",
                    unchanged / full);
    benchmark::Shutdown();
    return 0;
}
