// datalogger-cli print as a process; the PDFs it writes are read back with pdftotext.
#include "datafile.h"
#include "statistictexts.h"
#include "tablesfixture.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qdl {
namespace {

// An exit code of -1 means the process timed out or did not exit normally.
struct CliRun {
    int exitCode = -1;
    QString err;
};

CliRun Cli(const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child runs without the test's platform setting and in a fixed time zone, so its printed
    // times do not depend on the machine.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Berlin"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(QDL_CLI_PATH), args);
    // After a minute the run counts as failed, returning the default -1.
    if (!p.waitForFinished(60000))
        return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardError())};
}

// The PDF's text, pages separated by form feeds.
QString PdfText(const QString& pdf) {
    QProcess p;
    // The -layout option keeps table columns on their lines, and "-" sends the text to standard
    // output.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext failed: %1>").arg(p.errorString());
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Each test gets a fresh temporary directory holding the three-segment W4 dataset written as a
// data file, for the CLI to read.
class CliPrint : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_doc = testing::ThreeSegmentW4();
        m_file = m_dir.filePath(QStringLiteral("w4.AsmData"));
        QFile f(m_file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(WriteDataFile(m_doc, f).ok);
    }
    QString Out(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir m_dir;
    CDataloggerDoc m_doc;
    QString m_file;
};

// The CLI's segment numbers start at 1, so segment 2 is the second one.
TEST_F(CliPrint, ListOfASegmentOnThreePages) {
    const QString out = Out("list.pdf");
    const CliRun run = Cli({"print", m_file, "--tab", "list", "--segment", "2", "-o", out});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString text = PdfText(out);
    const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 3) << text.toStdString();
    // Every page repeats the column header and ends with a date followed by its page number.
    for (int p = 0; p < 3; ++p) {
        EXPECT_TRUE(pages[p].contains(u"No.")) << p;
        EXPECT_TRUE(pages[p].contains(QString::fromUtf8("T4(°C)"))) << p;
        EXPECT_TRUE(pages[p].contains(
            QRegularExpression(QStringLiteral("\\d\\d/\\d\\d/\\d\\d\\s+page%1").arg(p + 1))))
            << p;
    }
    // Row 1 is the first sample of the second segment; the third page holds row 151 alone.
    const QString row1 = QStringLiteral("1 ") + SampleTimeText(m_doc, 5);
    // Both sides are simplified so the layout's column spacing does not matter. Sample 5 is the
    // first sample of the second segment.
    EXPECT_TRUE(pages[0].simplified().contains(row1.simplified())) << pages[0].toStdString();
    const QString value = m_doc.FormatValue(m_doc.Value(5, 0), m_doc.UnitInUse(0));
    EXPECT_TRUE(pages[0].contains(value));
    // Row 151 is on page three but row 150 is not, and row 76 is on page two.
    EXPECT_TRUE(pages[2].contains(QRegularExpression(QStringLiteral("\\b151\\b"))));
    EXPECT_FALSE(pages[2].contains(QRegularExpression(QStringLiteral("\\b150\\b"))));
    EXPECT_TRUE(pages[1].contains(QRegularExpression(QStringLiteral("\\b76\\b"))));
}

TEST_F(CliPrint, SummaryOfASegment) {
    const QString out = Out("summary.pdf");
    // Segment 3 in the CLI is index 2 in the document's own functions: three samples one second
    // apart give a log time of 3 seconds.
    const CliRun run = Cli({"print", m_file, "--tab", "summary", "--segment", "3", "-o", out});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString text = PdfText(out).simplified();
    for (const QString& expected :
         {QStringLiteral("W4_00003 SUMMARY"), QStringLiteral("Sampling rate: 1 second"),
          QStringLiteral("Samples: 3"),
          QStringLiteral("Start Time: ") + StartTimeText(m_doc, 2).trimmed(),
          QStringLiteral("Log Time: 0Day 0Hour 0Minute 3Second"), QStringLiteral("Channel 4: T4"),
          QStringLiteral("Maximum: ") +
              MakeChannelTexts(m_doc, 2, 0, TextVariant::Summary).maximum})
        EXPECT_TRUE(text.contains(expected.simplified())) << expected.toStdString() << "\n in \n"
                                                          << text.toStdString();
    // The pdftotext tool ends each page with a form feed, so one form feed means a single page.
    EXPECT_EQ(PdfText(out).count(u'\f'), 1);
}

TEST_F(CliPrint, RefusesBadArgumentsAndUnwritableOutput) {
    struct Case {
        QStringList args;
        int exitCode;
    };
    // Argument errors exit with 1: the graph tab, a missing output file, and segments 4 and 0
    // outside 1..3. Output that cannot be written exits with 7.
    const Case cases[] = {
        {{"--tab", "graph", "-o", Out("a.pdf")}, 1},
        {{"--tab", "list"}, 1},
        {{"--tab", "list", "--segment", "4", "-o", Out("a.pdf")}, 1},
        {{"--tab", "list", "--segment", "0", "-o", Out("a.pdf")}, 1},
        {{"--tab", "summary", "-o", m_dir.filePath("missing/dir/a.pdf")}, 7},
    };
    for (const Case& c : cases) {
        const CliRun run = Cli(QStringList{"print", m_file} + c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.join(' ').toStdString();
    }
    // A missing input file also exits with 7, and none of the refused runs left a.pdf behind.
    EXPECT_EQ(Cli({"print", Out("none.AsmData"), "--tab", "list", "-o", Out("b.pdf")}).exitCode, 7);
    EXPECT_FALSE(QFile::exists(Out("a.pdf")));
}

} // namespace
} // namespace qdl
