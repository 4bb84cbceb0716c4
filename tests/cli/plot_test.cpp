// datalogger-cli plot as its own process: the pictures it writes and what it refuses.
#include "clirunner.h"
#include "exitcodes.h"

#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

namespace qdl::testing {
namespace {

using namespace qdl::cli;

// Returns at most the first `bytes` bytes of the file, or an empty array when it cannot be opened,
// so a missing picture fails the prefix checks below instead of stopping the test.
QByteArray Head(const QString& path, int bytes) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(bytes) : QByteArray();
}

class PlotTest : public ::testing::Test {
protected:
    // Runs once before every test of the suite, so all tests share one downloaded data file and
    // one runner folder, and files one test writes stay visible to the later ones.
    static void SetUpTestSuite() {
        runner = new CliRunner;
        // A W4 download: three segments.
        const CliRun r = runner->Run(
            {"--demo", "download", "--instrument", "W4_00003", "-o", runner->Path("w4")});
        ASSERT_EQ(r.exitCode, kExitOk) << Describe(r);
    }
    // Frees the shared runner after the last test and resets the pointer so nothing points at the
    // deleted object.
    static void TearDownTestSuite() {
        delete runner;
        runner = nullptr;
    }
    static QString Data() { return runner->Path("w4.AsmData"); }
    static CliRunner* runner;
};

CliRunner* PlotTest::runner = nullptr;

// The output name's suffix picks the picture type, and the uppercase ".PDF" shows that the suffix
// is accepted whatever its case.
TEST_F(PlotTest, WritesEachFormatAtTheAskedSize) {
    const CliRun png = runner->Run(
        {"plot", Data(), "-o", runner->Path("g.png"), "--size", "640x420", "--segment", "3"});
    ASSERT_EQ(png.exitCode, kExitOk) << Describe(png);
    const QByteArray head = Head(runner->Path("g.png"), 24);
    ASSERT_TRUE(head.startsWith("\x89PNG"));
    // A PNG file opens with an 8-byte signature and then the IHDR chunk's length and type, so the
    // width and height are the big-endian 32-bit words at offsets 16 and 20.
    EXPECT_EQ(qFromBigEndian<quint32>(head.constData() + 16), 640u);
    EXPECT_EQ(qFromBigEndian<quint32>(head.constData() + 20), 420u);

    const CliRun svg = runner->Run({"plot", Data(), "-o", runner->Path("g.svg")});
    ASSERT_EQ(svg.exitCode, kExitOk) << Describe(svg);
    const QByteArray svgText = Head(runner->Path("g.svg"), 4096);
    EXPECT_TRUE(svgText.contains("<svg")) << svgText.left(200).toStdString();
    // Without --size the SVG is drawn on a 1000 by 700 canvas.
    EXPECT_TRUE(svgText.contains("viewBox=\"0 0 1000 700\""));

    const CliRun pdf = runner->Run({"plot", Data(), "-o", runner->Path("g.PDF")});
    ASSERT_EQ(pdf.exitCode, kExitOk) << Describe(pdf);
    EXPECT_TRUE(Head(runner->Path("g.PDF"), 5).startsWith("%PDF"));
}

// A download saves the graph settings a new window gets (grey background, channel
// colours); a file without them would draw black on black.
TEST_F(PlotTest, ADownloadedFileDrawsWithTheDownloadsGraphSettings) {
    const CliRun svg = runner->Run({"plot", Data(), "-o", runner->Path("settings.svg")});
    ASSERT_EQ(svg.exitCode, kExitOk) << Describe(svg);
    QFile f(runner->Path("settings.svg"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The grey reaches the SVG text as the hex colour #c8c8c8; if it is absent, the file's graph
    // settings were not used.
    EXPECT_TRUE(f.readAll().contains("#c8c8c8")) << "the plot's grey background";
}

// Each case must be refused with its own exit code and a message prefixed with the program name:
// usage errors come from the arguments alone, and file errors come from reading the data or
// reaching the output folder.
TEST_F(PlotTest, RefusesWhatItCannotDraw) {
    QFile junk(runner->Path("junk.AsmData"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a data file");
    junk.close();
    const QString out = runner->Path("x.png");
    struct Case {
        const char* name;
        QStringList args;
        int exit;
    };
    // Segments are numbered from 1, so both 0 and one past the last are out of range.
    const Case cases[] = {
        {"no output", {"plot", Data()}, kExitUsage},
        {"no data file", {"plot", "-o", out}, kExitUsage},
        {"unknown picture type", {"plot", Data(), "-o", runner->Path("x.jpg")}, kExitUsage},
        {"size without height", {"plot", Data(), "-o", out, "--size", "800"}, kExitUsage},
        {"zero width", {"plot", Data(), "-o", out, "--size", "0x600"}, kExitUsage},
        {"huge size", {"plot", Data(), "-o", out, "--size", "90000x600"}, kExitUsage},
        {"segment past the last", {"plot", Data(), "-o", out, "--segment", "4"}, kExitUsage},
        {"segment zero", {"plot", Data(), "-o", out, "--segment", "0"}, kExitUsage},
        {"missing data file", {"plot", runner->Path("none.AsmData"), "-o", out}, kExitFile},
        {"not a data file", {"plot", runner->Path("junk.AsmData"), "-o", out}, kExitFile},
        {"folder not there", {"plot", Data(), "-o", runner->Path("no/x.png")}, kExitFile},
    };
    for (const Case& c : cases) {
        const CliRun r = runner->Run(c.args);
        EXPECT_EQ(r.exitCode, c.exit) << c.name << "\n" << Describe(r);
        EXPECT_TRUE(r.err.contains("datalogger-cli: ")) << c.name << "\n" << Describe(r);
    }
    // No refused case may leave x.png behind; the missing-folder case aims elsewhere, so this
    // covers only the cases that write to out.
    EXPECT_FALSE(QFile::exists(out));
}

} // namespace
} // namespace qdl::testing
