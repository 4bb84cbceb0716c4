// The workbook export of 1 000 000 samples x 4 channels against the CSV export of the same
// dataset in the same run (goal: at most twice its time), and the export's peak memory
// beyond the dataset itself at 250 000 and 1 000 000 samples, each measured in a fresh
// child process (goal: the same at both lengths, as the sheets are written row by row).
// Usage: bench_workbook [folder]   (default: a temporary folder)
#include "benchdata.h"
#include "processmemory.h"
#include "savecommand.h"
#include "workbookexport.h"

#include <xlsxwriter.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

using namespace qdl;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kChannels = 4;

double Best(const std::function<void()>& run, int repeats = 2) {
    double best = 1e30;
    for (int i = 0; i < repeats; ++i) {
        const auto t0 = Clock::now();
        run();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    return best;
}

// The library's own floor: the same cells (number, date-time, four values per row, one
// sheet continued at the row limit) written with bare calls, no formats, texts or chart.
// What the export adds on top of this is its own cost.
void BareCells(const CDataloggerDoc& doc, const QString& path) {
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    const QByteArray name = QFile::encodeName(path);
    lxw_workbook* book = workbook_new_opt(name.constData(), &options);
    const std::uint32_t rows = doc.SampleCount();
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    std::uint32_t row = 1;
    for (std::uint32_t i = 0; i < rows; ++i, ++row) {
        if (row > kSheetDataRows) {
            sheet = workbook_add_worksheet(book, nullptr);
            row = 1;
        }
        worksheet_write_number(sheet, row, 0, i + 1, nullptr);
        worksheet_write_number(sheet, row, 1, 45000.0 + i / 86400.0, nullptr);
        for (int c = 0; c < kChannels; ++c)
            worksheet_write_number(sheet, row, static_cast<lxw_col_t>(2 + c), doc.Value(i, c),
                                   nullptr);
    }
    workbook_close(book);
}

// Child: builds the dataset, then prints the resident memory before the export and the
// peak after it.
int Measure(std::uint32_t samples, const QString& path) {
    const CDataloggerDoc doc = bench::BenchDoc(samples, kChannels);
    const long long before = ProcessMemory("VmRSS");
    if (!SaveWorkbook(doc, path).ok)
        return 1;
    std::printf("%lld %lld\n", before, ProcessMemory("VmHWM"));
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == u"--measure")
        return Measure(args[2].toUInt(), args[3]);

    QTemporaryDir temp;
    const QString dir = args.size() > 1 ? args[1] : temp.path();
    const CDataloggerDoc doc = bench::BenchDoc(1000000, kChannels);
    const QString csv = dir + QStringLiteral("/bench.csv");
    const QString xlsx = dir + QStringLiteral("/bench.xlsx");
    const double csvTime = Best([&] { SaveCsvExport(doc, csv); });
    const double xlsxTime = Best([&] { SaveWorkbook(doc, xlsx); });
    std::printf("1000000 x 4 samples: csv %.2f s (%.1f MB), xlsx %.2f s (%.1f MB): x%.2f of csv "
                "(goal x2)\n",
                csvTime, QFile(csv).size() / 1e6, xlsxTime, QFile(xlsx).size() / 1e6,
                xlsxTime / csvTime);
    const double bareTime = Best([&] { BareCells(doc, dir + QStringLiteral("/bare.xlsx")); });
    std::printf("the library alone writing the same cells: %.2f s; the export is x%.2f of it, "
                "the library alone x%.2f of csv\n",
                bareTime, xlsxTime / bareTime, bareTime / csvTime);

    for (const std::uint32_t samples : {250000u, 1000000u}) {
        QProcess child;
        child.start(args[0], {QStringLiteral("--measure"), QString::number(samples), xlsx});
        child.waitForFinished(-1);
        long long before = 0, peak = 0;
        if (std::sscanf(child.readAllStandardOutput().constData(), "%lld %lld", &before, &peak) !=
            2) {
            std::printf("%u samples: the measurement failed\n", samples);
            continue;
        }
        std::printf("%7u x 4 samples: dataset %.1f MB resident, export peak %.1f MB beyond it\n",
                    samples, before / 1e6, (peak - before) / 1e6);
    }
    return 0;
}
