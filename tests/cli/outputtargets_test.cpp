// Every file the command line writes follows one rule for its target's name: a symbolic
// link is followed and the file it names replaced (or made, in another folder), a name that
// is not UTF-8 keeps its bytes, a folder that cannot be written fails with the reason and
// leaves nothing, and no temporary file stays behind.
#include "bytepathfiles.h"
#include "clicheck.h"
#include "exitcodes.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace qdl::testing {
namespace {

using namespace qdl::cli;

// One demo recording for every case.
QString DataFile() {
    static std::unique_ptr<CliRunner> maker;
    if (!maker) {
        maker = std::make_unique<CliRunner>();
        const CliRun r = maker->Run({"--demo", "download", "--quiet", "--instrument", "K63_00001",
                                     "-o", maker->Path(QStringLiteral("rec"))});
        EXPECT_EQ(r.exitCode, kExitOk) << DescribeRun(r);
    }
    return maker->Path(QStringLiteral("rec.AsmData"));
}

// The name as a printf format in single quotes, each byte that is not plain text in octal.
QString PrintfFormat(const QByteArray& name) {
    QString out = QStringLiteral("'");
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7f || c == '\'' || c == '\\' || c == '%')
            out += QStringLiteral("\\%1").arg(u, 3, 8, QLatin1Char('0'));
        else
            out += QLatin1Char(c);
    }
    return out + QLatin1Char('\'');
}

struct Writer {
    const char* label;
    const char* command; // $T the target, $F the data file
    const char* extension;
};

const Writer kWriters[] = {
    {"Xls", "export --format xls -o \"$T\" \"$F\"", ".xls"},
    {"Csv", "export --format csv --bom -o \"$T\" \"$F\"", ".csv"},
    {"Xlsx", "export --format xlsx -o \"$T\" \"$F\"", ".xlsx"},
    {"PrintPdf", "print --tab summary -o \"$T\" \"$F\"", ".pdf"},
    {"ReportPdf", "report -o \"$T\" \"$F\"", ".pdf"},
    {"Png", "plot --size 200x150 -o \"$T\" \"$F\"", ".png"},
};

struct Target {
    const char* label;
    // Prepares the scratch folder s (with "other" in it); gives the name, less extension.
    std::function<QByteArray(const QByteArray& s, const QByteArray& ext)> prepare;
    // The file that must then hold the output; none when the command must fail.
    std::function<QByteArray(const QByteArray& s, const QByteArray& ext)> written;
};

const Target kTargets[] = {
    {"Plain", [](const QByteArray& s, const QByteArray&) { return s + "/out"; },
     [](const QByteArray& s, const QByteArray& ext) { return s + "/out" + ext; }},
    {"LinkToAFile",
     [](const QByteArray& s, const QByteArray& ext) {
         EXPECT_TRUE(PutBytes(s + "/real" + ext, "old"));
         EXPECT_EQ(::symlink(("real" + ext).constData(), (s + "/link" + ext).constData()), 0);
         return s + "/link";
     },
     [](const QByteArray& s, const QByteArray& ext) { return s + "/real" + ext; }},
    {"LinkToAMissingFileInAnotherFolder",
     [](const QByteArray& s, const QByteArray& ext) {
         EXPECT_EQ(::symlink(("other/new" + ext).constData(), (s + "/link" + ext).constData()), 0);
         return s + "/link";
     },
     [](const QByteArray& s, const QByteArray& ext) { return s + "/other/new" + ext; }},
    {"NameNotUtf8", [](const QByteArray& s, const QByteArray&) { return s + "/caf\xe9\xff"; },
     [](const QByteArray& s, const QByteArray& ext) { return s + "/caf\xe9\xff" + ext; }},
    {"UnwritableFolder",
     [](const QByteArray& s, const QByteArray&) { return UnwritableFolder(s) + "/out"; }, nullptr},
};

class OutputTargets : public ::testing::TestWithParam<std::tuple<Writer, Target>> {};

TEST_P(OutputTargets, WriteTheFileTheNameLeadsTo) {
    const auto& [writer, target] = GetParam();
    const QString data = DataFile();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray s = QFile::encodeName(dir.path());
    // Emptied by bytes before the folder goes: it may hold a name that is not valid text.
    const EmptiedOnExit emptied{s};
    const QByteArray ext = writer.extension;
    ASSERT_EQ(::mkdir((s + "/other").constData(), 0755), 0);
    const QByteArray name = target.prepare(s, ext) + ext;
    const QByteArray link = s + "/link" + ext;
    const bool wasLink = IsLink(link);
    const auto before = Entries(s);
    const auto otherBefore = Entries(s + "/other");

    QProcess sh;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CLI"), QStringLiteral(QDL_CLI_PATH));
    env.insert(QStringLiteral("F"), data);
    env.insert(QStringLiteral("DATALOGGER_INI_PATH"), dir.filePath(QStringLiteral("x.ini")));
    sh.setProcessEnvironment(env);
    sh.start(
        QStringLiteral("sh"),
        {QStringLiteral("-c"), QStringLiteral("T=$(printf %1) && exec \"$CLI\" %2")
                                   .arg(PrintfFormat(name), QString::fromUtf8(writer.command))});
    ASSERT_TRUE(sh.waitForFinished(120000));
    const QString err = QString::fromLocal8Bit(sh.readAllStandardError());
    const int code = sh.exitStatus() == QProcess::NormalExit ? sh.exitCode() : -1;

    if (!target.written) {
        EXPECT_EQ(code, kExitFile) << err.toStdString();
        EXPECT_TRUE(err.contains(QStringLiteral("Cannot write \""))) << err.toStdString();
        EXPECT_EQ(Entries(s), before);
        EXPECT_EQ(Entries(s + "/other"), otherBefore);
        return;
    }
    ASSERT_EQ(code, kExitOk) << err.toStdString();
    // Read by its bytes: a name that is not UTF-8 must name exactly them.
    const QByteArray bytes = ReadBytes(target.written(s, ext));
    EXPECT_GT(bytes.size(), 3);
    EXPECT_NE(bytes, QByteArray("old"));
    EXPECT_EQ(IsLink(link), wasLink);
    for (const QByteArray& folder : {s, s + "/other"})
        for (const QByteArray& entry : Entries(folder))
            EXPECT_FALSE(entry.startsWith('.')) << entry.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cli, OutputTargets,
                         ::testing::Combine(::testing::ValuesIn(kWriters),
                                            ::testing::ValuesIn(kTargets)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).label) + "_" +
                                    std::get<1>(info.param).label;
                         });

} // namespace
} // namespace qdl::testing
