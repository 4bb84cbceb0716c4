// datalogger-cli report as a process on small datasets worked out by hand; the PDF is read
// back with pdftotext, and show --json gives the same figures.
#include "datafile.h"
#include "tablesfixture.h"
#include "valuetext.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qdl {
namespace {

// Result of one CLI run. The defaults, exit code -1 and empty texts, are what a run that times out
// returns, so a hung process fails every exit-code check.
struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Starts the datalogger-cli built at QDL_CLI_PATH and waits up to 60 seconds for it. The child
// does not inherit the QT_QPA_PLATFORM that main sets. TZ is fixed so the start and end times it
// prints are the same on every machine.
CliRun Cli(const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Berlin"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(QDL_CLI_PATH), args);
    if (!p.waitForFinished(60000))
        return {};
    // A crash counts as -1, never as whatever code the dead process left, so it cannot pass for
    // success. Standard output is read as UTF-8, which the JSON and the degree signs need.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromLocal8Bit(p.readAllStandardError())};
}

// The PDF's text laid out as on the page, pages separated by form feeds.
QString PdfText(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // On failure the marker text is returned, not an empty string, so the assertions that follow
    // fail and show why.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext failed: %1>").arg(p.errorString());
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The cells of the table row with the given label: the texts after it, split where the
// layout leaves two blanks or more (after the label, one may be all that is left).
QStringList Row(const QString& page, const QString& label) {
    for (const QString& line : page.split(u'\n')) {
        const QString t = line.trimmed();
        // Requiring a blank after the label keeps a short label such as "to" from matching a
        // longer word that begins with it. The first line that fits wins.
        if (t.startsWith(label + u' '))
            return t.mid(label.size())
                .trimmed()
                .split(QRegularExpression(QStringLiteral("\\s{2,}")), Qt::SkipEmptyParts);
    }
    // A one-item list naming the label makes a missing row fail any comparison with a readable
    // message.
    return {QStringLiteral("<no row %1>").arg(label)};
}

// Maximum, minimum (with their sample numbers) and average over the readings that show a
// number, as a download stores them.
void Restate(CDataloggerDoc& doc) {
    // Each segment and channel gets its stored extremes and average rewritten from readings set by
    // hand, as a download would have stored them.
    for (std::uint32_t s = 0; s < doc.SegmentCount(); ++s)
        for (int c = 0; c < doc.ChannelCount(); ++c) {
            const ValueText shown(doc, c);
            // The start values lie beyond any reading, so the first counted one replaces both. A
            // channel with none keeps them, with sample number 0.
            float mx = -1000, mn = 20000, sum = 0;
            std::uint32_t mxi = 0, mni = 0;
            for (std::uint64_t g = doc.SegmentFirst(s); g < doc.SegmentEnd(s); ++g) {
                const float v = doc.Value(g, c);
                sum += v;
                // Readings that ValueText does not show as a number take no part in the extremes.
                if (!shown.Read(v).IsValid())
                    continue;
                // The sample numbers stored are global indices g, not positions within the
                // segment. The strict comparisons keep the earliest sample when a value repeats.
                if (v > mx)
                    mx = v, mxi = static_cast<std::uint32_t>(g);
                if (v < mn)
                    mn = v, mni = static_cast<std::uint32_t>(g);
            }
            // The average divides by the segment's sampleCount.
            doc.m_segments[s].channels[c] = {CountedExtremes(mx, mxi, mn, mni),
                                             sum /
                                                 static_cast<float>(doc.m_segments[s].sampleCount)};
        }
}

// A 590QX, one reading a minute from 10:00 on 28 March 2026:
// TK1 20 31 32 20 33 20 C, alarms 10 .. 30 C: 31 32 and 33 lie above, in two runs;
// TK2 25 ---- ---- 25 25 25 C (open for two minutes), high alarm 40 C only;
// Air 20 .. 25 C shown in F, no alarm; humidity 50 .. 55 %RH, low alarm 52 %RH only.
CDataloggerDoc ColdRoom() {
    // One segment of 6 samples, 60 s apart, on 4 channels from 10:00, so the last sample falls at
    // 10:05.
    CDataloggerDoc doc =
        testing::MakeDoc(QStringLiteral("590QX_00042"), 4, {{6, 60, {2026, 3, 28, 10, 0, 0}}});
    // Rows are channels and columns are sample numbers. -300 is the reading TK2 holds while open.
    const float values[4][6] = {{20, 31, 32, 20, 33, 20},
                                {25, -300, -300, 25, 25, 25},
                                {20, 21, 22, 23, 24, 25},
                                {50, 51, 52, 53, 54, 55}};
    // With a single segment, the sample index i is also the global index.
    for (int c = 0; c < 4; ++c)
        for (std::size_t i = 0; i < 6; ++i)
            doc.Value(i, c) = values[c][i];
    doc.m_unitIndex[2] = 1; // F
    // Pairs are {low, high} in each channel's whole units. A disabled side is written as 0.
    const int limits[4][2] = {{10, 30}, {0, 40}, {0, 0}, {52, 0}};
    const bool enabled[4][2] = {{true, true}, {false, true}, {false, false}, {true, false}};
    for (int c = 0; c < 4; ++c) {
        doc.m_header.setAlarmLow(c, static_cast<std::uint16_t>(limits[c][0]));
        doc.m_header.setAlarmHigh(c, static_cast<std::uint16_t>(limits[c][1]));
        // The flags follow the same {low, high} order as the limits.
        doc.m_alarmEnabled[c] = {enabled[c][0] ? 1u : 0u, enabled[c][1] ? 1u : 0u};
    }
    // This must come after the values are written, since the stored extremes and averages are
    // taken from them.
    Restate(doc);
    return doc;
}

class CliReport : public ::testing::Test {
protected:
    // Every test writes into this directory, so a failure to create it stops the test at once.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    // This uses EXPECT and not ASSERT, since gtest's fatal assertions only work in functions
    // returning void. A failed write still returns the path, and the CLI run then fails.
    QString Save(const CDataloggerDoc& doc, const char* name) {
        const QString path = m_dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_TRUE(WriteDataFile(doc, f).ok);
        return path;
    }
    // Only a path inside the temporary directory; nothing is created, so a test can tell whether
    // the CLI made the file.
    QString Out(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir m_dir;
};

TEST_F(CliReport, FiguresOfAColdRoom) {
    const QString data = Save(ColdRoom(), "room.AsmData");
    const QString out = Out("room.pdf");
    const CliRun run = Cli({"report", data, "-o", out});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString text = PdfText(out);
    // pdftotext ends each page with a form feed, so one form feed means one page.
    ASSERT_EQ(text.count(u'\f'), 1) << text.toStdString();
    // simplified collapses the layout's runs of blanks, so phrases match however the columns are
    // spaced.
    const QString flat = text.simplified();
    // Times are yy-mm-dd. The end is the sixth sample, 5 × 60 s after 10:00.
    for (const char* expected :
         {"590QX_00042 REPORT", "Instrument: 590QX_00042", "Model: 590QX", "Segment: 1 of 1",
          "Samples: 6", "Start Time: 26-03-28 10:00:00", "End Time: 26-03-28 10:05:00",
          "Sampling rate: 60 second", "Report made:", "Page 1 of 1"})
        EXPECT_TRUE(flat.contains(QString::fromLatin1(expected))) << expected;

    const QString degC = QString::fromUtf8("°C");
    const QString degF = QString::fromUtf8("°F");
    // Only temperature channels get a cell, so humidity has none. With ΔH/R = 10000 K the
    // exponential weights warm readings more, which puts TK1 at 27.79, above its plain average of
    // 26.00.
    const QStringList mkt = Row(text, QStringLiteral("Mean kinetic temperature"));
    // TK2's open readings count nowhere: four readings of 25 C are their own mean.
    EXPECT_EQ(mkt, (QStringList{"27.79" + degC, "25.00" + degC, "72.78" + degF}))
        << text.toStdString();
    // TK1 averages (20+31+32+20+33+20)/6 = 26.00. Air averages 22.5 C, shown as 22.5 × 1.8 + 32 =
    // 72.50 F. Humidity averages 52.50.
    EXPECT_EQ(Row(text, QStringLiteral("Average")),
              (QStringList{"26.00" + degC, "25.00" + degC, "72.50" + degF, "52.50%RH"}));
    // A high alarm that is off reads "Off". A channel with no text in this row adds no cell, since
    // Row drops empty ones.
    EXPECT_EQ(Row(text, QStringLiteral("High alarm")),
              (QStringList{"30.0 " + degC, "40.0 " + degC, "Off"}));
    // TK1 is above 30 C at 10:01, 10:02 and 10:04, three readings of 60 s each, which gives
    // 0:03:00.
    EXPECT_EQ(Row(text, QStringLiteral("Time above high alarm")),
              (QStringList{"0:03:00", "0:00:00"}));
    // TK1's two runs are 10:01–10:02 and 10:04. Humidity's one run is 50 and 51, both below 52.
    EXPECT_EQ(Row(text, QStringLiteral("Excursions")), (QStringList{"2", "0", "1"}));
    // A run lasts from its first reading outside to the first reading back inside. TK1 runs 10:01
    // to 10:03 and humidity 10:00 to 10:02, both two minutes; the from and to rows give these
    // times.
    EXPECT_EQ(Row(text, QStringLiteral("Longest excursion")), (QStringList{"0:02:00", "0:02:00"}));
    EXPECT_EQ(Row(text, QStringLiteral("from")),
              (QStringList{"26-03-28 10:01:00", "26-03-28 10:00:00"}));
    EXPECT_EQ(Row(text, QStringLiteral("to")),
              (QStringList{"26-03-28 10:03:00", "26-03-28 10:02:00"}));
    EXPECT_EQ(Row(text, QStringLiteral("Result")),
              (QStringList{"Outside limits", "Within limits", "Outside limits"}));
    // ΔH/R = 83144 J/mol ÷ 8.3144 J/(mol K) = 10000 K.
    EXPECT_TRUE(flat.contains(QString::fromUtf8("ΔH = 83.144 kJ/mol (ΔH/R = 10000 K)")));

    // The same figures for scripts.
    const CliRun show = Cli({"show", data, "--json"});
    ASSERT_EQ(show.exitCode, 0) << show.err.toStdString();
    // A parse failure yields an empty array, which the size check below catches.
    const QJsonArray channels = QJsonDocument::fromJson(show.out.toUtf8())
                                    .object()["segments"]
                                    .toArray()[0]
                                    .toObject()["channels"]
                                    .toArray();
    ASSERT_EQ(channels.size(), 4);
    // The JSON carries the unrounded figure, so it is compared within half a hundredth of the
    // PDF's.
    EXPECT_NEAR(channels[0].toObject()["meanKineticTemperature"].toDouble(), 27.79, 0.005);
    EXPECT_NEAR(channels[2].toObject()["meanKineticTemperature"].toDouble(), 72.78, 0.005);
    // Humidity is not a temperature and carries no MKT key. Air, with both alarms off, carries no
    // alarm evaluation.
    EXPECT_FALSE(channels[3].toObject().contains("meanKineticTemperature"));
    EXPECT_FALSE(channels[2].toObject().contains("alarmEvaluation"));
    const QJsonObject tk1 = channels[0].toObject()["alarmEvaluation"].toObject();
    // 180 s is three readings above 30 C × 60 s.
    EXPECT_EQ(tk1["secondsAboveHigh"].toInt(), 180);
    EXPECT_EQ(tk1["secondsBelowLow"].toInt(), 0);
    EXPECT_EQ(tk1["excursionCount"].toInt(), 2);
    EXPECT_EQ(tk1["longestExcursionSeconds"].toInt(), 120);
    const QJsonObject rh = channels[3].toObject()["alarmEvaluation"].toObject();
    // 120 s is two readings (50 and 51) under the low alarm of 52 × 60 s.
    EXPECT_EQ(rh["secondsBelowLow"].toInt(), 120);
    EXPECT_EQ(rh["secondsAboveHigh"].toInt(), 0);
}

TEST_F(CliReport, ActivationEnergy) {
    const QString data = Save(ColdRoom(), "room.AsmData");
    const QString out = Out("energy.pdf");
    // --activation-energy, given in kJ/mol, replaces the default of 83.144.
    const CliRun run = Cli({"report", data, "-o", out, "--activation-energy", "90"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString text = PdfText(out);
    // A larger ΔH weights the warm readings still more, lifting TK1 from 27.79 to 27.93. ΔH/R is
    // then 90000 ÷ 8.3144 = 10824.5 K.
    EXPECT_EQ(Row(text, QStringLiteral("Mean kinetic temperature")).value(0),
              QString::fromUtf8("27.93°C"));
    EXPECT_TRUE(text.simplified().contains(QString::fromUtf8("ΔH = 90 kJ/mol (ΔH/R = 10824.5 K)")));
}

TEST_F(CliReport, EverySegmentOnItsOwnPageOrTheOneChosen) {
    // Segments of 5, 151 and 3 samples. Without --segment, each gets its own page.
    const QString data = Save(testing::ThreeSegmentW4(), "w4.AsmData");
    const CliRun all = Cli({"report", data, "-o", Out("all.pdf")});
    ASSERT_EQ(all.exitCode, 0) << all.err.toStdString();
    // SkipEmptyParts drops the empty text after the last form feed, leaving one entry per page.
    const QStringList pages = PdfText(Out("all.pdf")).split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 3);
    for (int p = 0; p < 3; ++p) {
        EXPECT_TRUE(pages[p].simplified().contains(QStringLiteral("Segment: %1 of 3").arg(p + 1)));
        EXPECT_TRUE(pages[p].simplified().contains(QStringLiteral("Page %1 of 3").arg(p + 1)));
    }
    EXPECT_TRUE(pages[1].simplified().contains(QStringLiteral("Samples: 151")));

    // --segment counts from 1, so 3 is the last segment, the one with a 1 s interval.
    const CliRun one = Cli({"report", data, "-o", Out("one.pdf"), "--segment", "3"});
    ASSERT_EQ(one.exitCode, 0) << one.err.toStdString();
    const QString text = PdfText(Out("one.pdf"));
    EXPECT_EQ(text.count(u'\f'), 1);
    EXPECT_TRUE(text.simplified().contains(QStringLiteral("Segment: 3 of 3")));
    EXPECT_TRUE(text.simplified().contains(QStringLiteral("Sampling rate: 1 second")));
}

TEST_F(CliReport, RefusesBadArgumentsAndKeepsTheDataFile) {
    const QString data = Save(ColdRoom(), "room.AsmData");
    QFile before(data);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    // The file's bytes before any run, compared with its bytes at the end.
    const QByteArray bytes = before.readAll();
    struct Case {
        QStringList args;
        int exitCode;
    };
    // Exit code 1 marks arguments that are missing or out of range: no -o, no data file, a segment
    // beyond the only one, or an activation energy that is not a positive finite number. Exit code
    // 7 marks a file that cannot be read or written.
    const Case cases[] = {
        {{"report", data}, 1},
        {{"report", "-o", Out("a.pdf")}, 1},
        {{"report", data, "-o", Out("a.pdf"), "--segment", "2"}, 1},
        {{"report", data, "-o", Out("a.pdf"), "--activation-energy", "0"}, 1},
        {{"report", data, "-o", Out("a.pdf"), "--activation-energy", "-80"}, 1},
        {{"report", data, "-o", Out("a.pdf"), "--activation-energy", "much"}, 1},
        {{"report", data, "-o", Out("a.pdf"), "--activation-energy", "inf"}, 1},
        // The data file itself, by another name: it would be lost.
        {{"report", data, "-o", m_dir.filePath("./room.AsmData")}, 1},
        {{"report", data, "-o", m_dir.filePath("missing/dir/a.pdf")}, 7},
        {{"report", Out("none.AsmData"), "-o", Out("a.pdf")}, 7},
    };
    for (const Case& c : cases) {
        const CliRun run = Cli(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        // Every refusal also explains itself on standard error.
        EXPECT_FALSE(run.err.isEmpty()) << c.args.join(' ').toStdString();
    }
    // No refused run may leave a.pdf behind.
    EXPECT_FALSE(QFile::exists(Out("a.pdf")));
    QFile after(data);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    // The "./room.AsmData" case must not have overwritten the data file.
    EXPECT_EQ(after.readAll(), bytes);
}

} // namespace
} // namespace qdl
