// Saves onto a device that fails only when the last buffered bytes go out: the save must
// fail with the reason, leave the older file as it was and leave no temporary file.
#include "datafile.h"
#include "filecontents.h"
#include "sampledoc.h"
#include "savecommand.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>

namespace qdl::testing {
namespace {

using Save = std::function<FileResult(CDataloggerDoc&, const QString&)>;

struct Target {
    const char* label;
    const char* suffix;
    Save save;
};

// Small enough that every byte of each file waits in the file's buffer until the save
// commits: the last write is the only one.
CDataloggerDoc SmallDoc() {
    return MakeDoc(QStringLiteral("K63_1"), 3, {{40, 60}});
}

const Target kTargets[] = {
    {"DataFile", ".AsmData",
     [](CDataloggerDoc& d, const QString& p) { return SaveDataFile(d, p); }},
    {"TextExport", ".xls",
     [](CDataloggerDoc& d, const QString& p) { return SaveTextExport(d, p); }},
    {"Csv", ".csv", [](CDataloggerDoc& d, const QString& p) { return SaveCsvExport(d, p); }},
};

void PrintTo(const Target& t, std::ostream* os) {
    *os << t.label;
}

qint64 SizeWhenSaved(const Target& t) {
    QTemporaryDir dir;
    CDataloggerDoc doc = SmallDoc();
    const QString path = dir.filePath(QStringLiteral("probe") + QString::fromLatin1(t.suffix));
    EXPECT_TRUE(t.save(doc, path).ok);
    return QFile(path).size();
}

void PutOld(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
}

// Only the old files stay: no temporary file is left behind.
void ExpectOnlyOldFiles(const QString& folder, const QStringList& names) {
    for (const QString& name : names)
        EXPECT_EQ(Contents(QDir(folder).filePath(name)), QByteArray("old")) << name.toStdString();
    QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    left.removeAll(QStringLiteral("filler"));
    QStringList expected = names;
    expected.sort();
    EXPECT_EQ(left, expected) << left.join(u' ').toStdString();
}

// The file size limit fails exactly the write that crosses it, as a full disk would.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit small = m_saved;
        small.rlim_cur = bytes;
        m_ok = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_signal);
    }
    bool Ok() const { return m_ok; }

private:
    rlimit m_saved{};
    void (*m_signal)(int) = SIG_DFL;
    bool m_ok = false;
};

class LateWrite : public ::testing::TestWithParam<Target> {};

TEST_P(LateWrite, FailsTheSaveAndKeepsTheOlderFile) {
    const Target& t = GetParam();
    const qint64 size = SizeWhenSaved(t);
    ASSERT_GT(size, 100);
    ASSERT_LT(size, 16384) << "the file must fit the write buffer";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("run") + QString::fromLatin1(t.suffix));
    PutOld(path);
    CDataloggerDoc doc = SmallDoc();
    FileResult r;
    {
        FileSizeLimit limit(static_cast<rlim_t>(size - 1));
        ASSERT_TRUE(limit.Ok());
        r = t.save(doc, path);
    }
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, FileStatus::IoError);
    EXPECT_TRUE(r.message.contains(path)) << r.message.toStdString();
    EXPECT_TRUE(r.message.contains(QStringLiteral("too large"))) << r.message.toStdString();
    EXPECT_FALSE(doc.m_saved);
    ExpectOnlyOldFiles(dir.path(), {QFileInfo(path).fileName()});
}

INSTANTIATE_TEST_SUITE_P(Save, LateWrite, ::testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.label); });

// The save command's pair: whichever of the two fails last, neither older file is replaced.
TEST(LateWriteOfThePair, KeepsBothOlderFiles) {
    const qint64 limit = std::max(SizeWhenSaved(kTargets[0]), SizeWhenSaved(kTargets[1])) - 1;
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("run"));
    PutOld(base + QStringLiteral(".AsmData"));
    PutOld(base + QStringLiteral(".xls"));
    CDataloggerDoc doc = SmallDoc();
    FileResult r;
    {
        FileSizeLimit cap(static_cast<rlim_t>(limit));
        ASSERT_TRUE(cap.Ok());
        r = SaveDataset(doc, base);
    }
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.message.isEmpty());
    EXPECT_FALSE(doc.m_saved);
    ExpectOnlyOldFiles(dir.path(), {QStringLiteral("run.AsmData"), QStringLiteral("run.xls")});
}

// A real small device: a tmpfs of its own, in a private mount namespace so nothing shows
// outside this test. Where mounting is not allowed the test is skipped; the file size
// limit above covers the same path everywhere.
class SmallTmpfs {
public:
    explicit SmallTmpfs(const QString& where) : m_where(QFile::encodeName(where)) {
        if (unshare(CLONE_NEWNS) != 0 ||
            mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return;
        m_mounted = mount("tmpfs", m_where.constData(), "tmpfs", 0, "size=64k") == 0;
    }
    ~SmallTmpfs() {
        if (m_mounted)
            umount2(m_where.constData(), MNT_DETACH);
    }
    bool Mounted() const { return m_mounted; }

private:
    QByteArray m_where;
    bool m_mounted = false;
};

TEST_P(LateWrite, OnAFullTmpfsKeepsTheOlderFile) {
    const Target& t = GetParam();
    const qint64 size = SizeWhenSaved(t);
    QTemporaryDir dir;
    SmallTmpfs device(dir.path());
    if (!device.Mounted())
        GTEST_SKIP() << "mounting a tmpfs is not allowed here";
    const QString path = dir.filePath(QStringLiteral("run") + QString::fromLatin1(t.suffix));
    PutOld(path);
    // Leave one page less free than the new file needs: its one write, at the commit, fails.
    constexpr qint64 kPage = 4096;
    const qint64 pagesNeeded = (size + kPage - 1) / kPage;
    const qint64 fillerPages = 64 * 1024 / kPage - 1 /* the old file */ - (pagesNeeded - 1);
    {
        QFile filler(dir.filePath(QStringLiteral("filler")));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        ASSERT_EQ(filler.write(QByteArray(fillerPages * kPage, 'x')), fillerPages * kPage);
        ASSERT_TRUE(filler.flush());
    }
    CDataloggerDoc doc = SmallDoc();
    const FileResult r = t.save(doc, path);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.contains(QStringLiteral("No space left on device")))
        << r.message.toStdString();
    ExpectOnlyOldFiles(dir.path(), {QFileInfo(path).fileName()});
}

} // namespace
} // namespace qdl::testing
