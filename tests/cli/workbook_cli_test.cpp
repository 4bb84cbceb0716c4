// The workbook and the CSV's byte-order mark through datalogger-cli: export --format xlsx
// (any case, beside the data file, to standard output), download --xlsx, --bom, the CSV's
// spreadsheet form, and the options refused where they do not apply.
#include "clicheck.h"
#include "filecontents.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace qdl::testing {
namespace {

// An empty fixture that gives these tests their own suite name on top of CliCase's temporary
// folder and Run helper.
class WorkbookCli : public CliCase {};

TEST_F(WorkbookCli, DownloadAndExportWriteWorkbooksAndMarkedCsv) {
    const QString base = cli.Path("w4");
    const CliRun r = Run({"--demo", "download", "--instrument", "W4_00003", "-o", base, "--csv",
                          "--bom", "--xlsx", "--quiet"});
    ASSERT_EQ(r.exitCode, 0) << DescribeRun(r);
    // Standard output lists each written path on its own line, in this order; the UTF-16 .xls text
    // export is written too, although only --csv and --xlsx were asked for.
    EXPECT_EQ(r.out.split(u'\n', Qt::SkipEmptyParts),
              QStringList({base + ".AsmData", base + ".xls", base + ".csv", base + ".xlsx"}));
    // EF BB BF is the UTF-8 byte-order mark that --bom asks for, placed directly ahead of the CSV
    // header.
    EXPECT_TRUE(Contents(base + ".csv")
                    .startsWith("\xEF\xBB\xBF"
                                "Segment,No.,Time,"));
    // An .xlsx workbook is a ZIP archive, and ZIP local file headers begin with "PK".
    EXPECT_TRUE(Contents(base + ".xlsx").startsWith("PK"));

    // The format name matches regardless of case, and without -o the workbook is written beside
    // the data file; its path is the last line printed.
    const CliRun exported = Run({"export", "--format", "XLSX", base + ".AsmData"});
    ASSERT_EQ(exported.exitCode, 0) << DescribeRun(exported);
    EXPECT_EQ(LastLine(exported.out), base + ".xlsx");
    // Only the exit code is checked here, since the workbook goes to standard output as binary
    // bytes.
    const CliRun piped = Run({"export", "--format", "xlsx", "-o", "-", base + ".AsmData"});
    ASSERT_EQ(piped.exitCode, 0) << DescribeRun(piped);
    const CliRun csv =
        Run({"export", "--format", "csv", "-o", cli.Path("plain.csv"), base + ".AsmData"});
    ASSERT_EQ(csv.exitCode, 0) << DescribeRun(csv);
    EXPECT_TRUE(Contents(cli.Path("plain.csv")).startsWith("Segment,")); // no mark unasked
    // The spreadsheet form: the mark and local times without their offset.
    const CliRun sheet = Run({"export", "--format", "csv", "--spreadsheet", "-o",
                              cli.Path("sheet.csv"), base + ".AsmData"});
    ASSERT_EQ(sheet.exitCode, 0) << DescribeRun(sheet);
    const QByteArray sheetText = Contents(cli.Path("sheet.csv"));
    EXPECT_TRUE(sheetText.startsWith("\xEF\xBB\xBF"
                                     "Segment,No.,Time,"));
    // Rows end in CRLF, and the first data row's time is a plain date and clock time followed
    // directly by the next comma, with no offset.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("\r\n1,1,\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d,"))
            .match(QString::fromUtf8(sheetText))
            .hasMatch())
        << sheetText.left(200).toStdString();
}

// x.AsmData does not exist, so each refusal must come from the options before any file is opened,
// with exit code 1 and no file left in the test folder.
TEST_F(WorkbookCli, OptionsWhereTheyDoNotApplyAreRefused) {
    const struct {
        const char* what;
        QStringList args;
    } cases[] = {
        {"--bom with the UTF-16 text", {"export", "--format", "xls", "--bom", "x.AsmData"}},
        {"--bom with the workbook", {"export", "--format", "xlsx", "--bom", "x.AsmData"}},
        {"an unknown format", {"export", "--format", "ods", "x.AsmData"}},
        {"--bom without --csv", {"--demo", "download", "--bom"}},
        {"--spreadsheet with the workbook",
         {"export", "--format", "xlsx", "--spreadsheet", "x.AsmData"}},
        {"--spreadsheet without --csv", {"--demo", "download", "--spreadsheet"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CliRun r = Run(c.args);
        EXPECT_EQ(r.exitCode, 1) << DescribeRun(r);
        EXPECT_TRUE(cli.Files().isEmpty());
    }
}

} // namespace
} // namespace qdl::testing
