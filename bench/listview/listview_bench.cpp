// The data list against its baselines, in one run:
// - the text of one cell (number, time, value) against FormatValue alone (goal: at most 3x);
// - opening the list tab, jumping to the last row and scrolling a page in a segment of
//   5 000 000 samples against the same in one of 100 (goal: the same cost, ratio near 1);
// - printing the summary of the large dataset to a PDF (goal: under 0.2 s);
// - copying 1 000 000 selected rows to the clipboard against writing the same rows as the
//   text export (goal: the window waits no more than a second or two).
#include "listcells.h"
#include "loglistview.h"
#include "sampledoc.h"
#include "savecommand.h"
#include "tableprinting.h"

#include <QApplication>
#include <QPrinter>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {

using namespace qdl;
using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kLarge = 5000000;
constexpr std::uint32_t kSmall = 100;

// W4 with a first segment of 1000 samples and the measured one second.
CDataloggerDoc Dataset(std::uint32_t samples) {
    return testing::MakeDoc(QStringLiteral("W4_00003"), 4,
                            {{1000, 10}, {samples, 1, {2015, 7, 2, 22, 22, 0}}});
}

const CDataloggerDoc& Large() {
    static const CDataloggerDoc doc = Dataset(kLarge);
    return doc;
}

// Rows spread over the whole segment, so no cache of nearby rows helps.
std::uint32_t RowAt(std::uint64_t i, std::uint32_t rows) {
    return static_cast<std::uint32_t>((i * 2654435761u) % rows);
}

void FormatValueAlone(benchmark::State& state) {
    const CDataloggerDoc& doc = Large();
    const std::uint64_t first = doc.SegmentFirst(1);
    std::uint64_t i = 0;
    for (auto _ : state) {
        const std::uint32_t r = RowAt(i++, kLarge);
        QString text = doc.FormatValue(doc.Value(first + r, 1), doc.UnitInUse(1));
        benchmark::DoNotOptimize(text);
    }
}

void CellText(benchmark::State& state) {
    const CDataloggerDoc& doc = Large();
    const ListCells cells(doc, 1);
    const int column = static_cast<int>(state.range(0));
    std::uint64_t i = 0;
    for (auto _ : state) {
        QString text = cells.Text(RowAt(i++, kLarge), column);
        benchmark::DoNotOptimize(text);
    }
}

// Seconds per call, best of a few rounds of n calls.
double PerCall(const std::function<void(std::uint64_t)>& call, std::uint64_t n) {
    double best = 1e30;
    for (int round = 0; round < 5; ++round) {
        const auto t0 = Clock::now();
        for (std::uint64_t i = 0; i < n; ++i)
            call(i);
        best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count() / n);
    }
    return best;
}

struct ViewCosts {
    double open = 0, last = 0, page = 0;
};

