/*
 * Tests the save command's functions on real files in temporary folders: the default base name
 * made from an instrument name and a time, SaveDataset writing a data file and a text export
 * beside each other from one base, a missing folder, a write that fails under a file size limit,
 * and the single-file saves. Each test builds its document with MakeDoc, then checks the returned
 * FileResult, doc.m_saved and what lies in the folder.
 */
#include "datafile.h"
#include "filecontents.h"
#include "sampledoc.h"
#include "savecommand.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace qdl::testing {
namespace {

TEST(SaveCommand, DefaultBaseNameIsModelAndLocalTime) {
    const DateTime t{2015, 3, 12, 14, 5, 33};
    // The part after the last underscore is dropped ("W4_12345" gives "W4", "c_9/9" gives "c"),
    // and "/", "\" and the newline each become "_"; the time 2015-03-12 14:05:33 is written as
    // "15-03-12 14.05.33".
    const struct {
        const char* instrument;
        const char* expected;
    } cases[] = {
        {"W4_12345", "W4 15-03-12 14.05.33"},
        {"K63", "K63 15-03-12 14.05.33"},
        {"../../etc/x_1", ".._.._etc_x 15-03-12 14.05.33"},
        {"a\\b\nc_9/9", "a_b_c 15-03-12 14.05.33"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DefaultSaveBaseName(QString::fromUtf8(c.instrument), t),
                  QString::fromUtf8(c.expected));
}

TEST(SaveCommand, WritesBothFilesNamedAsTyped) {
    QTemporaryDir dir;
    CDataloggerDoc doc = MakeDoc(QStringLiteral("K63_1"), 3, {{10, 1}});
    // The typed name is a base, not a file name: its ".xls" stays, and both suffixes are appended
    // to it.
    const FileResult r = SaveDataset(doc, dir.filePath(QStringLiteral("run1.xls")));
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_TRUE(doc.m_saved);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              (QStringList{QStringLiteral("run1.xls.AsmData"), QStringLiteral("run1.xls.xls")}));
    CDataloggerDoc loaded;
    // Loading the written data file back must give the very values that were saved.
    EXPECT_TRUE(LoadDataFile(dir.filePath(QStringLiteral("run1.xls.AsmData")), loaded).ok);
    EXPECT_EQ(loaded.m_values, doc.m_values);
    EXPECT_FALSE(Contents(dir.filePath(QStringLiteral("run1.xls.xls"))).isEmpty());
}

TEST(SaveCommand, AFolderThatDoesNotExistIsReported) {
    QTemporaryDir dir;
    CDataloggerDoc doc = MakeDoc(QStringLiteral("K63_1"), 3, {{10, 1}});
    // The folder is not created; the failure names the path as typed.
    const FileResult r = SaveDataset(doc, dir.filePath(QStringLiteral("missing/run")));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, FileStatus::IoError);
    EXPECT_TRUE(r.message.contains(QStringLiteral("missing/run"))) << r.message.toStdString();
    EXPECT_FALSE(doc.m_saved);
}

// A write that fails half-way (the file size limit stands in for a full disk) leaves the
// files that were there before as they were, and no temporary files.
TEST(SaveCommand, AFailedWriteKeepsTheOldFiles) {
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("run"));
    for (const char* suffix : {".AsmData", ".xls"}) {
        QFile f(base + QString::fromLatin1(suffix));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    // 200000 samples make files larger than the 1 MiB limit set below, so a write crosses it
    // part-way through.
    CDataloggerDoc doc = MakeDoc(QStringLiteral("K63_1"), 3, {{200000, 1}});

    // With SIGXFSZ ignored, crossing the limit fails the write with an error instead of ending the
    // test process; limit and signal are put back before the checks.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 1 << 20;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const FileResult r = SaveDataset(doc, base);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.message.isEmpty());
    EXPECT_FALSE(doc.m_saved);
    EXPECT_EQ(Contents(base + QStringLiteral(".AsmData")), QByteArray("old"));
    EXPECT_EQ(Contents(base + QStringLiteral(".xls")), QByteArray("old"));
    // Hidden files count too, so a left temporary file with a leading dot would make more than
    // two.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST(SaveCommand, ExportsAndTheDataFileAloneGoExactlyWhereAsked) {
    QTemporaryDir dir;
    CDataloggerDoc doc = MakeDoc(QStringLiteral("590B_1"), 2, {{4, 60}});
    EXPECT_TRUE(SaveDataFile(doc, dir.filePath(QStringLiteral("a.AsmData"))).ok);
    EXPECT_TRUE(doc.m_saved);
    EXPECT_TRUE(SaveTextExport(doc, dir.filePath(QStringLiteral("a.txt"))).ok);
    EXPECT_TRUE(SaveCsvExport(doc, dir.filePath(QStringLiteral("a.csv"))).ok);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3);
    // The CSV export starts with its header line.
    EXPECT_TRUE(Contents(dir.filePath(QStringLiteral("a.csv"))).startsWith("Segment,No.,Time,"));
}

} // namespace
} // namespace qdl::testing
