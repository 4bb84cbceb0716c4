// The workbook and the CSV's byte-order mark through datalogger-cli: export --format xlsx
// (any case, beside the data file, to standard output), download --xlsx, --bom, and the
// options refused where they do not apply.
#include "clicheck.h"
#include "filecontents.h"

#include <QFile>
#include <gtest/gtest.h>

namespace qdl::testing {
namespace {

class WorkbookCli : public CliCase {};

TEST_F(WorkbookCli, DownloadAndExportWriteWorkbooksAndMarkedCsv) {
    const QString base = cli.Path("w4");
    const CliRun r = Run({"--demo", "download", "--instrument", "W4_00003", "-o", base, "--csv",
                          "--bom", "--xlsx", "--quiet"});
    ASSERT_EQ(r.exitCode, 0) << DescribeRun(r);
    EXPECT_EQ(r.out.split(u'\n', Qt::SkipEmptyParts),
              QStringList({base + ".AsmData", base + ".xls", base + ".csv", base + ".xlsx"}));
    EXPECT_TRUE(Contents(base + ".csv")
                    .startsWith("\xEF\xBB\xBF"
                                "Segment,No.,Time,"));
    EXPECT_TRUE(Contents(base + ".xlsx").startsWith("PK"));

    const CliRun exported = Run({"export", "--format", "XLSX", base + ".AsmData"});
    ASSERT_EQ(exported.exitCode, 0) << DescribeRun(exported);
    EXPECT_EQ(LastLine(exported.out), base + ".xlsx");
    const CliRun piped = Run({"export", "--format", "xlsx", "-o", "-", base + ".AsmData"});
    ASSERT_EQ(piped.exitCode, 0) << DescribeRun(piped);
    const CliRun csv =
        Run({"export", "--format", "csv", "-o", cli.Path("plain.csv"), base + ".AsmData"});
    ASSERT_EQ(csv.exitCode, 0) << DescribeRun(csv);
    EXPECT_TRUE(Contents(cli.Path("plain.csv")).startsWith("Segment,")); // no mark unasked
}

TEST_F(WorkbookCli, OptionsWhereTheyDoNotApplyAreRefused) {
    const struct {
        const char* what;
        QStringList args;
    } cases[] = {
        {"--bom with the UTF-16 text", {"export", "--format", "xls", "--bom", "x.AsmData"}},
        {"--bom with the workbook", {"export", "--format", "xlsx", "--bom", "x.AsmData"}},
        {"an unknown format", {"export", "--format", "ods", "x.AsmData"}},
        {"--bom without --csv", {"--demo", "download", "--bom"}},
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