// CPU seconds of this process: steadier than the wall clock on a shared machine.
double CpuNow() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Best of a few: a fresh list tab made and painted, the last row shown, one page up. Each
// step ends with the view painted into an image (grab), as the screen would get it.
ViewCosts MeasureView(CDataloggerDoc& doc) {
    ViewCosts best{1e30, 1e30, 1e30};
    for (int round = 0; round < 5; ++round) {
        const double t0 = CpuNow();
        CLOGListView view({&doc}, nullptr);
        view.resize(1000, 700);
        view.show();
        benchmark::DoNotOptimize(view.grab());
        const double t1 = CpuNow();
        view.RowScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
        benchmark::DoNotOptimize(view.grab());
        const double t2 = CpuNow();
        view.RowScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
        benchmark::DoNotOptimize(view.grab());
        const double t3 = CpuNow();
        best.open = std::min(best.open, t1 - t0);
        best.last = std::min(best.last, t2 - t1);
        best.page = std::min(best.page, t3 - t2);
    }
    return best;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TZ", "Europe/Berlin");
    QApplication app(argc, argv);

    benchmark::RegisterBenchmark("FormatValue alone", FormatValueAlone);
    benchmark::RegisterBenchmark("cell text", CellText)->ArgName("column")->Arg(0)->Arg(1)->Arg(2);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const CDataloggerDoc& large = Large();
    const std::uint64_t first = large.SegmentFirst(1);
    const ListCells cells(large, 1);
    constexpr std::uint64_t kCalls = 200000;
    const double base = PerCall(
        [&](std::uint64_t i) {
            QString t =
                large.FormatValue(large.Value(first + RowAt(i, kLarge), 1), large.UnitInUse(1));
            benchmark::DoNotOptimize(t);
        },
        kCalls);
    std::printf("\nCell text against FormatValue alone (%.0f ns), goal at most 3x\n", base * 1e9);
    const char* names[] = {"No.", "Time", "value"};
    double rowSum = 0;
    for (int column = 0; column < cells.ColumnCount(); ++column) {
        const double t = PerCall(
            [&](std::uint64_t i) {
                QString s = cells.Text(RowAt(i, kLarge), column);
                benchmark::DoNotOptimize(s);
            },
            kCalls);
        rowSum += t;
        if (column < 3)
            std::printf("  %-6s %8.0f ns  x%.2f\n", names[column], t * 1e9, t / base);
    }
    std::printf("  mean over a row's %d cells: x%.2f\n", cells.ColumnCount(),
                rowSum / cells.ColumnCount() / base);

    CDataloggerDoc small = Dataset(kSmall);
    CDataloggerDoc largeCopy = Dataset(kLarge);
    const ViewCosts s = MeasureView(small);
    const ViewCosts l = MeasureView(largeCopy);
    std::printf("\nList tab, CPU time, %u samples against %u (goal: ratio near 1)\n", kLarge,
                kSmall);
    std::printf("  open the tab      %8.2f ms  %8.2f ms  x%.2f\n", l.open * 1e3, s.open * 1e3,
                l.open / s.open);
    std::printf("  jump to last row  %8.2f ms  %8.2f ms  x%.2f\n", l.last * 1e3, s.last * 1e3,
                l.last / s.last);
    std::printf("  scroll a page     %8.2f ms  %8.2f ms  x%.2f\n", l.page * 1e3, s.page * 1e3,
                l.page / s.page);

    QTemporaryDir dir;
    double pdf = 1e30;
    for (int round = 0; round < 3; ++round) {
        const auto t0 = Clock::now();
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("summary.pdf")));
        PrintSummary(printer, largeCopy, 1, {1920, 1080});
        pdf = std::min(pdf, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    std::printf("\nSummary of the %u-sample dataset to PDF: %.1f ms (goal under 200 ms)\n",
                kLarge + 1000, pdf * 1e3);

    // The copy runs on the event-loop thread: its wall time is how long the window waits.
    constexpr std::uint32_t kCopied = 1000000;
    CDataloggerDoc million =
        testing::MakeDoc(QStringLiteral("W4_00003"), 4, {{kCopied, 1, {2015, 7, 2, 22, 22, 0}}});
    CLOGListView view({&million}, nullptr);
    view.resize(1000, 700);
    view.show();
    view.List()->selectAll();
    double copy = 1e30;
    double text = 1e30;
    double rowsText = 1e30;
    for (int round = 0; round < 3; ++round) {
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(view.SelectedRowsText().size());
        rowsText = std::min(rowsText, std::chrono::duration<double>(Clock::now() - t0).count());
        t0 = Clock::now();
        view.CopySelectedRows();
        copy = std::min(copy, std::chrono::duration<double>(Clock::now() - t0).count());
        t0 = Clock::now();
        benchmark::DoNotOptimize(
            SaveTextExport(million, dir.filePath(QStringLiteral("million.xls"))).ok);
        text = std::min(text, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    std::printf("\nCopy %u rows to the clipboard: %.0f ms, the text export of them %.0f ms, "
                "x%.2f (goal: under 1 to 2 s)\n",
                kCopied, copy * 1e3, text * 1e3, copy / text);
    std::printf("  of which the rows' text %.0f ms\n", rowsText * 1e3);
    return 0;
}
