// What configure writes comes back in the next download, everywhere a number is shown:
// negative alarm limits, units and rates per model; and a thermocouple unplugged for part
// of a recording leaves the statistics of its valid readings.
#include "clicheck.h"
#include "exitcodes.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

namespace qdl::testing {
namespace {

using namespace qdl::cli;

const QString kDegF = QString::fromUtf16(u"\u00B0F");
const QString kDegC = QString::fromUtf16(u"\u00B0C");

struct Limit {
    int channel;
    const char* side; // "highAlarm" or "lowAlarm"
    int value;
};

struct ReadBackCase {
    const char* instrument;
    QStringList options;
    int intervalSeconds;
    std::vector<std::pair<int, QString>> units; // channel, unit in use
    std::vector<Limit> limits;                  // enabled, with this value
};

const ReadBackCase kReadBack[] = {
    {"590QX_00005",
     {"--rate", "2", "--time-unit", "minute", "--unit", "0=F", "--low-alarm", "0=-10",
      "--high-alarm", "0=85"},
     120,
     {{0, kDegF}, {1, kDegF}, {3, "%RH"}},
     {{0, "lowAlarm", -10}, {0, "highAlarm", 85}}},
    {"V7260_00006",
     {"--rate", "30", "--time-unit", "second", "--low-alarm", "1=-20", "--high-alarm", "1=-2"},
     30,
     {{0, kDegC}},
     {{1, "lowAlarm", -20}, {1, "highAlarm", -2}}},
    // The 590B's limits travel in 8 bits: -5 is 0xFB, which reads back as -5, not 251.
    {"590B_00007",
     {"--rate", "10", "--time-unit", "minute", "--unit", "0=F", "--low-alarm", "0=-5",
      "--high-alarm", "0=40"},
     600,
     {{0, kDegF}, {1, "%RH"}},
     {{0, "lowAlarm", -5}, {0, "highAlarm", 40}}},
    {"K63_00001",
     {"--rate", "5", "--time-unit", "second", "--unit", "1=F", "--high-alarm", "0=1500"},
     5,
     {{0, "ppm"}, {1, kDegF}},
     {{0, "highAlarm", 1500}}},
    {"PHOTOPROBE_00004",
     {"--rate", "1", "--time-unit", "minute", "--unit", "0=FC"},
     60,
     {{0, "FC"}},
     {}},
};

void PrintTo(const ReadBackCase& c, std::ostream* os) {
    *os << c.instrument << ' ' << c.options.join(u' ').toStdString();
}

class ReadBack : public CliCase, public ::testing::WithParamInterface<ReadBackCase> {};

TEST_P(ReadBack, ConfiguredValuesShowInSummaryExportAndJson) {
    const ReadBackCase& c = GetParam();
    const QString name = QString::fromLatin1(c.instrument);
    QStringList set{"--demo", "configure", "--instrument", name, "--start", "manual"};
    set += c.options;
    const CliRun configured = Run(set);
    ASSERT_EQ(configured.exitCode, kExitOk) << DescribeRun(configured);
    const QString base = cli.Path("run");
    const CliRun got = Run({"--demo", "download", "--instrument", name, "-o", base});
    ASSERT_EQ(got.exitCode, kExitOk) << DescribeRun(got);

    const CliRun json = Run({"show", "--json", base + ".AsmData"});
    ASSERT_EQ(json.exitCode, kExitOk) << DescribeRun(json);
    EXPECT_EQ(JsonProblems("show", json.out), "");
    const QJsonObject segment =
        QJsonDocument::fromJson(json.out.toUtf8())["segments"][0].toObject();
    EXPECT_EQ(segment["intervalSeconds"].toInt(), c.intervalSeconds);
    const QJsonArray channels = segment["channels"].toArray();
    for (const auto& [channel, unit] : c.units)
        EXPECT_EQ(channels[channel]["unit"].toString(), unit) << "channel " << channel;

    const CliRun plain = Run({"show", base + ".AsmData"});
    // The text export written beside the data file, UTF-16LE.
    QFile xls(base + ".xls");
    ASSERT_TRUE(xls.open(QIODevice::ReadOnly));
    const QByteArray bytes = xls.readAll();
    const QString text =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    for (const Limit& l : c.limits) {
        SCOPED_TRACE(std::string(l.side) + " " + std::to_string(l.channel));
        const QJsonObject alarm = channels[l.channel][QLatin1StringView(l.side)].toObject();
        EXPECT_TRUE(alarm["enabled"].toBool());
        EXPECT_EQ(alarm["value"].toInt(), l.value);
        const QString unit = channels[l.channel]["unit"].toString();
        const QString shown = QString::asprintf("%.1f ", static_cast<double>(l.value)) + unit;
        const bool high = QLatin1StringView(l.side) == u"highAlarm";
        EXPECT_TRUE(plain.out.contains((high ? "High Alarm: " : "Low Alarm: ") + shown))
            << plain.out.toStdString();
        EXPECT_TRUE(text.contains((high ? "High Alarm Value:" : "Low Alarm Value:") + shown));
    }
}

INSTANTIATE_TEST_SUITE_P(Demo, ReadBack, ::testing::ValuesIn(kReadBack), [](const auto& info) {
    return QString::fromLatin1(info.param.instrument).remove(u'_').toStdString();
});

// The demo 590QX's TK2 is unplugged for an hour (samples 421 to 480) and now and then for a
// few readings: those read -300 and show "----"; the statistics are those of the rest.
TEST_F(CliCase, OpenThermocoupleStaysOutOfTheStatistics) {
    const QString base = cli.Path("qx");
    ASSERT_EQ(Run({"--demo", "download", "--instrument", "590QX_00005", "-o", base}).exitCode,
              kExitOk);
    const CliRun json = Run({"show", "--json", base + ".AsmData"});
    const QJsonObject tk2 =
        QJsonDocument::fromJson(json.out.toUtf8())["segments"][0]["channels"][1].toObject();
    for (const char* key : {"maximum", "minimum", "average"}) {
        SCOPED_TRACE(key);
        const QJsonObject r = tk2[QLatin1StringView(key)].toObject();
        EXPECT_EQ(r["state"].toString(), "valid");
        // The fridge probe reads a few degrees, up to about 11 during a defrost.
        EXPECT_GT(r["value"].toDouble(), 0.0);
        EXPECT_LT(r["value"].toDouble(), 15.0);
    }
    const CliRun plain = Run({"show", base + ".AsmData"});
    EXPECT_FALSE(plain.out.contains("Minimum: ----")) << plain.out.toStdString();

    // Every sample: the stretch is marked, never a number.
    const CliRun lines = Run({"show", "--samples", "--json", base + ".AsmData"});
    ASSERT_EQ(lines.exitCode, kExitOk) << DescribeRun(lines);
    EXPECT_EQ(JsonProblems("samples", lines.out), "");
    const QStringList rows = lines.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GT(rows.size(), 480);
    for (int n : {421, 450, 480}) {
        const QJsonObject r =
            QJsonDocument::fromJson(rows[n - 1].toUtf8())["channels"][1].toObject();
        EXPECT_EQ(r["state"].toString(), "invalid") << n;
        EXPECT_TRUE(r["value"].isNull()) << n;
    }
    const CliRun csv = Run({"show", "--samples", base + ".AsmData"});
    const QStringList csvRows = csv.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GT(csvRows.size(), 481);
    EXPECT_EQ(csvRows[0].section(u',', 3, 6).trimmed(),
              "TK1 Temperature (" + kDegC + "),TK1 Temperature state,TK2 Temperature (" + kDegC +
                  "),TK2 Temperature state");
    // Row of sample 421: TK2's value empty, its state "invalid".
    EXPECT_EQ(csvRows[421].section(u',', 5, 6).trimmed(), ",invalid") << csvRows[421].toStdString();
}

} // namespace
} // namespace qdl::testing
